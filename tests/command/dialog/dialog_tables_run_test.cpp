// Authored dialogs with tables, run as a user runs them: cells typed into the tables, OK, the
// table text in slot 2, the tables shown again at the next opening of the same run, and the saved
// files gone at restart.
#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_saved.h"
#include "command/dialog/table_widget.h"
#include "command/session_loop.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

enum : int { kPlotDialog = 4, kPlotGraphs = 3, kTimeSeriesDialog = 5, kSeriesTable = 3, kTimeTable = 25 };

class DialogTablesRunTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        for (int column = 1; column <= 4; ++column)
            for (int row = 1; row <= 5; ++row)
                mSetNumericCell(column, row, row * column);
        clearSlots();
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetDialogMemory();
        mDeleteSavedTableFiles();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    static void clearSlots() {
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
    }
    static std::string slot(int n) { return mPendingCommandSlot(n).value_or(""); }
    // A user who reads the table of `element`, types `cells` (column, row, text) into it and
    // presses `press`.
    void user(int element, std::map<std::pair<int, int>, std::string> cells, uint32_t press) {
        host::setDialogResponder([=, this](host::WindowId dialog) {
            shown.clear();
            const CmTableHandle h = mFindTable(element);
            ASSERT_NE(h, 0u);
            CmPushedTable pushed(h);
            for (uint32_t r = 1; r <= 3; ++r)
                shown.push_back(mGetCellText(1, r) + "|" + mGetCellText(2, r));
            for (const auto& [at, text] : cells)
                EXPECT_TRUE(mSetCellText(at.first, text, false, static_cast<uint32_t>(at.second))) << text;
            host::clickButton(dialog, press);
        });
    }
    std::vector<std::string> shown;
    ksxtest::BoxRecorder boxes;
};

TEST_F(DialogTablesRunTest, PlotWritesItsTablesAndReopensWithThem) {
    user(kPlotGraphs, {{{1, 1}, "C1"}, {{2, 1}, "C2"}, {{1, 2}, "C3"}, {{2, 2}, "C4"}}, 1);
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    EXPECT_EQ(slot(2), "PLOT C1*C2 C3*C4;\n  Symbol.\n");
    EXPECT_EQ(shown, (std::vector<std::string>{"|", "|", "|"}));
    const std::string file = mSavedTableFile(kPlotDialog);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    // The next opening shows the tables as OK left them; Cancel changes nothing saved.
    clearSlots();
    user(kPlotGraphs, {{{1, 3}, "C2"}}, 6);
    EXPECT_EQ(mRunDialogCommand(kPlotDialog), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"C1|C2", "C3|C4", "|"}));
    // A graph row with only one variable fails the row check: the message, and the dialog again.
    clearSlots();
    int showings = 0;
    host::setDialogResponder([&](host::WindowId dialog) {
        ++showings;
        const CmTableHandle h = mFindTable(kPlotGraphs);
        CmPushedTable pushed(h);
        mSetCellText(2, showings == 1 ? "" : "C1", false, 2);
        host::clickButton(dialog, 1);
    });
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1);
    EXPECT_EQ(showings, 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "If you specify the Y variable, you also need to specify the X variable.");
    EXPECT_EQ(slot(2), "PLOT C1*C2 C3*C1;\n  Symbol.\n");
    EXPECT_EQ(mSavedTableFile(kPlotDialog), file);
    // Restart deletes the saved tables.
    mResetEngineState();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(mSavedTableFile(kPlotDialog), "");
}

