#include "command/data_window_calls.h"

#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

void mSetAllColumnChangeMarks() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    for (INT4 column = 1; column <= kColumnLimit; ++column)
        if (mVarExists(COLUMN_VARIABLE, column) != 0 && mIsTempVariable(COLUMN_VARIABLE, column) == 0)
            worksheet->mSetChangeMark(COLUMN_VARIABLE, column);
}

void mClearColumnChangeMark(INT4 column) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet != nullptr && mIsTempVariable(COLUMN_VARIABLE, column) == 0)
        worksheet->mClearChangeMark(COLUMN_VARIABLE, column);
}

void mRefreshDataWindow(INT4) {
    mRedrawDataWindow();
}

void mFinishPendingGridEdit() {
    mDataWindowEndCellEdit();
}
