// Scripted runs of the authored dialogs: the entries a user makes, OK or Cancel, the text left in
// the pending slots, the last entries shown at the next opening, and refused numbers.
#include "command/dialog/dialog_run.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_source.h"
#include "commands/command_registration.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace {

class DialogRunTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        // The columns the scripted entries name hold data.
        for (int column = 1; column <= 9; ++column)
            for (int row = 1; row <= 3; ++row)
                mSetNumericCell(column, row, row + column);
        clearSlots();
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    static void clearSlots() {
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
    }
    static std::string slot(int n) { return mPendingCommandSlot(n).value_or(""); }
    // A user who types `texts` into the edit controls, ticks `checks`, and presses `press`.
    void user(std::map<uint32_t, std::string> texts, std::vector<uint32_t> checks, uint32_t press) {
        host::setDialogResponder([=, this](host::WindowId dialog) {
            title = host::windowTitle(dialog);
            shown.clear();
            for (const auto& [id, text] : texts) {
                shown[id] = host::windowTitle(host::childById(dialog, id));
                host::setWindowText(host::childById(dialog, id), text);
            }
            for (uint32_t id : checks)
                host::clickButton(dialog, id);
            host::clickButton(dialog, press);
        });
    }
    std::string title;
    std::map<uint32_t, std::string> shown;
    ksxtest::BoxRecorder boxes;
};

