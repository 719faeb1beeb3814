// How the active cell moves: the move codes of keys and editors, Tab and Shift+Tab through the
// columns, setting the active cell, clicks, and the scroll bars.
#include "base/assert.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_codes.h"
#include "tablewidget/table_widget.h"

#include <algorithm>
#include <cstdlib>

namespace {
using table_codes::kSource;
// Scroll requests, by the values the system uses.
enum : int32_t {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};
} // namespace

// Columns are searched among all columns of the control; a column outside the shown ones is
// scrolled into view when it becomes active.
int32_t CmTableWidget::nextActivatable(int32_t after) const {
    for (int32_t i = after + 1; i < mColumnCount(); ++i)
        if (mColumn(i)->mCanActivate())
            return i;
    return -1;
}

int32_t CmTableWidget::previousActivatable(int32_t before) const {
    for (int32_t i = std::min(before, mColumnCount()) - 1; i >= 0; --i)
        if (mColumn(i)->mCanActivate())
            return i;
    return -1;
}

void CmTableWidget::bringIntoView(int32_t column) {
    const int32_t shown = std::max(m_layout.iVisibleColumnCt, 1);
    if (column < m_firstColumn)
        m_firstColumn = column;
    else if (column >= m_firstColumn + shown)
        m_firstColumn = column - shown + 1;
    else
        return;
    setScrollPosition(m_hbar, false, m_firstColumn);
    mInvalidate();
}

void CmTableWidget::mOnMove(int32_t code, bool& moved) {
    if (!m_initialised)
        return;
    CmTableEditColumn* a = mActiveColumn();
    if (code < 0 || code > 7 || !a || a->mGetActiveVisibleRow() < 0) {
        mRefresh();
        return;
    }
    const int32_t rows = m_layout.iMaxRows;
    const int32_t shown = a->mGetActiveVisibleRow();
    const int32_t first = a->mGetFirstVisibleRow();
    const int32_t activeRow = a->mGetActiveRow();
    if (code == kMoveNextColumn || code == kMovePreviousColumn) {
        const bool next = code == kMoveNextColumn;
        const int32_t b = next ? nextActivatable(a->mIndex()) : previousActivatable(a->mIndex());
        if (b >= 0) {
            CmTableEditColumn* column = mColumn(b);
            if (mSetActiveItem(column)) {
                if (column->mGetFirstVisibleRow() != first)
                    column->mSetFirstVisibleRow(first);
                column->mSetActiveVisibleRow(shown);
                column->mSettle(next, moved);
                if (moved)
                    mSynchronise(column);
                bringIntoView(b);
            }
            mRefresh();
            return;
        }
        // Past the last (first) column: the first (last) one, a row further on.
        const int32_t wrap = next ? nextActivatable(-1) : previousActivatable(mColumnCount());
        if (wrap < 0) {
            mAssert(next ? "iActCol < mGetVisibleColumnCt()" : "iActCol >= 0", kSource, __LINE__);
            mRefresh();
            return;
        }
        CmTableEditColumn* column = mColumn(wrap);
        if (!mSetActiveItem(column)) {
            mRefresh();
            return;
        }
        bringIntoView(wrap);
        if (next ? activeRow + 1 >= rows : activeRow - 1 < 0) {
            mOnMove(next ? kMoveFirstRow : kMoveLastRow, moved);
        } else {
            if (column->mGetFirstVisibleRow() != first)
                column->mSetFirstVisibleRow(first);
            column->mSetActiveVisibleRow(shown);
            mOnMove(next ? kMoveDown : kMoveUp, moved);
        }
        return;
    }
    const int32_t lastSlot = a->mGetMaxVisibleRows() - 1;
    const bool scrolls = (code == kMoveUp && activeRow > 0 && shown == 0) ||
                         (code == kMoveDown && activeRow + 1 < rows && shown == lastSlot) ||
                         code == kMovePageUp || code == kMovePageDown || code == kMoveFirstRow ||
                         code == kMoveLastRow;
    if (scrolls) {
        // Every column scrolls with the active one.
        for (int32_t i = 0; i < mColumnCount(); ++i) {
            CmTableEditColumn* column = mColumn(i);
            if (column == a)
                continue;
            column->mSetFirstVisibleRow(first);
            column->mSetActiveVisibleRow(shown);
            bool ignored = false;
            column->mOnMove(code, ignored);
        }
    }
    a->mOnMove(code, moved);
    if (moved)
        mSynchronise(a);
    setScrollPosition(m_vbar, true, mColumn(0)->mGetFirstVisibleRow());
    mRefresh();
}

