// The session reset: puts the engine back into the state of a new, empty session.
#pragma once

// Sets the start values of the session settings, the macro and control-chart state and the
// collector's counts, and empties the cell store for a new worksheet. With arguments on the
// statement it queues message 4 and does nothing else.
void mResetSession();
