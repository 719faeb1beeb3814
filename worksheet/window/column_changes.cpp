#include "worksheet/window/column_changes.h"

#include "worksheet/change_notices.h"
#include "worksheet/variable.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

CmWorksheetView* columnChangesCurrentView() {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    return worksheet != nullptr ? worksheet->mGetView() : nullptr;
}

} // namespace

void mNotifyColumnChanged(INT4 column) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr || column < 1 || column > kColumnLimit)
        return;
    if (CmWorksheetView* view = worksheet->mGetView()) {
        view->mAfterChange(column);
        view->mMarkColumn(column);
    }
    worksheet->mNoteColumnDataChanged(column);
}

void mGridOnChangeNotice(const CmChangeNotice& notice, void*) {
    CmWorksheetView* view = notice.worksheet != nullptr ? notice.worksheet->mGetView() : nullptr;
    if (view == nullptr)
        return;
    if (notice.kind == CmChangeKind::ColumnData)
        view->mRedrawColumn(notice.number);
    else
        view->mRefresh();
}

UINT4 mGridChangeKinds() {
    return mChangeKindBit(CmChangeKind::ColumnData) | mChangeKindBit(CmChangeKind::WorksheetEdited) |
           mChangeKindBit(CmChangeKind::WorksheetRenamed) | mChangeKindBit(CmChangeKind::VariablesReset) |
           mChangeKindBit(CmChangeKind::Folders);
}

void mRedrawDataColumn(INT4 column) {
    if (CmWorksheetView* view = columnChangesCurrentView())
        view->mRedrawColumn(column);
}

INT4 mGetColumnAtOffset(INT4 first, INT4 offset) {
    const CmWorksheetView* view = columnChangesCurrentView();
    const INT4 position = (view != nullptr ? view->mPositionOfColumn(first) : first) + offset;
    if (position < 1 || position > kColumnLimit)
        return 0;
    return view != nullptr ? view->mColumnAtPosition(position) : position;
}

INT4 mGetNextColumn(INT4 column) {
    return mGetColumnAtOffset(column, 1);
}

void mGetWorksheetExtent(INT4& lastColumn, INT4& firstColumn, INT4& rows, INT4& columns) {
    lastColumn = firstColumn = rows = columns = 0;
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    const CmGridExtent extent = mGetGridExtent(*worksheet);
    rows = extent.rows;
    for (INT4 n = 1; n <= extent.lastColumn; ++n) {
        const CmVariable* variable = worksheet->mFindVariable(n, COLUMN_VARIABLE);
        if (variable == nullptr || variable->cmVarData.mGetRowCt() == 0)
            continue;
        if (firstColumn == 0)
            firstColumn = n;
        lastColumn = n;
        ++columns;
    }
}
