#include "command/dialog/table_widget.h"

#include "base/assert.h"
#include "base/is_number.h"
#include "base/plain_text.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr uint32_t kBeepAsterisk = 0x40;

struct Module {
    std::map<host::WindowId, TbwState> widgets;
    std::map<host::WindowId, host::WindowId> editOwner; // edit box -> widget
    bool linkedScroll = false;
    bool dragging = false;  // a block is being drawn with the mouse
    int focusedId = -1;     // the table whose edit box had the focus last
    int focusedCol = -1;    // and its active column then
    bool scrolling = false; // a scroll request is being carried out
    TbwVariableList varList;
};

Module& mod() {
    static Module m;
    return m;
}

const CmDialogRecord& rec() {
    return *mTableBookRecord();
}

int defWord(const TbwState& st, int column, int at) {
    const CmTable* t = mTableOf(st.table);
    if (t == nullptr || column < 0 || column >= static_cast<int>(t->columns.size()))
        return 0;
    return rec().word(static_cast<std::size_t>(t->columns[static_cast<std::size_t>(column)].def + at));
}

bool hasLabelColumn(const TbwState& st) {
    return st.columnCt > 0 && defWord(st, 0, 0) == SSFC_LABEL;
}

int32_t columnWidth(const TbwState& st, int column) {
    if (column == 0 && hasLabelColumn(st))
        return st.labelWidth;
    return static_cast<int32_t>(defWord(st, column, 2) * st.scales.dx);
}

bool hasDropDown(const TbwState& st, int column) {
    const int cls = defWord(st, column, 0);
    if (cls == SSFC_TEXT || cls == SSFC_LABEL)
        return false;
    return !(cls == SSFC_VARIABLE && (defWord(st, column, 1) & kColDropDown) == 0);
}

host::WindowId widgetOfEdit(host::WindowId edit) {
    auto it = mod().editOwner.find(edit);
    return it == mod().editOwner.end() ? 0 : it->second;
}

bool listActive() {
    const TbwVariableList& l = mod().varList;
    return l.active != nullptr && l.active();
}

void disableList() {
    if (mod().varList.disable != nullptr)
        mod().varList.disable();
}

void showList(int element) {
    if (mod().varList.show != nullptr)
        mod().varList.show(element);
}

// The frame is drawn again (the focus changed).
void redrawFrame(TbwState& st) {
    ++st.frameRedraws;
    mTbwInvalidate(st, {st.frame.left - 1, st.frame.top - 1, st.frame.right + 1, st.frame.bottom + 1});
}

// The selected block's area, for painting it again.
void invalidateSelection(host::WindowId w, TbwState& st) {
    if (st.selCol == -1)
        return;
    host::Rect cell;
    if (!mGetCellRect(st.selCol, std::max<int>(st.firstRow, 1), cell, w))
        return;
    const int first = st.selFirst == -1 ? st.firstRow : std::max<int>(st.selFirst, st.firstRow);
    const int last = st.selFirst == -1 ? mGetLastShownRow(w) : std::min<int>(st.selLast, mGetLastShownRow(w));
    if (first > last)
        return;
    mGetCellRect(st.selCol, first, cell, w);
    host::Rect end;
    mGetCellRect(st.selCol, last, end, w);
    mTbwInvalidate(st, {cell.left, cell.top, cell.right, end.bottom});
}

// Every table of the box draws its selection highlighted only while the focus lies in it.
void updateHighlights(host::WindowId w) {
    const host::WindowId parent = host::parentWindow(w);
    const host::WindowId focus = host::focusWindow();
    for (auto& [other, st] : mod().widgets) {
        if (host::parentWindow(other) != parent)
            continue;
        const bool on = focus != 0 && (focus == other || focus == st.edit);
        if (on == st.highlight)
            continue;
        st.highlight = on;
        invalidateSelection(other, st);
    }
}

void beep(TbwState& st, bool autoRepeat) {
    if (autoRepeat)
        return;
    ++st.beeps;
    mMessageBeep(kBeepAsterisk);
}

// The first column from which every column to the last fits in the cells' width.
int lastFirstColumn(const TbwState& st) {
    const int32_t room = st.cells.right - st.cells.left;
    int32_t used = 0;
    int c = st.columnCt - 1;
    for (; c >= st.minCol; --c) {
        used += columnWidth(st, c);
        if (used > room)
            return std::min<int>(c + 1, st.columnCt - 1);
    }
    return st.minCol;
}

bool activeInView(host::WindowId w, const TbwState& st) {
    return st.activeCol >= st.firstCol && st.activeCol <= mGetLastShownColumn(w) &&
           st.activeRow >= st.firstRow && st.activeRow <= mGetLastShownRow(w);
}

void placeEdit(host::WindowId w, TbwState& st) {
    host::Rect cell;
    if (!activeInView(w, st) || !mGetCellRect(st.activeCol, st.activeRow, cell, w)) {
        host::showWindow(st.edit, false);
        return;
    }
    const host::Rect origin = host::windowRect(w);
    host::moveWindow(st.edit, {origin.left + cell.left + 1, origin.top + cell.top + 1,
                               origin.left + cell.right + 1, origin.top + cell.top + 1 + st.rowHeight});
    host::showWindow(st.edit, true);
}

void loadEdit(TbwState& st, bool selectAll) {
    std::string text;
    {
        CmPushedTable pushed(st.table);
        text = mGetCellText(st.activeCol, static_cast<uint32_t>(st.activeRow));
    }
    host::editSetText(st.edit, text);
    if (selectAll)
        host::editSetSelection(st.edit, 0, -1);
    else
        host::editSetSelection(st.edit, -1, -1);
    st.editModified = false;
    st.typedLetters.clear();
}

