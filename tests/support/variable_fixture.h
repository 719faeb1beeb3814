// Fixture of the worksheet-variable tests: a clean engine, no open worksheets, and a small
// cell-store layer that gives blocks on top of the store so that store-mode paths can run. The
// tests start with an empty table of store calls (every store request refused unless a test
// installs the small layer) and leave the real table behind.
#pragma once
#include "app/startup/engine_reset.h"
#include "dde/dde_exchange.h"
#include "files/projman/projman_notify.h"
#include "worksheet/cell_commit.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace ksxtest {

// The current worksheet's variable of (number, kind).
inline CmVariableData& currentData(INT4 number, INT4 kind) {
    return mGetCurrentWorksheet()->mGetVariable(number, kind)->cmVarData;
}

// A block of `cells` cells on top of the store; 0 when the store cannot give it.
inline INT4 takeCells(INT4 cells) {
    const INT4 top = g_CellStoreState.top;
    if (!mCommitCells(top, cells))
        return 0;
    g_CellStoreState.top += cells;
    return top;
}

inline bool fakeAllocateColumn(INT4 column, INT4 rows) {
    CmVariableData& data = currentData(column, COLUMN_VARIABLE);
    const INT4 offset = takeCells(rows);
    if (offset == 0)
        return false;
    data.mSetTextWidth(0);
    data.mSetOffset(offset);
    data.mSetColCt(1);
    data.mSetCellCt(rows);
    data.mSetMissingCt(-1);
    return true;
}

inline bool fakeAllocateMatrix(INT4 matrix, INT4 rows, INT4 cols) {
    CmVariableData& data = currentData(matrix, MATRIX_VARIABLE);
    const INT4 offset = takeCells(rows * cols);
    if (offset == 0)
        return false;
    data.mSetTextWidth(0);
    data.mSetOffset(offset);
    data.mSetColCt(cols);
    data.mSetCellCt(rows * cols);
    data.mSetMissingCt(-1);
    return true;
}

inline bool fakeSetNumericCell(INT4 column, INT4 row, double value) {
    CmVariableData& data = currentData(column, COLUMN_VARIABLE);
    if (row > data.mGetRowCt()) {
        const INT4 oldRows = data.mGetRowCt();
        const INT4 oldOffset = data.mGetStoreOffset();
        if (!fakeAllocateColumn(column, row))
            return false;
        for (INT4 r = 1; r <= row; ++r)
            g_CellStore.setReal(data.mGetStoreOffset() + r,
                                r <= oldRows ? g_CellStore.real(oldOffset + r) : kMissingValue);
    }
    g_CellStore.setReal(data.mGetStoreOffset() + row, value);
    return true;
}

class VariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mResetEngineState();
        mDDEClearColumnMarks();
        mProjManResetHintCounts();
        mProjManSetExists(false);
        CmWorkFormat::mResetStandardWidths();
        g_VariableStoreCalls = VariableStoreCalls{};
    }
    // Later tests find the worksheet access functions behind the table again.
    void TearDown() override {
        mDeleteWorkBook();
        g_VariableStoreCalls = kCellStoreCalls;
    }

    // Installs the small store layer above.
    static void useFakeStore() {
        g_VariableStoreCalls.mAllocateColumn = fakeAllocateColumn;
        g_VariableStoreCalls.mAllocateMatrix = fakeAllocateMatrix;
        g_VariableStoreCalls.mSetNumericCell = fakeSetNumericCell;
    }

    // Opens worksheets 1 and 2 and leaves worksheet 1 current; the variables of worksheet 2
    // keep their cells in their own buffers.
    static void openTwoWorksheets() {
        mAddWorksheet(2);
        mAddWorksheet(1);
    }
};

} // namespace ksxtest
