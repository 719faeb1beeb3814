// A dialog's table as the window front end drives it: Tab and Shift+Tab through the dialog's key
// handling, the scroll bars' actions and places, and the cursor over the cells.
#include "app/windows/dialog_table_view.h"

#include "command/dialog/table_widget.h"
#include "host/cursor/cursor.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/message_queue.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using host::front::ViewInput;
using ksxtest::kGraphElement;

class DialogTableViewTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        ksxtest::TableFixture::SetUp();
        host::resetWindowModel();
        host::resetCursorState();
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Dialog;
        spec.rect = {0, 0, 600, 400};
        // The dialog's key handling: it sees Tab with the Shift state of the moment and keeps the
        // key when told to.
        spec.proc = [this](const host::Message& m) -> host::LRESULT {
            if (m.message != host::WM_KEYDOWN || m.wParam != host::VK_TAB)
                return 0;
            ++tabs;
            shiftSeen = host::isKeyDown(host::VK_SHIFT);
            focusSeen = host::focusWindow();
            return keepTab ? 1 : 0;
        };
        dialog = host::createWindow(spec);
        EXPECT_TRUE(mSetTableRecordWord(record.elementAt(kGraphElement) + 9, TT_GRAPH | TT_VSCROLL));
        const CmTableHandle t = mCreateTable(kGraphElement);
        mOpenTable(t);
        mTableOf(t)->maxRows = 40;
        table = mCreateTableWidget(dialog, kGraphElement, TbwScales{});
    }
    void TearDown() override {
        host::resetCursorState();
        host::resetWindowModel();
        ksxtest::TableFixture::TearDown();
    }
    host::WindowId dialog = 0, table = 0;
    bool keepTab = false, shiftSeen = false;
    int tabs = 0;
    host::WindowId focusSeen = 0;
};

TEST_F(DialogTableViewTest, TabGoesThroughTheDialogsKeyHandling) {
    struct Case {
        bool back, keep, moves;
    };
    const Case cases[] = {
        {false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        keepTab = c.keep;
        tabs = 0;
        host::setFocus(dialog);
        EXPECT_EQ(mDialogTableTab(dialog, kGraphElement, c.back), c.moves) << c.back << c.keep;
        EXPECT_EQ(tabs, 1);
        EXPECT_EQ(shiftSeen, c.back);
        // The key reaches the dialog from the table's cell.
        EXPECT_EQ(focusSeen, mLockTableWidget(table)->edit);
        EXPECT_FALSE(host::isKeyDown(host::VK_SHIFT));
    }
    // A control that is no table: the focus simply moves on.
    tabs = 0;
    EXPECT_TRUE(mDialogTableTab(dialog, 999, false));
    EXPECT_EQ(tabs, 0);
}

TEST_F(DialogTableViewTest, ScrollBarActionsAndPlaces) {
    auto bars = mDialogTableScrollBars(dialog, kGraphElement);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].vertical);
    EXPECT_EQ(bars[0].left, 150);
    EXPECT_EQ(bars[0].top, 1);
    EXPECT_EQ(bars[0].right, 166);
    EXPECT_EQ(bars[0].bottom, 107);
    EXPECT_EQ(bars[0].minimum, 1);
    EXPECT_EQ(bars[0].maximum, 40);
    EXPECT_EQ(bars[0].page, 4);
    struct Step {
        ViewInput::Kind kind;
        int32_t code, position, first;
    };
    const Step steps[] = {
        {ViewInput::VScroll, 3, 0, 5},  {ViewInput::VScroll, 1, 0, 6},  {ViewInput::VScroll, 5, 30, 30},
        {ViewInput::VScroll, 8, 0, 30}, {ViewInput::VScroll, 2, 0, 26}, {ViewInput::VScroll, 0, 0, 25},
        {ViewInput::HScroll, 1, 0, 25}, // the table has no horizontal bar; the rows stay
    };
    for (const Step& s : steps) {
        ViewInput input;
        input.kind = s.kind;
        input.code = s.code;
        input.position = s.position;
        mDialogTableInput(dialog, kGraphElement, input);
        EXPECT_EQ(mLockTableWidget(table)->firstRow, s.first) << s.code;
        EXPECT_EQ(mDialogTableScrollBars(dialog, kGraphElement)[0].position, s.first);
    }
    EXPECT_TRUE(mDialogTableScrollBars(dialog, 999).empty());
}

TEST_F(DialogTableViewTest, CursorOverTheCells) {
    host::registerCursorResource(kTableCellCursor);
    EXPECT_EQ(mDialogTableCursor(dialog, kGraphElement, 40, 40), kTableCellCursor);
    EXPECT_EQ(mDialogTableCursor(dialog, kGraphElement, 10, 40), 0u);  // the row labels
    EXPECT_EQ(mDialogTableCursor(dialog, kGraphElement, 155, 40), 0u); // the scroll bar
    EXPECT_EQ(mDialogTableCursor(dialog, 999, 40, 40), 0u);
}

} // namespace