void setFirstColumn(TbwState& st, int column) {
    st.firstCol = static_cast<int16_t>(column);
    st.hscrollPos = st.firstCol;
}

void afterScroll(host::WindowId w, TbwState& st) {
    placeEdit(w, st);
}

void scrollIntoView(host::WindowId w, TbwState& st, int column, int row) {
    if (column < st.firstCol || column > mGetLastShownColumn(w))
        setFirstColumn(st, std::min(column, lastFirstColumn(st)));
    if (row < st.firstRow || row > mGetLastShownRow(w))
        host::sendMessage(w, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE | (static_cast<uint32_t>(row) << 16), 0);
    placeEdit(w, st);
}

int pageRows(host::WindowId w, const TbwState& st) {
    return std::max(1, mGetLastShownRow(w) - st.firstRow + 1);
}

// The rows a choice is made for: the block in the active column, every row for a whole column,
// else the active row.
void rowsConcerned(const TbwState& st, uint32_t& first, uint32_t& last) {
    first = last = static_cast<uint32_t>(st.activeRow);
    if (st.selCol == st.activeCol) {
        if (st.selFirst == -1) {
            first = 1;
            last = static_cast<uint32_t>(std::max<int>(1, st.rowCt));
        } else {
            first = static_cast<uint32_t>(st.selFirst);
            last = static_cast<uint32_t>(st.selLast);
        }
    }
}

std::string withoutAmpersands(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '&')
            out += c;
    return out;
}

// Completes the text of a keyword cell after a typed letter (`added`; empty after Delete): the
// allowed keywords that start with the typed text give it. The typed text is the edit box's line
// with the letter, except while the box still shows the completion of the letters typed before:
// then those letters with the new one are matched, so that "Mean C" typed letter by letter, whose
// "M" already showed "Mean Connect", stays "Mean Connect" instead of starting again at "e".
void completeKeyword(TbwState& st, const std::string& added) {
    std::string line = host::editText(st.edit);
    line = line.substr(0, std::min<std::size_t>(line.find('\n'), kCellChars));
    const bool continues = !st.typedLetters.empty() && line == st.completion;
    const std::string typed = mUpperAscii((continues ? st.typedLetters : line) + added);
    const CmTable* t = mTableOf(st.table);
    const int colDef = t->columns[static_cast<std::size_t>(st.activeCol)].def;
    const CmKeywordList list = mGetColumnKeywords(colDef);
    uint32_t first = 0, last = 0;
    rowsConcerned(st, first, last);
    std::vector<uint8_t> allowed;
    {
        CmPushedTable pushed(st.table);
        allowed = mGetAllowedChoices(st.activeCol, first, last);
    }
    st.completion = mCompleteKeyword(typed, list.texts, allowed);
    st.typedLetters = st.completion.empty() ? std::string() : typed;
    host::editSetText(st.edit, st.completion);
    host::editSetSelection(st.edit, -1, -1);
    st.editModified = true;
}

void selectRowsTo(host::WindowId w, TbwState& st, int target) {
    if (target == st.activeRow) {
        mCancelSelection(w);
        return;
    }
    st.selCol = st.activeCol;
    st.selFirst = static_cast<int16_t>(std::min<int>(st.activeRow, target));
    st.selLast = static_cast<int16_t>(std::max<int>(st.activeRow, target));
    st.selAnchor = static_cast<int16_t>(target);
    invalidateSelection(w, st);
}

// One step or page step of the active cell (or of the block's moving end with `extend`).
void moveActive(host::WindowId w, TbwState& st, int dcol, int drow, bool page, bool extend, bool autoRepeat) {
    if (extend && st.selCol != -1 && st.selFirst == -1)
        mCancelSelection(w);
    if (!extend)
        mCancelSelection(w);
    int col = st.activeCol;
    int row = extend && st.selCol == st.activeCol ? st.selAnchor : st.activeRow;
    if (page && drow != 0) {
        const int edge = drow < 0 ? st.firstRow : mGetLastShownRow(w);
        if (row == edge && (drow < 0 ? row > 1 : row < st.rowCt)) {
            if (!extend && !mCommitEditText(st.edit))
                return;
            host::sendMessage(w, WM_VSCROLL_MSG, drow < 0 ? SB_PAGEUP_CODE : SB_PAGEDOWN_CODE, 0);
        }
        row = drow < 0 ? st.firstRow : mGetLastShownRow(w);
    } else if (page && dcol != 0) {
        const int edge = dcol < 0 ? st.firstCol : mGetLastShownColumn(w);
        if (col == edge && (dcol < 0 ? col > st.minCol : col < st.columnCt - 1)) {
            if (!mCommitEditText(st.edit))
                return;
            host::sendMessage(w, WM_HSCROLL_MSG, dcol < 0 ? SB_PAGEUP_CODE : SB_PAGEDOWN_CODE, 0);
        }
        col = dcol < 0 ? st.firstCol : mGetLastShownColumn(w);
    } else {
        col += dcol;
        row += drow;
    }
    const bool outside = col < st.minCol || col >= st.columnCt || row < 1 || row > st.rowCt;
    const int from = extend && st.selCol == st.activeCol ? st.selAnchor : st.activeRow;
    if (outside || (col == st.activeCol && row == from)) {
        beep(st, autoRepeat);
        scrollIntoView(w, st, st.activeCol, st.activeRow);
        if (!extend && mCommitEditText(st.edit))
            loadEdit(st, true);
        return;
    }
    if (extend) {
        scrollIntoView(w, st, st.activeCol, row);
        selectRowsTo(w, st, row);
        return;
    }
    if (!mCommitEditText(st.edit)) {
        scrollIntoView(w, st, st.activeCol, st.activeRow);
        return;
    }
    const int oldCol = st.activeCol;
    st.activeCol = static_cast<int16_t>(col);
    st.activeRow = static_cast<int16_t>(row);
    st.selAnchor = st.activeRow;
    scrollIntoView(w, st, col, row);
    loadEdit(st, true);
    mTbwVariableListInLine(st, oldCol);
}

