// The macro executor: runs a compiled macro record by record from the main routine, following
// jumps, loops, calls and returns, and hands its session commands to the ordinary statement
// reader and dispatcher, which read the command's lines from the running statement.
#pragma once
#include "command/macro/macro_program.h"

#include <memory>
#include <string>
#include <vector>

class CmQuietWrites;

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

// A session command of a macro that, once compiled, runs again without the command reader: the
// data layer compiles a one-line LET statement over stored constants and numbers into one. Such
// a statement changes nothing but stored constants, so the commands around it need not check
// the cell store after it. The condition of an IF, ELSEIF or WHILE compiles likewise, and is
// then computed without the evaluator's condition column.
class MacroQuickStatement {
public:
    virtual ~MacroQuickStatement() = default;
    // Runs the statement as the LET command would, its line being in the reader's line buffer;
    // false when the constant it wrote holds a value that the end-of-command check must see.
    virtual bool run() = 0;
    // Readies the statement for the turns of a loop that show nothing, its numbers read and
    // written through `writes`; false when it cannot run that way.
    virtual bool prepareQuiet(CmQuietWrites& writes) {
        (void)writes;
        return false;
    }
    // Runs it so once prepared: true when it did all that run() would do but show, tell and
    // check (run() then would have answered true); false, and nothing done, when run() must run it.
    virtual bool runQuiet() { return false; }
    // For the condition of an IF, ELSEIF or WHILE: whether it holds, as the condition column that
    // the evaluator computes would say (a value other than zero); false, and nothing done, when
    // the evaluator must compute it (a missing or text operand, any other path of the evaluator).
    virtual bool condition(bool& holds) {
        (void)holds;
        return false;
    }
};
// Compiles `line`, a one-line LET statement or the line of an IF, ELSEIF or WHILE, against the
// names in force now; null when it is not one that can run that way (it then runs through the
// command reader or the evaluator's condition column). The data layer installs it.
using MacroQuickCompiler = std::unique_ptr<MacroQuickStatement> (*)(const std::string& line);
void mSetMacroQuickCompiler(MacroQuickCompiler compiler);
