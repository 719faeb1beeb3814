// The head of a routine: its template (the line after MACRO or GMACRO: name, arguments, through
// ranges, optional groups and subcommands), its declarations (MCONSTANT, STORED CONSTANT,
// MCOLUMN, MMATRIX, MFREE and the P forms) and its DEFAULT and DECIMAL statements.
#pragma once
#include "command/macro/macro_program.h"
#include "command/macro/macro_statement_reader.h"

#include <functional>
#include <string>

// Gives the next statement line (classified); false at the end of the file.
using MacroNextLine = std::function<bool(MacroLineInfo& info)>;

// Reads the template whose first line is `line` (the routine's name is its first word) into
// `routine.arguments`; continuation and subcommand lines come from `next`.
void mMacroReadTemplate(const MacroLineInfo& line, const MacroNextLine& next, MacroRoutine& routine);

// Reads declaration statements from `info` (a declaration) on, into `routine.declarations`; on
// return `info` is the first statement that is none. False at the end of the file.
bool mMacroReadDeclarations(MacroLineInfo& info, const MacroNextLine& next, MacroRoutine& routine);

// Reads DEFAULT and DECIMAL statements from `info` on; on return `info` is the first statement
// that is neither. False at the end of the file.
bool mMacroReadDefaults(MacroLineInfo& info, const MacroNextLine& next, MacroRoutine& routine);

// Every template argument that no declaration bound is macro error 2.
void mMacroCheckUndeclaredArguments(const MacroRoutine& routine);
