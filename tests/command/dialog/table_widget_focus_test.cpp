// The dialog table widget and the focus: the dialog's variable list kept in line with the active
// column on moves and focus changes, the frame redrawn and the selection highlighted only in the
// table that holds the focus, and the edit box's text and caret painted in the active cell.
#include "command/dialog/table_widget.h"

#include "command/dialog/table_cells.h"
#include "host/gdi/recording_surface.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

// The list as a dialog would keep it: what the widget asked of it, in order.
struct FakeList {
    static bool active;
    static std::vector<std::string> calls;
    static bool isActive() { return active; }
    static void show(int element) {
        active = true;
        calls.push_back("show " + std::to_string(element));
    }
    static void disable() {
        active = false;
        calls.push_back("disable");
    }
};
bool FakeList::active = false;
std::vector<std::string> FakeList::calls;

class TableWidgetFocusTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        ksxtest::TableFixture::SetUp();
        host::resetWindowModel();
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Dialog;
        spec.rect = {0, 0, 600, 400};
        dialog = host::createWindow(spec);
        FakeList::active = false;
        FakeList::calls.clear();
        mSetTableVariableList({FakeList::isActive, FakeList::show, FakeList::disable});
    }
    void TearDown() override {
        mSetTableVariableList({});
        host::resetWindowModel();
        ksxtest::TableFixture::TearDown();
    }
    host::WindowId make(int element) {
        const CmTableHandle t = mCreateTable(element);
        mOpenTable(t);
        return mCreateTableWidget(dialog, element, TbwScales{});
    }
    static host::WindowId edit(host::WindowId w) { return mLockTableWidget(w)->edit; }
    static void key(host::WindowId w, uint32_t vk) { host::sendMessage(edit(w), host::WM_KEYDOWN, vk, 0); }
    host::WindowId dialog = 0;
};

// The data-display table: label column 0, keyword columns 1 and 2, variable column 3 (no
// drop-down button), handles column 4.
TEST_F(TableWidgetFocusTest, MovesKeepTheVariableListInLine) {
    const host::WindowId w = make(kDisplayElement);
    struct Step {
        uint32_t key;
        int column;
        std::vector<std::string> calls;
    };
    const Step steps[] = {
        {host::VK_RIGHT, 2, {}},         // keyword to keyword: the list stays off
        {host::VK_RIGHT, 3, {"show 3"}}, // into the variable column: shown for this table
        {host::VK_DOWN, 3, {}},          // same column: nothing
        {host::VK_LEFT, 2, {"disable"}}, // back to a keyword column: disabled
        {host::VK_LEFT, 1, {}},          // not active: nothing to disable
        {host::VK_LEFT, 1, {}},          // refused (row-label column): no move
    };
    for (const Step& step : steps) {
        FakeList::calls.clear();
        key(w, step.key);
        EXPECT_EQ(mLockTableWidget(w)->activeCol, step.column);
        EXPECT_EQ(FakeList::calls, step.calls) << "to column " << step.column;
    }
}

TEST_F(TableWidgetFocusTest, MouseMoveToAVariableColumnShowsTheList) {
    const host::WindowId w = make(kDisplayElement);
    host::Rect cell;
    ASSERT_TRUE(mGetCellRect(3, 2, cell, w));
    const uint32_t at = static_cast<uint32_t>(cell.left + 2) | static_cast<uint32_t>(cell.top + 2) << 16;
    host::sendMessage(w, host::WM_LBUTTONDOWN, 0, at);
    host::sendMessage(w, WM_LBUTTONUP_MSG, 0, at);
    EXPECT_EQ(mLockTableWidget(w)->activeCol, 3);
    EXPECT_EQ(FakeList::calls, (std::vector<std::string>{"show 3"}));
}

