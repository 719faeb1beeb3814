// The items of one table control: every rectangle on the control is an item. A label cell sits
// above each column; a column holds the cells of its rows (texts, colours, styles, editable
// flags, choice lists) and, for its active cell, an in-place editor: an edit box or a drop-down
// list, both child windows of the control.
#pragma once
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <cstdint>
#include <string>
#include <vector>

class CmTableWidget;

class CmTableItem {
public:
    explicit CmTableItem(CmTableWidget* table) : m_table(table) {}
    virtual ~CmTableItem() = default;
    CmTableItem(const CmTableItem&) = delete;
    CmTableItem& operator=(const CmTableItem&) = delete;

    virtual bool mDeactivate() { return true; }
    virtual bool mCanActivate() const { return false; }
    virtual bool mActivate() { return false; }
    virtual void mRefresh();
    virtual void mInvalidate();
    virtual void mPaint(host::gdi::Surface& surface, const host::Rect& area) = 0;

    void mSetPosition(int32_t top, int32_t left);
    const host::Rect& mGetRect() const { return m_rect; }
    bool mIsActive() const { return m_active; }

    int32_t m_width = 0, m_height = 0;

protected:
    void setActiveFlag(bool active);

    host::Rect m_rect;
    bool m_active = false;
    bool m_canActivate = true;
    bool m_needsRedraw = true;
    CmTableWidget* m_table;
};

class CmTableIndexedItem : public CmTableItem {
public:
    using CmTableItem::CmTableItem;
    virtual const char* mGetClassName() const = 0;
    virtual bool mOnKey(uint32_t, bool, bool, bool, bool) { return false; }
    virtual bool mOnMouse(int32_t, int32_t, bool, bool&) { return false; }
    virtual void mOnMove(int32_t, bool&) {}
    int32_t mIndex() const { return m_index; }
    void mSetIndex(int32_t index) { m_index = index; }

protected:
    int32_t m_index = 0;
};

// The label above a column. It never becomes the active item.
class CmTableButton : public CmTableIndexedItem {
public:
    using CmTableIndexedItem::CmTableIndexedItem;
    const char* mGetClassName() const override { return "mTableButton"; }
    bool mActivate() override;
    bool mDeactivate() override;
    void mPaint(host::gdi::Surface& surface, const host::Rect& area) override;

    bool m_hasText = false;
    std::string m_text;
};

// One column of cells.
class CmTableColumn : public CmTableIndexedItem {
public:
    struct RowData {
        uint32_t colour = 0;
        std::string text; // at most 127 characters
    };
    static constexpr std::size_t kMaxCellText = 127;

    using CmTableIndexedItem::CmTableIndexedItem;
    const char* mGetClassName() const override { return "mTableColumn"; }
    bool mCanActivate() const override { return m_canActivate; }
    void mPaint(host::gdi::Surface& surface, const host::Rect& area) override;
    void mOnMove(int32_t code, bool& moved) override;
    bool mOnMouse(int32_t x, int32_t y, bool doubleClick, bool& moved) override;
    bool mOnKey(uint32_t key, bool alt, bool ctrl, bool shift, bool repeat) override;

    virtual void mSetRowCount(int32_t rows);
    virtual void mPaintCell(host::gdi::Surface& surface, int32_t shownRow, const host::Rect& cell);
    virtual void mSetActiveVisibleRow(int32_t shownRow);
    virtual int32_t mGetRowText(int32_t row, char* buffer, int32_t size);
    virtual void mSetRowText(int32_t row, const std::string& text);
    virtual void mSaveEditText() { mEnsureRowData(); }
    virtual void mLoadEditText() { mEnsureRowData(); }

    void mSetFirstVisibleRow(int32_t row);
    int32_t mGetFirstVisibleRow() const { return m_firstRow; }
    int32_t mGetActiveVisibleRow() const { return m_activeShown; }
    int32_t mGetActiveRow() const { return m_firstRow + m_activeShown; }
    int32_t mGetMaxVisibleRows() const { return m_shownRows; }
    void mSetMaxVisibleRows(int32_t rows) { m_shownRows = rows; }
    int32_t mGetRowCount() const { return m_rowCount; }
    int32_t mCellHeight() const { return m_shownRows > 0 ? m_height / m_shownRows : 0; }

    // Single moves of the active cell; nothing at the first or last row.
    void mMoveUpOne();
    void mMoveDownOne();
    // The row the search for an editable row ends on, from `start` downward or upward.
    int32_t mFindEditableRow(int32_t start, bool down) const;
    // Moves the active cell onto an editable row in a direction; sets `moved` when it moves.
    void mSettle(bool down, bool& moved);
    // Whether the active cell may leave the column downward (upward) onto an editable row.
    bool mHasEditableRowBeyond(bool down) const;

