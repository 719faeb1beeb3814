// What the file commands decide about worksheet windows when a file is opened.
#pragma once
#include "base/types.h"

// 0 when the current worksheet may be reused for a file being opened; else 1. Until worksheets
// keep their untouched state, a new worksheet is always opened.
INT4 mShouldOpenNewWorksheet();
// Brings the window's frame to the top and focuses it; nothing while there are no windows.
void mBringAWindowToTop(void* window);
