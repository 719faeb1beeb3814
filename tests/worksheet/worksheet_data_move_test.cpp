// Worksheet data in the cell store: switching moves the old worksheet's changed data out of the
// store and the new one's data in; nothing is lost when the store refuses; a switch made while a
// command computes moves the data after the command.
#include "app/startup/engine_reset.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"
#include "tests/support/box_recorder.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_constants.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ksxtest {
namespace {

// The store calls of the access layer, as the program starts with them (other fixtures replace
// them with their own).
const VariableStoreCalls s_moveStoreCalls = g_VariableStoreCalls;

// Day numbers of 1 March 2024 12:00 and 31 December 1999.
constexpr double kMarch2024Noon = 45352.5;
constexpr double kEndOf1999 = 36525.0;

class WorksheetDataMoveTest : public ::testing::Test {
protected:
    void SetUp() override { reset(0); }
    void TearDown() override {
        mSetMessagePump(nullptr);
        mResetEngineState();
    }

    static void reset(CellIndex storeSize) {
        mResetEngineState(storeSize);
        g_VariableStoreCalls = s_moveStoreCalls;
        CmWorkFormat::mResetStandardWidths();
    }

    static std::string text(INT4 column, INT4 row) {
        char buffer[81] = {};
        mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
        return buffer;
    }

    static double constant(INT4 k) {
        double value = 0;
        mGetConstant(k, &value);
        return value;
    }

    // Numeric C1, text C2, date C3, constant K1 and a 2×3 matrix M1 in the current worksheet.
    static void fillCurrent(double base) {
        for (INT4 r = 1; r <= 3; ++r)
            ASSERT_TRUE(mSetNumericCell(1, r, base + r));
        ASSERT_TRUE(mSetNumericCell(1, 4, kMissingValue));
        ASSERT_TRUE(mSetAlphaCell(2, 1, "north"));
        ASSERT_TRUE(mSetAlphaCell(2, 2, ""));
        ASSERT_TRUE(mSetAlphaCell(2, 3, "a longer text of several cells"));
        ASSERT_TRUE(mSetNumericCell(3, 1, kMarch2024Noon + base));
        ASSERT_TRUE(mSetNumericCell(3, 2, kEndOf1999));
        g_pCurrentWorksheet->mGetVariable(3, COLUMN_VARIABLE)->mSetFormatKind(CLASS_DATETIME);
        mSetConstant(1, base / 4);
        ASSERT_TRUE(mAllocateMatrix(1, 2, 3, 0));
        for (INT4 r = 1; r <= 2; ++r)
            for (INT4 c = 1; c <= 3; ++c)
                ASSERT_TRUE(mSetNumericMatrixCell(1, r, c, base * 10 + r * c));
    }

    // Worksheets 1 and 2 filled with fillCurrent(100) and fillCurrent(200); worksheet 2 current.
    static void fillTwoWorksheets() {
        ASSERT_TRUE(mAddWorksheet(1));
        fillCurrent(100);
        ASSERT_TRUE(mAddWorksheet(2));
        fillCurrent(200);
    }

    // A store of 400 cells, worksheet 1 current with 150 halves in C1.
    static void fillSmallStore() {
        reset(kGuardCells + 400);
        ASSERT_TRUE(mAddWorksheet(1));
        for (INT4 r = 1; r <= 150; ++r)
            ASSERT_TRUE(mSetNumericCell(1, r, r * 0.5));
    }

    static void expectCurrentHolds(double base) {
        for (INT4 r = 1; r <= 3; ++r)
            EXPECT_EQ(mGetNumericCell(1, r), base + r);
        EXPECT_EQ(mGetNumericCell(1, 4), kMissingValue);
        EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 4);
        EXPECT_EQ(text(2, 1), "north");
        EXPECT_EQ(text(2, 2), "");
        EXPECT_EQ(text(2, 3), "a longer text of several cells");
        EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, 2), 1);
        EXPECT_EQ(mGetNumericCell(3, 1), kMarch2024Noon + base);
        EXPECT_EQ(mGetNumericCell(3, 2), kEndOf1999);
        EXPECT_EQ(g_pCurrentWorksheet->mGetVarFormatClass(COLUMN_VARIABLE, 3), CLASS_DATETIME);
        EXPECT_EQ(constant(1), base / 4);
        EXPECT_EQ(mGetRCRowCt(MATRIX_VARIABLE, 1), 2);
        EXPECT_EQ(mGetRCColCt(MATRIX_VARIABLE, 1), 3);
        for (INT4 r = 1; r <= 2; ++r)
            for (INT4 c = 1; c <= 3; ++c)
                EXPECT_EQ(mGetNumericMatrixCell(1, r, c), base * 10 + r * c);
    }
};

