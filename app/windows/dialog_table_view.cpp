#include "app/windows/dialog_table_view.h"

#include "app/windows/control_table_view.h"
#include "app/windows/table_view_input.h"
#include "command/dialog/table_widget.h"
#include "host/cursor/cursor.h"
#include "host/front/canvas_surface.h"
#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"

namespace {

using tableview::HeldKeys;
using tableview::point;

host::WindowId tableOf(host::WindowId dialog, uint32_t id) {
    const host::WindowId child = host::childById(dialog, id);
    return child != 0 && mLockTableWidget(child) != nullptr ? child : 0;
}

} // namespace

bool mDialogTableControl(host::WindowId child, host::front::ControlSpec& control) {
    if (mControlTableItems(child, control.items)) {
        // A table control of the table widget library: its rows as items.
    } else if (mLockTableWidget(child) == nullptr) {
        return false;
    }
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
    if (const host::WindowId library = mControlTableOf(dialog, id)) {
        mPaintControlTable(library, canvas);
        return;
    }
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return;
    host::front::CanvasSurface surface(canvas);
    mPaintTableWidget(table, surface);
}

void mDialogTableInput(host::WindowId dialog, uint32_t id, const host::front::ViewInput& input) {
    if (const host::WindowId library = mControlTableOf(dialog, id)) {
        mControlTableInput(dialog, library, input);
        return;
    }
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
    case Kind::VScroll:
    case Kind::HScroll:
        // The end of a thumb drag (8) needs nothing: the thumb's moves have scrolled already.
        if (input.code >= 0 && input.code <= SB_BOTTOM_CODE)
            host::sendMessage(table, input.kind == Kind::VScroll ? WM_VSCROLL_MSG : WM_HSCROLL_MSG,
                              static_cast<uint32_t>(input.code) |
                                  (static_cast<uint32_t>(input.position) & 0xFFFF) << 16,
                              0);
        break;
    case Kind::FocusIn:
        if (host::focusWindow() != edit)
            host::setFocus(table);
        break;
    default:
        break;
    }
}

std::vector<host::front::WindowModelAccess::TableScrollBar> mDialogTableScrollBars(host::WindowId dialog,
                                                                                   uint32_t id) {
    std::vector<host::front::WindowModelAccess::TableScrollBar> bars;
    if (const host::WindowId library = mControlTableOf(dialog, id))
        return mControlTableScrollBars(library);
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return bars;
    for (const TbwScrollBar& bar : mTbwScrollBars(table)) {
        host::front::WindowModelAccess::TableScrollBar shown;
        shown.vertical = bar.vertical;
        shown.left = bar.rect.left;
        shown.top = bar.rect.top;
        shown.right = bar.rect.right;
        shown.bottom = bar.rect.bottom;
        shown.position = bar.position;
        shown.minimum = bar.minimum;
        shown.maximum = bar.maximum;
        shown.page = bar.page;
        bars.push_back(shown);
    }
    return bars;
}

uint32_t mDialogTableCursor(host::WindowId dialog, uint32_t id, int32_t x, int32_t y) {
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return 0;
    // The cursor is asked for where the pointer is, as the system asks after a move.
    TbwState* st = mLockTableWidget(table);
    st->pointerX = x;
    st->pointerY = y;
    if (host::sendMessage(table, host::WM_SETCURSOR, table, 0) == 0)
        return 0;
    const host::CursorHandle shown = host::currentCursor();
    return shown != 0 && shown == host::loadCursorResource(kTableCellCursor) ? kTableCellCursor : 0;
}

bool mDialogTableTab(host::WindowId dialog, uint32_t id, bool back) {
    if (const host::WindowId library = mControlTableOf(dialog, id))
        return mControlTableTab(dialog, library, back);
    const host::WindowId table = tableOf(dialog, id);
    if (table == 0)
        return true;
    host::front::ViewInput keys;
    keys.shift = back;
    HeldKeys held(keys);
    const host::WindowId edit = mLockTableWidget(table)->edit;
    if (host::focusWindow() != edit)
        host::setFocus(table);
    // The dialog's key handling sees the key first and may keep it (a refused entry); else the
    // edit box passes it on and the focus moves.
    if (host::sendMessage(dialog, host::WM_KEYDOWN, host::VK_TAB, 0) != 0)
        return false;
    return host::sendMessage(edit, host::WM_KEYDOWN, host::VK_TAB, 0) == 0;
}
