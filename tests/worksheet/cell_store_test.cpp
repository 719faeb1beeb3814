#include "app/startup/engine_reset.h"
#include "host/vm/vm.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_commit.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

class CellStoreTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static INT4 top() { return g_CellStoreState.top; }
    static bool reported(const char* label) {
        for (const OutputLine& line : mGetPendingOutput())
            if (line.text == std::string("* ASSERTION FAILED IN MODULE BOOK     AT LINE ") + label)
                return line.forced;
        return false;
    }
};

TEST_F(CellStoreTest, ResetLeavesGuardZoneAndEmptyStore) {
    EXPECT_EQ(g_CellStoreState.top, 2000);
    EXPECT_EQ(g_CellStoreState.mark, 2000);
    for (CellIndex cell = 1; cell <= 2000; ++cell)
        ASSERT_EQ(g_CellStore.bits(cell), 0xC62F2689C074B614u) << cell;
    EXPECT_EQ(g_CellStore.real(1), -1.234E30);
    EXPECT_EQ(std::bit_cast<uint64_t>(1.23456E30), kMissingValueBits);
}

TEST_F(CellStoreTest, PushTakesCellsByModeAndReturnsIndex) {
    struct Case {
        INT4 count, mode, cells, index;
    };
    // index: reals at cell top+1, integers at slot 2*top+1.
    const Case cases[] = {{0, WORK_REAL, 1, 2001},    {0, WORK_INTEGER, 1, 4001},
                          {3, WORK_INTEGER, 2, 4001}, {4, WORK_INTEGER, 3, 4001},
                          {5, WORK_REAL, 6, 2001},    {5, WORK_REAL_ALT, 6, 2001}};
    for (const Case& c : cases) {
        mResetEngineState();
        INT4 index = -7;
        mAllocWorkArea(c.count, c.mode, index);
        EXPECT_EQ(index, c.index) << c.count << " mode " << c.mode;
        EXPECT_EQ(top(), 2000 + c.cells) << c.count << " mode " << c.mode;
        EXPECT_EQ(mGetErrorCount(), 0);
    }
}

TEST_F(CellStoreTest, RefusedPushesLeaveStoreAndIndexUnchanged) {
    struct Case {
        INT4 count, mode, storeSize;
        INT4 message; // 0: internal error 036000
    };
    const Case cases[] = {{-1, WORK_REAL, 0, 96},
                          {2146999999, WORK_REAL, 0, 96},
                          {1000, WORK_REAL, 2500, 29},
                          {1001, WORK_INTEGER, 2500, 29}, // 501 cells, 500 free
                          {10, 7, 0, 0}};
    for (const Case& c : cases) {
        mResetEngineState(c.storeSize);
        INT4 index = -7;
        mAllocWorkArea(c.count, c.mode, index);
        EXPECT_EQ(index, -7);
        EXPECT_EQ(top(), 2000);
        if (c.message != 0) {
            const KsxMessageRecord* record = g_MessageCollector.find(static_cast<UINT4>(c.message));
            ASSERT_NE(record, nullptr) << c.count;
            EXPECT_EQ(record->severity, 4);
            EXPECT_EQ(mGetSevereErrorCount(), 1);
        } else {
            EXPECT_TRUE(reported("036000"));
            EXPECT_NE(g_MessageCollector.find(63), nullptr);
        }
    }
}

TEST_F(CellStoreTest, PushWithAnErrorCountedDoesNothing) {
    mSetErrorCount(1);
    INT4 index = -7;
    mAllocWorkArea(10, WORK_REAL, index);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(top(), 2000);
    EXPECT_TRUE(g_MessageCollector.queue.empty());
}

TEST_F(CellStoreTest, PushFillsTheStoreExactly) {
    mSetCellStoreSize(2100);
    INT4 index = 0;
    mAllocWorkArea(99, WORK_REAL, index); // 100 cells: top reaches the size
    EXPECT_EQ(top(), 2100);
    EXPECT_EQ(mGetFreeCellCount(), 0);
    EXPECT_EQ(mGetErrorCount(), 0);
    mAllocWorkArea(0, WORK_REAL, index);
    EXPECT_NE(g_MessageCollector.find(29), nullptr);
    EXPECT_EQ(top(), 2100);
}

