#include "tablewidget/table_items.h"

#include "base/assert.h"
#include "tablewidget/table_codes.h"
#include "tablewidget/table_widget.h"

#include <algorithm>
#include <cstring>

namespace {
using table_codes::kSource;
using table_codes::toSurface;

// A one-pixel frame around `r` (right and bottom edges inside the rectangle).
void frame(host::gdi::Surface& s, const host::Rect& r, uint32_t colour) {
    s.fillRect({r.left, r.top, r.right, r.top + 1}, colour);
    s.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    s.fillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
    s.fillRect({r.right - 1, r.top, r.right, r.bottom}, colour);
}
} // namespace

// ---- CmTableItem ----

void CmTableItem::mRefresh() {
    if (m_needsRedraw)
        mInvalidate();
}

void CmTableItem::mInvalidate() {
    m_table->mInvalidateRect(m_rect);
    m_needsRedraw = false;
}

void CmTableItem::mSetPosition(int32_t top, int32_t left) {
    m_rect = {left, top, left + m_width, top + m_height};
}

void CmTableItem::setActiveFlag(bool active) {
    if (m_active != active)
        m_needsRedraw = true;
    m_active = active;
}

// ---- CmTableButton ----

bool CmTableButton::mActivate() {
    setActiveFlag(true);
    return true;
}

bool CmTableButton::mDeactivate() {
    setActiveFlag(false);
    return true;
}

void CmTableButton::mPaint(host::gdi::Surface& surface, const host::Rect&) {
    surface.fillRect(toSurface(m_rect), kTableButtonFaceColour);
    frame(surface, m_rect, 0);
    if (m_hasText && !m_text.empty())
        surface.drawText(m_rect.left + 2, m_rect.top + 2, m_text, m_table->mPaintFont(), 0,
                         kTableButtonFaceColour);
}

// ---- CmTableColumn ----

bool CmTableColumn::mEnsureRowData() {
    if (m_rows.empty() && m_rowCount > 0) {
        m_rows.resize(static_cast<std::size_t>(m_rowCount));
        if (m_rows.empty())
            return mAssert("pRowDataTable", kSource, __LINE__);
    }
    return !m_rows.empty();
}

void CmTableColumn::mSetRowCount(int32_t rows) {
    m_rowCount = std::max<int32_t>(rows, 0);
    m_editable.assign(static_cast<std::size_t>(m_rowCount), true);
    m_styles.assign(static_cast<std::size_t>(m_rowCount), 0u);
    m_rows.clear();
}

const CmTableColumn::RowData* CmTableColumn::mRow(int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

bool CmTableColumn::mRowEditable(int32_t row) const {
    return row >= 0 && row < static_cast<int32_t>(m_editable.size()) &&
           m_editable[static_cast<std::size_t>(row)];
}

uint32_t CmTableColumn::mRowStyle(int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(m_styles.size()))
        return 0;
    return m_styles[static_cast<std::size_t>(row)];
}

void CmTableColumn::mSetColumnStyle(uint32_t style) {
    std::fill(m_styles.begin(), m_styles.end(), style);
    m_canActivate = (style & 1u) == 0;
    m_needsRedraw = true;
}

void CmTableColumn::mSetCellStyle(int32_t row, uint32_t style) {
    if (row < 0 || row >= static_cast<int32_t>(m_styles.size()))
        return;
    m_styles[static_cast<std::size_t>(row)] = style;
    m_needsRedraw = true;
}

bool CmTableColumn::mSetRowColour(int32_t row, uint32_t colour) {
    if (!mEnsureRowData() || row < 0 || row >= m_rowCount)
        return false;
    m_rows[static_cast<std::size_t>(row)].colour = colour;
    m_needsRedraw = true;
    return true;
}

void CmTableColumn::mSetEditable(int32_t row, bool editable) {
    if (row < 0 || row >= m_rowCount)
        return;
    m_editable[static_cast<std::size_t>(row)] = editable;
    mSetRowColour(row, editable ? kTableDefaultColour : kTableLockedRowColour);
}

