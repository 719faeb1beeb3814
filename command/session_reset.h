// The session reset: puts the engine and the session window back into the state of a new,
// empty session.
#pragma once

// Sets the start values of the session settings, closes every command file, resets the macro
// and control-chart state and the collector's counts, empties the cell store, seeds the random
// numbers from the clock and runs the application reset (which starts the session window
// anew with its header). With arguments on the statement it queues message 4 and does nothing
// else.
void mResetSession();

// The application part of the reset: empties the session window (saving or trimming it as its
// overflow settings say unless the keep mark is set) and writes the session header.
void mResetApplication();
// Keeps the session text across the next reset.
void mKeepSessionOnReset();
