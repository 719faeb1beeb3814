// What the table views of the windows share to hand a view's input to a table window: the
// mouse position as a message's point, and the modifier keys held as the input had them.
#pragma once
#include "host/front/front_end.h"
#include "host/win/accel.h"
#include "host/win/window.h"

#include <cstdint>

namespace tableview {

inline host::LPARAM point(const host::front::ViewInput& input) {
    return static_cast<host::LPARAM>((static_cast<uint32_t>(input.x) & 0xFFFF) |
                                     (static_cast<uint32_t>(input.y) & 0xFFFF) << 16);
}

// The modifier keys as the input had them, for the length of one message.
class HeldKeys {
public:
    explicit HeldKeys(const host::front::ViewInput& input)
        : m_shift(host::isKeyDown(host::VK_SHIFT)), m_control(host::isKeyDown(host::VK_CONTROL)),
          m_alt(host::isKeyDown(host::VK_MENU)) {
        host::setKeyDown(host::VK_SHIFT, input.shift);
        host::setKeyDown(host::VK_CONTROL, input.control);
        host::setKeyDown(host::VK_MENU, input.alt);
    }
    ~HeldKeys() {
        host::setKeyDown(host::VK_SHIFT, m_shift);
        host::setKeyDown(host::VK_CONTROL, m_control);
        host::setKeyDown(host::VK_MENU, m_alt);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    bool m_shift, m_control, m_alt;
};

} // namespace tableview
