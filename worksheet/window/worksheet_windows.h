// What the file commands decide about worksheet windows when a file is opened (add-ins call
// these too).
#pragma once
#include "base/types.h"

// 0 when the current worksheet may be reused for a file being opened (it is empty and
// untouched, and the only one open); else 1.
INT4 mShouldOpenNewWorksheet();
// Brings the window's frame to the top and focuses it; nothing while there are no windows.
void mBringAWindowToTop(void* window);
