#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "host/clipboard/clipboard.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Three lines pasted at the prompt and sent with Enter: the feed queues them and hands them out
// in order, each echoed after its own prompt, the pasted text taken out of the window.
TEST_F(CommandFeedTest, LinesPastedAtThePromptAreFedOneByOneEachEchoed) {
    CmSession& session = mSessionView();
    const auto prompt = [&session] {
        mAppendPendingOutput("KSX > ", 6, 0);
        session.mFlushPendingOutput();
        session.mMarkLine(2);
    };
    int waits = 0;
    mSetInputWaitPump([&] {
        if (waits++ > 0)
            return;
        host::clipboard::setData(host::clipboard::CF_TEXT, "LET K1 = 2\r\nKSX > LET K2 = 3\r\nPRINT K1");
        ASSERT_TRUE(session.mPaste(true));
        session.mEnterKey(true);
    });
    for (const char* expected : {"LET K1 = 2", "LET K2 = 3", "PRINT K1"}) {
        prompt();
        EXPECT_EQ(feed(), expected);
    }
    EXPECT_EQ(waits, 1);
    std::vector<std::string> lines;
    for (INT4 i = 0; i < session.lineCount(); ++i)
        lines.push_back(session.line(i).text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"KSX > LET K1 = 2", "KSX > LET K2 = 3", "KSX > PRINT K1", ""}));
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