TEST_F(DialogTablesRunTest, TimeSeriesPlotWithItsTimeScaleTable) {
    user(kSeriesTable, {{{1, 1}, "C2"}}, 1);
    ASSERT_EQ(mRunDialogCommand(kTimeSeriesDialog), 1);
    EXPECT_EQ(slot(2), "TSPLOT C2.\n");
    clearSlots();
    user(kSeriesTable, {}, 1);
    ASSERT_EQ(mRunDialogCommand(kTimeSeriesDialog), 1);
    EXPECT_EQ(shown.at(0), "C2|");
    EXPECT_EQ(slot(2), "TSPLOT C2.\n");
    // The Index scale's table came back with the book: one unit column.
    user(kTimeTable, {}, 6);
    mRunDialogCommand(kTimeSeriesDialog);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The Time/Scale button sets up the scale the options choose and opens its box: the time-scale
// box for Index and Calendar, the stamp box for Stamp.
TEST_F(DialogTablesRunTest, TimeScaleButtonOpensTheBoxOfTheChosenScale) {
    const struct {
        uint32_t option;
        const char* box;
    } cases[] = {{14, "Time Scale"}, {15, "Time Scale"}, {17, "Time Stamp"}};
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        host::setDialogResponder([&](host::WindowId dialog) {
            titles.push_back(host::windowTitle(dialog));
            if (titles.size() == 1) {
                host::clickButton(dialog, c.option);
                host::clickButton(dialog, 11);
                host::clickButton(dialog, 6);
            } else {
                host::endDialog(dialog, 1);
            }
        });
        mRunDialogCommand(kTimeSeriesDialog);
        EXPECT_EQ(titles, (std::vector<std::string>{"Time Series Plot", c.box})) << c.option;
    }
}

} // namespace

namespace {

// The user types into the table's cells through its widget: characters into the cell being
// edited, Right to the next column, and OK while the last cell is still being edited: that cell
// is written before the tables close, and nothing asserts.
TEST_F(DialogTablesRunTest, TypingIntoTheWidgetAndOk) {
    std::string focusedList;
    host::setDialogResponder([&](host::WindowId dialog) {
        const host::WindowId widget = host::childById(dialog, kPlotGraphs);
        ASSERT_NE(widget, 0u);
        const TbwState* st = mLockTableWidget(widget);
        ASSERT_NE(st, nullptr);
        host::setFocus(widget);
        ASSERT_EQ(host::focusWindow(), st->edit);
        // The Y column takes variables: the box's list is filled for the cell.
        focusedList = host::listCount(dialog, 0) > 0 ? host::listItems(dialog, 0)[0] : "";
        for (const char* text : {"C3", "", "C4"}) {
            if (*text == 0)
                host::sendMessage(st->edit, host::WM_KEYDOWN, host::VK_RIGHT, 0);
            for (const char* c = text; *c != 0; ++c)
                host::sendMessage(st->edit, host::WM_CHAR, static_cast<unsigned char>(*c), 0);
        }
        host::clickButton(dialog, 1);
    });
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1);
    EXPECT_EQ(slot(2), "PLOT C3*C4;\n  Symbol.\n");
    EXPECT_EQ(focusedList, "C1");
    EXPECT_TRUE(boxes.assertions().empty()) << boxes.assertions().front();
}

// Tab in a table cell writes the cell before the focus moves on; a text the table refuses keeps
// the key (and the focus) with the text still in the cell.
TEST_F(DialogTablesRunTest, TabWritesTheCellOrKeepsARefusedText) {
    struct Case {
        const char* typed;
        host::LRESULT kept;
        const char* cell; // the table's cell afterwards
        std::size_t messages;
    };
    const Case cases[] = {{"C3", 0, "C3", 0}, {"Cx", 1, "", 1}};
    for (const Case& c : cases) {
        std::string edit, cell;
        host::LRESULT kept = -1;
        boxes.boxes.clear();
        host::setDialogResponder([&](host::WindowId dialog) {
            const TbwState* st = mLockTableWidget(host::childById(dialog, kPlotGraphs));
            ASSERT_NE(st, nullptr);
            host::setFocus(st->edit);
            for (const char* p = c.typed; *p != 0; ++p)
                host::sendMessage(st->edit, host::WM_CHAR, static_cast<unsigned char>(*p), 0);
            kept = host::sendMessage(dialog, host::WM_KEYDOWN, host::VK_TAB, 0);
            edit = host::editText(st->edit);
            CmPushedTable pushed(mFindTable(kPlotGraphs));
            cell = mGetCellText(1, 1);
            host::clickButton(dialog, 5);
        });
        mRunDialogCommand(kPlotDialog);
        EXPECT_EQ(kept, c.kept) << c.typed;
        EXPECT_EQ(edit, c.typed);
        EXPECT_EQ(cell, c.cell) << c.typed;
        EXPECT_EQ(boxes.boxes.size(), c.messages) << c.typed;
    }
}

// The RESTART command's road deletes the tables a dialog saved in the run.
TEST_F(DialogTablesRunTest, RestartDeletesTheSavedTables) {
    user(kPlotGraphs, {{{1, 1}, "C1"}, {{2, 1}, "C2"}}, 1);
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1);
    const std::string file = mSavedTableFile(kPlotDialog);
    ASSERT_TRUE(std::filesystem::exists(file));
    mRestartSession();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(mSavedTableFile(kPlotDialog), "");
}

