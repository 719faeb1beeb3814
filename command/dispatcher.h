// The dispatcher: sends a recognised command by its group and number to the routines of the
// subsystem that owns it, runs the session settings commands itself and reports the command's
// result word to the session loop.
#pragma once
#include "base/types.h"

// Result words.
enum : INT4 { COMMAND_CONTINUE = 0, COMMAND_LEAVE = 1, COMMAND_RESTART = 2, COMMAND_MACRO = 3 };

// A command's reader or executor. Readers reject a statement by queuing an error or setting
// iReaderVerdict to a value other than 1; executors run only when iReaderVerdict is 1 and the
// collector's error count is 0. Some executors write the result word.
using CommandRoutine = void (*)(INT4& result);

struct CommandRoutines {
    CommandRoutine reader = nullptr;
    CommandRoutine executor = nullptr; // null when the reader does both
};

// Registers the routines of a command: group 1 by operation class (1 to 4), groups 2 to 5 and
// 8 by command number, group 7 by number (0 for the command-definition layer's words). A
// subsystem registers its commands at start-up; a command without routines is reported as
// not available.
void mRegisterCommand(INT4 group, INT4 number, CommandRoutines routines);
const CommandRoutines* mFindCommandRoutines(INT4 group, INT4 number);
void mClearCommandRegistry();

void mDispatchCommand(INT4& result);
void mDispatchGroup123(INT4& result);
void mDispatchProGraph(INT4& result);
void mDispatchCharGraph(INT4& result);
void mDispatchStatCommand(INT4& result);
void mDispatchDesignCommand(INT4& result);

// The dispatcher's own executors.
void mExecBase();
void mExecExec();
void mExecJournal();
void mExecNoJournal();

// Runs the macro that the statement names (result 3).
void mInvokeMacro();

// The case switch of LC and UC, and whether GSTD has written its note in this run.
INT4 mGetCaseSwitch();
void mResetDispatcherState();
