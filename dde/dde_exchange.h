// Which columns changed, as the worksheet data model's change notices tell the DDE server, for
// its advise links. The server reads and clears the marks when it sends its updates.
#pragma once
#include "base/types.h"

class CmWorksheet;
struct CmChangeNotice;

// Records that column 1 to 4000 of the given worksheet changed.
void mDDEMarkColumnChangedIn(INT4 column, const CmWorksheet* worksheet);
// The exchange links' listener of the worksheet change notices: marks the column of a column-data
// notice.
void mDDEOnChangeNotice(const CmChangeNotice& notice, void* context);
// True when the column of the worksheet is marked; the mark is cleared by mDDEClearColumnMarks.
bool mDDEIsColumnMarked(INT4 column, const CmWorksheet* worksheet);
void mDDEClearColumnMarks();