void scrollVertical(host::WindowId w, TbwState& st, int code, int pos) {
    const int p = pageRows(w, st), r = st.rowCt;
    int first = st.firstRow;
    switch (code) {
    case SB_LINEUP_CODE:
        if (first >= 2)
            --first;
        break;
    case SB_LINEDOWN_CODE:
        if (mGetLastShownRow(w) + 1 <= r)
            ++first;
        break;
    case SB_PAGEUP_CODE:
        first = first - p - 1 > 0 ? first - p : 1;
        break;
    case SB_PAGEDOWN_CODE:
        first = std::max(first, std::min(first + p, r - p + 1));
        break;
    case SB_THUMBPOSITION_CODE:
    case SB_THUMBTRACK_CODE:
        if (pos >= 1 && pos <= r)
            first = std::max(1, std::min(pos, r - p + 1));
        break;
    default:
        return;
    }
    st.firstRow = static_cast<int16_t>(first);
    st.vscrollPos = st.firstRow;
}

void scrollHorizontal(host::WindowId w, TbwState& st, int code, int pos) {
    const int n = st.columnCt;
    int first = st.firstCol;
    switch (code) {
    case SB_LINEUP_CODE:
        if (first - 1 >= st.minCol)
            --first;
        break;
    case SB_LINEDOWN_CODE:
        if (n != first + 1 && mGetLastShownColumn(w) < n - 1)
            ++first;
        break;
    case SB_PAGEUP_CODE: {
        // The column from which the columns up to the present first one just fill the width.
        const int32_t room = st.cells.right - st.cells.left;
        int32_t used = 0;
        int c = first - 1;
        while (c >= st.minCol && used + columnWidth(st, c) <= room)
            used += columnWidth(st, c--);
        first = std::max<int>(st.minCol, std::min(c + 1, first - 1));
        break;
    }
    case SB_PAGEDOWN_CODE:
        first = std::min(mGetLastShownColumn(w) + 1, lastFirstColumn(st));
        first = std::max<int>(first, st.firstCol);
        break;
    case SB_THUMBPOSITION_CODE:
    case SB_THUMBTRACK_CODE:
        if (pos < first || (pos >= 1 && pos < n && mGetLastShownColumn(w) < n - 1))
            first = std::max<int>(st.minCol, std::min(pos, lastFirstColumn(st)));
        break;
    case SB_TOP_CODE:
        first = st.minCol;
        break;
    case SB_BOTTOM_CODE:
        // The right end: the last columns, ending at the right edge.
        first = lastFirstColumn(st);
        break;
    default:
        return;
    }
    setFirstColumn(st, first);
}

host::LRESULT onScroll(const host::Message& m, bool vertical) {
    auto it = mod().widgets.find(m.window);
    if (it == mod().widgets.end())
        return 1;
    TbwState& st = it->second;
    const int code = static_cast<int>(m.wParam & 0xFFFF), pos = static_cast<int>((m.wParam >> 16) & 0xFFFF);
    const bool wasScrolling = mod().scrolling;
    mod().scrolling = true;
    struct Restore {
        bool was;
        ~Restore() { mod().scrolling = was; }
    } restore{wasScrolling};
    if (vertical) {
        if (code > SB_THUMBTRACK_CODE)
            return 1;
        const int parentElement = rec().elementWord(st.element, 12);
        if (parentElement != -1 && !mod().linkedScroll) {
            const host::WindowId other = host::childById(host::parentWindow(m.window), parentElement);
            if (other != 0 && other != m.window) {
                mod().linkedScroll = true;
                host::sendMessage(other, m.message, m.wParam, m.lParam);
                mod().linkedScroll = false;
            }
        }
        scrollVertical(m.window, st, code, pos);
    } else {
        if (code > SB_BOTTOM_CODE)
            return 1;
        scrollHorizontal(m.window, st, code, pos);
    }
    afterScroll(m.window, st);
    mTbwInvalidate(st, st.grid);
    return 0;
}