TEST_F(WorksheetDataMoveTest, SwitchingAwayAndBackKeepsEveryKindOfData) {
    ASSERT_TRUE(mAddWorksheet(1));
    fillCurrent(100);
    EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 1));
    EXPECT_TRUE(g_pCurrentWorksheet->mHasAnyMark());

    ASSERT_TRUE(mAddWorksheet(2));
    // Worksheet 1's marked variables were copied into their objects.
    CmWorksheet& first = *mFindWorksheet(1);
    EXPECT_FALSE(first.mHasAnyMark());
    EXPECT_FALSE(first.mGetChangeMark(COLUMN_VARIABLE, 1));
    EXPECT_EQ(first.mFindVariable(1, COLUMN_VARIABLE)->cmVarData.mGetNumeric(2, 1), 102);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 0);
    fillCurrent(200);

    ASSERT_TRUE(mSetCurrentWorksheet(1));
    expectCurrentHolds(100);
    // Writing after the switch back and switching again keeps the new values too.
    ASSERT_TRUE(mSetNumericCell(1, 2, -7.25));
    ASSERT_TRUE(mSetAlphaCell(2, 2, "filled"));
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    expectCurrentHolds(200);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    EXPECT_EQ(mGetNumericCell(1, 2), -7.25);
    EXPECT_EQ(text(2, 2), "filled");
    EXPECT_EQ(mGetNumericCell(1, 3), 103);
}

TEST_F(WorksheetDataMoveTest, ARefusedStoreRequestLeavesBothWorksheetsIntact) {
    fillSmallStore();
    BoxRecorder boxes;
    ASSERT_TRUE(mSetAlphaCell(2, 1, "kept"));
    // Worksheet 2 holds more than the store can take.
    mAddWorksheet(2);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    std::vector<double> big(600, 3.0);
    CmVariable* bigColumn = mFindWorksheet(2)->mGetVariable(1, COLUMN_VARIABLE);
    ASSERT_TRUE(bigColumn->cmVarData.mSetNumericValues(600, 1, big.data(), true));
    boxes.boxes.clear();
    EXPECT_FALSE(mSetCurrentWorksheet(2));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 1u);
    EXPECT_FALSE(boxes.boxes.empty()); // the worksheet-full box
    for (INT4 r = 1; r <= 150; ++r)
        ASSERT_EQ(mGetNumericCell(1, r), r * 0.5);
    EXPECT_EQ(text(2, 1), "kept");
    EXPECT_EQ(bigColumn->cmVarData.mGetRowCt(), 600);
    EXPECT_EQ(bigColumn->cmVarData.mGetNumeric(600, 1), 3.0);
    EXPECT_TRUE(mFindWorksheet(2)->mGetStoreReload() || !mFindWorksheet(2)->mHasAnyMark());
    // Once worksheet 2 is small enough, the next command's switch succeeds.
    mSetErrorCount(0);
    mSetSevereErrorCount(0);
    ASSERT_TRUE(bigColumn->cmVarData.mSetNumericValues(100, 1, big.data(), true));
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    EXPECT_EQ(mGetNumericCell(1, 100), 3.0);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    EXPECT_EQ(mGetNumericCell(1, 150), 75.0);
}