TEST_F(TableWidgetFocusTest, FocusBringsTheListInLine) {
    const host::WindowId graph = make(kGraphElement);     // column 1: a variable column
    const host::WindowId display = make(kDisplayElement); // column 1: a keyword column
    struct Case {
        host::WindowId to;
        bool activeBefore;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {graph, false, {"show 2"}},   // a variable cell: the list is shown for it
        {display, true, {"disable"}}, // a keyword cell: a list left active is disabled
        {display, false, {}},         // nothing to do
    };
    for (const Case& c : cases) {
        host::setFocus(0);
        FakeList::active = c.activeBefore;
        FakeList::calls.clear();
        host::setFocus(edit(c.to));
        EXPECT_EQ(FakeList::calls, c.calls);
        EXPECT_EQ(mGetFocusedTableId(), static_cast<int>(host::controlId(c.to)));
    }
    // From the edit box of another table whose active column differs, an active list no longer
    // serves: it is disabled and filled again for the new cell.
    host::setFocus(edit(display));
    key(display, host::VK_RIGHT);
    key(display, host::VK_RIGHT); // column 3 of the display table
    host::setFocus(edit(graph));
    FakeList::active = true;
    FakeList::calls.clear();
    host::setFocus(edit(display));
    EXPECT_EQ(FakeList::calls, (std::vector<std::string>{"disable", "show 3"}));
}

TEST_F(TableWidgetFocusTest, FrameAndHighlightsFollowTheFocus) {
    const host::WindowId graph = make(kGraphElement);
    const host::WindowId display = make(kDisplayElement);
    host::setFocus(edit(display));
    key(display, host::VK_F5); // the whole column selected
    TbwState& d = *mLockTableWidget(display);
    TbwState& g = *mLockTableWidget(graph);
    EXPECT_TRUE(d.highlight);
    EXPECT_FALSE(g.highlight);
    const int frames = d.frameRedraws;
    mTbwTakeInvalid(display);
    host::setFocus(edit(graph));
    EXPECT_FALSE(d.highlight);
    EXPECT_TRUE(g.highlight);
    EXPECT_EQ(d.frameRedraws, frames + 1);
    // The unlit selection and the frame are painted again.
    const host::Rect area = mTbwTakeInvalid(display);
    host::Rect cell;
    ASSERT_TRUE(mGetCellRect(1, 1, cell, display));
    EXPECT_LE(area.left, cell.left);
    EXPECT_LE(area.top, cell.top);
    EXPECT_GE(area.right, cell.right);
    EXPECT_EQ(mGetFocusedTableId(), kGraphElement);
    // The widget itself taking the focus hands it to its edit box, with the text selected.
    {
        CmPushedTable pushed(mFindTable(kDisplayElement));
        ASSERT_TRUE(mSetCellText(1, "Symbol", false, 1));
    }
    mReloadActiveCell(kDisplayElement);
    host::setFocus(display);
    EXPECT_EQ(host::focusWindow(), d.edit);
    int a = 0, b = 0;
    host::editGetSelection(d.edit, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 6);
    EXPECT_TRUE(d.highlight);
}

TEST_F(TableWidgetFocusTest, CaretInTheEditedCell) {
    const host::WindowId w = make(kGraphElement);
    host::gdi::RecordingSurface surface;
    // Without the focus: no caret.
    mPaintTableWidget(w, surface);
    EXPECT_FALSE(surface.caret().visible);
    host::setFocus(edit(w));
    for (char c : std::string("C12"))
        host::sendMessage(edit(w), host::WM_CHAR, static_cast<unsigned char>(c), 0);
    surface.clearLog();
    mPaintTableWidget(w, surface);
    // The typed text is shown in the cell (at the margin 3 of cell 30..90) before it reaches the
    // table, and the caret stands after its three characters of 6 pixels.
    bool typed = false;
    for (const std::string& line : surface.log())
        typed = typed || (line.rfind("text 33,", 0) == 0 && line.find("'C12'") != std::string::npos);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(surface.caret().visible);
    EXPECT_EQ(surface.caret().x, 33 + 3 * 6);
    // Scrolled out of view, the edit box is hidden and so is the caret.
    key(w, host::VK_DOWN);
    host::sendMessage(w, WM_VSCROLL_MSG, SB_PAGEDOWN_CODE, 0);
    mPaintTableWidget(w, surface);
    EXPECT_FALSE(surface.caret().visible);
}

} // namespace