bool pointInside(const host::Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void focusWidget(host::WindowId w, const TbwState& st) {
    if (host::focusWindow() != st.edit)
        host::setFocus(w);
}

// One step of a drag: the block between the active row and the row under the pointer; above or
// below the cells the grid scrolls a row and the timer repeats the step.
void dragStep(host::WindowId w, TbwState& st, int32_t x, int32_t y) {
    st.dragX = x;
    st.dragY = y;
    const int end = st.selCol == st.activeCol && st.selFirst != -1 ? st.selAnchor : st.activeRow;
    int target = end;
    const bool above = y < st.cells.top, below = y >= st.cells.bottom;
    if (above) {
        host::sendMessage(w, WM_VSCROLL_MSG, SB_LINEUP_CODE, 0);
        target = end - 1;
    } else if (below) {
        host::sendMessage(w, WM_VSCROLL_MSG, SB_LINEDOWN_CODE, 0);
        target = end + 1;
    } else {
        int col = -1, row = -1;
        mHitTest(x, y, w, col, row);
        target = row >= 1 ? row : st.rowCt;
    }
    target = std::clamp<int>(target, 1, std::max<int>(1, st.rowCt));
    if (above || below)
        host::setTimer(w, kTableDragTimer, kTableDragPeriod);
    else
        host::killTimer(w, kTableDragTimer);
    if (target == st.activeRow) {
        if (st.selCol != -1) {
            mCancelSelection(w);
            placeEdit(w, st);
            host::setFocus(st.edit);
        }
        return;
    }
    selectRowsTo(w, st, target);
    host::showWindow(st.edit, false);
}

void selectWholeColumn(TbwState& st) {
    st.selCol = st.activeCol;
    st.selFirst = st.selLast = -1;
}

host::LRESULT onLeftButton(host::WindowId w, TbwState& st, int32_t x, int32_t y, bool shift) {
    if (!pointInside(st.body, x, y)) {
        focusWidget(w, st);
        return 0;
    }
    int col = -1, row = -1;
    mHitTest(x, y, w, col, row);
    const bool inCells = pointInside(st.cells, x, y);
    if (inCells && (col < 0 || row < 1 || row > st.rowCt)) {
        focusWidget(w, st);
        return 0;
    }
    if (inCells)
        placeEdit(w, st);
    host::setFocus(st.edit);
    if (!inCells) {
        // The headers: a drop-down button opens the menu, elsewhere the column is selected.
        const int last = std::min<int>(mGetLastShownColumn(w) + 1, st.columnCt - 1);
        for (int c = st.firstCol; c <= last; ++c) {
            host::Rect button;
            if (mTbwDropButtonRect(w, c, button) && pointInside(button, x, y)) {
                if (c != st.activeCol && !mTbwActivateColumn(w, c))
                    return 0;
                st.buttonDown = true;
                if (defWord(st, c, 0) != SSFC_VARIABLE)
                    mOpenKeywordMenu(w);
                return 0;
            }
            host::Rect head;
            if (!mGetCellRect(c, 0, head, w) ||
                !pointInside({head.left, head.top, std::min(head.right, st.body.right), head.bottom}, x, y))
                continue;
            if (c > mGetLastShownColumn(w))
                setFirstColumn(st, std::min(c, lastFirstColumn(st)));
            if (c != st.activeCol && !mTbwActivateColumn(w, c))
                return 0;
            mCancelSelection(w);
            selectWholeColumn(st);
            return 0;
        }
        return 0;
    }
    mCancelSelection(w);
    mod().dragging = true;
    if (shift) {
        if (!activeInView(w, st))
            host::showWindow(st.edit, false);
        dragStep(w, st, x, y);
        return 0;
    }
    if (col > mGetLastShownColumn(w))
        setFirstColumn(st, std::min(col, lastFirstColumn(st)));
    if (!mCommitEditText(st.edit)) {
        mod().dragging = false;
        return 0;
    }
    const int from = st.activeCol;
    mTbwInvalidate(st, st.cells);
    st.activeCol = static_cast<int16_t>(col);
    st.activeRow = static_cast<int16_t>(row);
    st.selAnchor = st.activeRow;
    placeEdit(w, st);
    loadEdit(st, true);
    mTbwVariableListInLine(st, from);
    return 0;
}

host::LRESULT onMouseMove(host::WindowId w, TbwState& st, int32_t x, int32_t y) {
    if (mod().dragging)
        dragStep(w, st, x, y);
    return 0;
}

host::LRESULT onLeftButtonUp(host::WindowId w) {
    mod().dragging = false;
    host::killTimer(w, kTableDragTimer);
    return 0;
}

void widgetFocus(host::WindowId w, TbwState& st, bool got);

host::LRESULT widgetProc(const host::Message& m) {
    switch (m.message) {
    case WM_VSCROLL_MSG:
        return onScroll(m, true);
    case WM_HSCROLL_MSG:
        return onScroll(m, false);
    case host::WM_LBUTTONDOWN:
    case WM_MOUSEMOVE_MSG: {
        TbwState* st = mLockTableWidget(m.window);
        if (st == nullptr)
            return 0;
        const int32_t x = static_cast<int16_t>(m.lParam & 0xFFFF),
                      y = static_cast<int16_t>((m.lParam >> 16) & 0xFFFF);
        st->pointerX = x;
        st->pointerY = y;
        if (m.message == WM_MOUSEMOVE_MSG)
            return onMouseMove(m.window, *st, x, y);
        return onLeftButton(m.window, *st, x, y, (m.wParam & kMouseShift) != 0);
    }
    case WM_LBUTTONUP_MSG:
        return onLeftButtonUp(m.window);
    case host::WM_SETCURSOR:
        return mTbwSetCursor(m.window);
    case host::WM_SETFOCUS:
    case host::WM_KILLFOCUS: {
        TbwState* st = mLockTableWidget(m.window);
        if (st != nullptr)
            widgetFocus(m.window, *st, m.message == host::WM_SETFOCUS);
        return 0;
    }
    case host::WM_TIMER: {
        TbwState* st = mLockTableWidget(m.window);
        if (st == nullptr || m.wParam != kTableDragTimer)
            return 0;
        if (mod().dragging)
            dragStep(m.window, *st, st->dragX, st->dragY);
        else
            host::killTimer(m.window, kTableDragTimer);
        return 0;
    }
    case host::WM_COMMAND: {
        const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        if (id != 0 && id != kTableEditId)
            mApplyMenuChoice(m.window, static_cast<int>(id));
        return 0;
    }
    case host::WM_DESTROY: {
        auto it = mod().widgets.find(m.window);
        if (it != mod().widgets.end()) {
            host::killTimer(m.window, kTableDragTimer);
            mod().editOwner.erase(it->second.edit);
            mod().widgets.erase(it);
        }
        return 0;
    }
    default:
        return 0;
    }
}

host::LRESULT onKey(host::WindowId edit, host::WindowId w, TbwState& st, uint32_t key, host::LPARAM flags) {
    const bool shift = host::isKeyDown(host::VK_SHIFT), ctrl = host::isKeyDown(host::VK_CONTROL),
               alt = host::isKeyDown(host::VK_MENU);
    const bool autoRepeat = (flags & (1 << 30)) != 0;
    const std::string text = host::editText(edit);
    int a = 0, b = 0;
    host::editGetSelection(edit, a, b);
    if (a > b)
        std::swap(a, b);
    const int len = static_cast<int>(text.size());
    const bool wholeSelected = a == 0 && b == len && len > 0;
    switch (key) {
    case 0x21: // Page Up
    case 0x22: // Page Down
        if (!ctrl) {
            if (shift)
                moveActive(w, st, 0, key == 0x21 ? -1 : 1, true, true, autoRepeat);
            else
                host::sendMessage(w, WM_VSCROLL_MSG, key == 0x21 ? SB_PAGEUP_CODE : SB_PAGEDOWN_CODE, 0);
        } else if (shift) {
            beep(st, autoRepeat);
        } else {
            host::sendMessage(w, WM_HSCROLL_MSG, key == 0x21 ? SB_PAGEUP_CODE : SB_PAGEDOWN_CODE, 0);
        }
        return 1;
    case host::VK_END:
    case host::VK_HOME: {
        if (alt || !(wholeSelected || len == 0)) {
            host::editSetSelection(edit, key == host::VK_END ? len : 0, key == host::VK_END ? len : 0);
            return 1;
        }
        int target = 1;
        if (key == host::VK_END) {
            CmPushedTable pushed(st.table);
            target = std::max<int>(1, static_cast<int>(mGetColumnRowCt(st.activeCol)));
        }
        const int from = shift && st.selCol == st.activeCol ? st.selAnchor : st.activeRow;
        moveActive(w, st, 0, target - from, false, shift, autoRepeat);
        return 1;
    }
    case host::VK_LEFT:
    case host::VK_RIGHT: {
        const bool left = key == host::VK_LEFT;
        const bool atEdge = a == b && (left ? a == 0 : a == len) && !autoRepeat;
        if (!alt && (atEdge || wholeSelected)) {
            moveActive(w, st, left ? -1 : 1, 0, ctrl, false, autoRepeat);
            return 1;
        }
        // The caret moves inside the text.
        const int caret = left ? (a != b ? a : std::max(0, a - 1)) : (a != b ? b : std::min(len, b + 1));
        host::editSetSelection(edit, caret, caret);
        return 1;
    }
    case host::VK_UP:
    case host::VK_DOWN:
        if (alt)
            return 0;
        moveActive(w, st, 0, key == host::VK_UP ? -1 : 1, ctrl, shift, autoRepeat);
        return 1;
    case host::VK_DELETE:
        if (a == b && a < len)
            host::editSetSelection(edit, a, a + 1);
        host::editClear(edit);
        st.editModified = true;
        if (defWord(st, st.activeCol, 0) == SSFC_KEYWORD)
            completeKeyword(st, "");
        return 1;
    case host::VK_F4:
        if (alt)
            return 0;
        if (hasDropDown(st, st.activeCol)) {
            st.buttonDown = true;
            if (defWord(st, st.activeCol, 0) != SSFC_VARIABLE)
                mOpenKeywordMenu(w);
        }
        return 1;
    case host::VK_F5:
        mCancelSelection(w);
        st.selCol = st.activeCol;
        st.selFirst = st.selLast = -1;
        return 1;
    default:
        return 0;
    }
}

host::LRESULT onChar(host::WindowId edit, host::WindowId w, TbwState& st, uint32_t ch) {
    if (host::isKeyDown(host::VK_CONTROL) && (ch == 3 || ch == 22 || ch == 24 || ch == 26)) {
        if (ch == 3)
            host::editCopy(edit);
        else if (ch == 22)
            host::editPaste(edit);
        else if (ch == 24)
            host::editCut(edit);
        else
            host::editUndo(edit);
        if (ch != 3)
            st.editModified = true;
        return 1;
    }
    scrollIntoView(w, st, st.activeCol, st.activeRow);
    if (ch == 8) {
        int a = 0, b = 0;
        host::editGetSelection(edit, a, b);
        if (a == b && a > 0)
            host::editSetSelection(edit, a - 1, a);
        host::editClear(edit);
        st.editModified = true;
        return 1;
    }
    if (ch < 32)
        return 0;
    host::editClear(edit);
    if (defWord(st, st.activeCol, 0) == SSFC_KEYWORD) {
        completeKeyword(st, std::string(1, static_cast<char>(ch)));
        return 1;
    }
    if (static_cast<int>(host::editText(edit).size()) < kCellChars)
        host::editReplaceSelection(edit, std::string(1, static_cast<char>(ch)));
    st.editModified = true;
    return 1;
}

// The edit box got the focus (from `from`): its table becomes the active one, the variable list is
// brought in line with the active column, the frame is redrawn and the highlights follow.
void editGotFocus(host::WindowId w, TbwState& st, host::WindowId from) {
    const int lastCol = mod().focusedCol;
    mod().focusedId = st.element;
    mSetActiveTable(st.table, true);
    if (!mod().scrolling) {
        const int cls = defWord(st, st.activeCol, 0);
        // A list filled for another cell or text box of another column no longer serves: it is
        // disabled, then filled again for this cell when its column takes variables.
        if (listActive() && from != 0 && host::windowClass(from) == "Edit" && from != st.edit &&
            st.activeCol != lastCol)
            disableList();
        if (!listActive() && mTbwColumnTakesVariables(cls))
            showList(st.element);
        if (listActive() && (cls == SSFC_KEYWORD || cls == SSFC_TEXT))
            disableList();
    }
    if (!mod().linkedScroll)
        redrawFrame(st);
    updateHighlights(w);
}

// The widget itself got or lost the focus.
void widgetFocus(host::WindowId w, TbwState& st, bool got) {
    redrawFrame(st);
    if (got) {
        updateHighlights(w);
        if (activeInView(w, st) && host::isWindowShown(st.edit)) {
            host::setFocus(st.edit);
            if (!host::editText(st.edit).empty())
                host::editSetSelection(st.edit, 0, -1);
        }
        return;
    }
    mod().focusedId = st.element;
    mod().focusedCol = st.activeCol;
    updateHighlights(w);
}

host::LRESULT editProc(const host::Message& m) {
    const host::WindowId w = widgetOfEdit(m.window);
    TbwState* st = mLockTableWidget(w);
    if (st == nullptr)
        return 0;
    switch (m.message) {
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN:
        return onKey(m.window, w, *st, static_cast<uint32_t>(m.wParam), m.lParam);
    case host::WM_CHAR:
    case host::WM_SYSCHAR:
        return onChar(m.window, w, *st, static_cast<uint32_t>(m.wParam));
    case host::WM_SETFOCUS:
        editGotFocus(w, *st, static_cast<host::WindowId>(m.wParam));
        return 0;
    case host::WM_KILLFOCUS:
        redrawFrame(*st);
        mod().focusedId = st->element;
        mod().focusedCol = st->activeCol;
        mSetActiveTable(st->table, false);
        updateHighlights(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

std::string mCompleteKeyword(const std::string& typed, const std::vector<std::string>& keywords,
                             const std::vector<uint8_t>& allowed) {
    int matches = 0;
    std::string last;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (i < allowed.size() && allowed[i] == 0)
            continue;
        const std::string shown = withoutAmpersands(keywords[i]);
        if (shown.empty())
            continue;
        if (mUpperAscii(shown.substr(0, typed.size())) == typed) {
            ++matches;
            last = shown;
        }
    }
    if (matches == 0)
        return "";
    return matches == 1 ? last : last.substr(0, typed.size());
}

host::WindowId mCreateTableWidget(host::WindowId parent, int element, const TbwScales& scales) {
    const CmTableHandle table = mFindTable(element);
    const CmTable* t = mTableOf(table);
    if (t == nullptr)
        return 0;
    TbwState st;
    st.element = element;
    st.table = table;
    st.scales = scales;
    st.columnCt = static_cast<int16_t>(t->columns.size());
    const int style = rec().elementWord(element, 9);
    const int rows = rec().elementWord(element, 7);
    const bool tall = (style & TT_TALL_HEADER) != 0, hbar = (style & TT_HSCROLL) != 0,
               vbar = (style & TT_VSCROLL) != 0;
    st.rowHeight = static_cast<int16_t>(20 * scales.dy);
    st.headerHeight = static_cast<int16_t>((tall ? 34 : 27) * scales.sy);
    const int32_t hbarH = hbar ? kTableScrollBarSize : 0, vbarW = vbar ? kTableScrollBarSize : 0;
    st.height = static_cast<int16_t>(rows * st.rowHeight +
                                     static_cast<int32_t>((tall ? 35 : 28) * scales.sy) + hbarH);
    const bool label = hasLabelColumn(st);
    if (label) {
        st.labelWidth = static_cast<int32_t>(defWord(st, 0, 2) * scales.sx);
        st.minCol = 1;
    }
    int32_t width = 0;
    if (hbar) {
        width = static_cast<int32_t>(rec().elementWord(element, 4) * scales.dx);
    } else {
        width = label ? st.labelWidth : static_cast<int32_t>((defWord(st, 0, 2) + 1) * scales.dx);
        for (int c = 1; c < st.columnCt; ++c)
            width += columnWidth(st, c);
        if (vbar)
            width += vbarW + 1;
    }
    st.width = static_cast<int16_t>(width);
    st.firstCol = st.activeCol = st.minCol;
    st.hscrollPos = st.minCol;
    const int32_t left = label ? st.labelWidth : 1;
    st.body = {left, 1, st.width - vbarW, st.height - hbarH};
    st.grid = {1, st.headerHeight, st.body.right, st.body.bottom};
    st.frame = {0, 0, st.width, hbar ? st.height - hbarH : st.height - 1};
    st.cells = {label ? st.labelWidth : 0, st.headerHeight, st.body.right, st.body.bottom};
    st.rowCt = static_cast<int16_t>(std::min<uint32_t>(mGetTableMaxRows(table), 32767));

    const host::Rect parentRect = host::windowRect(parent);
    host::WindowSpec spec;
    spec.kind = host::WindowKind::Control;
    spec.parent = parent;
    spec.className = kTableWidgetClass;
    spec.controlId = static_cast<uint32_t>(element);
    const int32_t x = parentRect.left + static_cast<int32_t>(rec().elementWord(element, 2) * scales.dx);
    const int32_t y = parentRect.top + static_cast<int32_t>(rec().elementWord(element, 3) * scales.dy);
    spec.rect = {x, y, x + st.width + 2, y + st.height + 2};
    spec.proc = widgetProc;
    const host::WindowId w = host::createWindow(spec);
    if (w == 0)
        return 0;
    st.edit = host::createEditControl(w, kTableEditId, host::ES_AUTOHSCROLL, "");
    host::editSetLimit(st.edit, kCellChars);
    host::setWindowProc(st.edit, editProc);
    if (vbar) {
        host::WindowSpec bar;
        bar.kind = host::WindowKind::Control;
        bar.parent = w;
        bar.className = "ScrollBar";
        bar.controlId = kTableVScrollId;
        bar.rect = {x + st.width - vbarW - 1, y + 1, x + st.width - 1, y + st.height - 1 - hbarH};
        st.vscroll = host::createWindow(bar);
    }
    if (hbar) {
        host::WindowSpec bar;
        bar.kind = host::WindowKind::Control;
        bar.parent = w;
        bar.className = "ScrollBar";
        bar.controlId = kTableHScrollId;
        const int32_t c0 = columnWidth(st, 0);
        bar.rect = {x + c0 + 1, y + st.height - hbarH, x + st.width - vbarW, y + st.height};
        st.hscroll = host::createWindow(bar);
    }
    mod().editOwner[st.edit] = w;
    TbwState& kept = mod().widgets[w] = st;
    placeEdit(w, kept);
    loadEdit(kept, true);
    return w;
}

TbwState* mLockTableWidget(host::WindowId widget) {
    auto it = mod().widgets.find(widget);
    return it == mod().widgets.end() ? nullptr : &it->second;
}

int mGetWidgetColumnDef(host::WindowId widget, int column) {
    const TbwState* st = mLockTableWidget(widget);
    const CmTable* t = st == nullptr ? nullptr : mTableOf(st->table);
    if (t == nullptr || column < 0 || column >= static_cast<int>(t->columns.size()))
        return -1;
    return t->columns[static_cast<std::size_t>(column)].def;
}

bool mGetCellRect(int column, int row, host::Rect& out, host::WindowId widget) {
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr || column < st->firstCol || column >= st->columnCt)
        return false;
    int32_t left = st->cells.left;
    for (int c = st->firstCol; c < column; ++c)
        left += columnWidth(*st, c);
    out.left = left;
    out.right = left + columnWidth(*st, column);
    if (row == 0) {
        out.top = 0;
        out.bottom = st->headerHeight;
    } else {
        out.top = st->headerHeight + (row - st->firstRow) * st->rowHeight;
        out.bottom = out.top + st->rowHeight;
    }
    return true;
}

int mGetLastShownColumn(host::WindowId widget) {
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return -1;
    int32_t right = st->cells.left;
    int last = st->firstCol - 1;
    for (int c = st->firstCol; c < st->columnCt; ++c) {
        right += columnWidth(*st, c);
        if (right > st->body.right)
            break;
        last = c;
    }
    return std::max<int>(last, st->firstCol);
}

int mGetLastShownRow(host::WindowId widget) {
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return -1;
    const int fit = (st->grid.bottom - st->headerHeight) / std::max<int>(1, st->rowHeight);
    return std::min<int>(st->firstRow + std::max(fit, 1) - 1, std::max<int>(st->rowCt, st->firstRow));
}

void mHitTest(int x, int y, host::WindowId widget, int& column, int& row) {
    column = row = -1;
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return;
    if (x >= st->grid.left && x < st->grid.right) {
        int32_t left = st->cells.left;
        for (int c = st->firstCol; c < st->columnCt; ++c) {
            const int32_t right = left + columnWidth(*st, c);
            if (x >= left && x < right) {
                column = c;
                break;
            }
            left = right;
        }
    }
    if (y < st->body.top || y >= st->body.bottom)
        return;
    if (y < st->cells.top) {
        row = 0;
        return;
    }
    const int last = mGetLastShownRow(widget);
    for (int r = st->firstRow; r <= last; ++r) {
        const int32_t top = st->headerHeight + (r - st->firstRow) * st->rowHeight;
        if (y >= top && y < top + st->rowHeight) {
            row = r;
            return;
        }
    }
}

void mReloadEditText(host::WindowId edit) {
    TbwState* st = mLockTableWidget(widgetOfEdit(edit));
    if (st != nullptr)
        loadEdit(*st, true);
}

void mMoveActiveCell(int column, int row, host::WindowId widget) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return;
    if (st->selCol != -1 && st->selCol != column)
        mCancelSelection(widget);
    st->activeCol = static_cast<int16_t>(std::max<int>(column, st->minCol));
    st->activeRow = static_cast<int16_t>(std::max(row, 1));
    st->selAnchor = st->activeRow;
    scrollIntoView(widget, *st, st->activeCol, st->activeRow);
}

void mRepaintTableCells(int element, int firstCol, int /*lastCol*/, int firstRow, int lastRow, bool scroll) {
    for (auto& [w, st] : mod().widgets) {
        if (st.element != element)
            continue;
        if (scroll) {
            if (st.vscroll != 0)
                host::sendMessage(w, WM_VSCROLL_MSG,
                                  SB_THUMBPOSITION_CODE | (static_cast<uint32_t>(firstRow) << 16), 0);
            if (st.hscroll != 0)
                host::sendMessage(w, WM_HSCROLL_MSG,
                                  SB_THUMBPOSITION_CODE | (static_cast<uint32_t>(firstCol) << 16), 0);
        }
        if (st.activeRow >= firstRow && st.activeRow <= lastRow)
            loadEdit(st, false);
    }
}

bool mCommitCellText(host::WindowId widget, int column, const std::string& text, bool quiet, int row) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return false;
    int errStart = 0, errLength = 0;
    bool ok = false;
    std::string stored;
    mTableBookState().recountWarned = false;
    {
        CmPushedTable pushed(st->table);
        ok = mSetCellText(column, text, quiet, static_cast<uint32_t>(row), errStart, errLength);
        if (ok || mTableBookState().recountWarned)
            stored = mGetCellText(column, static_cast<uint32_t>(row));
    }
    if (!ok && mTableBookState().recountWarned) {
        // The graph recount's warning settled the edit: the cell shows what it now holds (the
        // typed text on OK, the text before it on Cancel), and the active cell stays.
        host::editSetText(st->edit, stored);
        host::editSetSelection(st->edit, -1, -1);
        st->editModified = false;
        // An answer of OK may have emptied cells of the other tables (a data display row's
        // target): every table is drawn again.
        for (auto& [w, other] : mod().widgets)
            mTbwInvalidate(other, other.cells);
        return false;
    }
    if (ok) {
        int a = 0, b = 0;
        host::editGetSelection(st->edit, a, b);
        host::editSetText(st->edit, stored);
        if (a == b)
            host::editSetSelection(st->edit, -1, -1);
        else
            host::editSetSelection(st->edit, a, b);
        st->editModified = false;
    } else {
        host::editSetText(st->edit, text);
        const int len = static_cast<int>(text.size());
        const int start = std::min(errStart, len);
        host::editSetSelection(st->edit, start, std::min(len, start + errLength));
    }
    return ok;
}

