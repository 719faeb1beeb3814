// What commands that change worksheet data tell the data window of the current worksheet: the
// change marks of its columns, and the refresh of the window once the data are in place.
#pragma once
#include "base/types.h"

// Marks every column of the current worksheet that is not a temporary variable as changed.
void mSetAllColumnChangeMarks();
// Clears the change mark of column `column` unless it is a temporary variable.
void mClearColumnChangeMark(INT4 column);
// Draws the data window of the current worksheet again after its data changed.
void mRefreshDataWindow(INT4 flag);
// Ends a cell edit pending in the data window, so that what the user typed there is in the
// worksheet before a command goes on (a refused value leaves the editor open).
void mFinishPendingGridEdit();