TEST_F(WorksheetDataMoveTest, ASwitchDuringACommandMovesTheDataAfterIt) {
    fillTwoWorksheets();
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    ASSERT_TRUE(mSetNumericCell(1, 1, 55.0)); // written by the command before it yields

    static bool switched = false;
    switched = false;
    mSetMessagePump([] { switched = mSetCurrentWorksheet(2); });
    mYieldLoop();
    mSetMessagePump(nullptr);
    ASSERT_TRUE(switched);
    // Current for the user at once; the data has not moved, and the command goes on with its
    // own worksheet.
    EXPECT_EQ(mGetWorkBook().mGetUserCurrent(), 2u);
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 1u);
    EXPECT_EQ(mGetWorkBook().mGetDeferredWorksheet(), mFindWorksheet(2));
    EXPECT_TRUE(mFindWorksheet(1)->mHasAnyMark());
    ASSERT_TRUE(mSetNumericCell(1, 3, 66.0)); // written by the command after it yielded
    EXPECT_EQ(mGetNumericCell(1, 2), 102.0);

    ASSERT_TRUE(mCompleteDeferredSwitch());
    EXPECT_EQ(mGetWorkBook().mGetDeferredWorksheet(), nullptr);
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 2u);
    expectCurrentHolds(200);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    EXPECT_EQ(mGetNumericCell(1, 1), 55.0);
    EXPECT_EQ(mGetNumericCell(1, 2), 102.0);
    EXPECT_EQ(mGetNumericCell(1, 3), 66.0);
    EXPECT_EQ(text(2, 3), "a longer text of several cells");
}

TEST_F(WorksheetDataMoveTest, AWorksheetClosedDuringAPumpIsNotMadeCurrentAgain) {
    fillTwoWorksheets();
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    mSetMessagePump([] {
        mSetCurrentWorksheet(2);
        mGetWorkBook().mRemoveWorksheet(1);
    });
    mYieldLoop();
    mSetMessagePump(nullptr);
    EXPECT_EQ(mFindWorksheet(1), nullptr);
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 2u);
    ASSERT_TRUE(mCompleteDeferredSwitch());
    expectCurrentHolds(200);
}

TEST_F(WorksheetDataMoveTest, ARunOfSwitchesMovesOnlyTheLastWorksheetIntoTheStore) {
    fillTwoWorksheets();
    ASSERT_TRUE(mAddWorksheet(3));
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    CmWorkBook& book = mGetWorkBook();
    const CmVariableData& first = mFindWorksheet(1)->mFindVariable(1, COLUMN_VARIABLE)->cmVarData;
    const CmVariableData& second = mFindWorksheet(2)->mFindVariable(1, COLUMN_VARIABLE)->cmVarData;
    {
        const CmSwitchRun run;
        EXPECT_FALSE(book.mBeginSwitchRun()); // runs do not nest
        // The worksheet current when the run began has its data in its objects too.
        EXPECT_TRUE(book.mIsDataDeferred(mFindWorksheet(1)));
        EXPECT_TRUE(first.mOwnsBuffers());
        expectCurrentHolds(100);
        ASSERT_TRUE(mSetCurrentWorksheet(2));
        EXPECT_TRUE(book.mIsDataDeferred(mFindWorksheet(2)));
        EXPECT_TRUE(second.mOwnsBuffers());
        expectCurrentHolds(200);
        ASSERT_TRUE(mSetNumericCell(1, 2, -7.25)); // written into the objects
        // A switch asked for inside the yield loop is one more switch of the run.
        mSetMessagePump([] { mSetCurrentWorksheet(3); });
        mYieldLoop();
        mSetMessagePump(nullptr);
        EXPECT_EQ(mCGetCurrentWorksheetHandle(), 3u);
        EXPECT_TRUE(book.mIsDataDeferred(mFindWorksheet(3)));
        ASSERT_TRUE(mSetCurrentWorksheet(1));
        ASSERT_TRUE(mSetCurrentWorksheet(2));
    }
    EXPECT_EQ(book.mGetDeferredWorksheet(), nullptr);
    EXPECT_FALSE(book.mIsDataDeferred(mFindWorksheet(2)));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 2u);
    EXPECT_EQ(book.mGetPreviousHandle(), 1u);
    EXPECT_FALSE(second.mOwnsBuffers());
    EXPECT_NE(second.mGetStoreOffset(), 0);
    EXPECT_EQ(mGetNumericCell(1, 2), -7.25);
    EXPECT_EQ(mGetNumericCell(1, 3), 203.0);
    EXPECT_EQ(text(2, 3), "a longer text of several cells");
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    expectCurrentHolds(100);
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    EXPECT_EQ(mGetNumericCell(1, 2), -7.25);
}

