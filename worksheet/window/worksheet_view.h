// The data window of a worksheet, without the window system: column widths in column-width
// units, hidden columns and the order the columns are shown in, the current cell and the
// selection, the first visible cell and how many rows and columns fit, the cell being edited, the
// redraw requests (a counter that grows with each, and the columns asked for since the window last
// drew) and the columns changed for the exchange server. The window module draws from this state
// and forwards the user's keys and edits to it; without fonts a character is one column-width
// unit.
#pragma once
#include "base/types.h"

#include <map>
#include <string>
#include <vector>

class CmVariable;
class CmWorksheet;

// Stores a typed cell value in column `column`, row `row` of the current worksheet with the checks
// of the data entry commands; false with the reason in `message` when the value is refused. The
// data entry layer installs it at start-up; without it every entry is refused.
using GridEntryHook = bool (*)(INT4 column, INT4 row, const std::string& text, std::string& message);
void mSetGridEntryHook(GridEntryHook hook);
// Shows why an entry was refused (a message box); installed with the window system.
using GridRefusalHook = void (*)(const std::string& message);
void mSetGridRefusalHook(GridRefusalHook hook);

// A rectangle of cells: first and last worksheet column and row (1-based).
struct CmCellBlock {
    INT4 firstColumn = 1, firstRow = 1, lastColumn = 1, lastRow = 1;
    friend bool operator==(const CmCellBlock&, const CmCellBlock&) = default;
};

class CmWorksheetView {
public:
    CmWorksheetView();
    // The worksheet this window shows (set when the worksheet joins the open worksheets).
    void mAttach(CmWorksheet* worksheet) { worksheet_ = worksheet; }
    CmWorksheet* mGetWorksheet() const { return worksheet_; }

    // ---- the window's frame (a child of the main window) ----
    // Activates, restores (from minimised or maximised), maximises or minimises the frame that
    // holds this data window; nothing for a view that has no frame.
    void mActivateFrame();
    void mRestoreFrame();
    void mMaximizeFrame();
    void mMinimizeFrame();
    // Whether the frame is minimised.
    bool mIsFrameIconic() const;

    // ---- column widths and visibility ----
    // Sets a column's width: 0.25 and more set it; smaller values size the column to its
    // contents (mGetContentWidth).
    void mSetColumnWidth(INT4 column, double width, bool redraw = true, bool record = false,
                         bool notify = false, bool all = false);
    double mGetColumnWidth(INT4 column) const;
    void mResetColumnWidth(INT4 column);
    // Resets the grid column's style (its width to the standard width).
    void mResetColumn(INT4 column);
    // Hides or shows columns first to last.
    void mShowColumns(INT4 first, INT4 last, bool hidden);
    bool mIsColumnHidden(INT4 column) const;
    // The width that the column's name and contents need.
    double mGetContentWidth(INT4 column) const;
    // The width a text needs in the variable's column.
    double mMeasureText(const std::string& text, const CmVariable* variable, bool flag) const;
    // True when the text needs another width than the column shows.
    bool mTextNeedsWidth(const std::string& text, const CmVariable* variable, bool flag) const;
    // The standard width for the column-width dialog.
    double mGetStandardWidth() const;
    // Widths, hidden columns and column order back to their start (after the variables were
    // reset); the grid is drawn again.
    void mResetLayout();

    // ---- column order ----
    // The worksheet column shown at display position `position` (from 1), and the reverse.
    INT4 mColumnAtPosition(INT4 position) const;
    INT4 mPositionOfColumn(INT4 column) const;
    // Moves columns first to last so that they are shown before the column now at display
    // position `before` (past the last column: at the end); false when the range is not valid.
    bool mMoveColumns(INT4 first, INT4 last, INT4 before);
    // Whether any column is shown out of its worksheet order.
    bool mHasColumnOrder() const { return !order_.empty(); }

    // ---- current cell, selection, scrolling ----
    // The current cell (worksheet column and row, from 1), kept in the worksheet's window
    // settings so that it is saved with them.
    INT4 mGetCurrentRow() const;
    INT4 mGetCurrentColumn() const;
    // Makes the cell current; `extend` keeps the selection's anchor (a shift-click), else the
    // cell alone is selected. Rows and columns below 1 become 1, columns past the last 4000.
    // A pending edit is ended first; false (nothing moved) when its value is refused.
    bool mSetCurrentCell(INT4 row, INT4 column, bool extend = false);
    // Scrolls so that `column` is the first visible column and selects the whole column.
    void mGoToCell(INT4 column);
    // The selected block (anchor to current cell).
    CmCellBlock mGetSelection() const;
    // How many separate ranges are selected (one block: 1), with the block.
    INT4 mGetSelectionInfo(CmCellBlock& block) const;
    // The first visible row and column, and how many fit in the window (the window module
    // tells them as the user scrolls and resizes).
    void mSetVisibleRange(INT4 firstRow, INT4 firstColumn, INT4 rows, INT4 columns);
    INT4 mGetFirstRow() const;
    INT4 mGetFirstColumn() const;
    INT4 mGetVisibleRows() const { return visibleRows_; }
    INT4 mGetVisibleColumns() const { return visibleColumns_; }
    // The last row shown (first visible row + visible rows - 1).
    INT4 mGetLastVisibleRow() const { return mGetFirstRow() + visibleRows_ - 1; }

