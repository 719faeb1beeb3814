#include "tablewidget/table_widget.h"

#include "base/assert.h"
#include "base/system.h"
#include "base/system_fonts.h"
#include "host/gdi/font_objects.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
using table_codes::kSource;
using table_codes::toSurface;
using table_codes::WS_CHILD;
using table_codes::WS_VISIBLE;

// Scroll-bar styles, by the values the system uses.
constexpr uint32_t SBS_HORZ = 0x0000, SBS_VERT = 0x0001, SBS_BOTTOMALIGN = 0x0004, SBS_RIGHTALIGN = 0x0004;

bool equalNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}
} // namespace

CmTableWidget::CmTableWidget(host::WindowId window) : CmTableItem(this), m_window(window) {}

CmTableWidget::~CmTableWidget() {
    for (auto& column : m_columns)
        column.reset();
    for (auto& label : m_labels)
        label.reset();
}

CmTableEditColumn* CmTableWidget::mColumn(int32_t index) const {
    return index >= 0 && index < kMaxColumns ? m_columns[static_cast<std::size_t>(index)].get() : nullptr;
}

CmTableButton* CmTableWidget::mLabel(int32_t index) const {
    return index >= 0 && index < kMaxColumns ? m_labels[static_cast<std::size_t>(index)].get() : nullptr;
}

CmTableEditColumn* CmTableWidget::mActiveColumn() const {
    if (!m_activeItem || !equalNoCase(m_activeItem->mGetClassName(), "mTableColumn"))
        return nullptr;
    return static_cast<CmTableEditColumn*>(m_activeItem);
}

void CmTableWidget::mInvalidateRect(const host::Rect& rect) {
    if (m_surface) {
        const host::gdi::Rect r = toSurface(rect);
        m_surface->invalidate(&r);
    }
}

void CmTableWidget::mInvalidate() {
    m_needsRedraw = false;
    if (m_surface)
        m_surface->invalidate(nullptr);
}

int32_t CmTableWidget::mDrawWidth() const {
    int32_t width = 4;
    for (int32_t i = 0; i < m_layout.iVisibleColumnCt && i < mColumnCount(); ++i)
        width += mColumn(i)->m_width;
    if (mNeedsVerticalBar())
        width += kTableScrollBarWidth;
    return width;
}

void CmTableWidget::mSetSize(int32_t top, int32_t left, int32_t width, int32_t height) {
    m_rect = {left, top, left + width, top + height};
    m_width = width - 1;
    m_height = height;
}

void CmTableWidget::mInit(host::WindowId window, const TABLELAYOUT* layout) {
    m_window = window;
    if (!layout)
        return;
    if (!(layout->iSizeOfStructure > 0)) {
        mAssert("pTableInit->iSizeOfStructure > 0", kSource, __LINE__);
        return;
    }
    // A layout given again replaces the columns made for the one before.
    for (auto& column : m_columns)
        column.reset();
    for (auto& label : m_labels)
        label.reset();
    m_activeItem = nullptr;
    m_firstColumn = 0;

    TABLELAYOUT copy{};
    std::memcpy(&copy, layout,
                std::min<std::size_t>(static_cast<std::size_t>(layout->iSizeOfStructure), sizeof copy));
    if (copy.iColumnCt > kMaxColumns || copy.iVisibleColumnCt > kMaxColumns)
        copy.iColumnCt = copy.iVisibleColumnCt = kMaxColumns - 1;
    copy.iColumnCt = std::max(copy.iColumnCt, 0);
    copy.iMaxRows = std::max(copy.iMaxRows, 0);
    m_layout = copy;
    m_initialised = true; // the column count holds from here on
    for (int32_t i = 0; i < copy.iColumnCt; ++i) {
        m_columns[static_cast<std::size_t>(i)] = std::make_unique<CmTableEditColumn>(this);
        m_labels[static_cast<std::size_t>(i)] = std::make_unique<CmTableButton>(this);
    }

    if (!(mGetClientHeight() > 0))
        mAssert("mGetClientHeight() > 0", kSource, __LINE__);
    if (!(mGetClientWidth() > 0))
        mAssert("mGetClientWidth() > 0", kSource, __LINE__);
    // A count of 0 shown rows or columns would divide by zero: it counts as 1 here.
    if (m_layout.iRowHeight <= 0)
        m_layout.iRowHeight = mGetClientHeight() / std::max(m_layout.iVisibleRowCt, 1);
    if (m_layout.iColumnHeight <= 0)
        m_layout.iColumnHeight = (m_layout.iVisibleRowCt - 1) * m_layout.iRowHeight;
    if (m_layout.iColumnWidth <= 0)
        m_layout.iColumnWidth = (mGetClientWidth() - (mNeedsVerticalBar() ? kTableScrollBarWidth : 0)) /
                                std::max(m_layout.iVisibleColumnCt, 1);

    for (int32_t i = 0; i < m_layout.iColumnCt; ++i) {
        CmTableEditColumn* column = mColumn(i);
        column->mSetIndex(i);
        column->m_width = m_layout.iColumnWidth;
        column->m_height = m_layout.iColumnHeight - (mNeedsHorizontalBar() ? m_layout.iRowHeight : 0);
        column->mSetRowCount(m_layout.iMaxRows);
        column->mSetMaxVisibleRows(std::max(m_layout.iVisibleRowCt - 1, 0));
        column->mSetColumnStyle(0);
        column->m_notifyId = m_layout.iNotifyId;
        CmTableButton* label = mLabel(i);
        label->mSetIndex(i);
        label->m_width = m_layout.iColumnWidth + 1;
        label->m_height = m_layout.iRowHeight;
    }
    m_activeItem = mColumn(0);
    showScrollBars();
}