bool CmTableWidget::mCanMove(int32_t code) const {
    if (code != kMoveNextColumn && code != kMovePreviousColumn) {
        mAssert("false", kSource, __LINE__);
        return false;
    }
    const CmTableEditColumn* a = mActiveColumn();
    if (!a)
        return false;
    if (code == kMoveNextColumn)
        return nextActivatable(a->mIndex()) >= 0 || a->mHasEditableRowBeyond(true);
    return previousActivatable(a->mIndex()) >= 0 || a->mHasEditableRowBeyond(false);
}

bool CmTableWidget::mSetActiveCell(int32_t column, int32_t row) {
    if (!validColumn(column))
        return false;
    for (int32_t i = 0; i < mColumnCount(); ++i) {
        CmTableEditColumn* c = mColumn(i);
        if (c->mGetMaxVisibleRows() <= 0)
            continue;
        c->mSaveEditText();
        c->mSetFirstVisibleRow(0);
        c->mSetActiveVisibleRow(0);
        for (int32_t k = 0; k < row && c->mGetActiveRow() + 1 < c->mGetRowCount(); ++k)
            c->mMoveDownOne();
        bool moved = false;
        c->mSettle(true, moved);
    }
    mSetActiveItem(mColumn(column));
    if (CmTableEditColumn* active = mActiveColumn())
        bringIntoView(active->mIndex());
    setScrollPosition(m_vbar, true, mColumn(0)->mGetFirstVisibleRow());
    mRefresh();
    return true;
}

namespace {
bool pointIn(const host::Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
} // namespace

void CmTableWidget::mOnMouse(int32_t x, int32_t y, bool doubleClick) {
    if (!m_initialised || x < 0 || y < 0 || x > m_width || y > m_height)
        return;
    // A click on the open list chooses its item; anywhere else it closes the list first.
    CmTableEditColumn* before = mActiveColumn();
    if (before && before->m_listDropped) {
        const int32_t item = before->mListItemAt(x, y);
        const bool onCell = before->mListShown() && pointIn(before->mActiveCellRect(), x, y);
        if (item >= 0)
            before->mChooseListItem(item);
        before->mCloseList(true);
        if (item >= 0 || onCell)
            return;
    }
    const bool wasShown = before && before->mListShown();
    const host::Rect wasCell = wasShown ? before->mActiveCellRect() : host::Rect{};
    bool moved = false;
    bool inCell = false;
    int32_t left = 2;
    for (int32_t i = m_firstColumn; columnShown(i); ++i) {
        CmTableEditColumn* column = mColumn(i);
        if (left + column->m_width > m_width)
            break;
        column->mSetPosition(m_layout.iRowHeight, left);
        const host::Rect& r = column->mGetRect();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            inCell = column->mOnMouse(x, y, doubleClick, moved);
            break;
        }
        CmTableButton* label = mLabel(i);
        label->mSetPosition(2, left);
        const host::Rect& l = label->mGetRect();
        if (x >= l.left && x < l.right && y >= l.top && y < l.bottom)
            break; // a label ignores the mouse
        left += column->m_width;
    }
    if (moved)
        mSynchronise(mActiveColumn());
    mRefresh();
    // A click on a drop-down cell's arrow, or on the drop-down cell already being edited, opens
    // its list.
    if (CmTableEditColumn* now = mActiveColumn(); inCell && now && now->mListShown()) {
        const host::Rect cell = now->mActiveCellRect();
        const bool onArrow = pointIn(cell, x, y) && x >= cell.right - CmTableEditColumn::kArrowWidth;
        const bool again = wasShown && now == before && pointIn(wasCell, x, y);
        if (onArrow || again)
            now->mOpenList();
    }
    if (inCell && doubleClick)
        host::sendMessage(host::parentWindow(m_window), host::WM_COMMAND,
                          (static_cast<host::WPARAM>(5) << 16) |
                              static_cast<uint16_t>(host::controlId(m_window)),
                          static_cast<host::LPARAM>(m_window));
}

