#include "host/win/window_place.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace host {
namespace {

struct Extra {
    int32_t flags = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    int flashes = 0;
};

std::map<WindowId, Extra>& extras() {
    static std::map<WindowId, Extra> m;
    return m;
}

} // namespace

Rect keptOnScreen(const Rect& rect) {
    const Rect screen = screenRect();
    // Its top strip (where a caption is) must show, at least 24 pixels of it across.
    const int64_t across =
        static_cast<int64_t>(std::min(rect.right, screen.right)) - std::max(rect.left, screen.left);
    const bool topShows = rect.top >= screen.top && static_cast<int64_t>(rect.top) + 16 <= screen.bottom;
    if (topShows && across >= std::min<int64_t>(24, std::max(rect.width(), 1)))
        return rect;
    const int32_t width = rect.width(), height = rect.height();
    const int32_t x = std::clamp(rect.left, screen.left, std::max(screen.left, screen.right - width));
    const int32_t y = std::clamp(rect.top, screen.top, std::max(screen.top, screen.bottom - height));
    return {x, y, x + width, y + height};
}

WindowPlacement getWindowPlacement(WindowId window) {
    WindowPlacement p;
    if (!isWindow(window))
        return p;
    p.normal = windowRect(window);
    if (!isWindowShown(window))
        p.showCmd = SW_HIDE;
    else if (showState(window) == ShowState::Minimized)
        p.showCmd = SW_SHOWMINIMIZED;
    else if (showState(window) == ShowState::Maximized)
        p.showCmd = SW_SHOWMAXIMIZED;
    auto it = extras().find(window);
    if (it != extras().end()) {
        p.flags = it->second.flags;
        p.minX = it->second.minX;
        p.minY = it->second.minY;
        p.maxX = it->second.maxX;
        p.maxY = it->second.maxY;
    }
    return p;
}

bool setWindowPlacement(WindowId window, const WindowPlacement& p) {
    if (!isWindow(window) || p.length != 44)
        return false;
    moveWindow(window, p.normal);
    showWindow(window, p.showCmd != SW_HIDE);
    setShowState(window, p.showCmd == SW_SHOWMINIMIZED   ? ShowState::Minimized
                         : p.showCmd == SW_SHOWMAXIMIZED ? ShowState::Maximized
                                                         : ShowState::Normal);
    Extra& e = extras()[window];
    e.flags = p.flags;
    e.minX = p.minX;
    e.minY = p.minY;
    e.maxX = p.maxX;
    e.maxY = p.maxY;
    return true;
}

void flashWindow(WindowId window) {
    if (isWindow(window))
        ++extras()[window].flashes;
}

int flashCount(WindowId window) {
    auto it = extras().find(window);
    return it == extras().end() ? 0 : it->second.flashes;
}

namespace detail {
void resetPlacements() {
    extras().clear();
}
} // namespace detail

} // namespace host
