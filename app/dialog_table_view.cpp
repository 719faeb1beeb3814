#include "app/dialog_table_view.h"

#include "command/table_widget.h"
#include "host/front/canvas_surface.h"
#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"

namespace {

host::WindowId tableOf(host::WindowId dialog, uint32_t id) {
    const host::WindowId child = host::childById(dialog, id);
    return child != 0 && mLockTableWidget(child) != nullptr ? child : 0;
}

host::LPARAM point(const host::front::ViewInput& input) {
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

} // namespace

bool mDialogTableControl(host::WindowId child, host::front::ControlSpec& control) {
    if (mLockTableWidget(child) == nullptr)
        return false;
    const host::Rect r = host::windowRect(child);
    control.id = host::controlId(child);
    control.kind = host::front::kDialogTableKind;
    control.enabled = host::isWindowEnabled(child);
    control.visible = host::isWindowShown(child);
    control.width = r.right - r.left;
    control.height = r.bottom - r.top;
    return true;
}

void mPaintDialogTable(host::WindowId dialog, uint32_t id, host::front::Canvas& canvas) {
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return;
    host::front::CanvasSurface surface(canvas);
    mPaintTableWidget(table, surface);
}

void mDialogTableInput(host::WindowId dialog, uint32_t id, const host::front::ViewInput& input) {
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return;
    const TbwState* st = mLockTableWidget(table);
    const host::WindowId edit = st->edit;
    HeldKeys held(input);
    using Kind = host::front::ViewInput::Kind;
    switch (input.kind) {
    case Kind::KeyDown: {
        if (host::focusWindow() != edit)
            host::setFocus(table);
        const bool taken = input.key != 0 && host::sendMessage(edit, host::WM_KEYDOWN, input.key, 0) != 0;
        if (taken || input.control)
            break;
        // What the key typed reaches the edit box as characters.
        const std::string typed = host::utf8ToCp1252(input.text).value_or(std::string());
        for (unsigned char c : typed)
            if (mLockTableWidget(table) != nullptr)
                host::sendMessage(edit, host::WM_CHAR, c, 0);
        break;
    }
    case Kind::MouseDown:
        host::sendMessage(table, host::WM_LBUTTONDOWN, input.shift ? kMouseShift : 0, point(input));
        break;
    case Kind::MouseMove:
        host::sendMessage(table, WM_MOUSEMOVE_MSG, 0, point(input));
        break;
    case Kind::MouseUp:
        host::sendMessage(table, WM_LBUTTONUP_MSG, 0, point(input));
        break;
    case Kind::FocusIn:
        if (host::focusWindow() != edit)
            host::setFocus(table);
        break;
    default:
        break;
    }
}