bool CmTableWidget::columnShown(int32_t index) const {
    return index >= m_firstColumn && index < m_firstColumn + m_layout.iVisibleColumnCt &&
           index < mColumnCount();
}

void CmTableWidget::mRefresh() {
    if (!m_initialised)
        return;
    int32_t x = 2;
    std::vector<bool> placed(static_cast<std::size_t>(mColumnCount()), false);
    for (int32_t i = m_firstColumn; columnShown(i); ++i) {
        CmTableEditColumn* column = mColumn(i);
        if (x + column->m_width > m_width)
            break;
        column->mSetPosition(m_layout.iRowHeight, x);
        column->mRefresh();
        CmTableButton* label = mLabel(i);
        label->mSetPosition(2, x);
        label->mRefresh();
        placed[static_cast<std::size_t>(i)] = true;
        x += column->m_width;
    }
    // The editor of a column scrolled out of view goes out of sight with it.
    for (int32_t i = 0; i < mColumnCount(); ++i) {
        CmTableEditColumn* column = mColumn(i);
        if (!placed[static_cast<std::size_t>(i)]) {
            column->mHideEditor(column->mEditBox());
            column->mHideEditor(column->mDropList());
        }
    }
    showScrollBars();
}

void CmTableWidget::showScrollBars() {
    auto make = [this](ScrollState& bar, uint32_t id, uint32_t style, int32_t maximum) {
        if (bar.window && host::isWindow(bar.window))
            return;
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Control;
        spec.parent = m_window;
        spec.className = "ScrollBar";
        spec.style = WS_CHILD | WS_VISIBLE | style;
        spec.controlId = id;
        bar.window = host::createWindow(spec);
        bar.minimum = 0;
        bar.maximum = maximum;
        bar.position = 0;
    };
    if (mNeedsVerticalBar()) {
        make(m_vbar, 2, SBS_VERT | SBS_RIGHTALIGN, m_layout.iMaxRows - m_layout.iVisibleRowCt + 1);
        const int32_t x = mDrawWidth() - kTableScrollBarWidth - 2;
        host::moveWindow(m_vbar.window, {x, 2, x + kTableScrollBarWidth, mDrawHeight()});
        host::showWindow(m_vbar.window, true);
        if (m_surface)
            m_surface->setScroll(host::gdi::ScrollBar::Vertical, m_vbar.position, m_vbar.minimum,
                                 m_vbar.maximum);
    }
    if (mNeedsHorizontalBar()) {
        make(m_hbar, 3, SBS_HORZ | SBS_BOTTOMALIGN, m_layout.iColumnCt - m_layout.iVisibleColumnCt);
        const int32_t y = mGetClientHeight() - kTableScrollBarHeight - 4;
        const int32_t width = mGetClientWidth() - 2 - (mNeedsVerticalBar() ? kTableScrollBarHeight : 0);
        host::moveWindow(m_hbar.window, {3, y, 3 + width, y + kTableScrollBarHeight});
        host::showWindow(m_hbar.window, true);
        if (m_surface)
            m_surface->setScroll(host::gdi::ScrollBar::Horizontal, m_hbar.position, m_hbar.minimum,
                                 m_hbar.maximum);
    }
}

void CmTableWidget::setScrollPosition(ScrollState& bar, bool vertical, int32_t position) {
    bar.position = std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum));
    if (m_surface && bar.window)
        m_surface->setScroll(vertical ? host::gdi::ScrollBar::Vertical : host::gdi::ScrollBar::Horizontal,
                             bar.position, bar.minimum, bar.maximum);
}

