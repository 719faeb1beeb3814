#include "app/engine_reset.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "support/box_recorder.h"
#include "worksheet/cell_store_sizing.h"

#include <gtest/gtest.h>

namespace {

class CellStoreSizingTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override {
        mReleaseCellStore(); // the next reset reserves the full store again
        mResetEngineState();
    }
};

TEST_F(CellStoreSizingTest, SizeIsTheReservationLessEight) {
    ASSERT_TRUE(mSizeCellStore(20000));
    EXPECT_EQ(g_CellStore.reservedCells(), 20000);
    EXPECT_EQ(mGetCellStoreSize(), 19992);
}

TEST_F(CellStoreSizingTest, TooSmallARequestFailsWithMessage1048) {
    ksxtest::BoxRecorder boxes;
    EXPECT_FALSE(mSizeCellStore(10000));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Worksheet allocation failed.\nExiting KESTRIX.");
    EXPECT_EQ(mGetCellStoreSize(), 0);
    EXPECT_EQ(g_CellStore.base(), nullptr);
}

TEST_F(CellStoreSizingTest, WithoutAStoreRequestsAreRefusedSafely) {
    mReleaseCellStore();
    INT4 index = 0;
    mAllocWorkArea(1, WORK_REAL, index);
    EXPECT_NE(g_MessageCollector.find(29), nullptr);
    mInitCellStore(g_CellStore); // nothing to commit: reported, nothing written
    EXPECT_EQ(mGetPendingOutput().size(), 2u);
}

} // namespace
