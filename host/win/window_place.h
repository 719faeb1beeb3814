// Window placements (the normal rectangle, how the window is shown, and its minimised and
// maximised positions) and title-bar flashes, over the window tree.
#pragma once
#include "host/win/window.h"

#include <cstdint>

namespace host {

// Show commands of a placement, by the values the system uses.
enum : int32_t { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

struct WindowPlacement {
    int32_t length = 44;
    int32_t flags = 0;
    int32_t showCmd = SW_SHOWNORMAL;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    Rect normal; // the rectangle of the window when neither minimised nor maximised
    bool operator==(const WindowPlacement&) const = default;
};

// The window's placement: its rectangle is the normal rectangle; the show command follows its
// show state (a hidden window: SW_HIDE).
WindowPlacement getWindowPlacement(WindowId window);
// Sets the rectangle and the show state (SW_HIDE hides it; any other shows it); the flags and the
// two positions are kept with the window. A placement of length other than 44 is refused.
bool setWindowPlacement(WindowId window, const WindowPlacement& placement);

// A rectangle a window is to take, kept where the user can reach it: one whose top strip (16
// pixels, where its caption is) is not on the screen or shows less than 24 pixels across (a
// position saved on a larger or another screen) is moved the least distance that puts it wholly
// on the screen, its top-left corner on the screen when it is larger than the screen; one that
// can be reached is kept as it is. The size never changes.
Rect keptOnScreen(const Rect& rect);

// Flashes the window's title bar once; the count of flashes is kept for inspection.
void flashWindow(WindowId window);
int flashCount(WindowId window);

namespace detail {
void resetPlacements();
}

} // namespace host
