#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CommandFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mSessionView().mEnableCommands(1);
    }
    void TearDown() override { mResetEngineState(); }

    // Feeds one line of 40 characters; the text without trailing blanks, or "<none>".
    std::string feed() {
        char line[40];
        std::string(40, '#').copy(line, 40);
        if (!mCommandFeed(line, 40))
            return std::string(line, 40) == std::string(40, '#') ? "<none>" : "<changed>";
        std::string text(line, 40);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(CommandFeedTest, GivesUpAfterFiftyPassesAndLeavesTheLineAlone) {
    int waits = 0;
    mSetInputWaitPump([&waits] { ++waits; });
    mQueueCommandText(2, std::string(60, '\n').append("BASE"));
    mBusyFlag(1);
    EXPECT_EQ(feed(), "<none>");
    EXPECT_EQ(waits, 0); // the pump returns at once while text is pending
    EXPECT_EQ(feed(), "BASE");
}

TEST_F(CommandFeedTest, QueuedLinesComeInSlotOrderWithoutPromptsAndEmptyLines) {
    mQueueCommandText(2, "KSX > BRIEF 3\n\nOW 40\n");
    mQueueCommandText(0, "%SUBC> NOTE a\r\n");
    mBusyFlag(1);
    EXPECT_EQ(feed(), "NOTE a");
    EXPECT_EQ(feed(), "BRIEF 3");
    EXPECT_EQ(feed(), "OW 40");
}

TEST_F(CommandFeedTest, LongQueuedLineIsCutAndItsRestSkipped) {
    mQueueCommandText(2, std::string(60, 'A').append("\nB"));
    mBusyFlag(1);
    EXPECT_EQ(feed(), std::string(40, 'A'));
    EXPECT_EQ(feed(), "B");
}

TEST_F(CommandFeedTest, TypedLineIsTakenAfterThePrompt) {
    CmSession& session = mSessionView();
    mAppendPendingOutput("KSX > ", 6, 0);
    session.mFlushPendingOutput();
    mSetInputWaitPump([&session] { session.mTypeLine("KSX > OW 40"); });
    EXPECT_EQ(feed(), "OW 40");
}

TEST_F(CommandFeedTest, PromptsAreStrippedWherePossible) {
    std::string text = "PRINT %SUBC> C1";
    mStripPrompts(text);
    EXPECT_EQ(text, "PRINT C1");
    EXPECT_EQ(mPromptLength("Continue? y"), 10);
    EXPECT_EQ(mPromptLength("%DATA> 1"), 7);
    EXPECT_EQ(mPromptLength("DATA 1"), 0);
}

} // namespace
