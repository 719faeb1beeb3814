// The break points of long computations: they look at the break once enough work was counted,
// stop only breakable work under a catcher and before anything was stored, and never outside a
// command; the cleanups of a stopped command run in the order they were added, each once.
#include "services/engine_support.h"
#include "services/user_break.h"
#include "services/yield_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class UserBreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetUserBreak();
        mResetYieldLoop();
        mSetCommandRunning();
    }
    void TearDown() override {
        mClearCommandRunning();
        mResetUserBreak();
    }
    // Counts `units` units of work one at a time; true when a break point threw.
    static bool stopped(int64_t units) {
        try {
            for (int64_t i = 0; i < units; ++i)
                mBreakPoint();
        } catch (const CmUserBreak&) {
            return true;
        }
        return false;
    }
};

TEST_F(UserBreakTest, LooksOnceEnoughWorkWasCounted) {
    const INT4 before = mBreakCheckCount();
    for (int64_t i = 0; i < kBreakCheckWork - 1; ++i)
        mBreakPoint();
    EXPECT_EQ(mBreakCheckCount(), before);
    mBreakPoint();
    EXPECT_EQ(mBreakCheckCount(), before + 1);
    // a block of work counts as its size
    mBreakPoint(3 * kBreakCheckWork);
    EXPECT_EQ(mBreakCheckCount(), before + 2);
}

TEST_F(UserBreakTest, StopsOnlyBreakableWorkUnderACatcher) {
    g_bUserBreak = 1;
    // no catcher: the break is latched, nothing is thrown
    {
        const CmBreakableWork work;
        EXPECT_FALSE(stopped(kBreakCheckWork));
    }
    EXPECT_NE(g_bBreakLatched, 0);
    const CmBreakCatcher catcher;
    // a catcher but no breakable work
    EXPECT_FALSE(stopped(kBreakCheckWork));
    {
        CmBreakableWork work;
        EXPECT_TRUE(mBreakCanStop());
        EXPECT_TRUE(stopped(kBreakCheckWork));
        // the work ended where the command begins to store
        work.mEnd();
        EXPECT_FALSE(mBreakCanStop());
        EXPECT_FALSE(stopped(kBreakCheckWork));
    }
}

TEST_F(UserBreakTest, NothingStopsOnceTheCommandStored) {
    const CmBreakCatcher catcher;
    const CmBreakableWork work;
    g_bUserBreak = 1;
    mBeginStoring();
    EXPECT_TRUE(mIsStoring());
    EXPECT_FALSE(stopped(2 * kBreakCheckWork));
}

TEST_F(UserBreakTest, ACommandRunInsideStartsBreakableAndUnstored) {
    const CmBreakCatcher outer;
    CmBreakableWork work;
    mBeginStoring();
    {
        // a command that a macro runs: the outer command's state does not hold inside
        const CmBreakCatcher inner;
        EXPECT_FALSE(mIsStoring());
        EXPECT_FALSE(mBreakCanStop());
    }
    EXPECT_TRUE(mIsStoring());
}

TEST_F(UserBreakTest, OutsideACommandAPointNeitherLooksNorStops) {
    mClearCommandRunning();
    const CmBreakCatcher catcher;
    const CmBreakableWork work;
    g_bUserBreak = 1;
    const INT4 before = mBreakCheckCount();
    EXPECT_FALSE(stopped(2 * kBreakCheckWork));
    EXPECT_EQ(mBreakCheckCount(), before);
    EXPECT_EQ(g_bBreakLatched, 0);
}

std::vector<int> g_cleaned;
void firstCleanup() {
    g_cleaned.push_back(1);
}
void secondCleanup() {
    g_cleaned.push_back(2);
}

TEST_F(UserBreakTest, CleanupsRunInTheOrderAddedEachOnce) {
    g_cleaned.clear();
    mAddStoppedCommandCleanup(firstCleanup);
    mAddStoppedCommandCleanup(secondCleanup);
    mAddStoppedCommandCleanup(firstCleanup);
    mRunStoppedCommandCleanups();
    // other tests of this program may have added cleanups of their own before
    std::vector<int> ours;
    for (int c : g_cleaned)
        ours.push_back(c);
    EXPECT_EQ(ours, (std::vector<int>{1, 2}));
}

} // namespace