// A table entry refused at OK shows the box again with the focus in the table's cell: the box's
// variable list is filled for that cell's variable column from the opening on.
TEST_F(DialogTablesRunTest, RefusedTableEntryReopensWithTheListFilledForTheCell) {
    int showing = 0;
    std::string focusedList;
    bool inTable = false;
    host::setDialogResponder([&](host::WindowId dialog) {
        if (showing++ == 0) {
            // A Y without its X: the row check refuses it.
            const CmTableHandle h = mFindTable(kPlotGraphs);
            CmPushedTable pushed(h);
            EXPECT_TRUE(mSetCellText(1, "C3", false, 1));
            host::clickButton(dialog, 1);
            return;
        }
        const host::WindowId widget = host::childById(dialog, kPlotGraphs);
        const TbwState* st = mLockTableWidget(widget);
        ASSERT_NE(st, nullptr);
        inTable = host::focusWindow() == st->edit;
        focusedList = host::listCount(dialog, 0) > 0 && host::isWindowEnabled(host::childById(dialog, 0))
                          ? host::listItems(dialog, 0)[0]
                          : "";
        host::clickButton(dialog, 5);
    });
    mRunDialogCommand(kPlotDialog);
    ASSERT_EQ(showing, 2);
    EXPECT_TRUE(inTable);
    EXPECT_EQ(focusedList, "C1");
    EXPECT_EQ(slot(2), "");
}

} // namespace

namespace {

// Plot's Symbols and colors button opens the attributes of the data-display row: a row by groups
// gives one row per group, and each symbol and colour the menus offer is written as the TYPE or
// COLOR number of the symbol or colour it names.
TEST_F(DialogTablesRunTest, PlotSymbolsAndColorsOfTheGroups) {
    enum : int { kDisplayTable = 4, kAttributesButton = 10, kAttributesTable = 14 };
    for (int row = 1; row <= 8; ++row) {
        mSetNumericCell(6, row, row);
        mSetNumericCell(7, row, 9 - row);
        mSetNumericCell(8, row, row);
    }
    const std::vector<std::pair<std::string, std::string>> choices = {
        {"Open circle", "Black"},  {"Filled circle", "Red"},  {"Open square", "Green"},
        {"Filled square", "Blue"}, {"Open triangle", "Cyan"}, {"Filled triangle", "Magenta"},
        {"Plus", "Yellow"},        {"Cross", "Dark Red"}};
    std::vector<std::string> titles, groups;
    host::setDialogResponder([&](host::WindowId dialog) {
        titles.push_back(host::windowTitle(dialog));
        if (titles.back() == "Symbols") {
            CmPushedTable pushed(mFindTable(kAttributesTable));
            for (uint32_t r = 1; r <= 8; ++r)
                groups.push_back(mGetCellText(0, r));
            for (uint32_t r = 1; r <= choices.size(); ++r) {
                EXPECT_TRUE(mSetCellText(1, choices[r - 1].first, false, r)) << choices[r - 1].first;
                EXPECT_TRUE(mSetCellText(2, choices[r - 1].second, false, r)) << choices[r - 1].second;
            }
            host::clickButton(dialog, 1);
            return;
        }
        {
            CmPushedTable pushed(mFindTable(kPlotGraphs));
            EXPECT_TRUE(mSetCellText(1, "C7", false, 1));
            EXPECT_TRUE(mSetCellText(2, "C6", false, 1));
        }
        {
            CmPushedTable pushed(mFindTable(kDisplayTable));
            EXPECT_TRUE(mSetCellText(2, "Group", false, 1));
            EXPECT_TRUE(mSetCellText(3, "C8", false, 1));
        }
        host::clickButton(dialog, kAttributesButton);
        host::clickButton(dialog, 1);
    });
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    EXPECT_EQ(titles, (std::vector<std::string>{"Plot", "Symbols"}));
    EXPECT_EQ(groups, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(slot(2),
              "PLOT C7*C6;\n  Symbol C8;\n    TYPE 1 6 11 12 19 20 2 3;\n    COLOR 1 2 3 4 5 6 7 8.\n");
}

} // namespace
