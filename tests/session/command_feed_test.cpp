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

// Appends to one slot are joined as they come (a producer supplies its own line feeds); a slot
// number above 2 (or below 0) is refused with 1 and an empty text queues nothing; a slot whose
// text is read to its end is released.
TEST_F(CommandFeedTest, AppendsJoinWithoutSeparatorAndRefusalsChangeNothing) {
    EXPECT_EQ(mQueueCommandText(1, "C"), 0);
    EXPECT_EQ(mQueueCommandText(1, "D\n"), 0);
    EXPECT_EQ(mPendingCommandSlot(1), std::optional<std::string>("CD\n"));
    for (const INT4 slot : {3, -1})
        EXPECT_EQ(mQueueCommandText(slot, "OW 40\n"), 1) << slot;
    EXPECT_EQ(mQueueCommandText(0, ""), 0);
    EXPECT_FALSE(mPendingCommandSlot(0).has_value());
    EXPECT_FALSE(mPendingCommandSlot(2).has_value());
    EXPECT_EQ(mPendingCommandSlot(1), std::optional<std::string>("CD\n"));
    mBusyFlag(1);
    EXPECT_EQ(feed(), "CD");
    // The line feed ended the text: the next request releases the slot.
    std::string line;
    EXPECT_EQ(mNextQueuedLine(40, line), 0);
    EXPECT_FALSE(mPendingCommandSlot(1).has_value());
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
