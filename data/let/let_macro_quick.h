// One-line LET statements of a macro over stored constants and numbers, compiled once and run
// again without the command reader: those that assign a stored constant or one row of a column.
#pragma once
#include "command/macro/macro_executor.h"

#include <memory>
#include <string>

// The compiled statement of `line`, or null when the line is not a one-line LET statement that
// assigns a stored constant, or a row of a column subscripted by a stored constant or a number,
// from stored constants, numbers and arithmetic, compiled without any problem against the names
// in force now.
std::unique_ptr<MacroQuickStatement> mCompileMacroQuickLet(const std::string& line);