void CmTableWidget::mPaint(host::gdi::Surface& surface, const host::Rect& area) {
    surface.fillRect(toSurface(area), kTableButtonFaceColour);
    host::gdi::LogicalFont dialogFont;
    host::gdi::FontSpec spec;
    spec.face = "Courier";
    spec.pixelHeight = 13;
    if (host::gdi::fontObjectSpec(mGetDialogFont(), dialogFont)) {
        spec.face = dialogFont.face;
        spec.pixelHeight = std::abs(dialogFont.height);
        spec.charset = dialogFont.charset;
        spec.pitchAndFamily = dialogFont.pitchAndFamily;
    }
    m_paintFont = surface.createFont(spec);
    if (m_initialised) {
        int32_t x = 2;
        const int32_t count = std::min(mColumnCount() - m_firstColumn, m_layout.iVisibleColumnCt);
        for (int32_t i = 0; i < count; ++i) {
            CmTableEditColumn* column = mColumn(m_firstColumn + i);
            if (x + column->m_width > area.right)
                break;
            column->mSetPosition(m_layout.iRowHeight, x);
            column->mPaint(surface, area);
            CmTableButton* label = mLabel(m_firstColumn + i);
            label->mSetPosition(2, x);
            label->mPaint(surface, area);
            x += column->m_width;
        }
        // The active drop-down cell and its open list stand over the other cells.
        if (CmTableEditColumn* active = mActiveColumn(); active && columnShown(active->mIndex()))
            active->mPaintDropList(surface);
        const int32_t iRc = mDrawHeight();
        const int32_t iWindowH = m_height;
        if (!(iRc <= iWindowH))
            mAssert("iRc <= iWindowH", kSource, __LINE__);
        // The sunken frame: the outer line shadow and highlight, the inner line black and face.
        const int32_t w = mDrawWidth();
        const uint32_t light =
            mGetWindowsVersion(nullptr, nullptr) == 3 ? kTableButtonHighlightColour : 0xFFFFFFu;
        surface.fillRect({0, 0, w, 1}, kTableButtonShadowColour);
        surface.fillRect({0, 0, 1, iRc}, kTableButtonShadowColour);
        surface.fillRect({0, iRc - 1, w, iRc}, light);
        surface.fillRect({w - 1, 0, w, iRc}, light);
        surface.fillRect({1, 1, w - 1, 2}, 0);
        surface.fillRect({1, 1, 2, iRc - 1}, 0);
        surface.fillRect({1, iRc - 2, w - 1, iRc - 1}, kTableButtonFaceColour);
        surface.fillRect({w - 2, 1, w - 1, iRc - 1}, kTableButtonFaceColour);
    }
    surface.deleteFont(m_paintFont);
    m_paintFont = 0;
}

bool CmTableWidget::mActivate() {
    if (!m_activeItem)
        return false;
    const bool result = m_activeItem->mActivate();
    mRefresh();
    return result;
}

bool CmTableWidget::mDeactivate() {
    if (!m_activeItem)
        return true;
    const bool result = m_activeItem->mDeactivate();
    mRefresh();
    return result;
}

void CmTableWidget::mOnSetFocus(host::WindowId from) {
    const bool first = mActivate();
    if (!first || !(from == m_window || (from != 0 && host::isDescendant(from, m_window))))
        mActivate();
}

bool CmTableWidget::mOnKillFocus(host::WindowId to) {
    // The focus going to one of the control's own editors stays inside the control.
    if (to != 0 && to != m_window && host::isDescendant(to, m_window))
        return true;
    return mDeactivate();
}

bool CmTableWidget::mSetActiveItem(CmTableIndexedItem* item) {
    if (!item || !item->mCanActivate())
        return false;
    if (m_activeItem && !m_activeItem->mDeactivate())
        return false;
    if (!item->mActivate())
        return false;
    m_activeItem = item;
    return true;
}

void CmTableWidget::mSynchronise(CmTableColumn* from) {
    if (!from)
        return;
    for (int32_t i = 0; i < mColumnCount(); ++i) {
        CmTableEditColumn* column = mColumn(i);
        if (column == from)
            continue;
        column->mSaveEditText();
        column->mSetFirstVisibleRow(from->mGetFirstVisibleRow());
        if (from->mGetActiveVisibleRow() >= 0)
            column->mSetActiveVisibleRow(from->mGetActiveVisibleRow());
    }
}

// ---- the operations of the messages ----

void CmTableWidget::mSetColumnStyle(int32_t column, uint32_t style) {
    if (validColumn(column))
        mColumn(column)->mSetColumnStyle(style);
}

void CmTableWidget::mSetCellStyle(int32_t column, int32_t row, uint32_t style) {
    if (validColumn(column) && validRow(row))
        mColumn(column)->mSetCellStyle(row, style);
}

bool CmTableWidget::mSetCellText(int32_t column, int32_t row, const std::string& text) {
    if (!validColumn(column) || !validRow(row))
        return false;
    mColumn(column)->mSetRowText(row, text);
    return true;
}

