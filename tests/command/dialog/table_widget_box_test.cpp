// The boxes a table cell's keyword menu opens in a running dialog: "&More" shows the chooser box
// with the column's choices (OK, a double click, Esc), "&Use " the column editor box, whose first
// enabled text box gives the text; what they give is written into the active cell.
#include "command/command_feed.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/dialog_source.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_widget.h"
#include "command/dialog/table_widget_box.h"
#include "host/sys/paths.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Box 0 holds a table (element 2) whose cycle column has the two special entries; box 1 is the
// chooser box, box 2 the entry box (its elements 12 and 13 choose column or values, 14 and 15
// are their text boxes).
std::string source() {
    const std::string arg =
        " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1";
    std::string s = "dialog 9\nchooser 1\nentry 2\n"
                    "box \"Main\" 400 300 0 3\ngroup 0\ngroup 2\ngroup 1 3\n"
                    "box \"Choose\" 200 100 4 5\ngroup 4\ngroup 5\n"
                    "box \"Entry\" 200 120 6 17\ngroup 12 13\ngroup 14\ngroup 15\ngroup 16 17\n"
                    "box \"Sub\" 300 150 18 20\ngroup 18\ngroup 19 20\n"
                    "element static 0 10 5 50 10 -1 10=\"Colours\"\n"
                    "element button 0 300 250 50 14 -1 8=\"OK\"\n"
                    "element table 0 10 20 300 100 -1 7=4 8=\"Colours\" 9=0\n"
                    "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
                    "column 1 0 60 \"Colour\" \"\" \"Colour\" \"\" -1 -2 keywords \"Auto\" \"&More...\" \"\" "
                    "\"&Use column...\" chooser \"Red\" \"Green\" \"Blue\"" +
                    arg +
                    "\n"
                    "element button 1 240 250 50 14 -1 8=\"Cancel\"\n"
                    "element list 0 10 10 100 60 -1\n"
                    "element button 0 10 80 50 14 -1 8=\"OK\"\n";
    for (int i = 0; i < 6; ++i)
        s += "element static 0 10 5 10 10 -1 10=\"\"\n";
    s += "element radio 0 10 10 60 12 -1 8=\"Column\" 9=\"\"\n"
         "element radio 0 10 30 60 12 -1 8=\"Values\" 9=\"\"\n"
         "element text 0 80 10 60 12 12 7=0 8=1 9=1 10=1 14=-1 17=-1 21=-1 24=1 29=\"Column\"\n"
         "element text 0 80 30 60 12 13 7=0 8=1 9=1 10=1 14=-1 17=-1 21=-1 24=1 29=\"Values\"\n"
         "element button 0 10 90 50 14 -1 8=\"OK\"\n"
         "element button 1 70 90 50 14 -1 8=\"Cancel\"\n"
         "element table 0 10 20 200 80 -1 7=4 8=\"More colours\" 9=0\n"
         "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
         "column 1 0 60 \"Colour\" \"\" \"Colour\" \"\" -1 -2 keywords \"Red\" \"Blue\"" +
         arg +
         "\n"
         "element button 0 10 120 50 14 -1 8=\"OK\"\n"
         "element button 1 70 120 50 14 -1 8=\"Cancel\"\n"
         "default 13 1\nend\n";
    return s;
}

class TableWidgetBoxTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        char pattern[] = "/tmp/ksx_tbwbox_XXXXXX";
        dir_ = mkdtemp(pattern);
        before_ = host::runtimeFilesDir();
        fs::copy_file(fs::path(before_) / "KSX13.STR", dir_ / "KSX13.STR");
        CmDialogFiles files;
        std::string error;
        EXPECT_TRUE(mAssembleDialogSource(source(), files, error)) << error;
        std::ofstream(dir_ / "KSX13.INX", std::ios::binary) << files.index;
        std::ofstream(dir_ / "KSX13.DLG", std::ios::binary) << files.definitions;
        setenv("KSX13_RESOURCES", dir_.string().c_str(), 1);
    }
    void TearDown() override {
        setenv("KSX13_RESOURCES", before_.c_str(), 1);
        fs::remove_all(dir_);
        host::setDialogResponder({});
        mResetDialogMemory();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    // Each showing of a box is answered by the next step; the main box runs `main`.
    void run(std::function<void(host::WindowId)> main,
             std::vector<std::function<void(host::WindowId)>> boxes) {
        boxes_ = std::move(boxes);
        next_ = 0;
        host::setDialogResponder([this, main](host::WindowId d) {
            titles.push_back(host::windowTitle(d));
            if (titles.size() == 1)
                main(d);
            else if (next_ < boxes_.size())
                boxes_[next_++](d);
            else
                host::endDialog(d, 1);
        });
        mRunDialogCommand(9);
    }
    static std::string cell() {
        CmPushedTable pushed(mFindTable(2));
        return mGetCellText(1, 1);
    }
    static void activateColour(host::WindowId d) {
        const host::WindowId widget = host::childById(d, 2);
        TbwState* st = mLockTableWidget(widget);
        ASSERT_NE(st, nullptr);
        host::setFocus(st->edit);
        mMoveActiveCell(1, 1, widget);
    }
    std::vector<std::string> titles;
    ksxtest::BoxRecorder messages;

private:
    fs::path dir_;
    std::string before_;
    std::vector<std::function<void(host::WindowId)>> boxes_;
    std::size_t next_ = 0;
};

