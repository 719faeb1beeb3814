#include "worksheet/window/worksheet_windows.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

INT4 mShouldOpenNewWorksheet() {
    // An empty worksheet nobody has touched yet (the one a session starts with) takes the file.
    const CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr && current->mIsEmpty() && current->mIsUntouched() ? 0 : 1;
}

void mBringAWindowToTop(void*) {}