int32_t CmTableWidget::mGetCellText(int32_t column, int32_t row, char* buffer, int32_t size) {
    if (!validColumn(column) || !validRow(row))
        return 0;
    return mColumn(column)->mGetRowText(row, buffer, size);
}

bool CmTableWidget::mSetCellColour(int32_t column, int32_t row, uint32_t colour) {
    if (!validColumn(column) || !validRow(row))
        return false;
    return mColumn(column)->mSetRowColour(row, colour);
}

int32_t CmTableWidget::mSetTextLimit(int32_t column, int32_t limit) {
    return validColumn(column) ? mColumn(column)->mSetTextLimit(limit) : 0;
}

int32_t CmTableWidget::mGetTextLimit(int32_t column) const {
    return validColumn(column) ? mColumn(column)->mGetTextLimit() : 0;
}

int32_t CmTableWidget::mSetColumnWidth(int32_t column, int32_t width) {
    if (!validColumn(column))
        return -1;
    CmTableEditColumn* c = mColumn(column);
    const int32_t previous = c->m_width;
    c->m_width = width;
    mLabel(column)->m_width = width;
    return previous;
}

int32_t CmTableWidget::mGetColumnWidth(int32_t column) const {
    return validColumn(column) ? mColumn(column)->m_width : -1;
}

bool CmTableWidget::mSetChoices(int32_t column, const std::string& list) {
    if (!validColumn(column))
        return false;
    mColumn(column)->mSetChoices(list);
    return true;
}

bool CmTableWidget::mSetChoice(int32_t column, const std::string& rowAndList) {
    if (!validColumn(column))
        return false;
    const std::size_t blank = rowAndList.find(' ');
    if (blank == std::string::npos) {
        mAssert("false", kSource, __LINE__);
        mColumn(column)->mSetChoice(0, rowAndList);
        return true;
    }
    const int32_t row = static_cast<int32_t>(std::strtol(rowAndList.substr(0, blank).c_str(), nullptr, 10));
    if (validRow(row))
        mColumn(column)->mSetChoice(row, rowAndList.substr(blank + 1));
    return true;
}

void CmTableWidget::mSetCellStyleText(int32_t column, const std::string& rowAndStyle) {
    const std::size_t blank = rowAndStyle.find(' ');
    if (blank == std::string::npos)
        return;
    const int32_t row = static_cast<int32_t>(std::strtol(rowAndStyle.substr(0, blank).c_str(), nullptr, 10));
    const uint32_t style = static_cast<uint32_t>(std::strtoll(rowAndStyle.c_str() + blank + 1, nullptr, 10));
    mSetCellStyle(column, row, style);
}

bool CmTableWidget::mSetLabelText(int32_t column, const std::string& text) {
    if (!validColumn(column))
        return false;
    CmTableButton* label = mLabel(column);
    label->m_text = text;
    label->m_hasText = true;
    return true;
}

int32_t CmTableWidget::mGetLabelText(int32_t column, char* buffer, int32_t size) const {
    if (!validColumn(column))
        return 0;
    const CmTableButton* label = mLabel(column);
    if (!buffer)
        return label->m_hasText ? static_cast<int32_t>(label->m_text.size()) + 1 : 0;
    if (size <= 0)
        return 0;
    const std::size_t n = std::min(label->m_text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, label->m_text.data(), n);
    buffer[n] = '\0';
    return static_cast<int32_t>(n);
}

bool CmTableWidget::mSetEditableRows(const std::vector<bool>* rows) {
    if (!rows)
        return false;
    const int32_t count = m_layout.iMaxRows;
    if (!(static_cast<int64_t>(rows->size()) == count))
        mAssert("pvbEditableRows->size() == iMaxRows", kSource, __LINE__);
    // A vector of another length is read only as far as it goes; rows it does not reach are
    // editable.
    for (int32_t c = 0; c < mColumnCount(); ++c)
        for (int32_t r = 0; r < count; ++r)
            mColumn(c)->mSetEditable(
                r, static_cast<std::size_t>(r) < rows->size() ? (*rows)[static_cast<std::size_t>(r)] : true);
    return true;
}

bool CmTableWidget::mGetActiveCell(TABLEPOINT& point) const {
    // The active column's cell; the columns keep their active rows in step, so scanning them
    // alone would always name the first column.
    if (const CmTableEditColumn* active = mActiveColumn(); active && active->mGetActiveVisibleRow() >= 0) {
        point.x = active->mIndex();
        point.y = active->mGetActiveRow();
        return true;
    }
    for (int32_t i = 0; i < m_layout.iVisibleColumnCt && i < mColumnCount(); ++i) {
        const CmTableEditColumn* column = mColumn(i);
        if (column->mGetActiveVisibleRow() >= 0 && column->mGetActiveRow() >= 0) {
            point.x = i;
            point.y = column->mGetActiveRow();
            return true;
        }
    }
    return false;
}
