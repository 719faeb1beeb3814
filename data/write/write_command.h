// WRITE: worksheet columns row by row into the session or a text file, in the automatic layout
// (each column in its display format, side by side), a tab-delimited layout (TAB) or the layout
// of a FORMAT subcommand. PRINT with subcommands runs the same executor.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The executor of WRITE, and of PRINT when its line ends in ";".
void mWriteCommand(INT4& result);

// A tab-layout line compacted: split at the delimiter into `fields` fields (the last runs to the
// end); numeric fields lose leading blanks (unless `namesLine`), text fields and every field of
// the names line lose trailing blanks; joined again with one delimiter.
std::string mSqueezeDelimitedLine(const std::string& line, char delimiter, const std::vector<bool>& textField,
                                  bool namesLine);
// The names line of WRITE with TAB: each column's name (C and the number when unnamed) joined by
// the delimiter, trailing blanks dropped.
std::string mDelimitedNamesLine(const std::vector<INT4>& columns, char delimiter);
// Writes the names line of `columns` to output unit `unit`; false when the write failed.
bool mWriteDelimitedNamesLine(const std::vector<INT4>& columns, INT4 unit, char delimiter);
// Whether the variable of command argument `argument` (of argument kind `kind`) holds data: for a
// column or matrix its row count (more than 0: defined), for a stored constant 1 when it holds
// text or a number (an argument beyond the argument count is passed over). An undefined variable
// adds one to `undefined`.
INT4 mIsVariableDefined(INT4 kind, INT4 argument, INT4& undefined);
