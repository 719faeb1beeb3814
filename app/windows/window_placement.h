// Placing the program's windows: centring a window over the main window, and the callbacks that
// minimize or restore MDI child windows one at a time (given to host::enumChildWindows).
#pragma once
#include "base/types.h"
#include "host/win/window.h"

// Centres the window over the main window's client area (the screen when there is no main
// window), moves it down by `offset`, then keeps it within the screen: a negative coordinate
// becomes 0 and a window that passes the right or bottom edge ends exactly at it; a window
// larger than the screen starts at 0. Moved without repainting.
void mCenterWindow(host::WindowId window, INT4 offset);

// Minimizes the window when it is an MDI child; returns 1 (go on).
INT4 mMinimizeChildProc(host::WindowId window, host::LPARAM value);
// Asks the MDI client to restore the window when it is an MDI child; returns 1 (go on).
INT4 mRestoreChildProc(host::WindowId window, host::LPARAM value);
