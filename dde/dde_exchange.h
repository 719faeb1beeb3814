// What the worksheet data model tells the DDE server: which columns changed, for its advise
// links. The server reads and clears the marks when it sends its updates.
#pragma once
#include "base/types.h"

class CmWorksheet;

// Records that column 1 to 4000 of the current worksheet changed.
void mDDEMarkColumnChanged(INT4 column);
// Records that column 1 to 4000 of the given worksheet changed.
void mDDEMarkColumnChangedIn(INT4 column, const CmWorksheet *worksheet);
// True when the column of the worksheet is marked; the mark is cleared by mDDEClearColumnMarks.
bool mDDEIsColumnMarked(INT4 column, const CmWorksheet *worksheet);
void mDDEClearColumnMarks();