TEST_F(CellStoreTest, PopReleasesCellsByMode) {
    struct Case {
        INT4 count, mode, allocated, released;
    };
    const Case cases[] = {{10, WORK_REAL, 10, 11}, {4, WORK_REAL, 10, 4},    {7, WORK_INTEGER, 7, 4},
                          {3, WORK_INTEGER, 7, 1}, {16, WORK_CHARS, 100, 2}, {17, WORK_CHARS, 100, 3}};
    for (const Case& c : cases) {
        mResetEngineState();
        mSetCellStoreTop(2100);
        mFreeWorkArea(c.count, c.mode, c.allocated);
        EXPECT_EQ(top(), 2100 - c.released) << c.count << " of " << c.allocated << " mode " << c.mode;
        EXPECT_TRUE(mGetPendingOutput().empty());
    }
}

TEST_F(CellStoreTest, PopFaults) {
    mSetCellStoreTop(2005);
    mFreeWorkArea(1, 9, 1);
    EXPECT_TRUE(reported("047700"));
    EXPECT_EQ(top(), 2005);

    mResetEngineState();
    mSetCellStoreTop(2005);
    mFreeWorkArea(10, WORK_REAL, 10); // 11 cells: below the guard zone
    EXPECT_TRUE(reported("048000"));

    mResetEngineState();
    mSetCellStoreTop(2020);
    mSetErrorCount(1);
    mFreeWorkArea(10, WORK_REAL, 10); // reported, but the pop still goes on
    EXPECT_TRUE(reported("044100"));
    EXPECT_EQ(top(), 2009);
}

TEST_F(CellStoreTest, ShrinkOnlyAnAreaThatEndsAtTheTop) {
    INT4 first = 0, second = 0;
    mAllocWorkArea(10, WORK_REAL, first);
    mAllocWorkArea(5, WORK_REAL, second);
    mShrinkWorkArea(4, WORK_REAL, 10, first); // no longer at the top
    EXPECT_EQ(top(), 2017);
    mShrinkWorkArea(5, WORK_REAL, 5, second);
    EXPECT_EQ(top(), 2011);
    mShrinkWorkArea(4, WORK_REAL, 10, first);
    EXPECT_EQ(top(), 2007);
    EXPECT_TRUE(mGetPendingOutput().empty());

    INT4 slots = 0;
    mAllocWorkArea(7, WORK_INTEGER, slots); // 4 cells from 2008
    EXPECT_EQ(slots, 2 * 2007 + 1);
    mShrinkWorkArea(7, WORK_INTEGER, 7, slots);
    EXPECT_EQ(top(), 2007);

    mShrinkWorkArea(1, WORK_CHARS, 8, first);
    EXPECT_TRUE(reported("283700"));
}

TEST_F(CellStoreTest, ReserveCommitsWithoutMovingTheTop) {
    mSetCellStoreSize(3000);
    mReserveWorkCells(1000);
    EXPECT_EQ(top(), 2000);
    EXPECT_EQ(mGetErrorCount(), 0);
    g_CellStore.setReal(3000, 2.5);
    EXPECT_EQ(g_CellStore.real(3000), 2.5);
    mReserveWorkCells(1001);
    EXPECT_NE(g_MessageCollector.find(29), nullptr);

    mResetEngineState(3000);
    mReserveCellsAtBothEnds(500, 500);
    EXPECT_EQ(mGetErrorCount(), 0);
    mReserveCellsAtBothEnds(500, 501);
    EXPECT_NE(g_MessageCollector.find(29), nullptr);
}

TEST_F(CellStoreTest, CellsReadAsRealsAndAsIntegerSlots) {
    INT4 reals = 0, ints = 0;
    mAllocWorkArea(4, WORK_REAL, reals);
    mAllocWorkArea(4, WORK_INTEGER, ints);
    g_CellStore.setReal(reals, 1.0);
    // Slot 2i-1 is the first (low, on this little-endian host) half of cell i.
    EXPECT_EQ(g_CellStore.integer(2 * reals - 1), 0);
    EXPECT_EQ(g_CellStore.integer(2 * reals), 0x3FF00000);
    for (INT4 k = 0; k < 4; ++k)
        g_CellStore.setInteger(ints + k, -k);
    EXPECT_EQ(g_CellStore.integer(ints + 3), -3);
    // Slots ints+2 and ints+3 (-2 and -3) share one cell.
    EXPECT_EQ(g_CellStore.bits((ints + 2 + 1) / 2), 0xFFFFFFFDFFFFFFFEu);
}