bool mCommitEditText(host::WindowId edit) {
    const host::WindowId w = widgetOfEdit(edit);
    TbwState* st = mLockTableWidget(w);
    if (st == nullptr)
        return false;
    if (st->editModified && !mCommitCellText(w, st->activeCol, host::editText(edit), false, st->activeRow))
        return false;
    host::editSetText(edit, "");
    st->editModified = false;
    return true;
}

void mCancelSelection(host::WindowId widget) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return;
    invalidateSelection(widget, *st);
    st->selCol = -1;
    st->selFirst = st->selLast = 0;
    st->selAnchor = st->activeRow;
}

void mGetTableSelection(int element, int& column, int& first, int& last, bool& wholeColumn) {
    column = -1;
    first = last = 0;
    wholeColumn = false;
    for (auto& [w, st] : mod().widgets) {
        if (st.element != element)
            continue;
        column = st.selCol == -1 ? st.activeCol : st.selCol;
        if (st.selCol == st.activeCol) {
            first = st.selFirst;
            last = st.selLast;
            wholeColumn = st.selFirst == -1;
        } else {
            first = last = st.activeRow;
        }
        return;
    }
}

int mTbwColumnWord(const TbwState& st, int column, int at) {
    return defWord(st, column, at);
}

bool mTbwHasDropDown(const TbwState& st, int column) {
    return hasDropDown(st, column);
}

