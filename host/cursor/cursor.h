// The mouse cursor and mouse capture, kept as state until real windows show them. A cursor is
// named by a handle: the system's cursors and the program's cursor resources each have one.
#pragma once
#include "host/win/msgbox.h"

#include <cstdint>

namespace host {

using CursorHandle = uint32_t; // 0: no cursor

// The system cursors by their platform ids.
enum : uint32_t {
    SYSTEM_CURSOR_ARROW = 32512,
    SYSTEM_CURSOR_IBEAM = 32513,
    SYSTEM_CURSOR_WAIT = 32514,
    SYSTEM_CURSOR_CROSS = 32515,
    SYSTEM_CURSOR_UPARROW = 32516,
    SYSTEM_CURSOR_SIZEALL = 32646,
    SYSTEM_CURSOR_NO = 32648,
    SYSTEM_CURSOR_HAND = 32649,
    SYSTEM_CURSOR_APPSTARTING = 32650,
};

// The system cursor of that id, or 0 when there is none.
CursorHandle loadSystemCursor(uint32_t id);
// The program's cursor resource of that id, or 0 when the program has none.
CursorHandle loadCursorResource(uint32_t id);
// Makes a cursor resource id known (the program registers its cursors at start-up).
void registerCursorResource(uint32_t id);
// Shows the cursor; returns the one shown before.
CursorHandle setCursor(CursorHandle cursor);
CursorHandle currentCursor();

// Sends the mouse to `window` (0 releases it); returns the window that had it.
WindowId setCapture(WindowId window);
WindowId captureWindow();

// Back to the arrow, no capture and no cursor resources. For tests.
void resetCursorState();

} // namespace host
