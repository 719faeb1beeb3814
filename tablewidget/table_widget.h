// The object behind one table control window: up to 256 columns with their labels, the active
// item, the copy of the layout record, the first shown column and the scroll bars. It lays the
// items out, paints them on the control's drawing surface, turns keys, clicks, scroll requests and
// move codes into moves of the active cell, and answers the control's messages.
#pragma once
#include "tablewidget/table_items.h"
#include "tablewidget/table_layout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CmTableWidget : public CmTableItem {
public:
    static constexpr int32_t kMaxColumns = 256;

    explicit CmTableWidget(host::WindowId window);
    ~CmTableWidget() override;

    bool mDeactivate() override;
    bool mCanActivate() const override { return false; }
    bool mActivate() override;
    void mRefresh() override; // the layout pass
    void mInvalidate() override;
    void mPaint(host::gdi::Surface& surface, const host::Rect& area) override;
    virtual void mInit(host::WindowId window, const TABLELAYOUT* layout);
    virtual void mSetSize(int32_t top, int32_t left, int32_t width, int32_t height);
    virtual void mOnMove(int32_t code, bool& moved);

    host::WindowId mWindow() const { return m_window; }
    // The surface the control draws on and invalidates (null: none yet).
    void mSetSurface(host::gdi::Surface* surface) { m_surface = surface; }
    host::gdi::Surface* mSurface() const { return m_surface; }
    void mInvalidateRect(const host::Rect& rect);
    // The font of the paint under way (made on the surface from the dialog font).
    host::gdi::FontHandle mPaintFont() const { return m_paintFont; }

    const TABLELAYOUT& mLayout() const { return m_layout; }
    bool mIsInitialised() const { return m_initialised; }
    int32_t mColumnCount() const { return m_initialised ? m_layout.iColumnCt : 0; }
    int32_t mGetVisibleColumnCt() const { return m_layout.iVisibleColumnCt; }
    int32_t mGetClientWidth() const { return m_width - 4; }
    int32_t mGetClientHeight() const { return m_height - 4; }
    int32_t mFirstColumn() const { return m_firstColumn; }
    CmTableEditColumn* mColumn(int32_t index) const;
    CmTableButton* mLabel(int32_t index) const;
    CmTableEditColumn* mActiveColumn() const;
    bool mSetActiveItem(CmTableIndexedItem* item);
    void mSynchronise(CmTableColumn* from);

    // The operations of the control's messages (results as the messages return them).
    void mSetColumnStyle(int32_t column, uint32_t style);
    void mSetCellStyle(int32_t column, int32_t row, uint32_t style);
    bool mSetCellText(int32_t column, int32_t row, const std::string& text);
    int32_t mGetCellText(int32_t column, int32_t row, char* buffer, int32_t size);
    bool mSetCellColour(int32_t column, int32_t row, uint32_t colour);
    int32_t mSetTextLimit(int32_t column, int32_t limit);
    int32_t mGetTextLimit(int32_t column) const;
    int32_t mSetColumnWidth(int32_t column, int32_t width);
    int32_t mGetColumnWidth(int32_t column) const;
    bool mSetChoices(int32_t column, const std::string& list);
    bool mSetChoice(int32_t column, const std::string& rowAndList);
    void mSetCellStyleText(int32_t column, const std::string& rowAndStyle);
    bool mSetLabelText(int32_t column, const std::string& text);
    int32_t mGetLabelText(int32_t column, char* buffer, int32_t size) const;
    bool mSetEditableRows(const std::vector<bool>* rows);
    bool mSetActiveCell(int32_t column, int32_t row);
    bool mGetActiveCell(TABLEPOINT& point) const;
    bool mCanMove(int32_t code) const;
    void mOnMouse(int32_t x, int32_t y, bool doubleClick);
    bool mOnKey(uint32_t key, bool alt, bool ctrl, bool shift, bool repeat);
    void mOnVScroll(int32_t request, int32_t thumb);
    void mOnHScroll(int32_t request, int32_t thumb);
    // The focus arrives (`from`: the window that had it) or leaves (`to`: the window that gets it).
    void mOnSetFocus(host::WindowId from);
    bool mOnKillFocus(host::WindowId to);

    // The scroll bars: their windows (0 until shown) and ranges and positions.
    struct ScrollState {
        host::WindowId window = 0;
        int32_t minimum = 0, maximum = 0, position = 0;
    };
    const ScrollState& mVerticalBar() const { return m_vbar; }
    const ScrollState& mHorizontalBar() const { return m_hbar; }
    bool mNeedsVerticalBar() const { return m_initialised && m_layout.iMaxRows >= m_layout.iVisibleRowCt; }
    bool mNeedsHorizontalBar() const {
        return m_initialised && m_layout.iColumnCt > m_layout.iVisibleColumnCt;
    }
    // The width the table draws in and the height of its rows (iRc).
    int32_t mDrawWidth() const;
    int32_t mDrawHeight() const { return m_layout.iRowHeight * m_layout.iVisibleRowCt; }

private:
    bool validColumn(int32_t column) const { return column >= 0 && column < mColumnCount(); }
    bool validRow(int32_t row) const { return row >= 0 && row < m_layout.iMaxRows; }
    bool columnShown(int32_t index) const;
    int32_t nextActivatable(int32_t after) const;
    int32_t previousActivatable(int32_t before) const;
    void bringIntoView(int32_t column);
    void showScrollBars();
    void setScrollPosition(ScrollState& bar, bool vertical, int32_t position);
    void settleAfterScroll(bool down);

    std::array<std::unique_ptr<CmTableEditColumn>, kMaxColumns> m_columns;
    std::array<std::unique_ptr<CmTableButton>, kMaxColumns> m_labels;
    CmTableIndexedItem* m_activeItem = nullptr;
    bool m_initialised = false;
    TABLELAYOUT m_layout{};
    int32_t m_firstColumn = 0;
    ScrollState m_vbar, m_hbar;
    host::WindowId m_window = 0;
    host::gdi::Surface* m_surface = nullptr;
    host::gdi::FontHandle m_paintFont = 0;
};
