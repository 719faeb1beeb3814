// The dialog table widget's keyword menu (F4 and the header buttons, the chooser and column
// editor entries), its mouse (clicks, header presses, drag and Shift selection, the repeating
// drag step) and the reloads of the edit box from the table book.
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_widget.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "support/table_fixture.h"
#include "worksheet/truetype_fonts.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

// A dialog whose table has a cycle column with the two special menu entries and its own chooser
// list, a font column, a chooser box and an entry box of ten elements.
std::string menuDialogSource() {
    const std::string arg =
        " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1";
    std::string s =
        "dialog 1\nchooser 1\nentry 2\n"
        "box \"Main\" 400 300 0 1\n"
        "element button 0 300 250 50 14 -1 8=\"OK\"\n"
        "element table 0 10 10 300 100 -1 7=4 8=\"Colours\" 9=0\n"
        "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
        "column 1 0 60 \"Colour\" \"\" \"Colour\" \"\" -1 -2 keywords \"Auto\" \"&More...\" \"\" "
        "\"&Use column...\" chooser \"Red\" \"Green\" \"Blue\"" +
        arg +
        "\n"
        "column 1 0x100 60 \"Font\" \"\" \"Font\" \"\" -1 -2 keywords \"Auto\" \"&More...\" chooser "
        "\"Auto\"" +
        arg +
        "\n"
        "box \"Choose\" 200 100 2 3\n"
        "element list 0 10 10 100 60 -1\n"
        "element button 0 10 80 50 14 -1 8=\"OK\"\n"
        "box \"Entry\" 200 100 4 13\n";
    for (int i = 0; i < 6; ++i)
        s += "element static 0 10 10 50 10 -1 10=\"x\"\n";
    s += "element radio 0 10 10 50 10 -1 7=\"Column\"\nelement radio 0 10 30 50 10 -1 7=\"Values\"\n";
    s += "element text 0 10 50 50 10 -1\nelement text 0 10 70 50 10 -1\nend\n";
    return s;
}

class TableWidgetMouseTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        ksxtest::TableFixture::SetUp();
        host::resetWindowModel();
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Dialog;
        spec.rect = {0, 0, 600, 400};
        dialog = host::createWindow(spec);
        host::setPopupMenuResponder([this](const host::PopupMenuRequest& r) {
            shown.push_back(r);
            return choice;
        });
    }
    void TearDown() override {
        host::setPopupMenuResponder(nullptr);
        mSetTableBoxRunner(nullptr);
        host::setKeyDown(host::VK_SHIFT, false);
        host::resetWindowModel();
        mBeginTableBook(&record);
        ksxtest::TableFixture::TearDown();
    }
    host::WindowId make(int element, uint32_t maxRows = 0) {
        const CmTableHandle t = mCreateTable(element);
        mOpenTable(t);
        if (maxRows != 0)
            mTableOf(t)->maxRows = maxRows;
        return mCreateTableWidget(dialog, element, TbwScales{});
    }
    static void key(host::WindowId w, uint32_t vk) {
        host::sendMessage(mLockTableWidget(w)->edit, host::WM_KEYDOWN, vk, 0);
    }
    static void mouse(host::WindowId w, uint32_t message, int32_t x, int32_t y, bool shift = false) {
        host::sendMessage(
            w, message, shift ? kMouseShift : 0,
            static_cast<host::LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint16_t>(x)));
    }
    // The centre of a cell of the widget.
    static std::pair<int32_t, int32_t> centre(host::WindowId w, int column, int row) {
        host::Rect r;
        EXPECT_TRUE(mGetCellRect(column, row, r, w));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static std::string cell(host::WindowId w, int column, int row) {
        CmPushedTable pushed(mLockTableWidget(w)->table);
        return mGetCellText(column, static_cast<uint32_t>(row));
    }
    host::WindowId dialog = 0;
    uint32_t choice = 0;
    std::vector<host::PopupMenuRequest> shown;
};