TEST_F(WorksheetDataMoveTest, ARunEndingOnAWorksheetTooLargeForTheStoreEndsWhereItBegan) {
    fillSmallStore();
    BoxRecorder boxes;
    mAddWorksheet(2);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    CmWorkBook& book = mGetWorkBook();
    ASSERT_TRUE(book.mBeginSwitchRun());
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    // Read into the worksheet's objects during the run, more than the store can take.
    std::vector<double> big(600, 3.0);
    CmVariableData& bigColumn = mFindWorksheet(2)->mGetVariable(1, COLUMN_VARIABLE)->cmVarData;
    ASSERT_TRUE(bigColumn.mSetNumericValues(600, 1, big.data(), true));
    EXPECT_TRUE(bigColumn.mOwnsBuffers());
    boxes.boxes.clear();
    EXPECT_FALSE(book.mEndSwitchRun());
    EXPECT_FALSE(boxes.boxes.empty()); // the worksheet-full box
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 1u);
    EXPECT_EQ(book.mGetDeferredWorksheet(), nullptr);
    for (INT4 r = 1; r <= 150; ++r)
        ASSERT_EQ(mGetNumericCell(1, r), r * 0.5);
    EXPECT_EQ(bigColumn.mGetRowCt(), 600);
    EXPECT_EQ(bigColumn.mGetNumeric(600, 1), 3.0);
}

TEST_F(WorksheetDataMoveTest, NoDataMovesInsideTheYieldLoop) {
    ASSERT_TRUE(mAddWorksheet(1));
    CmWorksheet& worksheet = *g_pCurrentWorksheet;
    worksheet.mSetStoreReload(true);
    static bool answer = false;
    static CmWorksheet* target = nullptr;
    target = &worksheet;
    mSetMessagePump([] { answer = target->mMoveIntoStore(false) && !target->mCanMoveData(); });
    mYieldLoop();
    mSetMessagePump(nullptr);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(worksheet.mGetStoreReload());
    EXPECT_TRUE(worksheet.mMoveIntoStore(false));
    EXPECT_FALSE(worksheet.mGetStoreReload());
}

TEST_F(WorksheetDataMoveTest, MovingOutKeepsTheMarkOfAnUnavailableColumn) {
    ASSERT_TRUE(mAddWorksheet(1));
    ASSERT_TRUE(mSetNumericCell(1, 1, 1.5));
    ASSERT_TRUE(mSetNumericCell(7, 1, 7.5));
    CmWorksheet& worksheet = *g_pCurrentWorksheet;
    worksheet.mFindVariable(1, COLUMN_VARIABLE)->mSetAvailable(false);
    ASSERT_TRUE(worksheet.mMoveOutOfStore());
    EXPECT_TRUE(worksheet.mGetChangeMark(COLUMN_VARIABLE, 1));
    EXPECT_TRUE(worksheet.mHasAnyMark());
    EXPECT_FALSE(worksheet.mGetChangeMark(COLUMN_VARIABLE, 7));

    // A temporary constant that is marked is not copied and loses its mark.
    worksheet.mGetVariable(3, CONSTANT_VARIABLE)->mSetTemporary(true);
    worksheet.mSetChangeMark(CONSTANT_VARIABLE, 3);
    ASSERT_TRUE(worksheet.mMoveOutOfStore());
    EXPECT_FALSE(worksheet.mGetChangeMark(CONSTANT_VARIABLE, 3));
}

TEST_F(WorksheetDataMoveTest, TheLongestLengthIsRecomputedWhenStale) {
    ASSERT_TRUE(mAddWorksheet(1));
    ASSERT_TRUE(mSetNumericCell(2, 40, 1.0));
    ASSERT_TRUE(mAllocateMatrix(1, 55, 2, 0));
    CmWorksheet& worksheet = *g_pCurrentWorksheet;
    worksheet.mUpdateUsedRange();
    EXPECT_EQ(worksheet.mGetLongestLength(), 55);
    EXPECT_EQ(g_EngineConstants.largestRowCount, 55);
    // A shorter length of the longest variable makes the value stale; the next query rescans.
    ASSERT_TRUE(mResizeNumericMatrix(1, 10, 2));
    EXPECT_EQ(worksheet.mGetLongestLength(), 40);
    EXPECT_FALSE(worksheet.mIsLongestStale());
    EXPECT_EQ(mFindWorksheet(1)->mGetUsedRange(COLUMN_VARIABLE).last, 2);
}

} // namespace
} // namespace ksxtest
