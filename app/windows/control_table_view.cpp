#include "app/windows/control_table_view.h"

#include "app/windows/table_view_input.h"
#include "base/system_fonts.h"
#include "host/front/canvas_surface.h"
#include "host/gdi/font_objects.h"
#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_control.h"
#include "tablewidget/table_widget.h"

#include <algorithm>
#include <cstdlib>

namespace {

using tableview::HeldKeys;
using tableview::point;

constexpr uint32_t kLibHScroll = 0x0114, kLibVScroll = 0x0115;

bool focusInside(host::WindowId table) {
    const host::WindowId focus = host::focusWindow();
    return focus != 0 && (focus == table || host::isDescendant(focus, table));
}

// The focus goes into the table from another control: the dialog hears it as it hears a field
// taking the focus (its focus notice, with the table's id), after the control that lost it.
void takeFocus(host::WindowId dialog, host::WindowId table) {
    host::setFocus(table);
    if (host::isWindow(dialog) && host::isWindow(table) && host::hasFocusNotices(dialog) &&
        focusInside(table))
        host::sendMessage(dialog, host::WM_COMMAND, host::controlId(table) | (host::EN_SETFOCUS << 16),
                          table);
}

// The cell being edited, drawn over the table as the edit box would stand there: its text in
// black on white, the selection highlighted and the caret at the selection's end.
void paintEditor(host::WindowId table, host::gdi::Surface& surface) {
    const CmTableWidget* widget = mTableControlObject(table);
    const CmTableEditColumn* column = widget != nullptr ? widget->mActiveColumn() : nullptr;
    const host::WindowId edit = column != nullptr ? column->mEditBox() : 0;
    if (edit == 0 || !host::isWindowShown(edit) || !focusInside(table))
        return;
    const host::Rect r = host::windowRect(edit);
    host::gdi::FontSpec spec;
    spec.face = "Courier";
    spec.pixelHeight = 13;
    host::gdi::LogicalFont dialogFont;
    if (host::gdi::fontObjectSpec(mGetDialogFont(), dialogFont)) {
        spec.face = dialogFont.face;
        spec.pixelHeight = std::abs(dialogFont.height);
        spec.charset = dialogFont.charset;
        spec.pitchAndFamily = dialogFont.pitchAndFamily;
    }
    const host::gdi::FontHandle font = surface.createFont(spec);
    surface.fillRect({r.left, r.top, r.right, r.bottom}, 0xFFFFFFu);
    const std::string text = host::editText(edit);
    int start = 0, end = 0;
    host::editGetSelection(edit, start, end);
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    end = std::clamp(end, start, static_cast<int>(text.size()));
    int32_t x = r.left + 2;
    const int32_t room = r.right - 1;
    int32_t caretX = x;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        const int32_t w = surface.charWidth(font, ch);
        if (x + w > room)
            break;
        const bool selected = i >= start && i < end;
        if (selected)
            surface.fillRect({x, r.top + 1, x + w, r.bottom - 1}, 0x800000u);
        surface.drawText(x, r.top + 2, std::string(1, static_cast<char>(ch)), font, selected ? 0xFFFFFFu : 0u,
                         selected ? 0x800000u : 0xFFFFFFu);
        x += w;
        if (i + 1 == end)
            caretX = x;
    }
    if (end == 0)
        caretX = r.left + 2;
    surface.fillRect({caretX, r.top + 2, caretX + 1, r.bottom - 2}, 0);
    surface.deleteFont(font);
}

} // namespace

