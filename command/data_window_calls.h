// What commands that change worksheet data tell the data window of the current worksheet: the
// change marks of its columns, and the refresh of the window once the data are in place.
#pragma once
#include "base/types.h"

// Marks every column of the current worksheet that is not a temporary variable as changed.
void mSetAllColumnChangeMarks();
// Clears the change mark of column `column` unless it is a temporary variable.
void mClearColumnChangeMark(INT4 column);
// Refreshes the data window of the current worksheet after its data changed. The session has no
// data window yet: the change marks above are all that the window will read.
void mRefreshDataWindow(INT4 flag);
// Ends a cell edit pending in the data window, so that what the user typed there is in the
// worksheet before a command goes on. Without a data window no edit is ever pending.
void mFinishPendingGridEdit();
