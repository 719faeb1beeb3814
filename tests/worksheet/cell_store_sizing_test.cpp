#include "app/startup/engine_reset.h"
#include "host/vm/vm.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "support/box_recorder.h"
#include "worksheet/cell_store_sizing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>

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

namespace {

// Under a limit on the address space the store reserves at most half of what is left, so that the
// rest of the program still finds room. Run in a child process, which alone gets the limit.
TEST(CellStoreSizingLimitTest, UnderAnAddressSpaceLimitHalfOfTheRoomLeftIsTaken) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto sizeUnderLimit = [] {
        double limit = 0, used = 0;
        host::vm::addressSpace(limit, used);
        const double room = 512.0 * 1024 * 1024;
        rlimit rl{};
        rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(used + room);
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            std::_Exit(2);
        mReleaseCellStore();
        const bool sized = mSizeCellStore();
        const double reserved = static_cast<double>(g_CellStore.reservedCells()) * 8;
        // The store, and then a block of a quarter of the room besides it.
        void* block = sized && reserved <= room / 2 ? std::malloc(static_cast<size_t>(room / 4)) : nullptr;
        std::_Exit(block != nullptr ? 0 : 1);
    };
    EXPECT_EXIT(sizeUnderLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
