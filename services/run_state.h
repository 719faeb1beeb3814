// The state of the program's run that every layer asks about: the folder that was current at
// start-up, the pending-command flag, the close request, the start-up timer and the wait for
// the next input.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>

// The folder that was current at program start.
const std::string& mStartupDirectory();
void mSetStartupDirectory(const std::string& folder);

// The pending-command flag: 1 sets, 0 clears, other values query; returns the flag.
INT4 mBusyFlag(INT4 code);

// Posts the request that closes the main frame; the session then ends.
void mPostCloseRequest();
bool mIsCloseRequested();

// Starts the start-up timer on the first call only (the application's main timer, through the
// hook it installs).
void mStartStartupTimer();
using StartupTimerHook = void (*)();
void mSetStartupTimerHook(StartupTimerHook hook);

// Waits until a typed line is ready, command text is pending or the program closes. A scripted
// wait (tests) runs only while the program is not closing and no command text is pending; else
// the installed input wait loop runs; with neither, the call returns at once.
void mInputWaitPump();
// Replaces the wait by a scripted one (tests); null goes back to the installed loop.
void mSetInputWaitPump(std::function<void()> pump);

// The wait in the application's message loop: dispatches the messages of the user interface
// until one of them gives the engine work. The application installs it; null removes it.
using InputWaitLoop = void (*)();
void mSetInputWaitLoop(InputWaitLoop loop);

// Puts the flags back to their start and drops the scripted wait (engine reset; tests). The
// start-up folder and the installed loop stay.
void mResetRunState();