TEST_F(TableWidgetMouseTest, F4OpensTheMenuAndAChoiceIsWritten) {
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    choice = 2; // Connect
    key(w, host::VK_F4);
    ASSERT_EQ(shown.size(), 1u);
    const host::PopupMenuRequest& menu = shown[0];
    ASSERT_EQ(menu.items.size(), 5u);
    EXPECT_EQ(menu.items[0].text, "Symbol");
    EXPECT_EQ(menu.items[4].id, 5u);
    EXPECT_EQ(menu.owner, w);
    // At the lower left corner of the header button of column 1 (label 30, column 80, button 18).
    const host::Rect origin = host::windowRect(w);
    EXPECT_EQ(menu.x, origin.left + 30 + 80 - kDropButtonWidth);
    EXPECT_EQ(menu.y, origin.top + st.headerHeight);
    EXPECT_FALSE(st.buttonDown);
    EXPECT_EQ(cell(w, 1, 1), "Connect");
    EXPECT_EQ(host::editText(st.edit), "Connect");
    // Alt+F4 is the edit box's own; a menu dismissed writes nothing.
    host::setKeyDown(host::VK_MENU, true);
    key(w, host::VK_F4);
    host::setKeyDown(host::VK_MENU, false);
    EXPECT_EQ(shown.size(), 1u);
    choice = 0;
    key(w, host::VK_F4);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(cell(w, 1, 1), "Connect");
}

TEST_F(TableWidgetMouseTest, MenuChoiceOverASelectionAndMovesAfterIt) {
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    // Rows 2 to 4 selected with the active row at 2: the choice fills the three rows.
    mMoveActiveCell(1, 2, w);
    host::setKeyDown(host::VK_SHIFT, true);
    key(w, host::VK_DOWN);
    key(w, host::VK_DOWN);
    host::setKeyDown(host::VK_SHIFT, false);
    ASSERT_EQ(st.selLast, 4);
    const std::string firstRow = cell(w, 1, 1);
    mApplyMenuChoice(w, 1);
    for (int row : {2, 3, 4})
        EXPECT_EQ(cell(w, 1, row), "Symbol") << row;
    EXPECT_EQ(cell(w, 1, 1), firstRow);
    EXPECT_EQ(st.activeRow, 2);
    EXPECT_EQ(host::editText(st.edit), "Symbol");

    // Word 7 names the column to move to after a choice; flag 0x004 also goes a row down.
    const int def = mGetWidgetColumnDef(w, 1);
    struct Case {
        int moveTo, flags, fromRow, col, row;
    };
    const Case cases[] = {
        {2, 0x0A0, 1, 2, 1},
        {2, 0x0A0 | kColMoveDown, 1, 2, 2},
        {2, 0x0A0 | kColMoveDown, -1, 1, -1}, // the last row: nothing more happens
        {-1, 0x0A0, 3, 1, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mSetTableRecordWord(def + 7, static_cast<int16_t>(c.moveTo)));
        ASSERT_TRUE(mSetTableRecordWord(def + 1, static_cast<int16_t>(c.flags)));
        mCancelSelection(w);
        const int from = c.fromRow == -1 ? st.rowCt : c.fromRow;
        mMoveActiveCell(1, from, w);
        mApplyMenuChoice(w, 2);
        EXPECT_EQ(cell(w, 1, from), "Connect");
        EXPECT_EQ(st.activeCol, c.col) << c.moveTo << " " << c.flags;
        EXPECT_EQ(st.activeRow, c.row == -1 ? st.rowCt : c.row) << c.moveTo << " " << c.flags;
    }
    mApplyMenuChoice(w, 9); // no such item
    mApplyMenuChoice(w, 0);
}