TEST_F(TableWidgetBoxTest, ChooserBoxWritesThePickedEntry) {
    std::vector<std::string> listed, cells;
    run(
        [&](host::WindowId d) {
            activateColour(d);
            const host::WindowId widget = host::childById(d, 2);
            mApplyMenuChoice(widget, 2); // OK on the selection
            cells.push_back(cell());
            mApplyMenuChoice(widget, 2); // a double click
            cells.push_back(cell());
            mApplyMenuChoice(widget, 2); // Esc: nothing changes
            cells.push_back(cell());
            mApplyMenuChoice(widget, 2); // OK without a selection: nothing changes
            cells.push_back(cell());
            host::clickButton(d, 3);
        },
        {[&](host::WindowId d) {
             listed = host::listItems(d, 4);
             EXPECT_TRUE(host::isWindowEnabled(host::childById(d, 4)));
             host::listSetSelection(d, 4, 1);
             host::clickButton(d, 1);
         },
         [](host::WindowId d) {
             host::listSetSelection(d, 4, 2);
             host::sendMessage(d, host::WM_COMMAND, 4u | (host::LBN_DBLCLK << 16), 0);
         },
         [](host::WindowId d) {
             host::listSetSelection(d, 4, 0);
             host::sendMessage(d, host::WM_KEYDOWN, 0x1B, 0);
         },
         [](host::WindowId d) { host::clickButton(d, 1); }});
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Choose", "Choose", "Choose", "Choose"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(cells, (std::vector<std::string>{"Green", "Blue", "Blue", "Blue"}));
}

TEST_F(TableWidgetBoxTest, EntryBoxWritesTheTextOfItsFirstEnabledTextBox) {
    std::vector<std::string> cells;
    std::vector<bool> enabled;
    run(
        [&](host::WindowId d) {
            activateColour(d);
            const host::WindowId widget = host::childById(d, 2);
            mApplyMenuChoice(widget, 4);
            cells.push_back(cell());
            mApplyMenuChoice(widget, 4); // Cancel: nothing changes
            cells.push_back(cell());
            host::clickButton(d, 3);
        },
        {[&](host::WindowId d) {
             // The column takes no columns: "Column" and its text box are off, "Values" is on.
             for (uint32_t id : {12u, 13u, 14u, 15u})
                 enabled.push_back(host::isWindowEnabled(host::childById(d, id)));
             host::setWindowText(host::childById(d, 14), "Green");
             host::setWindowText(host::childById(d, 15), "Red");
             host::clickButton(d, 1);
         },
         [](host::WindowId d) {
             host::setWindowText(host::childById(d, 15), "Blue");
             host::clickButton(d, 17);
         }});
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Entry", "Entry"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(cells, (std::vector<std::string>{"Red", "Red"}));
}

// A sub-dialog's table keeps what OK leaves in it; Cancel and Esc put back what it held when it
// opened.
TEST_F(TableWidgetBoxTest, SubDialogTablesAreRevertedByCancel) {
    std::vector<std::string> cells;
    const auto cellOfSub = [] {
        CmPushedTable pushed(mFindTable(18));
        return mGetCellText(1, 1);
    };
    run(
        [&](host::WindowId d) {
            mMakeDialogBox(3); // OK
            cells.push_back(cellOfSub());
            mMakeDialogBox(3); // Cancel
            cells.push_back(cellOfSub());
            EXPECT_EQ(mMakeDialogBox(3), kBoxCancelled); // Esc
            cells.push_back(cellOfSub());
            host::clickButton(d, 3);
        },
        {[](host::WindowId d) {
             {
                 CmPushedTable pushed(mFindTable(18));
                 EXPECT_TRUE(mSetCellText(1, "Red", false, 1));
             }
             host::clickButton(d, 1);
         },
         [](host::WindowId d) {
             {
                 CmPushedTable pushed(mFindTable(18));
                 EXPECT_TRUE(mSetCellText(1, "Blue", false, 1));
             }
             host::clickButton(d, 20);
         },
         [](host::WindowId d) {
             {
                 CmPushedTable pushed(mFindTable(18));
                 EXPECT_TRUE(mSetCellText(1, "Blue", false, 1));
             }
             host::sendMessage(d, host::WM_KEYDOWN, 0x1B, 0);
         }});
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Sub", "Sub", "Sub"}));
    EXPECT_EQ(cells, (std::vector<std::string>{"Red", "Red", "Red"}));
}

// Outside a running dialog, and for a box that is neither the chooser nor the entry box, the
// runner answers cancelled.
TEST_F(TableWidgetBoxTest, NoRunningDialogOrOtherBoxIsCancelled) {
    std::string result = "kept";
    EXPECT_FALSE(mRunTableBox(1, {"Red"}, result));
    bool refused = false;
    run(
        [&](host::WindowId d) {
            refused = !mRunTableBox(0, {"Red"}, result);
            host::clickButton(d, 3);
        },
        {});
    EXPECT_TRUE(refused);
    EXPECT_EQ(result, "kept");
}

} // namespace
