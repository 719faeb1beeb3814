// The run state: what gates the wait for input (a scripted wait, the installed loop) and what
// its reset keeps.
#include "app/layer_hooks.h"
#include "services/run_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_loopCalls = 0;

void countingLoop() {
    ++g_loopCalls;
}

class RunStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetRunState();
        g_loopCalls = 0;
    }
    void TearDown() override {
        mResetRunState();
        mInstallLayerHooks(); // the application's loop again
    }
};

TEST_F(RunStateTest, WaitRunsTheScriptedWaitOrElseTheInstalledLoop) {
    struct Case {
        const char* name;
        bool scripted;
        bool loop;
        bool busy;
        bool closing;
        int scriptedCalls;
        int loopCalls;
    };
    const Case cases[] = {
        {"scripted, idle", true, true, false, false, 1, 0},
        {"scripted, command text pending", true, true, true, false, 0, 0},
        {"scripted, closing", true, true, false, true, 0, 0},
        {"loop, idle", false, true, false, false, 0, 1},
        // The loop checks the flags itself (it may have messages to dispatch first).
        {"loop, command text pending", false, true, true, false, 0, 1},
        {"loop, closing", false, true, false, true, 0, 1},
        {"neither", false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        mResetRunState();
        g_loopCalls = 0;
        int scriptedCalls = 0;
        if (c.scripted)
            mSetInputWaitPump([&scriptedCalls] { ++scriptedCalls; });
        mSetInputWaitLoop(c.loop ? countingLoop : nullptr);
        mBusyFlag(c.busy ? 1 : 0);
        if (c.closing)
            mPostCloseRequest();
        mInputWaitPump();
        EXPECT_EQ(scriptedCalls, c.scriptedCalls) << c.name;
        EXPECT_EQ(g_loopCalls, c.loopCalls) << c.name;
    }
}

TEST_F(RunStateTest, ResetClearsTheFlagsAndTheScriptedWaitButKeepsFolderAndLoop) {
    const std::string folder = mStartupDirectory();
    mSetStartupDirectory("/some/folder");
    mSetInputWaitLoop(countingLoop);
    int scriptedCalls = 0;
    mSetInputWaitPump([&scriptedCalls] { ++scriptedCalls; });
    mBusyFlag(1);
    mPostCloseRequest();

    mResetRunState();
    EXPECT_EQ(mBusyFlag(2), 0);
    EXPECT_FALSE(mIsCloseRequested());
    EXPECT_EQ(mStartupDirectory(), "/some/folder");
    mInputWaitPump();
    EXPECT_EQ(scriptedCalls, 0);
    EXPECT_EQ(g_loopCalls, 1);
    mSetStartupDirectory(folder);
}

} // namespace