uint32_t CmTableColumn::mCellColour(int32_t row) const {
    const RowData* data = mRow(row);
    const uint32_t stored = data ? data->colour : 0;
    return stored == 0 || (stored & 0x80000000u) != 0 ? kTableWindowColour : stored;
}

int32_t CmTableColumn::mGetRowText(int32_t row, char* buffer, int32_t size) {
    const RowData* data = mRow(row);
    if (!buffer) {
        return data ? static_cast<int32_t>(data->text.size()) + 1 : 0;
    }
    if (size <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (!data)
        return 0;
    const std::size_t n = std::min(data->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, data->text.data(), n);
    return static_cast<int32_t>(n);
}

void CmTableColumn::mSetRowText(int32_t row, const std::string& text) {
    if (!mEnsureRowData() || row < 0 || row >= m_rowCount)
        return;
    std::string& cell = m_rows[static_cast<std::size_t>(row)].text;
    cell = text.substr(0, std::min(text.size(), kMaxCellText));
    const std::size_t nul = cell.find('\0');
    if (nul != std::string::npos)
        cell.resize(nul);
    m_needsRedraw = true;
}

void CmTableColumn::mSetFirstVisibleRow(int32_t row) {
    mSaveEditText();
    m_firstRow = row;
    m_needsRedraw = true;
}

void CmTableColumn::mSetActiveVisibleRow(int32_t shownRow) {
    mSaveEditText();
    if (!(shownRow < mGetMaxVisibleRows()))
        mAssert("iNewRow < mGetMaxVisibleRows()", kSource, __LINE__);
    m_activeShown = shownRow;
    m_needsRedraw = true;
    if (!(shownRow == mGetActiveVisibleRow()))
        mAssert("iNewRow == mGetActiveVisibleRow()", kSource, __LINE__);
    mLoadEditText();
}

void CmTableColumn::mMoveUpOne() {
    if (mGetActiveRow() <= 0)
        return;
    mSaveEditText();
    if (m_activeShown == 0)
        mSetFirstVisibleRow(m_firstRow - 1);
    else
        mSetActiveVisibleRow(m_activeShown - 1);
}

void CmTableColumn::mMoveDownOne() {
    if (mGetActiveRow() + 1 >= m_rowCount)
        return;
    mSaveEditText();
    if (m_activeShown == m_shownRows - 1)
        mSetFirstVisibleRow(m_firstRow + 1);
    else
        mSetActiveVisibleRow(m_activeShown + 1);
}

int32_t CmTableColumn::mFindEditableRow(int32_t start, bool down) const {
    int32_t row = start;
    for (int step = 0; step < 999; ++step) {
        if (down) {
            ++row;
            if (row >= m_rowCount)
                return std::max(start - 1, 0);
        } else {
            --row;
            if (row < 0)
                row = m_rowCount - 1;
        }
        if (row == start || mRowEditable(row))
            return row;
    }
    return start;
}

void CmTableColumn::mSettle(bool down, bool& moved) {
    const int32_t active = mGetActiveRow();
    if (m_activeShown < 0 || mRowEditable(active))
        return;
    moved = true;
    const int32_t target = mFindEditableRow(active, down);
    for (int32_t i = 0, n = std::abs(target - active); i < n; ++i) {
        if (target > active)
            mMoveDownOne();
        else
            mMoveUpOne();
    }
}

bool CmTableColumn::mHasEditableRowBeyond(bool down) const {
    if (m_activeShown < 0)
        return false;
    const int32_t active = mGetActiveRow();
    const int32_t found = mFindEditableRow(active, down);
    if (!mRowEditable(found))
        return false;
    return down ? found > active : found < active;
}

void CmTableColumn::mOnMove(int32_t code, bool& moved) {
    if (m_activeShown < 0 || m_rowCount <= 0)
        return;
    switch (code) {
    case 0:
        mMoveUpOne();
        mSettle(false, moved);
        break;
    case 1:
        mMoveDownOne();
        mSettle(true, moved);
        break;
    case 2:
        for (int32_t i = 0; i < m_shownRows - 1; ++i)
            mMoveUpOne();
        mSettle(false, moved);
        break;
    case 3:
        for (int32_t i = 0; i < m_shownRows - 1; ++i)
            mMoveDownOne();
        mSettle(true, moved);
        break;
    case 6:
        mSaveEditText();
        mSetFirstVisibleRow(0);
        mSetActiveVisibleRow(0);
        mSettle(true, moved);
        break;
    case 7: {
        mSaveEditText();
        const int32_t first = std::max(m_rowCount - m_shownRows, 0);
        mSetFirstVisibleRow(first);
        mSetActiveVisibleRow(std::min(m_shownRows - 1, m_rowCount - 1 - first));
        mSettle(false, moved);
        break;
    }
    default:
        break;
    }
}

bool CmTableColumn::mOnMouse(int32_t, int32_t y, bool, bool& moved) {
    if (!m_active && !m_table->mSetActiveItem(this))
        return false;
    const int32_t h = mCellHeight();
    if (h <= 0)
        return false;
    bool found = false;
    int32_t slot = -1;
    for (int32_t i = 0; i < m_shownRows; ++i) {
        const int32_t top = m_rect.top + i * h;
        if (y >= top && y < top + h) {
            if (found)
                mAssert("bFound == false", kSource, __LINE__);
            found = true;
            slot = i;
        }
    }
    if (!found || m_firstRow + slot >= m_rowCount)
        return false;
    const int32_t before = m_activeShown;
    mSetActiveVisibleRow(slot);
    mSettle(true, moved);
    mInvalidate();
    if (before >= 0 && before != m_activeShown)
        mInvalidate();
    return true;
}

bool CmTableColumn::mOnKey(uint32_t key, bool, bool ctrl, bool, bool) {
    // Keys that reach the control itself (no editor open, as on a read-only cell) move the
    // active cell as the editors' keys do.
    int32_t code = -1;
    switch (key) {
    case 0x09: // Tab
        return true;
    case 0x21:
        code = kMovePageUp;
        break;
    case 0x22:
        code = kMovePageDown;
        break;
    case 0x26:
        code = kMoveUp;
        break;
    case 0x28:
        code = kMoveDown;
        break;
    case 0x25:
        code = kMovePreviousColumn;
        break;
    case 0x27:
        code = kMoveNextColumn;
        break;
    case 0x24:
        if (!ctrl)
            return true;
        code = kMoveFirstRow;
        break;
    case 0x23:
        if (!ctrl)
            return true;
        code = kMoveLastRow;
        break;
    default:
        return false;
    }
    bool moved = false;
    m_table->mOnMove(code, moved);
    return true;
}

void CmTableColumn::mPaint(host::gdi::Surface& surface, const host::Rect&) {
    surface.fillRect(toSurface(m_rect), kTableWindowColour);
    const int32_t h = mCellHeight();
    for (int32_t i = 0; i < m_shownRows && h > 0; ++i) {
        const host::Rect cell{m_rect.left, m_rect.top + i * h, m_rect.right, m_rect.top + (i + 1) * h};
        mPaintCell(surface, i, cell);
    }
}

void CmTableColumn::mPaintCell(host::gdi::Surface& surface, int32_t shownRow, const host::Rect& cell) {
    const int32_t row = m_firstRow + shownRow;
    if (row >= m_rowCount)
        return;
    const bool highlighted = shownRow == m_activeShown && m_active && !mRowReadOnly(row);
    const uint32_t back = highlighted ? kTableHighlightColour : mCellColour(row);
    surface.fillRect(toSurface(cell), back);
    frame(surface, cell, 0);
    const RowData* data = mRow(row);
    if (!data || data->text.empty())
        return;
    // Clipped to the cell: only the characters that fit are drawn.
    const host::gdi::FontHandle font = m_table->mPaintFont();
    const int32_t room = cell.right - (cell.left + 2);
    std::string shown;
    int32_t width = 0;
    for (char ch : data->text) {
        width += surface.charWidth(font, static_cast<unsigned char>(ch));
        if (width > room)
            break;
        shown += ch;
    }
    surface.drawText(cell.left + 2, cell.top + 3, shown, font, highlighted ? 0xFFFFFFu : 0u, back);
}
