// The session main loop: reads one statement at a time, has the dispatcher run it and acts on
// the command's result word (continue, leave, restart, macro); repeats and closes exec files,
// reports a user break and unwinds every exec level, and resets the per-statement state.
#pragma once
#include "base/types.h"
#include "command/output_section.h"
#include "services/user_break.h"

// Runs the session from its start to its end; returns 0.
INT4 mSessionMainLoop();
// One round of the loop; false when the session has ended.
bool mRunSessionRound(INT4& done);
// Starts the session: units to the keyboard and session, engine state reset.
void mStartSession();

// Resets the engine for the next command. checkStore 1 also runs the end-of-command check of the
// cell store; 2 only ends the reader's line state, for a command that follows one that changed
// nothing but stored constants of ordinary size (a macro's compiled LET statement).
void mResetForCommand(const INT4& checkStore);
void mPrepareCommandText();
// Leaves the session (done 1) unless, when not forced, the user refuses to give it up (done 0).
void mLeaveSession(const INT4& forced, INT4& done);
// Whether the session may be given up, "STOP" to leave it or "Restart" to restart it: the
// installed question decides (unsaved work is offered for saving); a refusal writes
// "* NOTE * Command canceled." and gives false. Without a question installed, always true.
using GiveUpSessionHook = bool (*)(const char* title);
void mSetGiveUpSessionHook(GiveUpSessionHook hook);
bool mMayGiveUpSession(const char* title);
void mRestartSession();
// What RESTART gives up besides the engine's state: the open project, its worksheets (one empty
// worksheet that no file names is left) and its report; installed by the application shell.
using RestartProjectHook = void (*)();
void mSetRestartProjectHook(RestartProjectHook hook);
// The preference pages, told PREF_APPLY (2) when the session loop first starts and PREF_END (6),
// PREF_LOAD (0), PREF_APPLY at each RESTART; installed by the application shell.
using PreferenceMessageHook = void (*)(INT4 message);
void mSetPreferenceMessageHook(PreferenceMessageHook hook);
INT4 mAfterRestart();
// Writes the command's title line into the session (every executor that opens an output
// section calls it before its first line).
void mEchoPendingCommand();
// Fills `buffer` (blank-padded to `length`) with the invocation of the pending start-up file.
void mBuildStartupInvocation(char* buffer, const INT4& length);