bool CmTableWidget::mOnKey(uint32_t key, bool alt, bool ctrl, bool shift, bool repeat) {
    return m_activeItem && m_activeItem->mOnKey(key, alt, ctrl, shift, repeat);
}

void CmTableWidget::settleAfterScroll(bool down) {
    if (CmTableEditColumn* a = mActiveColumn()) {
        bool moved = false;
        a->mSettle(down, moved);
        if (moved)
            mSynchronise(a);
    }
    setScrollPosition(m_vbar, true, mColumn(0)->mGetFirstVisibleRow());
    mInvalidate();
    mRefresh();
}

void CmTableWidget::mOnVScroll(int32_t request, int32_t thumb) {
    if (!m_initialised || mColumnCount() == 0)
        return;
    const int32_t c = mColumn(0)->mGetFirstVisibleRow();
    const int32_t visible = m_layout.iVisibleRowCt;
    const int32_t last = std::max(m_layout.iMaxRows - visible + 1, 0);
    int32_t target = c;
    bool down = true;
    switch (request) {
    case SB_LINEUP:
        if (c <= 0)
            return;
        target = c - 1;
        down = false;
        break;
    case SB_PAGEUP:
        if (c <= 0)
            return;
        target = std::max(c - visible + 2, 0);
        down = false;
        break;
    case SB_LINEDOWN:
        if (c >= last)
            return;
        target = c + 1;
        break;
    case SB_PAGEDOWN:
        if (c >= last)
            return;
        target = std::min(last, c + visible - 2);
        break;
    case SB_THUMBPOSITION:
        target = std::clamp(thumb, 0, last);
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = last;
        down = false;
        break;
    default:
        return; // thumb tracking and the end of scrolling change nothing
    }
    for (int32_t i = 0; i < mColumnCount(); ++i)
        mColumn(i)->mSetFirstVisibleRow(target);
    setScrollPosition(m_vbar, true, target);
    settleAfterScroll(down);
}

void CmTableWidget::mOnHScroll(int32_t request, int32_t thumb) {
    if (!m_initialised)
        return;
    const int32_t f = m_firstColumn;
    const int32_t columns = mColumnCount();
    const int32_t shown = m_layout.iVisibleColumnCt;
    const int32_t p = m_hbar.position;
    int32_t target = f;
    switch (request) {
    case SB_LINEUP:
        if (f <= 0)
            return;
        target = f - 1;
        break;
    case SB_LINEDOWN:
        if (!(f < columns - 1 && f + shown < columns))
            return;
        target = f + 1;
        break;
    case SB_PAGEUP:
        if (f <= 0)
            return;
        target = std::max(p - shown, 0);
        break;
    case SB_PAGEDOWN:
        if (!(f < columns - 1 && f + shown < columns))
            return;
        target = std::min(p + shown, columns - 1);
        break;
    case SB_THUMBPOSITION:
        target = std::clamp(thumb, 0, std::max(columns - 1, 0));
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = std::max(columns - 1, 0);
        break;
    default:
        return;
    }
    m_firstColumn = target;
    mSynchronise(mActiveColumn());
    setScrollPosition(m_hbar, false, target);
    mInvalidate();
    mRefresh();
}
