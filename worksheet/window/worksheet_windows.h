// What the file commands decide about worksheet windows when a file is opened (add-ins call
// these too).
#pragma once
#include "base/types.h"

// 0 when the current worksheet may be reused for a file being opened (it is empty and
// untouched, and the only one open); else 1.
INT4 mShouldOpenNewWorksheet();
// Makes the MDI frame that holds the window the active child (restoring it when minimised);
// nothing without a window or while the main window is not shown.
void mBringAWindowToTop(void* window);
