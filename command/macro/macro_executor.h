// The macro executor: runs a compiled macro record by record from the main routine, following
// jumps, loops, calls and returns, and hands its session commands to the ordinary statement
// reader and dispatcher, which read the command's lines from the running statement.
#pragma once
#include "command/macro/macro_program.h"

#include <string>
#include <vector>

// The command input unit of a running macro: while it is the input, the statement reader takes
// its lines from the running statement (mMacroSupplyLine).
inline constexpr INT4 kMacroInputUnit = 31;

// Runs `program`; `resetFlag` becomes 1 when the session settings are to be restored (after
// "* Macro exiting..." or MRESET).
void mMacroExecute(MacroProgram& program, INT4& resetFlag);

// The next line of the running statement for the statement reader, blank-padded to `length`;
// with no line left, message 63 is queued and a blank line given.
void mMacroSupplyLine(char* buffer, INT4 length);

// How the condition of IF, ELSEIF and WHILE is evaluated: the statement (keyword included) is
// run as a calculation whose values come back in `values`; false when it failed (the error was
// reported). The data layer installs it.
using MacroConditionEvaluator = bool (*)(const std::string& statement, std::vector<double>& values);
void mSetMacroConditionEvaluator(MacroConditionEvaluator evaluator);

// The statement budget of one run (tests lower it; the default is kMacroStatementBudget).
void mSetMacroStatementBudget(INT4 budget);
