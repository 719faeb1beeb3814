#include "base/window_services.h"

#include "host/app/wnd.h"

void mWinCenterWindow(host::WindowId window, INT2 offset) {
    if (!host::isWindow(window))
        return;
    const host::Rect screen = host::screenRect();
    const host::WindowId owner = host::ownerWindow(window);
    const host::Rect area = owner != 0 ? host::windowRect(owner) : screen;
    const host::Rect r = host::windowRect(window);
    const int32_t width = r.width(), height = r.height();
    int32_t x = area.left + (area.width() - width) / 2;
    int32_t y = area.top + (area.height() - height) / 2;
    if (offset != 0)
        y += offset;
    if (x <= 0)
        x = 1;
    if (y <= 0)
        y = 1;
    if (x + width > screen.right)
        x = screen.right - width - 1;
    if (y + height > screen.bottom)
        y = screen.bottom - height - 1;
    if (x < 1)
        x = 1;
    if (y < 1)
        y = 1;
    host::moveWindow(window, {x, y, x + width, y + height});
}

bool mIsWindowValid(host::WindowId window) {
    return host::windowGeneration(window) != 0;
}

bool mIsWindowValid(const host::app::Wnd* window) {
    return window != nullptr && mIsWindowValid(window->window()) &&
           host::app::fromWindow(window->window()) == window &&
           window->generation() == host::windowGeneration(window->window());
}
