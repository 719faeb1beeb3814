// The application shell's part of the session: the wait for input in the application's message
// loop, which the command feed reaches through the input wait loop of services/run_state.h, and
// the reset of the session state that the shell keeps (the run state and the session window
// preferences among it).
#pragma once

// Dispatches the messages of the user-interface thread, with idle processing, until a typed
// line is ready, command text is pending or the program closes. The front end brings input as
// messages or typed lines through the message queue's input source (the console: one line of
// standard input per wait). Ends at once when the session is not running or the main window is
// gone (the session-running flag is then cleared).
void mWaitInMessageLoop();
// True while that wait runs (and so while what it dispatches runs): the engine is not working on
// a statement then, and the yield loop has nothing to take messages for.
bool mWaitingForInput();

// Puts the shell's session state back to its start: the session window preferences, the run
// state (pending-command flag, close request, start-up timer, scripted input wait) and the idle
// processing of the message loop (tests; the engine reset).
void mResetAppShell();
