// The store-to-object bridge: free temporary columns, row ranges, missing counts, moving
// variables, value-order kinds and display classes.
#include "app/engine_reset.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>

namespace ksxtest {
namespace {

const VariableStoreCalls s_storeCalls = g_VariableStoreCalls;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        g_VariableStoreCalls = s_storeCalls;
        CmWorkFormat::mResetStandardWidths();
        mAddWorksheet(1);
    }
    void TearDown() override { mResetEngineState(); }

    static void column(INT4 c, std::initializer_list<double> values) {
        INT4 r = 1;
        for (double v : values)
            ASSERT_TRUE(mSetNumericCell(c, r++, v));
    }
};

TEST_F(BridgeTest, FreeTemporaryColumnsAreSoughtFrom2000) {
    EXPECT_EQ(mFindFreeTempColumn(), 2000);
    for (INT4 c = 2000; c <= 4000; ++c)
        g_pCurrentWorksheet->mGetVariable(c, COLUMN_VARIABLE)->mSetDescription("used");
    EXPECT_EQ(mFindFreeTempColumn(), 1999);
}

TEST_F(BridgeTest, RowRangeFollowsTheRowSet) {
    std::initializer_list<double> twenty = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                            11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    column(1, twenty);
    INT4 first = 0;
    INT4 last = 0;
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 20);
    CmRowSet& rows = g_pCurrentWorksheet->mGetRowSet();
    for (INT4 r = 5; r <= 30; ++r)
        rows.mSetBits(r - 1, true);
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 20);
    rows.mClear();
    rows.mSetBits(24, true);
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST_F(BridgeTest, TooLargeValuesBecomeMissingWhenCounted) {
    column(1, {1.0, -2.0E18, 2.0E18, kMissingValue, 1.001E18, 4.0});
    INT4 present = 0;
    INT4 missing = 0;
    INT4 converted = 0;
    EXPECT_EQ(mCountColumnMissing(1, false, present, missing, converted), 3);
    EXPECT_EQ(present, 3);
    EXPECT_EQ(converted, 2);
    EXPECT_EQ(mGetNumericCell(1, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(1, 5), 1.001E18);
    ASSERT_TRUE(mSetAlphaCell(2, 1, "a"));
    ASSERT_TRUE(mSetAlphaCell(2, 2, ""));
    EXPECT_EQ(mCountColumnMissing(2, false, present, missing, converted), 1);
    EXPECT_EQ(present, 1);
}

TEST_F(BridgeTest, ShiftingMovesVariablesAndLeavesEmptyPlaces) {
    column(3, {3.0});
    column(4, {4.0});
    mSetVarLabel(COLUMN_VARIABLE, 3, "Three", 0, 0);
    mShiftVariables(COLUMN_VARIABLE, 3, 2);
    EXPECT_EQ(mGetNumericCell(5, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(6, 1), 4.0);
    EXPECT_EQ(g_pCurrentWorksheet->mFindVariable(3, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(g_pCurrentWorksheet->mFindVariable(4, COLUMN_VARIABLE), nullptr);
    INT4 kind = 0;
    INT4 number = 0;
    mIsLabelUsed("Three", &kind, &number);
    EXPECT_EQ(number, 5);

    mDeleteVarsAndShift(COLUMN_VARIABLE, 1, 2);
    EXPECT_EQ(mGetNumericCell(3, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(4, 1), 4.0);
    EXPECT_EQ(mGetRCLastInUse(COLUMN_VARIABLE), 4);
    mInsertVarsAfter(COLUMN_VARIABLE, 3, 1);
    EXPECT_EQ(mGetNumericCell(3, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(5, 1), 4.0);
    // The moved data survives a switch away and back.
    mAddWorksheet(2);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    EXPECT_EQ(mGetNumericCell(5, 1), 4.0);
    EXPECT_EQ(mGetFirstVarNumber(COLUMN_VARIABLE), 3);
    EXPECT_EQ(mGetLastVarNumber(COLUMN_VARIABLE), 5);
}

TEST_F(BridgeTest, ValueOrderKindsAndDisplayClasses) {
    mSetValueOrderKind(2, ORDER_WORKSHEET);
    EXPECT_EQ(mGetValueOrderKind(2), ORDER_WORKSHEET);
    mSetValueOrderKind(2, ORDER_USER); // refused by the engine form
    EXPECT_EQ(mGetValueOrderKind(2), ORDER_WORKSHEET);
    EXPECT_EQ(mIsVarNumericFormat(COLUMN_VARIABLE, 7), 0);
    column(7, {45352.0});
    mSetVarFormatClass(COLUMN_VARIABLE, 7, CLASS_DATETIME);
    EXPECT_EQ(mIsVarDateTime(COLUMN_VARIABLE, 7), 1);
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 7), CLASS_DATETIME);
    EXPECT_EQ(g_pCurrentWorksheet->mGetLastFormattedColumn(), 7);
}

} // namespace
} // namespace ksxtest
