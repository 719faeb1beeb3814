// The Command Line Editor: its text from the session's prompted lines, Enter and Ctrl+Enter by
// the preference, the Submit button's length check, and the text handed to the command feed.
#include "app/session/main_utilities.h"
#include "app/startup/engine_reset.h"
#include "app/windows/command_line_editor.h"
#include "command/command_feed.h"
#include "host/win/dialog.h"
#include "session/line_store.h"
#include "shell_fixture.h"

#include <string>

using namespace host;

namespace {

class CommandLineEditorTest : public ShellTest {
protected:
    void SetUp() override {
        mResetEngineState();
        ShellTest::SetUp();
    }
    void TearDown() override {
        setDialogResponder({});
        mFreeQueuedCommands();
        ShellTest::TearDown();
        mResetEngineState();
    }
    static std::string submitted() {
        const auto& slot = mPendingCommandSlot(2);
        return slot ? *slot : std::string("<none>");
    }
};

TEST_F(CommandLineEditorTest, PromptedLinesOfTheSelectionBecomeTheText) {
    EXPECT_EQ(mExtractPromptedCommands("KSX > MEAN C1\nMean of C1 = 2\nSUBC> BRIEF 3.\n"),
              "MEAN C1\nBRIEF 3.\n");
    EXPECT_EQ(mExtractPromptedCommands("no prompts here\n"), "");
    EXPECT_EQ(mToCrLfLines("a\r\nb\nc"), "a\r\nb\r\nc\r\n");

    CmSession& session = mSessionView();
    session.mInsertOutput("KSX > MEAN C1\nMean of C1 = 2\nKSX > STDEV C1\n", true);
    session.mSetSelection({SELECT_LINES, 0, 2, 0, 0, false});
    std::string shown;
    setDialogResponder([&](WindowId dlg) {
        shown = windowTitle(childById(dlg, 5199));
        clickButton(dlg, IDOK);
    });
    EXPECT_TRUE(app->routeCommand(44045));
    EXPECT_EQ(shown, "MEAN C1\r\nSTDEV C1\r\n");
    EXPECT_EQ(submitted(), "MEAN C1\nSTDEV C1\n"); // the feed keeps line feeds
    EXPECT_EQ(session.selection().mode, SELECT_NONE);
    // Without a selection the last text comes back.
    setDialogResponder([&](WindowId dlg) {
        shown = windowTitle(childById(dlg, 5199));
        clickButton(dlg, IDCANCEL);
    });
    EXPECT_FALSE(mOpenCommandLineEditor());
    EXPECT_EQ(shown, "MEAN C1\r\nSTDEV C1\r\n");
}

TEST_F(CommandLineEditorTest, EnterSubmitsByThePreference) {
    struct Case {
        INT4 enterSubmits;
        bool ctrl;
        bool submits;
    };
    const Case cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        mCommandEditorEnterSubmits(c.enterSubmits);
        bool result = false;
        std::string text;
        setDialogResponder([&](WindowId dlg) {
            result = mCommandEditorEnter(dlg, c.ctrl);
            text = windowTitle(childById(dlg, 5199));
            if (!result)
                clickButton(dlg, IDCANCEL);
        });
        EXPECT_EQ(mRunCommandLineEditor("PRINT C1"), c.submits) << c.enterSubmits << c.ctrl;
        EXPECT_EQ(result, c.submits);
        if (!c.submits) {
            EXPECT_EQ(text, "PRINT C1\r\n");
        }
    }
    EXPECT_EQ(mCommandEditorEnterSubmits(3), 0);
}

// The windows give Enter in the field to the dialog first (the second parameter 1 with Ctrl):
// kept when it submits, else left to the field, which inserts the line end at its caret.
TEST_F(CommandLineEditorTest, EnterKeyInTheFieldSubmitsOrIsLeftToTheField) {
    struct Case {
        INT4 enterSubmits;
        host::LPARAM ctrl;
        bool submits;
    };
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enterSubmits * 10 + static_cast<int>(c.ctrl));
        mCommandEditorEnterSubmits(c.enterSubmits);
        host::LRESULT kept = -1;
        setDialogResponder([&](WindowId dlg) {
            setWindowText(childById(dlg, 5199), "LET K1 = 1\r\nPRINT K1");
            kept = host::sendMessage(dlg, host::WM_KEYDOWN, host::VK_RETURN, c.ctrl);
            EXPECT_EQ(windowTitle(childById(dlg, 5199)), "LET K1 = 1\r\nPRINT K1");
            if (!isDialogEnded(dlg))
                clickButton(dlg, IDCANCEL);
        });
        EXPECT_EQ(mRunCommandLineEditor(""), c.submits);
        EXPECT_EQ(kept != 0, c.submits);
        if (c.submits) {
            EXPECT_EQ(mEditorText(), "LET K1 = 1\r\nPRINT K1");
        }
    }
    mCommandEditorEnterSubmits(0);
}

TEST_F(CommandLineEditorTest, SubmitRefusesLongLinesButEnterPassesThem) {
    ksxtest::BoxRecorder boxes;
    const std::string longLine(static_cast<std::size_t>(mGetCommandLineWidth()) + 1, 'X');
    int pressed = 0;
    setDialogResponder([&](WindowId dlg) {
        clickButton(dlg, IDOK); // refused: the dialog stays open
        ++pressed;
        EXPECT_FALSE(isDialogEnded(dlg));
        mCommandEditorClear(dlg);
        clickButton(dlg, IDOK);
    });
    EXPECT_TRUE(mRunCommandLineEditor("OK LINE\r\n" + longLine));
    EXPECT_EQ(pressed, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("The following command line is too long.  Please shorten it.\n\n" +
                                       longLine),
              std::string::npos);
    EXPECT_EQ(mEditorText(), "");

    mCommandEditorEnterSubmits(1);
    setDialogResponder([&](WindowId dlg) { mCommandEditorEnter(dlg, false); });
    EXPECT_TRUE(mRunCommandLineEditor(longLine));
    EXPECT_EQ(mEditorText(), longLine);
}

} // namespace
