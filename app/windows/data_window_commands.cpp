#include "app/windows/data_window_commands.h"

#include "app/windows/menus.h"
#include "graph/files/brushing.h"
#include "worksheet/window/find_replace_access.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/go_to_dialog.h"
#include "worksheet/window/grid_edits.h"
#include "worksheet/window/move_columns_dialog.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <string>

namespace {

enum : uint32_t {
    kInsertCells = 42060,
    kInsertRows = 42065,
    kInsertColumns = 42070,
    kMoveColumns = 42075,
    kClearCells = 57632,
    kNextBrushedRow = 42020,
    kPreviousBrushedRow = 42025,
    kGoTo = 42010,
};

// Puts the selection back as it was (an edit may have moved the current cell).
void select(CmWorksheetView& view, const CmCellBlock& block) {
    view.mSetCurrentCell(block.lastRow, block.lastColumn);
    view.mSetCurrentCell(block.firstRow, block.firstColumn, true);
}

// The current cell moves to the next (or previous) brushed row of its worksheet, in its column;
// past the last brushed row it goes round to the first.
void stepBrushedRow(CmWorksheetView& view, bool next) {
    const OwnerId owner = mGetCurrentWorksheet()->mGetOwner();
    const INT4 row = view.mGetCurrentRow();
    view.mSetCurrentCell(next ? mNextBrushedRow(row, owner) : mPrevBrushedRow(row, owner),
                         view.mGetCurrentColumn());
}

} // namespace

void mDataWindowEditCommand(uint32_t id) {
    CmWorksheetView* view = mGetCurrentWorksheetWnd();
    if (view == nullptr || mGetCurrentWorksheet() == nullptr || !mIsKsxCommandAllowed())
        return;
    // A value being typed is stored first; a refused one keeps the window as it is.
    if (!view->mEndCellEdit())
        return;
    const CmCellBlock block = view->mGetSelection();
    const INT4 rows = block.lastRow - block.firstRow + 1, columns = block.lastColumn - block.firstColumn + 1;
    std::string message;
    bool done = true;
    switch (id) {
    case kInsertCells:
        done = mInsertGridCells(block.firstColumn, block.lastColumn, block.firstRow, rows, message);
        select(*view, block);
        break;
    case kInsertRows:
        done = mInsertGridRows(block.firstRow, rows, message);
        select(*view, block);
        break;
    case kInsertColumns:
        done = mInsertGridColumns(block.firstColumn, columns, message);
        select(*view, block);
        break;
    case kMoveColumns: {
        const INT4 before = mAskMoveColumnsTarget(block.firstColumn, block.lastColumn);
        if (before == 0)
            return;
        INT4 movedTo = block.firstColumn;
        done = mMoveGridColumns(block.firstColumn, block.lastColumn, before, message, &movedTo);
        if (done)
            select(*view, {movedTo, block.firstRow, movedTo + columns - 1, block.lastRow});
        break;
    }
    case kClearCells:
        done = mClearGridCells(block, message);
        select(*view, block);
        break;
    case kNextBrushedRow:
    case kPreviousBrushedRow:
        stepBrushedRow(*view, id == kNextBrushedRow);
        break;
    case kGoTo: {
        INT4 row = view->mGetCurrentRow(), column = view->mGetCurrentColumn();
        if (!mAskGoToCell(row, column))
            return;
        if (view->mIsColumnHidden(column)) {
            mShowGridRefusal("Column is hidden.");
            return;
        }
        view->mSetCurrentCell(row, column);
        break;
    }
    default:
        return;
    }
    if (!done && !message.empty())
        mShowGridRefusal(message);
    view->mRefresh();
}

void mDataWindowEditUpdate(host::app::CommandUI& ui) {
    // Routed here only while a data window is active; the engine must be free for an edit, and
    // the brushed rows are there to go to only while a graph has brushed some of this worksheet.
    bool allowed = mIsKsxCommandAllowed();
    if (allowed && (ui.id == kNextBrushedRow || ui.id == kPreviousBrushedRow))
        allowed = mGetCurrentWorksheet() != nullptr && mHasBrushedRows(mGetCurrentWorksheet()->mGetOwner());
    ui.enable(allowed);
}
