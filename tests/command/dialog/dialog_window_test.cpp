// The generated dialog window driven headless: a refused entry shown again with its faulty
// characters selected, the variable list and its multiple choice, sub-dialogs (Cancel restores,
// nesting refused past four), Reset Defaults, help, and the storage of new variables.
#include "command/dialog/dialog_window.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/dialog_source.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_book.h"
#include "host/help/help_service.h"
#include "host/sys/paths.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "services/variable_kind.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Dialog 7: a columns box (element 3) with a sub-dialog button (5) opening box 1, whose check box
// (7) and text box (9) store into new columns; box 1 has a further button (11) opening box 2,
// which opens box 3 (13), which opens box 4 (15), which opens box 5 (17); box 5's button (19)
// would open box 6, a fifth nested sub-dialog. Element 10 of box 0 is a Help button.
const char* const kWindowSource = R"(dialog 7
box "Main" 200 100 0 10 help 4
group 0
group 2 3
group 4
group 1 5 10
box "Storage" 100 60 6 11
group 7 9 6 8 11
box "Two" 50 50 12 13
group 12 13
box "Three" 50 50 14 15
group 14 15
box "Four" 50 50 16 17
group 16 17
box "Five" 50 50 18 19
group 18 19
box "Six" 50 50 20 21
group 20 21
element list 0 5 5 60 80 -1
element button 0 150 80 40 14 -1 8="OK"
element static 0 70 5 100 10 -1 10="&Variables:"
element text 2 70 16 120 12 -1 7=1 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=0 27="DESCRIBE " 29="Variables"
element check 0 70 40 100 12 3 7="&Means" 8=";\n  MEANS" 9=""
element button 3 70 80 40 14 -1 7=1 8="Storage..."
element button 0 60 40 30 14 -1 8="OK"
element check 1 5 5 80 12 -1 7="&Fits" 8=";\n  FITS" 9="FITS" 10=-1 11=2 12=-1 13=0 14=0 15=0 16=0 17=0
element button 1 60 20 30 14 -1 8="Cancel"
element text 2 5 20 50 12 7 7=0 8=1 9=0 10=1 14=-1 17=-1 21=-1 24=1 27=";\n  STORE " 29="Storage"
element button 2 110 80 40 14 -1 8="Help"
element button 3 5 40 30 14 -1 7=2 8="More"
element button 0 5 5 30 14 -1 8="OK"
element button 3 5 20 30 14 -1 7=3 8="More"
element button 0 5 5 30 14 -1 8="OK"
element button 3 5 20 30 14 -1 7=4 8="More"
element button 0 5 5 30 14 -1 8="OK"
element button 3 5 20 30 14 -1 7=5 8="More"
element button 0 5 5 30 14 -1 8="OK"
element button 3 5 20 30 14 -1 7=6 8="More"
element button 0 5 5 30 14 -1 8="OK"
element static 0 5 20 30 14 -1 10="deep"
template 3 4 7 9
end
)";

class DialogWindowTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        for (int column : {1, 2, 3, 5})
            for (int row = 1; row <= 4; ++row)
                mSetNumericCell(column, row, row);
        for (int row = 1; row <= 4; ++row)
            mSetAlphaCell(4, row, "x");
        mSetVarLabel(COLUMN_VARIABLE, 5, "Yield", 0, 0);
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        char pattern[] = "/tmp/ksx_dlgwin_XXXXXX";
        dir_ = mkdtemp(pattern);
        before_ = host::runtimeFilesDir();
        fs::copy_file(fs::path(before_) / "KSX13.STR", dir_ / "KSX13.STR");
        CmDialogFiles files;
        std::string error;
        EXPECT_TRUE(mAssembleDialogSource(kWindowSource, files, error)) << error;
        std::ofstream(dir_ / "KSX13.INX", std::ios::binary) << files.index;
        std::ofstream(dir_ / "KSX13.DLG", std::ios::binary) << files.definitions;
        setenv("KSX13_RESOURCES", dir_.string().c_str(), 1);
    }
    void TearDown() override {
        setenv("KSX13_RESOURCES", before_.c_str(), 1);
        fs::remove_all(dir_);
        host::setDialogResponder({});
        host::setHelpViewer({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    static std::string slot(int n) { return mPendingCommandSlot(n).value_or(""); }
    static host::WindowId child(host::WindowId dialog, uint32_t id) { return host::childById(dialog, id); }
    static void type(host::WindowId dialog, uint32_t id, const std::string& text) {
        host::setFocus(child(dialog, id));
        host::setWindowText(child(dialog, id), text);
    }
    static void key(host::WindowId dialog, uint32_t vk) {
        host::sendMessage(dialog, host::WM_KEYDOWN, vk, 0);
    }
    // Answers each showing of a box with the next step; a step left out cancels.
    void script(std::vector<std::function<void(host::WindowId)>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        host::setDialogResponder([this](host::WindowId dialog) {
            titles.push_back(host::windowTitle(dialog));
            if (next_ < steps_.size())
                steps_[next_++](dialog);
            else
                host::endDialog(dialog, 1);
        });
    }
    std::vector<std::string> titles;
    ksxtest::BoxRecorder boxes;

private:
    fs::path dir_;
    std::string before_;
    std::vector<std::function<void(host::WindowId)>> steps_;
    std::size_t next_ = 0;
};

// OK with a text column: the message, then the dialog again with the column selected in the text;
// the corrected entry generates the command.
TEST_F(DialogWindowTest, RefusedEntryIsShownAgainWithItsCharactersSelected) {
    int start = -1, length = -1;
    std::string shownText;
    script({[](host::WindowId d) {
                // Pasted while the focus is elsewhere: only the check of OK sees it.
                host::setWindowText(child(d, 3), "C1 C4 C2");
                host::clickButton(d, 1);
            },
            [&](host::WindowId d) {
                shownText = host::windowTitle(child(d, 3));
                host::editSelection(d, 3, start, length);
                EXPECT_EQ(host::focusWindow(), child(d, 3));
                type(d, 3, "C1 C2");
                host::clickButton(d, 1);
            }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Invalid Variables.\n\nThe following is a text column: \"C4\".\n\nUse 1 or more "
              "distinct numeric columns of equal length.");
    EXPECT_EQ(shownText, "C1 C4 C2");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(slot(2), "DESCRIBE C1 C2.\n");
}

// The list offers the columns the box accepts (not the text column C4); choosing C1, C2, C3 and
// C5 together writes a run and a single name; Cancel after a refusal queues nothing.
TEST_F(DialogWindowTest, VariableListWithMultipleChoice) {
    std::vector<std::string> offered;
    std::string written;
    script({[&](host::WindowId d) {
        host::setFocus(child(d, 3));
        const uint32_t list = 0 + kMultipleListOffset;
        offered = host::listItems(d, list);
        host::listSelectItemRange(d, list, 0, 3, true);
        host::sendMessage(d, host::WM_COMMAND, list | (host::LBN_DBLCLK << 16), 0);
        written = host::windowTitle(child(d, 3));
        host::clickButton(d, 1);
    }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"C1", "C2", "C3", "C5     Yield"}));
    EXPECT_EQ(written, "C1-C3 Yield");
    EXPECT_EQ(slot(2), "DESCRIBE C1-C3 'Yield'.\n");
}

// A sub-dialog: its entries stay after OK and are restored by Cancel; the storing check box and
// a new name typed in a storage box get Name commands for a free block of columns.
TEST_F(DialogWindowTest, SubDialogsAndNewVariables) {
    script({[](host::WindowId d) {
                type(d, 3, "C1");
                host::clickButton(d, 5);
                host::clickButton(d, 1);
            },
            [](host::WindowId d) {
                // Box 1, confirmed: the fits and a new column named Resid.
                host::clickButton(d, 7);
                type(d, 9, "Resid");
                host::clickButton(d, 1);
            }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Storage"}));
    EXPECT_EQ(slot(1), "Name c6 = 'FITS1' c7 = 'FITS2' c8 = 'Resid'\n");
    EXPECT_EQ(slot(2), "DESCRIBE C1;\n  FITS 'FITS1'-'FITS2';\n  STORE 'Resid'.\n");
    // Cancel in the sub-dialog restores what it showed when it opened.
    for (int n = 0; n < 3; ++n)
        mPendingCommandSlot(n).reset();
    titles.clear();
    script({[](host::WindowId d) {
                host::clickButton(d, 5);
                host::clickButton(d, 1);
            },
            [](host::WindowId d) {
                host::clickButton(d, 7);
                type(d, 9, "");
                host::clickButton(d, 8);
            }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(slot(2), "DESCRIBE C1;\n  FITS 'FITS1'-'FITS2';\n  STORE 'Resid'.\n");
}

// Sub-dialogs nest four deep above the main box; the fifth is refused, the boxes above it work on.
TEST_F(DialogWindowTest, FifthNestedSubDialogAndBoxNumbersAreRefused) {
    std::vector<std::function<void(host::WindowId)>> steps;
    steps.push_back([](host::WindowId d) {
        type(d, 3, "C1");
        host::clickButton(d, 5);
        host::clickButton(d, 1);
    });
    steps.push_back([](host::WindowId d) {
        host::clickButton(d, 11);
        host::clickButton(d, 6);
    });
    for (uint32_t button : {13u, 15u})
        steps.push_back([button](host::WindowId d) {
            host::clickButton(d, button);
            host::clickButton(d, button - 1);
        });
    steps.push_back([](host::WindowId d) {
        EXPECT_EQ(mMakeDialogBox(50), kBoxFailed);
        EXPECT_EQ(mMakeDialogBox(5), kBoxFailed);
        host::clickButton(d, 17);
        host::clickButton(d, 16);
    });
    script(steps);
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Storage", "Two", "Three", "Four"}));
    EXPECT_EQ(slot(2), "DESCRIBE C1.\n");
}

// F3 brings back the defaults and F1 opens the box's help; Enter on a bad entry stays in the box.
TEST_F(DialogWindowTest, ResetDefaultsHelpAndKeys) {
    std::vector<host::HelpRequest> help;
    host::setHelpViewer([&](const host::HelpRequest& r) {
        help.push_back(r);
        return true;
    });
    std::string afterReset;
    bool stillOpen = false;
    script({[](host::WindowId d) {
                type(d, 3, "C1");
                host::clickButton(d, 1);
            },
            [&](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(child(d, 3)), "C1");
                key(d, host::VK_F3);
                afterReset = host::windowTitle(child(d, 3));
                key(d, host::VK_F1);
                host::clickButton(d, 10);
                type(d, 3, "C9x");
                key(d, host::VK_RETURN);
                stillOpen = !host::isDialogEnded(d);
                type(d, 3, "C2");
                key(d, host::VK_RETURN);
            }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(mRunDialogCommand(7), 1);
    EXPECT_EQ(afterReset, "");
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].context, 704u);
    EXPECT_EQ(help[0].file, "KSX13.HLP");
    // The Help button asks for the help of the command the dialog builds.
    EXPECT_EQ(help[0].word, "DESCRIBE");
    EXPECT_EQ(help[0].key, "DESC");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(slot(2), "DESCRIBE C2.\n");
}

// The main box's system menu carries Reset Defaults after a separator; choosing it brings back
// the defaults. A sub-dialog's system menu has no such item.
TEST_F(DialogWindowTest, ResetDefaultsFromTheSystemMenu) {
    std::vector<host::MenuItem> items;
    std::string afterReset;
    bool subHasReset = true;
    script({[&](host::WindowId d) {
                items = host::menuItems(host::systemMenu(d));
                type(d, 3, "C1");
                EXPECT_TRUE(host::chooseSystemMenuItem(d, kResetDefaultsCommand));
                afterReset = host::windowTitle(child(d, 3));
                type(d, 3, "C2");
                host::clickButton(d, 5);
                host::clickButton(d, 1);
            },
            [&](host::WindowId d) {
                subHasReset = host::chooseSystemMenuItem(d, kResetDefaultsCommand);
                host::clickButton(d, 1);
            }});
    EXPECT_EQ(mRunDialogCommand(7), 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].isSeparator());
    EXPECT_EQ(items[1].id, kResetDefaultsCommand);
    EXPECT_EQ(items[1].text, "&Reset Defaults\tF3");
    EXPECT_EQ(afterReset, "");
    EXPECT_FALSE(subHasReset);
    EXPECT_EQ(slot(2), "DESCRIBE C2.\n");
}

// Each showing reads the dialog-box preference into the switch the column checks use.
TEST_F(DialogWindowTest, HiddenColumnsFollowThePreference) {
    for (const bool all : {false, true}) {
        mSetUseAllColumnsHook([all] { return all; });
        script({[&](host::WindowId d) { host::endDialog(d, 1); }});
        EXPECT_EQ(mRunDialogCommand(7), 0);
        EXPECT_EQ(mGetUseHiddenColumns(), all);
    }
    mSetUseAllColumnsHook({});
}

// A radio button marked for distinct graphs turns the switch on when chosen; choosing another
// button of its group turns it off, whichever side of the marked button it lies.
TEST_F(DialogWindowTest, DistinctGraphsFollowTheChosenRadioButton) {
    const char* const source = "dialog 1\nbox \"B\" 100 100 0 5\ngroup 3 4 5\ngroup 1\n"
                               "element list 0 0 0 1 1 -1\nelement button 0 50 50 20 10 -1 8=\"OK\"\n"
                               "element radio 1 0 0 0 0 -1 8=3 9=5\n"
                               "element radio 0 0 0 40 10 -1 8=\"&One\" 9=\"\"\n"
                               "element radio 0 0 10 40 10 -1 8=\"&Separate\" 9=\"\" 10=1\n"
                               "element radio 0 0 20 40 10 -1 8=\"&Panel\" 9=\"\"\n"
                               "default 3 1\ntemplate 3\nend\n";
    std::string error;
    CmDialogRecord record(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&record);
    mTableBookState().distinctGraphs = false;
    mBeginDialogWindow(record, 1, std::vector<int16_t>(6, 0), std::vector<std::string>(6), false);
    std::vector<bool> seen;
    host::setDialogResponder([&](host::WindowId d) {
        for (uint32_t radio : {4u, 5u, 4u, 3u, 3u})
            host::clickButton(d, radio), seen.push_back(mTableBookState().distinctGraphs);
        host::clickButton(d, 1);
    });
    EXPECT_EQ(mMakeDialogBox(0), kBoxConfirmed);
    mEndDialogWindow();
    mBeginTableBook(nullptr);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, false}));
}

} // namespace

