// What the session needs of the application shell: the session window preferences, the
// start-up folder, the pending-command flag, the input pump, the close request, the session
// header and the clock that seeds random numbers.
#pragma once
#include "base/types.h"

#include <ctime>
#include <functional>
#include <string>

// The Session Window preferences.
struct SessionPrefs {
    INT4 lines = 15000;                 // "Number of Lines" (1,000 to 60,000)
    UINT4 overflowAction = 0x04 | 0x20; // ask for a file name, append to it
    bool commandsEnabled = false;       // the command language is enabled
    bool enterSubmits = true;
    bool outputReadOnly = false;
};

SessionPrefs& mGetSessionPrefs();

// The folder that was current at program start.
const std::string& mStartupDirectory();
void mSetStartupDirectory(const std::string& folder);

// The pending-command flag: 1 sets, 0 clears, other values query; returns the flag.
INT4 mBusyFlag(INT4 code);

// Waits until a typed line is ready, command text is pending or the program closes: dispatches
// the messages of the user-interface thread, with idle processing, until one of them gives the
// engine work. The front end brings input as messages or typed lines through the message
// queue's input source (the console: one line of standard input per wait). Ends at once when the
// session is not running or the main window is gone (the session-running flag is then cleared).
void mInputWaitPump();
// Replaces the message pump by a scripted wait (tests); null restores the pump.
void mSetInputWaitPump(std::function<void()> pump);

// Posts the request that closes the main frame; the session then ends.
void mPostCloseRequest();
bool mIsCloseRequested();

// Starts the start-up timer on the first call only.
void mStartStartupTimer();

// The session's clock: SOURCE_DATE_EPOCH when it is set (reproducible sessions), else the time.
std::time_t mSessionClock();
// The seed that the session reset takes from the clock.
double mClockSeed();

// Starts the session with its header section and the welcome line.
void mWriteSessionHeader();

// Puts the shell's session state back to its start (tests).
void mResetAppShell();
