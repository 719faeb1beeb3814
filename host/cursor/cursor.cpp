#include "host/cursor/cursor.h"

#include <set>

namespace host {
namespace {

// Handles: system cursors and resources apart by a tag above the 16-bit id.
constexpr CursorHandle kSystemTag = 0x10000;
constexpr CursorHandle kResourceTag = 0x20000;

struct CursorState {
    CursorHandle shown = kSystemTag | SYSTEM_CURSOR_ARROW;
    WindowId capture = 0;
    std::set<uint32_t> resources;
};

CursorState& state() {
    static CursorState s;
    return s;
}

bool isSystemCursor(uint32_t id) {
    switch (id) {
    case SYSTEM_CURSOR_ARROW:
    case SYSTEM_CURSOR_IBEAM:
    case SYSTEM_CURSOR_WAIT:
    case SYSTEM_CURSOR_CROSS:
    case SYSTEM_CURSOR_UPARROW:
    case SYSTEM_CURSOR_SIZEALL:
    case SYSTEM_CURSOR_NO:
    case SYSTEM_CURSOR_HAND:
    case SYSTEM_CURSOR_APPSTARTING:
        return true;
    default:
        return false;
    }
}

} // namespace

CursorHandle loadSystemCursor(uint32_t id) {
    return isSystemCursor(id) ? kSystemTag | id : 0;
}

CursorHandle loadCursorResource(uint32_t id) {
    return id <= 0xFFFF && state().resources.contains(id) ? kResourceTag | id : 0;
}

void registerCursorResource(uint32_t id) {
    state().resources.insert(id);
}

CursorHandle setCursor(CursorHandle cursor) {
    CursorHandle before = state().shown;
    state().shown = cursor;
    return before;
}

CursorHandle currentCursor() {
    return state().shown;
}

WindowId setCapture(WindowId window) {
    WindowId before = state().capture;
    state().capture = window;
    return before;
}

WindowId captureWindow() {
    return state().capture;
}

void resetCursorState() {
    state() = CursorState{};
}

} // namespace host