TEST_F(TableWidgetMouseTest, SpecialEntriesOpenTheChooserAndTheEntryBox) {
    std::string error;
    CmDialogRecord other(mAssembleDialogRecord(menuDialogSource(), 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const host::WindowId w = make(1);
    ASSERT_NE(w, 0u);
    TbwState& st = *mLockTableWidget(w);
    struct Run {
        int box = -1;
        std::vector<std::string> entries;
    };
    Run run;
    std::string answer;
    bool confirm = true;
    mSetTableBoxRunner([&](int box, const std::vector<std::string>& entries, std::string& result) {
        run = {box, entries};
        result = answer;
        return confirm;
    });
    // The menu: a separator for the empty keyword.
    choice = 0;
    key(w, host::VK_F4);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].items.size(), 4u);
    EXPECT_TRUE(shown[0].items[2].isSeparator());
    // "&More..." lists the column's own chooser list in box 1 and writes the entry chosen.
    answer = "Green";
    mApplyMenuChoice(w, 2);
    EXPECT_EQ(run.box, 1);
    EXPECT_EQ(run.entries, (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(cell(w, 1, 1), "Green");
    // Cancelled: nothing changes.
    confirm = false;
    answer = "Blue";
    mApplyMenuChoice(w, 2);
    EXPECT_EQ(cell(w, 1, 1), "Green");
    // "&Use column..." prepares and opens the entry box (2); the typed text is written.
    confirm = true;
    answer = "Red";
    mApplyMenuChoice(w, 4);
    EXPECT_EQ(run.box, 2);
    EXPECT_TRUE(run.entries.empty());
    EXPECT_EQ(cell(w, 1, 1), "Red");
    // A font column's chooser lists the TrueType faces; the same list goes to the chooser box.
    key(w, host::VK_RIGHT);
    key(w, host::VK_RIGHT);
    ASSERT_EQ(st.activeCol, 2);
    answer = "";
    confirm = false;
    mApplyMenuChoice(w, 2);
    ASSERT_FALSE(run.entries.empty());
    EXPECT_STREQ(run.entries[0].c_str(), mGetTrueTypeName(0));
    host::setFocus(st.edit);
    EXPECT_EQ(mFillChooserList({"a", "b"}, 2), run.entries);
    // Without a runner every box is cancelled.
    mSetTableBoxRunner(nullptr);
    mApplyMenuChoice(w, 2);
    EXPECT_EQ(cell(w, 2, 1), "");
}

TEST_F(TableWidgetMouseTest, ColumnEditorSetUp) {
    std::string error;
    CmDialogRecord other(mAssembleDialogRecord(menuDialogSource(), 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const CmTableHandle t = mCreateTable(1);
    mOpenTable(t);
    CmPushedTable pushed(t);
    const int e = other.boxWord(2, 4);
    const int arg = mTableOf(t)->columns[1].def + 10;
    struct Case {
        int argFlags;
        int columnController, valuesController;
    };
    const Case cases[] = {
        {0, -2, -2},
        {0x2, -1, -2},
        {0x4, -2, -1},
        {0x6 | (1 << 7), -1, -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mSetTableRecordWord(arg + 1, static_cast<int16_t>(c.argFlags)));
        bool columnChosen = false;
        ASSERT_TRUE(mSetupColumnEditor(1, 1, 3, false, &columnChosen));
        EXPECT_EQ(other.elementWord(e + 6, 6), c.columnController) << c.argFlags;
        EXPECT_EQ(other.elementWord(e + 7, 6), c.valuesController) << c.argFlags;
        EXPECT_EQ(columnChosen, c.columnController == -1);
        EXPECT_EQ(other.elementWord(e + 8, 1) & (1 << 7), c.argFlags & (1 << 7));
        EXPECT_EQ(other.elementWord(e + 9, 10), mTableRecordWord(arg + 10));
    }
    // Without an entry box there is nothing to prepare.
    ASSERT_TRUE(mSetTableRecordWord(kHdrEntryBox, 0));
    EXPECT_FALSE(mSetupColumnEditor(1, 1, 3, false));
}

TEST_F(TableWidgetMouseTest, ClicksAndHeaderPresses) {
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    struct Case {
        int column, row; // where the press lands (row 0: the header)
        bool onButton;   // on the header's drop-down button
        int activeCol, activeRow, selCol, menus;
    };
    const Case cases[] = {
        {2, 3, false, 2, 3, -1, 0}, // a cell becomes active
        {1, 0, false, 1, 3, 1, 0},  // a header selects its whole column
        {2, 0, true, 2, 3, -1, 1},  // a header button activates the column and opens its menu
        {3, 0, false, 3, 3, 3, 0},  // a variable column's header
        {1, 4, false, 1, 4, -1, 0},
    };
    for (const Case& c : cases) {
        std::pair<int32_t, int32_t> at = centre(w, c.column, c.row);
        if (c.onButton) {
            host::Rect b;
            ASSERT_TRUE(mTbwDropButtonRect(w, c.column, b));
            at = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        } else if (c.row == 0) {
            host::Rect h;
            mGetCellRect(c.column, 0, h, w);
            at.first = h.left + 3;
        }
        const std::size_t before = shown.size();
        mouse(w, host::WM_LBUTTONDOWN, at.first, at.second);
        mouse(w, WM_LBUTTONUP_MSG, at.first, at.second);
        EXPECT_EQ(st.activeCol, c.activeCol) << c.column << "," << c.row;
        EXPECT_EQ(st.activeRow, c.activeRow) << c.column << "," << c.row;
        EXPECT_EQ(st.selCol, c.selCol) << c.column << "," << c.row;
        EXPECT_EQ(shown.size() - before, static_cast<std::size_t>(c.menus));
        EXPECT_EQ(host::focusWindow(), st.edit);
    }
    // A variable column without flag 0x010 has no button; the label column none either.
    host::Rect b;
    EXPECT_FALSE(mTbwDropButtonRect(w, 3, b));
    // A press outside the cells only focuses the widget, unless its edit box has the focus; the
    // widget hands the focus on to its edit box while a row is active.
    host::setFocus(dialog);
    mouse(w, host::WM_LBUTTONDOWN, 5, 40);
    EXPECT_EQ(host::focusWindow(), st.edit);
    EXPECT_EQ(st.activeCol, 1);
}

TEST_F(TableWidgetMouseTest, DragAndShiftSelectRows) {
    const host::WindowId w = make(kAttributeElement, 40);
    TbwState& st = *mLockTableWidget(w);
    ASSERT_EQ(mGetLastShownRow(w), 8);
    const auto [x, y1] = centre(w, 1, 1);
    mouse(w, host::WM_LBUTTONDOWN, x, y1);
    // The pointer's row, in turn: the block follows it; back at the active row it is cancelled.
    struct Step {
        int row, selFirst, selLast;
        bool editShown;
    };
    const Step steps[] = {{3, 1, 3, false}, {5, 1, 5, false}, {2, 1, 2, false}, {1, 0, 0, true}};
    for (const Step& s : steps) {
        mouse(w, WM_MOUSEMOVE_MSG, x, centre(w, 1, s.row).second);
        EXPECT_EQ(st.selFirst, s.selFirst) << s.row;
        EXPECT_EQ(st.selLast, s.selLast) << s.row;
        EXPECT_EQ(host::isWindowShown(st.edit), s.editShown) << s.row;
    }
    // Below the cells: a row down each step, repeated by the timer while the pointer stays there.
    mouse(w, WM_MOUSEMOVE_MSG, x, st.cells.bottom + 5);
    EXPECT_EQ(st.firstRow, 2);
    EXPECT_EQ(st.selLast, 2);
    for (int tick = 0; tick < 3; ++tick)
        host::sendMessage(w, host::WM_TIMER, kTableDragTimer, 0);
    EXPECT_EQ(st.firstRow, 5);
    EXPECT_EQ(st.selLast, 5);
    EXPECT_EQ(st.activeRow, 1);
    mouse(w, WM_LBUTTONUP_MSG, x, st.cells.bottom + 5);
    EXPECT_FALSE(host::killTimer(w, kTableDragTimer)); // released with the button
    host::sendMessage(w, host::WM_TIMER, kTableDragTimer, 0);
    EXPECT_EQ(st.selLast, 5);
    // Moves without the button pressed select nothing.
    mCancelSelection(w);
    mouse(w, WM_MOUSEMOVE_MSG, x, centre(w, 1, 8).second);
    EXPECT_EQ(st.selCol, -1);
    // Shift+press extends from the active cell at once.
    host::sendMessage(w, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE | (1 << 16), 0);
    mouse(w, host::WM_LBUTTONDOWN, x, centre(w, 1, 6).second, true);
    EXPECT_EQ(st.activeRow, 1);
    EXPECT_EQ(st.selCol, 1);
    EXPECT_EQ(st.selFirst, 1);
    EXPECT_EQ(st.selLast, 6);
    mouse(w, WM_LBUTTONUP_MSG, x, centre(w, 1, 6).second);
    // A plain press elsewhere cancels the block and moves the active cell.
    mouse(w, host::WM_LBUTTONDOWN, x, centre(w, 1, 7).second);
    mouse(w, WM_LBUTTONUP_MSG, x, centre(w, 1, 7).second);
    EXPECT_EQ(st.selCol, -1);
    EXPECT_EQ(st.activeRow, 7);
    EXPECT_TRUE(host::isWindowShown(st.edit));
}

TEST_F(TableWidgetMouseTest, ReloadsFromTheTableBook) {
    const host::WindowId graph = make(kGraphElement);
    const host::WindowId display = make(kDisplayElement);
    {
        CmPushedTable pushed(mFindTable(kGraphElement));
        ASSERT_TRUE(mSetCellText(1, "C2", false, 1));
    }
    {
        CmPushedTable pushed(mFindTable(kDisplayElement));
        ASSERT_TRUE(mSetCellText(1, "Area", false, 1));
    }
    const host::WindowId graphEdit = mLockTableWidget(graph)->edit,
                         displayEdit = mLockTableWidget(display)->edit;
    mReloadActiveCell(kGraphElement);
    EXPECT_EQ(host::editText(graphEdit), "C2");
    EXPECT_NE(host::editText(displayEdit), "Area");
    int a = 0, b = 0;
    host::editGetSelection(graphEdit, a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    mReloadAllTables();
    EXPECT_EQ(host::editText(displayEdit), "Area");
    host::editGetSelection(graphEdit, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    // The table whose edit box had the focus last.
    host::setFocus(displayEdit);
    EXPECT_EQ(mGetFocusedTableId(), kDisplayElement);
}

} // namespace
