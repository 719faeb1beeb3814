#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "host/clipboard/clipboard.h"
#include "host/win/dialog.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "services/statement_state.h"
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

// An error while queued lines wait: what the reader waits for decides the next line. A
// subcommand block is ended by "Abort.", data by "End", a command prompt drops the rest of the
// queue and waits for typing; a batch session gets "Tshare" whatever it waits for.
TEST_F(CommandFeedTest, AnErrorWhileLinesAreQueuedEndsWhatTheReaderWaitsFor) {
    struct Case {
        INT4 kind;
        bool interactive;
        const char* next;
    };
    const Case cases[] = {
        {3, true, "Abort."},  {103, true, "Abort."}, {4, true, "End"},     {5, true, "End"},
        {104, true, "End"},   {105, true, "End"},    {1, true, "TYPED"},   {2, true, "TYPED"},
        {101, true, "TYPED"}, {1, false, "Tshare"},  {3, false, "Tshare"},
    };
    CmSession& session = mSessionView();
    int waits = 0;
    mSetInputWaitPump([&] {
        ++waits;
        session.mTypeLine("TYPED");
    });
    for (const Case& c : cases) {
        mQueueCommandText(2, "BRIEF 3\nOW 40\nOH 20");
        mBusyFlag(1);
        EXPECT_EQ(feed(), "BRIEF 3") << c.kind;
        EXPECT_NE(mInterruptQueuedCommands(), 0);
        g_FreeReadState.promptNumber = c.kind;
        mSetSessionInteractive(c.interactive);
        waits = 0;
        EXPECT_EQ(feed(), c.next) << c.kind << " " << c.interactive;
        EXPECT_FALSE(mIsQueueInterrupted());
        // Nothing of the old queue is left: the next line is typed.
        if (std::string(c.next) != "TYPED") {
            EXPECT_EQ(waits, 0) << c.kind;
            EXPECT_EQ(feed(), "TYPED") << c.kind << " " << c.interactive;
        }
        EXPECT_EQ(waits, 1) << c.kind << " " << c.interactive;
        EXPECT_EQ(mBusyFlag(2), 0);
        mSetSessionInteractive(true);
    }
    // A dialog's commands with the session hiding commands: the error box comes first.
    session.mEnableCommands(0);
    int boxes = 0;
    host::setDialogResponder([&boxes](host::WindowId box) {
        ++boxes;
        host::endDialog(box, 0);
    });
    mQueueCommandText(2, "BRIEF 3\nOW 40");
    mBusyFlag(1);
    EXPECT_EQ(feed(), "BRIEF 3");
    mInterruptQueuedCommands();
    g_FreeReadState.promptNumber = 3;
    EXPECT_EQ(feed(), "Abort.");
    EXPECT_EQ(boxes, 1);
    host::setDialogResponder({});
    g_FreeReadState.promptNumber = 0;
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
