// Blocks of columns, text columns and matrices in the cell store: allocation, refusals, placing,
// in-place row insertion and deletion, value copies and the missing test.
#include "support/storage_fixture.h"

#include "messages/message_ids.h"
#include "worksheet/engine_constants.h"

#include <cstring>

using namespace ksxtest;

namespace {

using StorageAlloc = StorageTest;

TEST_F(StorageAlloc, ColumnBlocksKeptOrMovedByTheFreshSwitch) {
    mAllocColumnStorage(10, 1, 0, 0, g_CellStore);
    EXPECT_EQ(column(1).offset, 2000);
    EXPECT_EQ(column(1).cells, 10);
    EXPECT_EQ(column(1).cols, 1);
    EXPECT_EQ(column(1).missing, -1);
    EXPECT_EQ(top(), 2010);
    EXPECT_EQ(g_CellStoreState.mark, 2010); // a first block follows the settled ones
    EXPECT_EQ(g_EngineConstants.largestRowCount, 200);
    // Fewer rows with the switch 0: same block, shorter.
    mAllocColumnStorage(4, 1, 0, 0, g_CellStore);
    EXPECT_EQ(column(1).offset, 2000);
    EXPECT_EQ(column(1).cells, 4);
    EXPECT_EQ(top(), 2010);
    // With the switch set: a new block at the top.
    mAllocColumnStorage(4, 1, 0, 1, g_CellStore);
    EXPECT_EQ(column(1).offset, 2010);
    EXPECT_EQ(top(), 2014);
    mAllocColumnStorage(300, 2, 0, 0, g_CellStore);
    EXPECT_EQ(g_EngineConstants.largestRowCount, 300);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(StorageAlloc, ZeroRowsReleaseAndNoticeOnlyWhenCellsWereHeld) {
    mAllocColumnStorage(0, 3, ALLOC_NO_NOTICE, 0, g_CellStore);
    EXPECT_EQ(column(3).offset, 0);
    EXPECT_EQ(column(3).cols, 1);
    EXPECT_EQ(column(3).cells, 0);
    EXPECT_FALSE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 3));
    mAllocColumnStorage(5, 3, 0, 0, g_CellStore);
    EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 3));
    mAllocColumnStorage(0, 3, 0, 0, g_CellStore);
    EXPECT_EQ(column(3).offset, 0);
    EXPECT_EQ(column(3).cells, 0);
}

TEST_F(StorageAlloc, TextColumnsTakeWholeCellsPerRow) {
    struct Case {
        INT4 width, perRow;
    };
    for (const Case c : {Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{80, 10}}) {
        reset();
        mAllocTextColumnStorage(3, c.width, 2, g_CellStore);
        EXPECT_EQ(column(2).width, c.width);
        EXPECT_EQ(column(2).cells, 3 * c.perRow) << c.width;
        EXPECT_EQ(mGetCellsPerRow(COLUMN_VARIABLE, 2), c.perRow);
        EXPECT_EQ(variable(COLUMN_VARIABLE, 2)->mGetFormatClass(), CLASS_TEXT);
    }
    for (INT4 width : {0, 81}) {
        reset();
        mAllocTextColumnStorage(3, width, 2, g_CellStore);
        EXPECT_TRUE(reported("178100")) << width;
        EXPECT_EQ(top(), 2000);
    }
    reset();
    mAllocTextColumnStorage(3, 10, 4001, g_CellStore);
    EXPECT_TRUE(reported("178000"));
}

TEST_F(StorageAlloc, MatrixShapes) {
    mAllocMatrixStorage(3, 4, 2, 0, 0, g_CellStore);
    EXPECT_EQ(matrix(2).cells, 12);
    EXPECT_EQ(matrix(2).cols, 4);
    EXPECT_EQ(mElementIndex(matrix(2).offset, 3, 2, 3), 2000 + 2 + 3 * 2);
    mAllocMatrixStorage(0, 0, 2, 0, 0, g_CellStore);
    EXPECT_EQ(matrix(2).offset, 0);
    EXPECT_EQ(matrix(2).cells, 0);
    struct Case {
        INT4 rows, cols, number, reserved;
        const char* label;
    };
    const Case faults[] = {{3, 0, 1, 0, "021200"},
                           {-1, 5, 1, 0, "021200"},
                           {3, 3, 101, 0, "021300"},
                           {100000, 30000, 1, 0, "021100"},
                           {3, 3, 1, 7, "020900"}};
    for (const Case& c : faults) {
        reset();
        mAllocMatrixStorage(c.rows, c.cols, c.number, c.reserved, 0, g_CellStore);
        EXPECT_TRUE(reported(c.label)) << c.label;
        EXPECT_EQ(top(), 2000) << c.label;
    }
}

