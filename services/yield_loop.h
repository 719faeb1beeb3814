// The yield loop: lets the user interface handle its pending messages while a long command
// computes (the program has one thread). It runs at every output line end and in the inner
// loops of long computations, and pumps at most once per 100 ms. Worksheet code moves no data
// while the loop dispatches messages, and window code leaves worksheets alone while a command
// runs.
#pragma once
#include "base/types.h"

#include <cstdint>

// Takes the messages already queued for the program's windows and dispatches them; it never
// waits. The window layer or the console installs it.
using MessagePump = void (*)();

// Pumps pending messages when yielding is enabled and 100 ms have passed since the last pump.
void mYieldLoop();
// True while the loop dispatches messages.
bool mInYieldLoop();
// Switches yielding on (flag not 0) or off.
void mSetYieldEnabled(const INT4& flag);
bool mIsYieldEnabled();
// The command-running flag: set while the dispatcher runs a command and around some worksheet
// window edits.
void mSetCommandRunning();
void mClearCommandRunning();
bool mIsCommandRunning();

// Installs the message pump (null: none).
void mSetMessagePump(MessagePump pump);

// What the messages of a pump must not change for the command that yields: before each pump the
// keeper remembers the command's current worksheet (a token), after it makes that worksheet
// current again when it is still open. A click on another worksheet's window meanwhile is the
// user's choice for after the command. Installed at start-up (null: nothing kept).
struct YieldKeeper {
    std::uintptr_t (*remember)() = nullptr;
    void (*restore)(std::uintptr_t token) = nullptr;
};
void mSetYieldKeeper(YieldKeeper keeper);
// Yielding on, no pump done yet, flags clear (program start; tests). Keeps the installed pump
// and keeper.
void mResetYieldLoop();
