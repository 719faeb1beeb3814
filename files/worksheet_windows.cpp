#include "files/worksheet_windows.h"

INT4 mShouldOpenNewWorksheet() {
    return 1;
}

void mBringAWindowToTop(void*) {}
