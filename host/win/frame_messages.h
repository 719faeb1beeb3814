// What the child frames of the program and of the graph library take alike from their messages:
// the system commands their own menus send, and the point of a mouse message.
#pragma once
#include "host/win/window.h"

#include <cstdint>

namespace host {

// True for the system commands that a child frame's own menu sends as WM_COMMAND and that the
// frame passes on as WM_SYSCOMMAND.
inline bool isFrameSystemCommand(uint32_t id) {
    switch (id) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
        return true;
    default:
        return false;
    }
}

// The signed x and y of a point packed in a mouse message's lParam.
inline int16_t pointX(LPARAM l) {
    return static_cast<int16_t>(l & 0xFFFF);
}
inline int16_t pointY(LPARAM l) {
    return static_cast<int16_t>((l >> 16) & 0xFFFF);
}

} // namespace host