    bool mRowEditable(int32_t row) const;
    uint32_t mRowStyle(int32_t row) const;
    bool mRowReadOnly(int32_t row) const { return (mRowStyle(row) & 1u) != 0; }
    void mSetColumnStyle(uint32_t style);
    void mSetCellStyle(int32_t row, uint32_t style);
    bool mSetRowColour(int32_t row, uint32_t colour);
    void mSetEditable(int32_t row, bool editable);
    bool mHasRowData() const { return !m_rows.empty(); }
    const RowData* mRow(int32_t row) const;
    uint32_t mCellColour(int32_t row) const;

    int32_t m_notifyId = 0;

protected:
    bool mEnsureRowData();

    int32_t m_firstRow = 0;
    int32_t m_rowCount = 0;
    int32_t m_activeShown = -1;
    int32_t m_shownRows = 0;
    std::vector<bool> m_editable;
    std::vector<RowData> m_rows; // made on first use
    std::vector<uint32_t> m_styles;
};

// The column every control makes: a column with its in-place editors.
class CmTableEditColumn : public CmTableColumn {
public:
    using CmTableColumn::CmTableColumn;
    ~CmTableEditColumn() override;

    bool mDeactivate() override;
    bool mActivate() override;
    void mRefresh() override;
    void mInvalidate() override;
    void mSetRowCount(int32_t rows) override;
    void mPaintCell(host::gdi::Surface& surface, int32_t shownRow, const host::Rect& cell) override;
    void mSetActiveVisibleRow(int32_t shownRow) override;
    int32_t mGetRowText(int32_t row, char* buffer, int32_t size) override;
    void mSetRowText(int32_t row, const std::string& text) override;
    void mSaveEditText() override;
    void mLoadEditText() override;
    virtual uint32_t mGetEditStyle() const;

    int32_t mSetTextLimit(int32_t limit);
    int32_t mGetTextLimit() const { return m_textLimit; }
    void mSetChoices(const std::string& list);
    void mSetChoice(int32_t row, const std::string& list);
    const std::string& mChoice(int32_t row) const;

    host::WindowId mEditBox() const { return m_edit; }
    host::WindowId mDropList() const { return m_dropList; }
    bool mModified() const { return m_modified; }
    void mMarkModified() { m_modified = true; }
    // Hides the editor that reported losing the focus.
    void mHideEditor(host::WindowId editor);
    // Destroys both editors (the control's destruction and the column's deactivation).
    void mDestroyEditors();

    // The drop list's items and selection (the list is a child window of the control).
    std::vector<std::string> m_listItems;
    int32_t m_listSelection = -1;
    bool m_listDropped = false;
    int32_t m_listItemHeight = 0;

    // The open list of the active drop-down cell: opening and closing it (`keep` false puts back
    // the item chosen when it opened), the item a click at (x, y) lands on (-1: none), choosing an
    // item (written to the cell at once), where the open list stands and its painting.
    bool mListShown() const;
    void mOpenList();
    // The list the window front end showed for the cell (the opener of host/win/drop_list.h)
    // closed: `index` is the item chosen (written to the cell), -1 when the list was dismissed.
    // An answer for a cell that is no longer the active one is passed over.
    void mListAnswered(int32_t index);
    bool mListShownByWindows() const { return m_windowsListRow >= 0; }
    void mCloseList(bool keep);
    int32_t mListItemAt(int32_t x, int32_t y) const;
    void mChooseListItem(int32_t index);
    host::Rect mActiveCellRect() const;
    host::Rect mOpenListRect() const;
    void mPaintDropList(host::gdi::Surface& surface);
    // The width of the arrow at the right of a drop-down cell.
    static constexpr int32_t kArrowWidth = 14;

private:
    void placeEditor();
    void placeEditBox(const host::Rect& cell);
    void placeDropList(const host::Rect& cell, int32_t row);
    void selectListItem(const std::string& text);
    void showListItem(int32_t index);
    host::LRESULT editBoxProc(const host::Message& m);
    host::LRESULT dropListProc(const host::Message& m);
    bool sendMove(int32_t code);

    host::WindowId m_edit = 0, m_dropList = 0;
    uint64_t m_editGeneration = 0, m_dropListGeneration = 0;
    bool m_modified = false;
    int32_t m_settingFocus = 0;
    bool m_destroying = false;
    int32_t m_listTop = 0, m_listOpenedAt = -1;
    int32_t m_windowsListRow = -1; // the row whose list the window front end shows (-1: none)
    int32_t m_textLimit = 256;
    std::vector<std::string> m_choices;
};
