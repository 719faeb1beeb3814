// The dialog table widget's scroll bars as a front end shows them (place, range, thumb and page,
// kept in step with scrolls by the bar and by keys) and its cursor over the cells, headers and
// drop-down buttons.
#include "base/cursor.h"
#include "command/dialog/table_widget.h"
#include "host/cursor/cursor.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/message_queue.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableWidgetBarsTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        ksxtest::TableFixture::SetUp();
        host::resetWindowModel();
        host::resetCursorState();
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Dialog;
        spec.rect = {0, 0, 600, 400};
        dialog = host::createWindow(spec);
    }
    void TearDown() override {
        host::resetCursorState();
        host::resetWindowModel();
        ksxtest::TableFixture::TearDown();
    }
    host::WindowId make(int element, int16_t style, int16_t width = 0, uint32_t rows = 0) {
        const int at = record.elementAt(element);
        EXPECT_TRUE(mSetTableRecordWord(at + 9, style));
        if (width != 0) {
            EXPECT_TRUE(mSetTableRecordWord(at + 4, width));
        }
        const CmTableHandle t = mCreateTable(element);
        mOpenTable(t);
        if (rows != 0)
            mTableOf(t)->maxRows = rows;
        return mCreateTableWidget(dialog, element, TbwScales{});
    }
    host::WindowId dialog = 0;
};

TEST_F(TableWidgetBarsTest, VerticalBarFollowsScrollsAndKeys) {
    const host::WindowId w = make(kGraphElement, TT_GRAPH | TT_VSCROLL, 0, 40);
    ASSERT_NE(w, 0u);
    std::vector<TbwScrollBar> bars = mTbwScrollBars(w);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].vertical);
    // Right of the columns (30 + 60 + 60), inside the frame, over the four rows and the header.
    EXPECT_EQ(bars[0].rect, (host::Rect{150, 1, 166, 107}));
    EXPECT_EQ(bars[0].minimum, 1);
    EXPECT_EQ(bars[0].maximum, 40);
    EXPECT_EQ(bars[0].position, 1);
    EXPECT_EQ(bars[0].page, 4);
    const host::WindowId edit = mLockTableWidget(w)->edit;
    struct Step {
        uint32_t message, wParam;
        int position;
    };
    const Step steps[] = {
        {WM_VSCROLL_MSG, SB_PAGEDOWN_CODE, 5},
        {host::WM_KEYDOWN, host::VK_DOWN, 2}, // the active cell (row 2) comes into view at the top
        {host::WM_KEYDOWN, 0x22, 6},          // Page Down scrolls a page
        {WM_VSCROLL_MSG, SB_THUMBTRACK_CODE | (38u << 16), 37},
        {WM_VSCROLL_MSG, SB_LINEDOWN_CODE, 37}, // row 40 is shown last already
        {host::WM_KEYDOWN, host::VK_UP, 1},
        {WM_VSCROLL_MSG, SB_LINEUP_CODE, 1},
    };
    for (const Step& s : steps) {
        host::sendMessage(s.message == host::WM_KEYDOWN ? edit : w, s.message, s.wParam, 0);
        bars = mTbwScrollBars(w);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].position, s.position) << s.message << " " << s.wParam;
        EXPECT_EQ(bars[0].position, mLockTableWidget(w)->firstRow);
        EXPECT_EQ(bars[0].page, 4);
    }
}

TEST_F(TableWidgetBarsTest, HorizontalBarAndTablesWithoutBars) {
    EXPECT_TRUE(mTbwScrollBars(make(kGraphElement, TT_GRAPH)).empty());
    const host::WindowId w = make(kDisplayElement, TT_DATA_DISPLAY | TT_HSCROLL, 150);
    std::vector<TbwScrollBar> bars = mTbwScrollBars(w);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FALSE(bars[0].vertical);
    // Below the rows, from the label column's right edge to the table's.
    EXPECT_EQ(bars[0].rect, (host::Rect{31, 108, 150, 124}));
    EXPECT_EQ(bars[0].minimum, 1);
    EXPECT_EQ(bars[0].maximum, 4);
    EXPECT_EQ(bars[0].position, 1);
    EXPECT_EQ(bars[0].page, 1);
    host::sendMessage(w, WM_HSCROLL_MSG, SB_BOTTOM_CODE, 0);
    bars = mTbwScrollBars(w);
    EXPECT_EQ(bars[0].position, 3);
    EXPECT_EQ(bars[0].page, 2);
    // Right from the last shown column scrolls it into view.
    host::sendMessage(w, WM_HSCROLL_MSG, SB_TOP_CODE, 0);
    host::sendMessage(mLockTableWidget(w)->edit, host::WM_KEYDOWN, host::VK_RIGHT, 0);
    EXPECT_EQ(mTbwScrollBars(w)[0].position, mLockTableWidget(w)->firstCol);
    EXPECT_EQ(mLockTableWidget(w)->firstCol, 2);
}

TEST_F(TableWidgetBarsTest, CursorOverCellsHeadersAndButtons) {
    host::registerCursorResource(kTableCellCursor);
    const host::WindowId w = make(kDisplayElement, TT_DATA_DISPLAY);
    host::Rect button;
    ASSERT_TRUE(mTbwDropButtonRect(w, 1, button));
    struct Case {
        int32_t x, y;
        uint32_t cursor;
    };
    const Case cases[] = {
        {35, 40, kTableCellCursor},                   // a cell
        {35, 10, kTableCellCursor},                   // a header beside its button
        {button.left, button.top + 2, ZCURSOR_ARROW}, // the drop-down button
        {button.right - 1, button.bottom - 1, ZCURSOR_ARROW},
        {button.left - 1, button.top + 2, kTableCellCursor},
        {10, 40, 0},  // the row labels lie outside the body
        {35, 0, 0},   // the frame
        {35, 108, 0}, // below the rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mTbwCursorAt(w, c.x, c.y), c.cursor) << c.x << "," << c.y;
        // The pointer moved there: WM_SETCURSOR shows the cursor, or leaves the default to show.
        host::setCursor(host::loadSystemCursor(host::SYSTEM_CURSOR_WAIT));
        host::sendMessage(w, WM_MOUSEMOVE_MSG, 0,
                          static_cast<host::LPARAM>((c.x & 0xFFFF) | (static_cast<uint32_t>(c.y) << 16)));
        EXPECT_EQ(host::sendMessage(w, host::WM_SETCURSOR, w, 0), c.cursor != 0 ? 1 : 0);
        const host::CursorHandle expected = c.cursor == kTableCellCursor ? host::loadCursorResource(c.cursor)
                                            : c.cursor != 0
                                                ? host::loadSystemCursor(c.cursor)
                                                : host::loadSystemCursor(host::SYSTEM_CURSOR_WAIT);
        EXPECT_EQ(host::currentCursor(), expected) << c.x << "," << c.y;
    }
}

} // namespace
