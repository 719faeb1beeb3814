#include "app/windows/window_placement.h"

#include "app/windows/platform_helpers.h"
#include "host/win/message_queue.h"

void mCenterWindow(host::WindowId window, INT4 offset) {
    if (!host::isWindow(window))
        return;
    const host::Rect screen = host::screenRect();
    const host::WindowId main = mGetMainWindowHandle();
    const host::Rect area = host::isWindow(main) ? host::windowRect(main) : screen;
    const host::Rect r = host::windowRect(window);
    const int32_t width = r.width(), height = r.height();
    int32_t x = area.left + (area.width() - width) / 2;
    int32_t y = area.top + (area.height() - height) / 2;
    if (offset != 0)
        y += offset;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x + width > screen.right)
        x = screen.right - width;
    if (y + height > screen.bottom)
        y = screen.bottom - height;
    // A window larger than the screen keeps its caption and top-left corner on the screen.
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    host::moveWindow(window, {x, y, x + width, y + height});
}

INT4 mMinimizeChildProc(host::WindowId window, host::LPARAM) {
    if (host::windowKind(window) == host::WindowKind::MdiChild)
        host::setShowState(window, host::ShowState::Minimized);
    return 1;
}

INT4 mRestoreChildProc(host::WindowId window, host::LPARAM) {
    if (host::windowKind(window) == host::WindowKind::MdiChild)
        host::sendMessage(host::parentWindow(window), host::WM_MDIRESTORE, window, 0);
    return 1;
}
