#include "app/startup/engine_reset.h"
#include "worksheet/cell_store.h"
#include "worksheet/work_values.h"

#include <gtest/gtest.h>

namespace {

class WorkValuesTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

// The area lies on top of the store, holds what is written into it and is given back, so that a
// command run again and again does not use the store up.
TEST_F(WorkValuesTest, StoreAreaIsWritableAndGivenBack) {
    const INT4 before = g_CellStoreState.top;
    for (int round = 0; round < 3; ++round) {
        const WorkValues work(1000, g_CellStore);
        ASSERT_TRUE(work.inStore());
        EXPECT_EQ(g_CellStoreState.top, before + 1000);
        for (INT4 i = 0; i < 1000; ++i)
            work.data()[i] = i * 0.5;
        EXPECT_EQ(g_CellStore.real(before + 1000), 999 * 0.5);
    }
    EXPECT_EQ(g_CellStoreState.top, before);
}

// A block put above the area while it was in use stays where it is.
TEST_F(WorkValuesTest, BlockTakenAboveTheAreaStays) {
    const INT4 before = g_CellStoreState.top;
    {
        const WorkValues work(10, g_CellStore);
        g_CellStoreState.top += 5;
    }
    EXPECT_EQ(g_CellStoreState.top, before + 15);
}

// Without room in the store the values go to the heap and the store is left alone.
TEST_F(WorkValuesTest, HeapServesWhenTheStoreHasNoRoom) {
    mResetEngineState(100000);
    const INT4 before = g_CellStoreState.top;
    const INT4 count = mGetFreeCellCount() + 10;
    const WorkValues work(count, g_CellStore);
    ASSERT_NE(work.data(), nullptr);
    EXPECT_FALSE(work.inStore());
    work.data()[count - 1] = 1.0;
    EXPECT_EQ(g_CellStoreState.top, before);
}

} // namespace
