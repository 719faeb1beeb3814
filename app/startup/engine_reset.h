// Puts every piece of global engine state back to its start: the start-up's command line, the
// program's clipboard (empty), the message collector, the session link and the lines it
// captured, the output units, the output line, the yield loop, the user break, the statement,
// output and session state, the argument store, the engine constants and words, the macro words,
// the control-chart defaults, the random generator (base 0), a fresh project object and the cell
// store (reserved on first use, emptied and reset for an empty worksheet). Tests call it before
// each case so that no case depends on another's leftovers.
#pragma once
#include "worksheet/cell_store.h"

// `storeSize` > 0 limits the usable store to that many cells (at most what is reserved).
void mResetEngineState(CellIndex storeSize = 0);