    // ---- cell editing ----
    // Opens the cell editor on the current cell with `text` typed so far (or replaces it).
    void mBeginCellEdit(const std::string& text);
    bool mIsCellEditActive() const { return editing_; }
    const std::string& mGetEditText() const { return editText_; }
    // Stores the edited value through the data entry checks and moves the current cell one row
    // down (or one column right, by the worksheet's entry direction). True when no edit was
    // pending or the value was stored; false when it was refused (the editor stays open).
    bool mEndCellEdit();
    // Closes the editor without storing.
    void mCancelCellEdit();
    // The input mode code of the window (4 while a cell is edited, else 0).
    INT4 mGetInputMode() const { return editing_ ? 4 : 0; }

    // ---- drawing ----
    // Each request to draw raises the generation; the window module draws again when it changed
    // (and only then, while drawing is not suspended).
    void mRefresh();
    // Redraws one cell; the top-left cell (0, 0) shows the worksheet's description.
    void mRedrawCell(INT4 row, INT4 column);
    // Redraws rows first to first + count - 1 of the column (count 0: the whole column).
    void mRedrawColumn(INT4 column, INT4 firstRow = 1, INT4 count = 0);
    // Nested suspension of drawing (1 suspend, 0 resume); drawing resumes and the grid is drawn
    // again when the count returns to 0.
    void mSuspendRedraw(INT4 suspend);
    bool mIsRedrawSuspended() const { return suspended_ > 0; }
    UINT4 mGetGeneration() const { return generation_; }
    INT4 mGetRedrawCount() const { return redraws_; }
    // The columns asked to be redrawn since the last call, which forgets them.
    std::vector<INT4> mTakeRedrawColumns();
    // Carries out pending updates: a draw suspended by nothing is due now.
    void mFlushUpdates() { mRefresh(); }
    // Ends a pending action of the window (the cell editor: its value is stored).
    void mEndAction() { mEndCellEdit(); }
    // The step after a column changed: pending state ends and the column is drawn again.
    void mAfterChange(INT4 column);
    // A pending-state word of the window, cleared by mClearPending.
    INT4 mGetPending() const { return pending_; }
    void mSetPending(INT4 word) { pending_ = word; }
    void mClearPending() { pending_ = 0; }
    // The last option code passed to the window.
    void mSetOption(INT4 code) { option_ = code; }
    INT4 mGetOption() const { return option_; }

    // ---- columns changed for the exchange server ----
    void mMarkColumn(INT4 column);
    bool mIsColumnMarked(INT4 column) const;
    void mClearColumnMarks();

    // The title of the view's document.
    const std::string& mGetDocTitle() const { return docTitle_; }
    void mSetDocTitle(const std::string& title) { docTitle_ = title; }

private:
    std::string docTitle_;
    CmWorksheet* worksheet_ = nullptr;
    INT4 redraws_ = 0;
    UINT4 generation_ = 1;
    INT4 suspended_ = 0;
    INT4 pending_ = 0;
    INT4 option_ = 0;
    std::map<INT4, double> widths_;
    std::map<INT4, bool> hidden_;
    std::vector<INT4> order_; // display position - 1 -> column; empty: the worksheet's order
    INT4 anchorRow_ = 1, anchorColumn_ = 1;
    // The current cell as this view last set it: the worksheet's settings may be replaced behind
    // the view (a worksheet or project read from a file), and the anchor then no longer belongs to
    // the current cell.
    INT4 shownRow_ = 1, shownColumn_ = 1;
    INT4 visibleRows_ = 20, visibleColumns_ = 8;
    INT4 firstRow_ = 1, firstColumn_ = 1; // used while no worksheet is attached
    INT4 currentRow_ = 1, currentColumn_ = 1;
    bool editing_ = false;
    std::string editText_;
    std::vector<bool> redrawColumns_; // by column number; empty while none is asked for
    std::vector<bool> marks_;
};

// The display text of cell (column, row) of the current worksheet as the data window shows it:
// "*" for a missing value, numbers formatted by the column's format, texts as they are. Returns
// the length; an absent column or row gives the empty text.
INT4 mGetCellDisplayText(INT4 column, INT4 row, INT4 flags, std::string& text, INT4& length, bool useSwitch);

// Counted suspension of the view's drawing (on: suspend).
void mSuspendGridRedraw(CmWorksheetView* view, bool on);