void mTbwRowsConcerned(const TbwState& st, uint32_t& first, uint32_t& last) {
    rowsConcerned(st, first, last);
}

void mTbwLoadEdit(TbwState& st, bool selectAll) {
    loadEdit(st, selectAll);
}

bool mTbwDropButtonRect(host::WindowId widget, int column, host::Rect& out) {
    const TbwState* st = mLockTableWidget(widget);
    host::Rect head;
    if (st == nullptr || !hasDropDown(*st, column) || !mGetCellRect(column, 0, head, widget))
        return false;
    const int32_t right = std::min(head.right, st->body.right);
    if (right - kDropButtonWidth < head.left)
        return false;
    out = {right - kDropButtonWidth, head.top, right, head.bottom};
    return true;
}

bool mTbwActivateColumn(host::WindowId widget, int column) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return false;
    mCancelSelection(widget);
    if (!mCommitEditText(st->edit))
        return false;
    const int from = st->activeCol;
    st->activeCol = static_cast<int16_t>(column);
    placeEdit(widget, *st);
    loadEdit(*st, true);
    mTbwVariableListInLine(*st, from);
    return true;
}

int mGetFocusedTableId() {
    return mod().focusedId;
}

void mReloadActiveCell(int element) {
    for (auto& [w, st] : mod().widgets)
        if (st.element == element)
            loadEdit(st, false);
}

