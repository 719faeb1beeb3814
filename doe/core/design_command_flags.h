// What a design command queued by a design dialog carries to the engine that runs it: the request
// to store a blocks column of ones (a stored design of at most one block), taken once.
#pragma once
#include "base/types.h"

// Asks the next design command to fill `column` with ones.
void mRequestDefaultBlocksColumn(INT4 column);
// The requested column, the request cleared; 0 when none was made.
INT4 mTakeDefaultBlocksColumn();
// Fills the requested blocks column with `rows` ones, once; false after a storage failure.
bool mStoreDefaultBlocksColumn(INT4 rows);
// Drops a request no command took (the engine reset: a dialog's command that never ran).
void mResetDesignCommandFlags();
