// The brushing fields of worksheets, reached by owner id.
#include "app/startup/engine_reset.h"
#include "base/memory.h"
#include "worksheet/brushed_rows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace {

class BrushedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mAddWorksheet(1);
        mAddWorksheet(2); // current
    }
    void TearDown() override { mResetEngineState(); }

    static OwnerId current() { return g_pCurrentWorksheet->mGetOwner(); }
};

TEST_F(BrushedRowsTest, FieldsBelongToEachWorksheet) {
    INT4 keys[] = {7, 8};
    mSetBrushedCapacity(1, 10);
    mSetBrushPickCount(1, 3);
    mSetBrushedCount(1, 2);
    mSetBrushKeyCount(1, 2);
    mSetBrushKeyList(1, keys);
    ZHANDLE block = mAlloc(MPOOL_DEFAULT, 10 * sizeof(BrushedSetEntry), 0);
    mSetBrushedSet(1, block);
    EXPECT_EQ(current(), 2u) << "the current worksheet is restored";
    EXPECT_EQ(mGetBrushedCapacity(1), 10);
    EXPECT_EQ(mGetBrushPickCount(1), 3);
    EXPECT_EQ(mGetBrushedCount(1), 2);
    EXPECT_EQ(mGetBrushKeyCount(1), 2);
    EXPECT_EQ(mGetBrushKeyList(1), keys);
    EXPECT_EQ(mGetBrushedSet(1), block);
    EXPECT_EQ(current(), 2u);
    // The other worksheet's fields are all 0.
    EXPECT_EQ(mGetBrushedCapacity(2), 0);
    EXPECT_EQ(mGetBrushedSet(2), nullptr);
    EXPECT_EQ(mGetBrushKeyList(2), nullptr);
}

TEST_F(BrushedRowsTest, WorksheetsThatAreNotOpen) {
    for (const OwnerId owner : {OwnerId{0}, OwnerId{99}}) {
        mSetBrushedCount(owner, 5);
        mSetBrushKeyCount(owner, 5);
        EXPECT_EQ(mGetBrushedCount(owner), 0);
        EXPECT_EQ(mGetBrushKeyCount(owner), 0);
        EXPECT_EQ(mGetBrushedCapacity(owner), 0);
        EXPECT_EQ(mGetBrushPickCount(owner), 0);
        EXPECT_EQ(mGetBrushedSet(owner), nullptr);
        EXPECT_EQ(mGetBrushKeyList(owner), nullptr);
        EXPECT_EQ(current(), 2u);
    }
}

TEST_F(BrushedRowsTest, AClosedWorksheetLeavesNothingBehind) {
    mSetBrushedSet(1, mAlloc(MPOOL_DEFAULT, sizeof(BrushedSetEntry), 0));
    mSetBrushedCount(1, 1);
    ASSERT_TRUE(mRemoveWorksheet(1));
    EXPECT_EQ(mGetBrushedCount(1), 0); // the fields and their block went with the worksheet
    ASSERT_TRUE(mAddWorksheet(1));
    EXPECT_EQ(mGetBrushedCount(1), 0);
    EXPECT_EQ(mGetBrushedSet(1), nullptr);
}

} // namespace