TEST_F(CellStoreTest, ResetRepairsGuardZoneAndCallsHook) {
    static int calls = 0;
    calls = 0;
    mSetCellStoreResetHook([](CellStore& store) {
        ++calls;
        EXPECT_EQ(store.bits(2000), kEmptyMarkerBits);
    });
    g_CellStore.setReal(17, 4.0);
    mSetCellStoreTop(2500);
    mInitCellStore(g_CellStore);
    mSetCellStoreResetHook(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_CellStore.bits(17), kEmptyMarkerBits);
    EXPECT_EQ(top(), 2000);
    EXPECT_EQ(g_CellStoreState.mark, 2000);
}

// A store of a billion cells is reserved and its far cells can be committed and used; a
// hundred million cells are pushed as one work area and used (only a sample is touched).
TEST_F(CellStoreTest, LargeStore) {
    ASSERT_GE(g_CellStore.reservedCells(), 1000000000);
    ASSERT_GE(mGetCellStoreSize(), 1000000000);
    const CellIndex far = 999999999;
    ASSERT_TRUE(mCheckCommitCells(far - 1, 1));
    g_CellStore.setReal(far, 3.25);
    EXPECT_EQ(g_CellStore.real(far), 3.25);

    INT4 index = 0;
    mAllocWorkArea(100000000, WORK_REAL, index);
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(index, 2001);
    EXPECT_EQ(top(), 2000 + 100000001);
    for (CellIndex k = 0; k < 100000000; k += 997 * 1000)
        g_CellStore.setReal(index + k, k * 0.5);
    g_CellStore.setReal(index + 99999999, -1.0);
    for (CellIndex k = 0; k < 100000000; k += 997 * 1000)
        ASSERT_EQ(g_CellStore.real(index + k), k * 0.5);
    EXPECT_EQ(g_CellStore.real(index + 99999999), -1.0);

    // Pages above the top are given back: recommitted, they read as zero.
    CellStoreState state = g_CellStoreState;
    state.top = 2000;
    mDecommitAboveTop(state);
    ASSERT_TRUE(mCheckCommitCells(index + 50000000, 1));
    EXPECT_EQ(g_CellStore.real(index + 50000001), 0.0);
    EXPECT_EQ(g_CellStore.bits(2000), kEmptyMarkerBits);
}

// The pages given back begin with the first page after the used cells: with the top at cell
// 1999 and pages of 4096 bytes, at byte 16,384 of the store (cell 2049, cell 1 being at the base);
// the page before it keeps what it holds.
TEST_F(CellStoreTest, DecommitStartsAtThePageAfterTheTop) {
    const std::size_t page = host::vm::pageSize();
    const std::size_t firstByte = page * ((1999 + 1) * 8 / page + 1);
    if (page == 4096) {
        EXPECT_EQ(firstByte, 16384u);
    }
    const CellIndex firstCell = static_cast<CellIndex>(firstByte / 8) + 1;
    ASSERT_TRUE(mCheckCommitCells(2001, firstCell - 2001 + static_cast<CellIndex>(page / 8)));
    g_CellStore.setReal(firstCell - 1, 1.5);
    g_CellStore.setReal(firstCell, 2.5);
    CellStoreState state = g_CellStoreState;
    state.top = 1999;
    mDecommitAboveTop(state);
    ASSERT_TRUE(mCheckCommitCells(firstCell - 1, 2));
    EXPECT_EQ(g_CellStore.real(firstCell - 1), 1.5);
    EXPECT_EQ(g_CellStore.real(firstCell), 0.0);
    EXPECT_EQ(g_CellStore.bits(2000), kEmptyMarkerBits);
}

TEST_F(CellStoreTest, CommitBudget) {
    // 40,000,000 bytes available and the default share: the budget is 14,000,000 bytes.
    mResetCommitBudget(40000000.0);
    EXPECT_FALSE(mCheckCommitCells(2000, 1000000));
    EXPECT_TRUE(mCheckCommitCells(2000, 500000));
    EXPECT_TRUE(mCommitCells(2000, 500000)); // charged: 8,000,000 bytes now in use
    EXPECT_TRUE(mCommitCells(2000, 1));      // single cells are never charged
    // Over the budget with the charges: the use is measured again (the open worksheets hold
    // nothing outside the store), and the request passes.
    EXPECT_TRUE(mCommitCells(2000, 400000));
    // A range beyond the reservation is refused.
    EXPECT_FALSE(mCheckCommitCells(g_CellStore.reservedCells(), 1));
}

} // namespace
