// Window placement and validity for every part of the program: centring a window on its owner,
// kept on the screen, and whether a handle or a window object still stands for a window.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

namespace host::app {
class Wnd;
}

// Centres the window on its owner's client area (on the screen when it has no owner), moves it
// down by `offset`, then keeps it on the screen with a margin: a coordinate of 0 or less becomes
// 1, a window that passes the right or bottom edge ends one pixel before it, and it never starts
// above or left of 1. Moved without repainting.
void mWinCenterWindow(host::WindowId window, INT2 offset);

// True when the handle stands for a window of the model.
bool mIsWindowValid(host::WindowId window);
// True when the object is not null, its handle is valid, it is the object bound to that handle,
// and the window is the very one it was bound to (not a later window under the same handle).
bool mIsWindowValid(const host::app::Wnd* window);