TEST_F(DialogRunTest, EntriesAndOkLeaveTheTypedCommand) {
    struct Case {
        INT4 dialog;
        std::map<uint32_t, std::string> texts;
        std::vector<uint32_t> checks;
        const char* title;
        const char* command;
    };
    const Case cases[] = {
        {1, {{3, "C1 C2"}}, {}, "Display Descriptive Statistics", "DESCRIBE C1 C2.\n"},
        {1, {{3, "C1"}, {5, "C3"}}, {}, "Display Descriptive Statistics", "DESCRIBE C1;\n  BY C3.\n"},
        {2, {{3, "C1"}, {5, "C2"}}, {}, "One-Way Analysis of Variance", "ONEWAY C1 C2.\n"},
        {3, {{3, "C1"}, {5, "C2-C4"}}, {}, "Regression", "REGRESS C1 3 C2-C4.\n"},
    };
    for (const Case& c : cases) {
        clearSlots();
        mResetDialogMemory();
        user(c.texts, c.checks, 1);
        EXPECT_EQ(mRunDialogCommand(c.dialog), 1) << c.command;
        EXPECT_FALSE(mLastDialogRunWasHidden());
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(slot(0), "");
        EXPECT_EQ(slot(1), "");
        EXPECT_EQ(slot(2), c.command);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// The text each authored dialog leaves runs as the typed command: no error, the command's output.
TEST_F(DialogRunTest, GeneratedTextRunsAsTyped) {
    mRegisterAllCommands();
    const double y[] = {3.1, 4.0, 5.2, 6.9, 7.1, 9.4}, x1[] = {1, 1, 2, 2, 3, 3},
                 x2[] = {2.0, 1.0, 4.5, 3.0, 6.5, 5.0};
    for (int row = 1; row <= 6; ++row) {
        mSetNumericCell(1, row, y[row - 1]);
        mSetNumericCell(2, row, x1[row - 1]);
        mSetNumericCell(3, row, x2[row - 1]);
    }
    const struct {
        INT4 dialog;
        std::map<uint32_t, std::string> texts;
        std::vector<uint32_t> checks;
        const char* command;
        const char* output;
    } cases[] = {
        {1, {{3, "C1 C2"}, {5, ""}}, {}, "DESCRIBE C1 C2.\n", "Descriptive Statistics: C1, C2"},
        {2, {{3, "C1"}, {5, "C2"}}, {}, "ONEWAY C1 C2.\n", "One-way"},
        {3, {{3, "C1"}, {5, "C2 C3"}}, {}, "REGRESS C1 2 C2 C3.\n", "The regression equation is"},
    };
    for (const auto& c : cases) {
        clearSlots();
        mResetDialogMemory();
        user(c.texts, c.checks, 1);
        ASSERT_EQ(mRunDialogCommand(c.dialog), 1) << c.command;
        EXPECT_EQ(slot(2), c.command);
        // The session takes the waiting text as it takes typed lines.
        mSessionView().mClearAll();
        mBusyFlag(1);
        INT4 done = 0;
        for (int round = 0; round < 20 && mBusyFlag(2) != 0; ++round)
            if (!mRunSessionRound(done))
                break;
        mFlushMessages();
        const std::string session = sessionText();
        EXPECT_EQ(session.find("ERROR"), std::string::npos) << session;
        EXPECT_NE(session.find(c.output), std::string::npos) << session;
    }
}

// The next opening shows the last entries; OK without changes gives the same command again.
TEST_F(DialogRunTest, LastEntriesAreShownAgain) {
    user({{3, "C1 C2"}, {5, "C3"}}, {}, 1);
    ASSERT_EQ(mRunDialogCommand(1), 1);
    clearSlots();
    user({{3, "C1 C2"}}, {}, 1);
    ASSERT_EQ(mRunDialogCommand(1), 1);
    EXPECT_EQ(shown[3], "C1 C2");
    EXPECT_EQ(slot(2), "DESCRIBE C1 C2;\n  BY C3.\n");
    // Another dialog keeps its own entries (none yet: its defaults).
    user({{3, "C9"}, {5, "C8"}}, {}, 1);
    ASSERT_EQ(mRunDialogCommand(2), 1);
    EXPECT_EQ(shown[3], "");
}

// Cancel queues nothing and discards what waited before the dialog opened.
TEST_F(DialogRunTest, CancelQueuesNothing) {
    mPendingCommandSlot(2) = "PRINT C1.\n";
    user({{3, "C1"}}, {}, 6);
    EXPECT_EQ(mRunDialogCommand(1), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(slot(n), "") << n;
    // Nothing was kept: the next opening shows the defaults.
    user({{3, "C2"}}, {}, 1);
    EXPECT_EQ(mRunDialogCommand(1), 1);
    EXPECT_EQ(shown[3], "");
}

TEST_F(DialogRunTest, RefusedNumbers) {
    user({{3, "C1"}}, {}, 1);
    EXPECT_EQ(mRunDialogCommand(0), 0);
    EXPECT_EQ(mRunDialogCommand(-5), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mRunDialogCommand(998), 0);
    EXPECT_EQ(mRunDialogCommand(999), 0);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Dialog not available.");
    EXPECT_EQ(slot(2), "");
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A dialog whose record says so is never shown: its command comes from the defaults at once,
// and no last entry is kept for it.
TEST_F(DialogRunTest, HiddenDialogsGenerateFromTheirDefaults) {
    char pattern[] = "/tmp/ksx_dlgrun_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string before = host::runtimeFilesDir();
    fs::copy_file(fs::path(before) / "KSX13.STR", dir / "KSX13.STR");
    CmDialogFiles files;
    std::string error;
    ASSERT_TRUE(
        mAssembleDialogSource("dialog 5\nflags 2\nbox \"Hidden\" 10 10 0 2\n"
                              "element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                              "element text 2 0 0 1 1 -1 8=-1 9=1 10=1 14=-1 17=-1 24=1 27=\"ERASE \"\n"
                              "default 2 \"C1-C3\"\n"
                              "template 2\nend\n",
                              files, error))
        << error;
    std::ofstream(dir / "KSX13.INX", std::ios::binary) << files.index;
    std::ofstream(dir / "KSX13.DLG", std::ios::binary) << files.definitions;
    setenv("KSX13_RESOURCES", dir.string().c_str(), 1);
    bool shownAtAll = false;
    host::setDialogResponder([&](host::WindowId) { shownAtAll = true; });
    const INT4 result = mRunDialogCommand(5);
    setenv("KSX13_RESOURCES", before.c_str(), 1);
    fs::remove_all(dir);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(shownAtAll);
    EXPECT_TRUE(mLastDialogRunWasHidden()); // not the dialog that Ctrl+E reopens
    EXPECT_EQ(slot(2), "ERASE C1-C3.\n");
    EXPECT_EQ(fs::file_size(g_DialogMemoryFile), 2000u);
}

} // namespace

namespace {

// The last-entry file lost while the dialog is open: the command still runs (the run reports the
// waiting text) and only the entries are lost.
TEST_F(DialogRunTest, LostEntryFileDoesNotStrandTheCommand) {
    host::setDialogResponder([](host::WindowId dialog) {
        std::filesystem::remove(g_DialogMemoryFile);
        host::setWindowText(host::childById(dialog, 3), "C1");
        host::clickButton(dialog, 1);
    });
    EXPECT_EQ(mRunDialogCommand(1), 1);
    EXPECT_EQ(slot(2), "DESCRIBE C1.\n");
    EXPECT_TRUE(g_DialogMemoryFile.empty());
}

} // namespace