void mReloadAllTables() {
    for (auto& [w, st] : mod().widgets)
        loadEdit(st, true);
}

host::WindowId mTbwWidgetOf(int element) {
    for (auto& [w, st] : mod().widgets)
        if (st.element == element)
            return w;
    return 0;
}

int32_t mTbwColumnWidth(const TbwState& st, int column) {
    return columnWidth(st, column);
}

bool mTbwHasLabelColumn(const TbwState& st) {
    return hasLabelColumn(st);
}

bool mTbwActiveRowShown(host::WindowId widget) {
    const TbwState* st = mLockTableWidget(widget);
    return st != nullptr && activeInView(widget, *st);
}

void mSetTableVariableList(const TbwVariableList& list) {
    mod().varList = list;
}

void mResetTableWidgets() {
    mod() = Module{};
}

bool mTbwColumnTakesVariables(int columnClass) {
    return columnClass == SSFC_CYCLE || columnClass == SSFC_VARIABLE || columnClass == SSFC_CODE ||
           columnClass == SSFC_LABEL;
}

void mTbwVariableListInLine(TbwState& st, int from) {
    if (st.activeCol == from)
        return;
    if (defWord(st, st.activeCol, 0) == SSFC_VARIABLE && (defWord(st, st.activeCol, 1) & kColDropDown) == 0)
        showList(st.element);
    else if (listActive())
        disableList();
}

void mTbwInvalidate(TbwState& st, const host::Rect& area) {
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    if (st.invalid.right <= st.invalid.left || st.invalid.bottom <= st.invalid.top) {
        st.invalid = area;
        return;
    }
    st.invalid = {std::min(st.invalid.left, area.left), std::min(st.invalid.top, area.top),
                  std::max(st.invalid.right, area.right), std::max(st.invalid.bottom, area.bottom)};
}

host::Rect mTbwTakeInvalid(host::WindowId widget) {
    TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return {};
    const host::Rect area = st->invalid;
    st->invalid = {};
    return area;
}