void mControlTableInput(host::WindowId dialog, host::WindowId table, const host::front::ViewInput& input) {
    HeldKeys held(input);
    using Kind = host::front::ViewInput::Kind;
    switch (input.kind) {
    case Kind::KeyDown: {
        // Esc closes an open drop-down list; otherwise it goes to the dialog's key handling: the
        // dialog is closing, no field complains.
        if (input.key == 0x1B && mControlTableListOpen(table)) {
            host::sendMessage(host::focusWindow(), host::WM_KEYDOWN, input.key, 0);
            break;
        }
        if (input.key == 0x1B) {
            host::sendMessage(dialog, host::WM_KEYDOWN, input.key, 0);
            break;
        }
        if (!focusInside(table))
            takeFocus(dialog, table);
        const host::WindowId target = host::focusWindow();
        if (input.key != 0)
            host::sendMessage(target, host::WM_KEYDOWN, input.key, 0);
        if (input.control)
            break;
        // What the key typed reaches the cell's edit box as characters.
        const std::string typed = host::utf8ToCp1252(input.text).value_or(std::string());
        for (unsigned char c : typed) {
            const host::WindowId now = host::focusWindow();
            if (c == '\r' || now == 0 || !host::isDescendant(now, table))
                break;
            host::sendMessage(now, host::WM_CHAR, c, 0);
        }
        break;
    }
    case Kind::MouseDown:
        if (!focusInside(table)) {
            takeFocus(dialog, table);
            // What the control that lost the focus left to show (a failed check's message)
            // comes once the focus change is over, before the click acts.
            host::dispatchPostedMessages(dialog);
        }
        if (host::isWindow(table))
            host::sendMessage(table, host::WM_LBUTTONDOWN, 0, point(input));
        break;
    case Kind::VScroll:
    case Kind::HScroll:
        if (input.code >= 0 && input.code <= 7)
            host::sendMessage(table, input.kind == Kind::VScroll ? kLibVScroll : kLibHScroll,
                              static_cast<uint32_t>(input.code) |
                                  (static_cast<uint32_t>(input.position) & 0xFFFF) << 16,
                              0);
        break;
    case Kind::FocusIn:
        if (!focusInside(table)) {
            takeFocus(dialog, table);
            host::dispatchPostedMessages(dialog);
        }
        break;
    default:
        break;
    }
}

host::WindowId mControlTableOf(host::WindowId dialog, uint32_t id) {
    const host::WindowId child = host::childById(dialog, id);
    return child != 0 && mTableControlObject(child) != nullptr ? child : 0;
}

bool mControlTableItems(host::WindowId child, std::vector<std::string>& rows) {
    const CmTableWidget* widget = mTableControlObject(child);
    if (widget == nullptr)
        return false;
    for (int32_t row = 0; widget->mIsInitialised() && row < widget->mLayout().iMaxRows; ++row) {
        std::string line;
        for (int32_t column = 0; column < widget->mColumnCount(); ++column) {
            char buffer[516] = {};
            mTableControlGetColumnString(child, column, row, buffer, static_cast<int32_t>(sizeof buffer) - 1);
            line += (column > 0 ? " | " : "") + std::string(buffer);
        }
        rows.push_back(line);
    }
    return true;
}

void mPaintControlTable(host::WindowId table, host::front::Canvas& canvas) {
    host::front::CanvasSurface surface(canvas);
    host::gdi::Surface* drawOn = &surface;
    host::sendMessage(table, host::WM_PAINT, reinterpret_cast<host::WPARAM>(drawOn), 0);
    paintEditor(table, surface);
}

std::vector<host::front::WindowModelAccess::TableScrollBar> mControlTableScrollBars(host::WindowId table) {
    std::vector<host::front::WindowModelAccess::TableScrollBar> bars;
    const CmTableWidget* widget = mTableControlObject(table);
    if (widget == nullptr)
        return bars;
    const CmTableWidget::ScrollState* states[2] = {&widget->mVerticalBar(), &widget->mHorizontalBar()};
    for (int i = 0; i < 2; ++i) {
        const CmTableWidget::ScrollState& state = *states[i];
        if (state.window == 0 || !host::isWindow(state.window) || !host::isWindowShown(state.window))
            continue;
        const host::Rect r = host::windowRect(state.window);
        host::front::WindowModelAccess::TableScrollBar shown;
        shown.vertical = i == 0;
        shown.left = r.left;
        shown.top = r.top;
        shown.right = r.right;
        shown.bottom = r.bottom;
        shown.position = state.position;
        shown.minimum = state.minimum;
        shown.maximum = state.maximum;
        shown.page = 1;
        bars.push_back(shown);
    }
    return bars;
}

bool mControlTableListOpen(host::WindowId table) {
    const CmTableWidget* widget = mTableControlObject(table);
    const CmTableEditColumn* column = widget != nullptr ? widget->mActiveColumn() : nullptr;
    return column != nullptr && column->m_listDropped && column->mListShown();
}

void mControlTableListChosen(host::WindowId table, int32_t index) {
    CmTableWidget* widget = mTableControlObject(table);
    if (CmTableEditColumn* column = widget != nullptr ? widget->mActiveColumn() : nullptr)
        column->mListAnswered(index);
}

bool mControlTableTab(host::WindowId dialog, host::WindowId table, bool back) {
    host::front::ViewInput keys;
    keys.shift = back;
    HeldKeys held(keys);
    if (!focusInside(table))
        takeFocus(dialog, table);
    // The dialog's key handling moves the cell when the table has one beyond in that direction
    // and keeps the key; else the focus leaves the table.
    return host::sendMessage(dialog, host::WM_KEYDOWN, host::VK_TAB, 0) == 0;
}