// A refused request must not change the variable: no reset of its text width or display
// class, no new missing count, no change of the mark.
TEST_F(StorageAlloc, RefusedRequestsLeaveTheVariableAsItWas) {
    struct Case {
        INT4 storeSize, rows, flags;
        INT4 message;
    };
    const Case cases[] = {{2100, 500, 0, 29}, {2100, 500, ALLOC_KEEP_FORMAT, 29}, {0, 2147000000, 0, 96}};
    for (const Case& c : cases) {
        reset(c.storeSize);
        mAllocTextColumnStorage(3, 12, 1, g_CellStore);
        variable(COLUMN_VARIABLE, 1)->cmVarData.mSetMissingCt(2);
        const VarStorage before = column(1);
        const INT4 mark = g_CellStoreState.mark;
        mAllocColumnStorage(c.rows, 1, c.flags, 1, g_CellStore);
        EXPECT_TRUE(queued(c.message)) << c.rows;
        const VarStorage after = column(1);
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.width, 12);
        EXPECT_EQ(after.missing, 2);
        EXPECT_EQ(variable(COLUMN_VARIABLE, 1)->mGetFormatClass(), CLASS_TEXT);
        EXPECT_EQ(g_CellStoreState.mark, mark);
        EXPECT_EQ(top(), 2006);
    }
    reset(2100);
    mAllocColumnStorage(50, 2, 0, 1, g_CellStore);
    mAllocMatrixStorage(20, 5, 1, 0, 1, g_CellStore);
    EXPECT_TRUE(queued(29));
    EXPECT_EQ(matrix(1).offset, 0);
    EXPECT_EQ(matrix(1).cells, 0);
}

TEST_F(StorageAlloc, AnAllocationAfterASevereErrorDoesNothing) {
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mAllocColumnStorage(5, 1, 0, 1, g_CellStore);
    EXPECT_EQ(column(1).offset, 0);
    EXPECT_EQ(top(), 2000);
}

TEST_F(StorageAlloc, PlacingAColumnOverAWorkArea) {
    INT4 index = 0;
    mAllocWorkArea(5, WORK_REAL, index); // cells 2001..2006
    ASSERT_EQ(index, 2001);
    mPlaceColumnStorage(5, 1, 2000);
    EXPECT_EQ(column(1).offset, 2000);
    EXPECT_EQ(column(1).cells, 5);
    EXPECT_EQ(g_CellStoreState.mark, 2005);
    EXPECT_EQ(top(), 2006);
    // A second column placed below the mark is refused.
    mPlaceColumnStorage(2, 2, 2001);
    EXPECT_TRUE(reported("065874"));
    mPlaceColumnStorage(2, 3, 0);
    EXPECT_TRUE(reported("065869"));
    mPlaceColumnStorage(2, 3, 1999);
    EXPECT_TRUE(reported("065100"));
    // Placing 0 rows releases the block.
    mPlaceColumnStorage(0, 1, 0);
    EXPECT_EQ(column(1).offset, 0);
    EXPECT_EQ(column(1).cells, 0);
}

using StorageRows = StorageTest;

TEST_F(StorageRows, InsertingRowsInTwoColumns) {
    numericColumn(1, {1, 2, 3}); // A, below
    numericColumn(2, {4, 5, 6}); // B, above
    numericColumn(3, {7, 8});    // not listed, above both
    mAllocMatrixStorage(1, 2, 1, 0, 1, g_CellStore);
    g_CellStore.setReal(matrix(1).offset + 1, 9);
    g_CellStore.setReal(matrix(1).offset + 2, 10);
    const VarStorage a = column(1), b = column(2), c = column(3), m = matrix(1);
    const INT4 list[] = {2, 1};
    mInsertRowsInPlace(list, 2, 0, 2, g_CellStore);
    EXPECT_EQ(column(1).offset, a.offset);
    EXPECT_EQ(column(2).offset, b.offset + 2);
    EXPECT_EQ(column(3).offset, c.offset + 4);
    EXPECT_EQ(matrix(1).offset, m.offset + 4);
    EXPECT_EQ(column(1).cells, 5);
    EXPECT_EQ(column(2).cells, 5);
    EXPECT_EQ(top(), 2000 + 3 + 3 + 2 + 2 + 4);
    for (INT4 r = 3; r <= 5; ++r) {
        EXPECT_EQ(g_CellStore.real(column(1).offset + r), r - 2);
        EXPECT_EQ(g_CellStore.real(column(2).offset + r), r + 1);
    }
    EXPECT_EQ(g_CellStore.real(column(3).offset + 2), 8);
    EXPECT_EQ(g_CellStore.real(matrix(1).offset + 2), 10);
}

TEST_F(StorageRows, InsertingRowsInsideATextColumnAndAtTheEnd) {
    mAllocTextColumnStorage(2, 10, 1, g_CellStore); // 2 cells a row
    std::memcpy(g_CellStore.text(2001), "first row       second row      ", 32);
    numericColumn(2, {1, 2});
    const INT4 list[] = {1, 2};
    mInsertRowsInPlace(list, 2, 1, 1, g_CellStore);
    EXPECT_EQ(column(1).cells, 6);
    EXPECT_EQ(std::string(g_CellStore.text(2005), 16), "second row      ");
    EXPECT_EQ(column(2).offset, 2006);
    EXPECT_EQ(g_CellStore.real(2007), 1);
    EXPECT_EQ(g_CellStore.real(2009), 2);
    // After the last row.
    const INT4 one[] = {2};
    mInsertRowsInPlace(one, 1, 3, 2, g_CellStore);
    EXPECT_EQ(column(2).cells, 5);
    EXPECT_EQ(g_CellStore.real(2009), 2);
}

