// Filling a dialog and its sub-dialogs as a user would, then checking the command text OK queues
// against the typed form and running it at the session prompt. Each test file holds a table of
// cases for a group of dialogs and runs it through DialogFullEntryTest::runCases.
#pragma once

#include "command/dialog/dialog_run.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "commands/command_registration.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/window.h"
#include "services/run_state.h"
#include "support/box_recorder.h"
#include "support/scratch_folder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ksxtest {

// What is entered in one box: texts typed, check boxes clicked, drop-down items chosen.
struct Entry {
    std::map<uint32_t, std::string> fills = {};
    std::vector<uint32_t> clicks = {};
    std::map<uint32_t, int> picks = {};
};

struct SubEntry {
    uint32_t button; // the main box's button that opens the sub-dialog
    Entry entry;
};

struct FullCase {
    INT4 dialog;
    Entry main;
    std::vector<SubEntry> subs;
    const char* command;
};

inline void enter(host::WindowId dialog, const Entry& entry) {
    for (const auto& [id, text] : entry.fills)
        host::setWindowText(host::childById(dialog, id), text);
    for (uint32_t id : entry.clicks)
        host::clickButton(dialog, id);
    for (const auto& [id, item] : entry.picks) {
        host::listSetSelection(dialog, id, item);
        host::sendMessage(dialog, host::WM_COMMAND, id, 0);
    }
}

// What a case needs besides its entries: steps taken in the main box before its fields are
// filled (typing table cells), and text typed after the command (the answer to a question a
// command asks when it is done, as stepwise regression's "More?").
struct CaseExtras {
    std::function<void()> beforeEntry = {};
    std::string answer = {};
};

class DialogFullEntryTest : public SessionFixture {
public:
    void SetUp() override {
        // The cases save graphs and write files by plain names.
        folder_.emplace("ksx-entry-");
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        mRegisterAllCommands();
        // C1, C3 measurements (C3 below C1 in each row), C2 a three-level factor, C4 a two-level one.
        const double c1[] = {3.1, 4.0, 5.2, 6.9, 7.1, 9.4, 5.5, 6.1, 4.8, 7.7, 8.2, 6.6};
        const double c3[] = {2.0, 1.0, 4.5, 3.0, 6.5, 5.0, 3.3, 4.1, 2.2, 6.0, 5.1, 4.4};
        for (int row = 1; row <= 12; ++row) {
            mSetNumericCell(1, row, c1[row - 1]);
            mSetNumericCell(2, row, (row - 1) / 4 + 1);
            mSetNumericCell(3, row, c3[row - 1]);
            mSetNumericCell(4, row, (row - 1) % 2 + 1);
        }
        // C6 numbers written as text.
        mAllocateAlphaColumn(6, 3, 8);
        for (INT4 row = 1; row <= 3; ++row)
            mSetAlphaCell(6, row, std::to_string(row * 2).c_str());
        // C5 starting values of a two-parameter fit.
        mSetNumericCell(5, 1, 6.0);
        mSetNumericCell(5, 2, 1.8);
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
        std::error_code ignored;
        // Several graphs go to numbered files named after the file's first five letters.
        for (const char* name : {"kfull.gph", "kfull001.gph", "kfull002.gph", "kchart.gph"})
            std::filesystem::remove(name, ignored);
        folder_.reset();
    }
    ksxtest::BoxRecorder boxes;
    std::optional<ksxtest::ScratchFolder> folder_;

    // Runs one case: opens the dialog, fills it and its sub-dialogs, presses OK, compares the
    // queued command with the case's and runs it, expecting no error and no message box. Each
    // case starts from a fresh run state, as a round of the program does: the end of the last
    // case's input asked the test session to close, which would stop the subcommand readers of
    // the data commands after their first line.
    void runCase(const FullCase& c, const CaseExtras& extras = {}) {
        SCOPED_TRACE(c.command);
        mResetRunState();
        mSetInputWaitPump([] { mPostCloseRequest(); });
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        mResetDialogMemory();
        int shown = 0;
        std::size_t sub = 0;
        host::setDialogResponder([&](host::WindowId dialog) {
            // A refused entry opens its box again: give up rather than confirm it for ever.
            if (shown > 1 + static_cast<int>(c.subs.size()) + 2) {
                ++shown;
                host::clickButton(dialog, 2);
                return;
            }
            if (shown++ == 0) {
                if (extras.beforeEntry)
                    extras.beforeEntry();
                enter(dialog, c.main);
                // Each sub-dialog opens over the main box, is filled and confirmed.
                for (const SubEntry& s : c.subs)
                    host::clickButton(dialog, s.button);
            } else if (sub < c.subs.size()) {
                enter(dialog, c.subs[sub++].entry);
            }
            host::clickButton(dialog, 1);
        });
        ASSERT_EQ(mRunDialogCommand(c.dialog), 1);
        EXPECT_EQ(shown, 1 + static_cast<int>(c.subs.size()));
        const std::string command = mPendingCommandSlot(2).value_or("");
        EXPECT_EQ(command, c.command);
        if (!extras.answer.empty())
            mPendingCommandSlot(2) = command + extras.answer;
        mSessionView().mClearAll();
        mBusyFlag(1);
        INT4 done = 0;
        for (int round = 0; round < 40 && mBusyFlag(2) != 0; ++round)
            if (!mRunSessionRound(done))
                break;
        mFlushMessages();
        const std::string session = sessionText();
        EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes.front().text);
        boxes.boxes.clear();
    }

    template <std::size_t N> void runCases(const FullCase (&cases)[N], const CaseExtras& extras = {}) {
        for (const FullCase& c : cases)
            runCase(c, extras);
    }
};

} // namespace ksxtest