namespace {

// Cross-field rules over three text boxes (elements 2, 3, 4): the message and the element shown.
TEST_F(DialogWindowTest, CrossFieldRules) {
    struct RuleCase {
        const char* relation;
        std::vector<std::string> texts;
        const char* message; // empty: the rule passes
        int element;
    };
    const RuleCase cases[] = {
        {"relation 6 2 3", {"", "C1", ""}, "You specified the B without the A.\n", 2},
        {"relation 10 2 3 4",
         {"C1", "", ""},
         "Specify values for any 2 of the following:\n  A\n  B\n  C.\n",
         2},
        {"relation 10 2 3 4", {"C1", "C2", ""}, "", -1},
        {"relation 2 2 3",
         {"C1", "C2 C1", ""},
         "Use different columns for each of the following: B and A.\n",
         3},
        {"relation 7 2 3 \"Data\"", {"", "", ""}, "You didn't specify Data.\n", 2},
    };
    for (const RuleCase& c : cases) {
        std::string source = "dialog 1\nbox \"B\" 10 10 0 4\ngroup 2 3 4\nelement list 0 0 0 1 1 -1\n"
                             "element button 0 0 0 1 1 -1\n";
        for (const char* label : {"A", "B", "C"})
            source +=
                std::string("element text 2 0 0 1 1 -1 7=0 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=1 29=\"") +
                label + "\"\n";
        source += std::string(c.relation) + "\ntemplate 2 3 4\nend\n";
        std::string error;
        const CmDialogRecord record(mAssembleDialogRecord(source, 1, error));
        ASSERT_EQ(error, "") << c.relation;
        const std::vector<uint8_t> values =
            mBuildValueEntry({0, 0, 0, 0, 0}, {"", "", c.texts[0], c.texts[1], c.texts[2]});
        boxes.boxes.clear();
        INT4 cancelled = 0;
        CmDialogFocus focus;
        const INT2 result = mGenerateCommand(record, values, cancelled, focus, true);
        if (std::string(c.message).empty()) {
            EXPECT_EQ(result, 0) << c.relation;
            EXPECT_TRUE(boxes.boxes.empty()) << c.relation;
            continue;
        }
        EXPECT_NE(result, 0) << c.relation;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.relation;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        EXPECT_EQ(focus.element, c.element) << c.relation;
    }
}

} // namespace
