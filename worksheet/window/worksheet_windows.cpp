#include "worksheet/window/worksheet_windows.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

INT4 mShouldOpenNewWorksheet() {
    // An empty worksheet nobody has touched yet (the one a session starts with) takes the file,
    // when it is the only one open.
    const CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr && current->mIsEmpty() && current->mIsUntouched() && mGetWorksheetCt() == 1 ? 0
                                                                                                          : 1;
}

void mBringAWindowToTop(void*) {}
