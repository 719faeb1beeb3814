// A generated dialog opened from its menu command through the main frame, confirmed, and opened
// again with Ctrl+E: the command text waits in slot 2, the pending switch is on, and the reopened
// dialog shows the entries of the first run.
#include "app/startup/engine_reset.h"
#include "app/windows/menus.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_run.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "shell_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <functional>
#include <string>
#include <vector>

namespace {

enum : uint32_t { kDescribeVariables = 3, kDescribeBy = 5, kDescribeCancel = 6, kCtrlEKey = 'E' };

class DialogReopenTest : public ShellTest {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mResetEngineState();
        ShellTest::SetUp();
        mAddWorksheet(1);
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 4; ++row)
                mSetNumericCell(column, row, row * column);
        mShellLinks().runDialogCommand = [](INT4 n) { return mRunDialogCommand(n) != 0; };
        mShellLinks().sessionCommandsEnabled = [] { return false; };
        clearSlots();
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        clearSlots();
        ShellTest::TearDown();
        mResetEngineState();
        mDeleteWorkBook();
    }
    static void clearSlots() {
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
    }
    static std::string slot(int n) { return mPendingCommandSlot(n).value_or(""); }
    // Answers every showing with `step`, counting the showings.
    void answer(std::function<void(host::WindowId)> step) {
        host::setDialogResponder([this, step](host::WindowId d) {
            ++showings;
            step(d);
        });
    }
    // Ctrl+E through the main frame's accelerator table, then the posted command.
    void pressCtrlE() {
        host::setKeyDown(host::VK_CONTROL, true);
        const host::Message m{frame()->window(), host::WM_KEYDOWN, kCtrlEKey, 0};
        const bool translated = host::translateAccelerator(frame()->window(), mGetMainAcctable(), m);
        host::setKeyDown(host::VK_CONTROL, false);
        ASSERT_TRUE(translated);
        host::runMessageLoop([] { return true; });
    }
    int showings = 0;
};

TEST_F(DialogReopenTest, CtrlEReopensTheLastDialogWithItsEntries) {
    EXPECT_FALSE(state(40153).enabled); // no dialog run yet
    answer([](host::WindowId d) {
        host::setWindowText(host::childById(d, kDescribeVariables), "C1 C2");
        host::setWindowText(host::childById(d, kDescribeBy), "C3");
        host::clickButton(d, 1);
    });
    ASSERT_TRUE(app->routeCommand(40001));
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(slot(2), "DESCRIBE C1 C2;\n  BY C3.\n");
    EXPECT_EQ(busy, 1);
    EXPECT_TRUE(state(40153).enabled);

    // The session ran the text; Ctrl+E opens the same dialog with the entries of the first run.
    clearSlots();
    busy = 0;
    std::vector<std::string> shown;
    answer([&](host::WindowId d) {
        shown = {host::windowTitle(host::childById(d, kDescribeVariables)),
                 host::windowTitle(host::childById(d, kDescribeBy))};
        host::setWindowText(host::childById(d, kDescribeBy), "");
        host::clickButton(d, 1);
    });
    pressCtrlE();
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"C1 C2", "C3"}));
    EXPECT_EQ(slot(2), "DESCRIBE C1 C2.\n");
    EXPECT_EQ(busy, 1);

    // Cancelled: nothing waits, the switch goes off, and Ctrl+E still reopens that dialog.
    clearSlots();
    answer([](host::WindowId d) { host::clickButton(d, kDescribeCancel); });
    pressCtrlE();
    EXPECT_EQ(showings, 3);
    EXPECT_EQ(slot(2), "");
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(state(40153).enabled);
}

} // namespace

namespace {

// An entry the worksheet cannot take (C9 is empty) is refused: the message, and the dialog again
// with the faulty text selected, nothing queued; Cancel then ends the run with nothing queued.
TEST_F(DialogReopenTest, RefusedEntryShowsTheDialogAgainWithNothingQueued) {
    int start = -1, length = -1;
    answer([&](host::WindowId d) {
        if (showings == 1) {
            host::setWindowText(host::childById(d, kDescribeVariables), "C1 C9");
            // The dialog opens with the focus in the Variables box, whose own check would refuse
            // the click on OK; with the focus elsewhere OK reaches the command text's check.
            host::setFocus(host::childById(d, 1));
            host::clickButton(d, 1);
            return;
        }
        EXPECT_EQ(slot(2), "");
        host::editSelection(d, kDescribeVariables, start, length);
        host::clickButton(d, kDescribeCancel);
    });
    ASSERT_TRUE(app->routeCommand(40001));
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(slot(2), "");
    EXPECT_EQ(busy, 0);
    // The dialog was shown, so it is the one Ctrl+E reopens.
    EXPECT_TRUE(state(40153).enabled);
}

} // namespace