TEST_F(StorageRows, InsertFaults) {
    numericColumn(1, {1, 2});
    const INT4 tooShort[] = {1};
    mInsertRowsInPlace(tooShort, 1, 3, 1, g_CellStore);
    EXPECT_TRUE(reported("197600"));
    reset();
    numericColumn(1, {1, 2});
    const INT4 twice[] = {1, 1};
    mInsertRowsInPlace(twice, 2, 0, 1, g_CellStore);
    EXPECT_TRUE(reported("197600"));
    EXPECT_EQ(column(1).cells, 2);
    reset();
    numericColumn(1, {1, 2});
    mInsertRowsInPlace(tooShort, 1, -1, 1, g_CellStore);
    EXPECT_TRUE(reported("197200"));
}

TEST_F(StorageRows, DeletingRowsMovesTheRestDown) {
    numericColumn(1, {1, 2, 3, 4, 5});
    mDeleteRowsInPlace(1, 1, 2, g_CellStore);
    EXPECT_EQ(g_CellStore.real(2002), 4);
    EXPECT_EQ(g_CellStore.real(2003), 5);
    EXPECT_EQ(column(1).cells, 5); // the caller sets it
    mDeleteRowsInPlace(1, 6, 1, g_CellStore);
    EXPECT_TRUE(reported("208200"));
}

TEST_F(StorageRows, StoringValues) {
    INT4 area = 0;
    mAllocWorkArea(200, WORK_REAL, area); // cells 2001..2201
    const double values[] = {2.9, -2.9, 7.0};
    mStoreValues(2, 3, 2100, values, g_CellStore);
    EXPECT_EQ(g_CellStore.real(2102), -2.9);
    mStoreValues(1, 3, 4200, values, g_CellStore);
    EXPECT_EQ(g_CellStore.integer(4201), 2);
    EXPECT_EQ(g_CellStore.integer(4202), -2);
    EXPECT_EQ(g_CellStore.integer(4203), 7);
    const INT4 ints[] = {4, -5};
    mStoreIntegersAsColumn(6, 2, ints, g_CellStore);
    EXPECT_EQ(g_CellStore.real(column(6).offset + 2), -5.0);
    mStoreCellsAsColumn(7, 3, values, g_CellStore);
    EXPECT_EQ(column(7).cells, 3);
    EXPECT_EQ(g_CellStore.real(column(7).offset + 1), 2.9);
    mClearColumnCells(7, g_CellStore);
    EXPECT_EQ(g_CellStore.real(column(7).offset + 3), kMissingValue);
}

TEST_F(StorageRows, MissingCells) {
    struct Case {
        double value;
        INT4 missing;
    };
    INT4 area = 0;
    mAllocWorkArea(10, WORK_REAL, area);
    const Case cases[] = {{kMissingValue, 1}, {1.001E18, 1}, {-1.001E18, 1}, {1.002E18, 1},
                          {-5E18, 1},         {1E18, 0},     {0.0, 0},       {-1E17, 0}};
    for (const Case& c : cases) {
        g_CellStore.setReal(2001, c.value);
        EXPECT_EQ(mIsCellMissing(2000, 1, 0, g_CellStore), c.missing) << c.value;
    }
    std::memcpy(g_CellStore.text(2001), "        ab      ", 16);
    EXPECT_EQ(mIsCellMissing(2000, 1, 9, g_CellStore), 0);
    EXPECT_EQ(mIsCellMissing(2000, 1, 8, g_CellStore), 1);
}

TEST_F(StorageRows, DroppingVariables) {
    numericColumn(1, {1, 2});
    ASSERT_TRUE(variable(COLUMN_VARIABLE, 1)->mSetLabel("Sales", false, false, false, false));
    mDropVariableData(COLUMN_VARIABLE, 1);
    EXPECT_EQ(column(1).cells, 0);
    EXPECT_EQ(variable(COLUMN_VARIABLE, 1)->mGetName(true).str(), "Sales");
    mDropVariable(COLUMN_VARIABLE, 1);
    EXPECT_TRUE(variable(COLUMN_VARIABLE, 1) == nullptr ||
                variable(COLUMN_VARIABLE, 1)->mGetName(true).IsEmpty());
    g_pCurrentWorksheet->mGetVariable(4, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 3.0, false);
    mDropVariableData(CONSTANT_VARIABLE, 4);
    EXPECT_EQ(variable(CONSTANT_VARIABLE, 4)->cmVarData.mGetNumeric(1, 1), kEmptyMarker);
}

} // namespace
