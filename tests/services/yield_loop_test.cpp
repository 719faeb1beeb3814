#include "app/startup/engine_reset.h"
#include "services/engine_support.h"
#include "services/output_line.h"
#include "services/yield_loop.h"

#include <gtest/gtest.h>

namespace {

int g_pumps = 0;
bool g_inYieldSeen = false;

void countingPump() {
    ++g_pumps;
    g_inYieldSeen = mInYieldLoop();
}

// A pump that delivers the user's Ctrl+C.
void breakingPump() {
    g_bUserBreak = 1;
}

class YieldLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        g_pumps = 0;
        g_inYieldSeen = false;
    }
    void TearDown() override {
        mSetMessagePump(nullptr);
        mResetEngineState();
    }
};

TEST_F(YieldLoopTest, PumpsAtMostOncePer100Milliseconds) {
    mSetMessagePump(countingPump);
    mYieldLoop();
    mYieldLoop();
    mLineEnd();
    EXPECT_EQ(g_pumps, 1);
    EXPECT_TRUE(g_inYieldSeen);
    EXPECT_FALSE(mInYieldLoop());
}

TEST_F(YieldLoopTest, SwitchedOffItDoesNotPump) {
    mSetMessagePump(countingPump);
    mSetYieldEnabled(0);
    EXPECT_FALSE(mIsYieldEnabled());
    mYieldLoop();
    EXPECT_EQ(g_pumps, 0);
    mSetYieldEnabled(1);
    mYieldLoop();
    EXPECT_EQ(g_pumps, 1);
}

TEST_F(YieldLoopTest, CommandRunningFlag) {
    EXPECT_FALSE(mIsCommandRunning());
    mSetCommandRunning();
    EXPECT_TRUE(mIsCommandRunning());
    mClearCommandRunning();
    EXPECT_FALSE(mIsCommandRunning());
}

TEST_F(YieldLoopTest, BreakDuringOutputStopsTheLinesButNotErrorLines) {
    mLinePutText("first");
    mLineEnd();
    mSetMessagePump(breakingPump);
    mResetYieldLoop();
    mLinePutText("second");
    mLineEnd();
    mPutErrorLine(4, "late");
    ASSERT_EQ(mGetPendingOutput().size(), 2u);
    EXPECT_EQ(mGetPendingOutput()[0].text, "first");
    EXPECT_EQ(mGetPendingOutput()[1].text, "* ERROR * late");
    EXPECT_EQ(mGetUserBreak(), 1);
    mClearUserBreak();
    mLinePutText("next command");
    mLineEnd();
    EXPECT_EQ(mGetPendingOutput().back().text, "next command");
}

} // namespace
