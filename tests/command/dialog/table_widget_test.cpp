// The dialog table widget driven by messages: geometry, hit testing, scrolling, moves of the active
// cell and block selection by keys, keyword completion while typing, and painting on a recording
// surface.
#include "command/dialog/table_widget.h"

#include "command/dialog/table_cells.h"
#include "host/clipboard/clipboard.h"
#include "host/gdi/recording_surface.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableWidgetTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        ksxtest::TableFixture::SetUp();
        host::resetWindowModel();
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Dialog;
        spec.rect = {0, 0, 600, 400};
        dialog = host::createWindow(spec);
    }
    void TearDown() override {
        for (uint16_t k : {host::VK_SHIFT, host::VK_CONTROL, host::VK_MENU})
            host::setKeyDown(k, false);
        host::resetWindowModel();
        ksxtest::TableFixture::TearDown();
    }
    host::WindowId make(int element) {
        const CmTableHandle t = mCreateTable(element);
        mOpenTable(t);
        return mCreateTableWidget(dialog, element, TbwScales{});
    }
    void setElementWord(int element, int at, int16_t value) {
        ASSERT_TRUE(mSetTableRecordWord(record.elementAt(element) + at, value));
    }
    static void key(host::WindowId w, uint32_t vk, bool repeat = false) {
        host::sendMessage(mLockTableWidget(w)->edit, host::WM_KEYDOWN, vk, repeat ? (1 << 30) : 0);
    }
    static void type(host::WindowId w, const std::string& text) {
        for (char c : text)
            host::sendMessage(mLockTableWidget(w)->edit, host::WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    host::WindowId dialog = 0;
};

TEST_F(TableWidgetTest, CreationGeometry) {
    const host::WindowId w = make(kDisplayElement);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(host::windowClass(w), "ProGrf");
    EXPECT_EQ(host::controlId(w), static_cast<uint32_t>(kDisplayElement));
    const TbwState& st = *mLockTableWidget(w);
    // Four rows of 20, the header and frame of 28; label 30 plus columns 80, 60, 80 and 0.
    EXPECT_EQ(st.height, 4 * 20 + 28);
    EXPECT_EQ(st.width, 30 + 80 + 60 + 80);
    EXPECT_EQ(host::windowRect(w), (host::Rect{10, 120, 10 + 252, 120 + 110}));
    // A row-label column: column 1 is active and the first shown.
    EXPECT_EQ(st.activeCol, 1);
    EXPECT_EQ(st.firstCol, 1);
    EXPECT_EQ(st.minCol, 1);
    EXPECT_EQ(st.activeRow, 1);
    EXPECT_EQ(st.selCol, -1);
    EXPECT_EQ(st.body, (host::Rect{30, 1, 250, 108}));
    EXPECT_EQ(st.cells, (host::Rect{30, 27, 250, 108}));
    // The edit box lies over the active cell, one pixel in.
    EXPECT_EQ(host::windowRect(st.edit), (host::Rect{10 + 31, 120 + 28, 10 + 111, 120 + 48}));
    EXPECT_TRUE(host::isWindowShown(st.edit));
}

TEST_F(TableWidgetTest, WithoutLabelColumnColumnZeroIsActive) {
    const int def = mTableOf(mCreateTable(kGraphElement))->columns[0].def;
    ASSERT_TRUE(mSetTableRecordWord(def, SSFC_TEXT));
    const host::WindowId w = mCreateTableWidget(dialog, kGraphElement, TbwScales{});
    const TbwState& st = *mLockTableWidget(w);
    EXPECT_EQ(st.activeCol, 0);
    EXPECT_EQ(st.minCol, 0);
    EXPECT_EQ(st.width, (30 + 1) + 60 + 60);
}

TEST_F(TableWidgetTest, HitTestAndCellRects) {
    const host::WindowId w = make(kDisplayElement);
    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {
        {35, 30, 1, 1},  {109, 30, 1, 1}, {110, 30, 2, 1},  {200, 106, 3, 4}, {35, 10, 1, 0},
        {10, 30, -1, 1}, {35, 0, 1, -1},  {260, 30, -1, 1}, {35, 108, 1, -1},
    };
    for (const Case& c : cases) {
        int col = 0, row = 0;
        mHitTest(c.x, c.y, w, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    host::Rect r;
    EXPECT_TRUE(mGetCellRect(2, 3, r, w));
    EXPECT_EQ(r, (host::Rect{110, 67, 170, 87}));
    EXPECT_TRUE(mGetCellRect(1, 0, r, w));
    EXPECT_EQ(r, (host::Rect{30, 0, 110, 27}));
    EXPECT_FALSE(mGetCellRect(0, 1, r, w)); // the label column lies left of the first shown one
    EXPECT_FALSE(mGetCellRect(5, 1, r, w));
    EXPECT_EQ(mGetLastShownColumn(w), 4);
    EXPECT_EQ(mGetLastShownRow(w), 4);
}

TEST_F(TableWidgetTest, VerticalScrolling) {
    const CmTableHandle t = mCreateTable(kAttributeElement);
    mOpenTable(t);
    mTableOf(t)->maxRows = 40;
    const host::WindowId w = mCreateTableWidget(dialog, kAttributeElement, TbwScales{});
    ASSERT_EQ(mGetLastShownRow(w), 8);
    struct Case {
        int from, code, pos, first;
    };
    const Case cases[] = {
        {1, SB_PAGEDOWN_CODE, 0, 9},     {33, SB_PAGEDOWN_CODE, 0, 33},      {30, SB_PAGEDOWN_CODE, 0, 33},
        {9, SB_PAGEUP_CODE, 0, 1},       {5, SB_PAGEUP_CODE, 0, 1},          {20, SB_PAGEUP_CODE, 0, 12},
        {1, SB_LINEUP_CODE, 0, 1},       {2, SB_LINEUP_CODE, 0, 1},          {33, SB_LINEDOWN_CODE, 0, 33},
        {32, SB_LINEDOWN_CODE, 0, 33},   {1, SB_THUMBPOSITION_CODE, 38, 33}, {5, SB_THUMBTRACK_CODE, 41, 5},
        {5, SB_THUMBTRACK_CODE, 12, 12},
    };
    for (const Case& c : cases) {
        mLockTableWidget(w)->firstRow = static_cast<int16_t>(c.from);
        EXPECT_EQ(host::sendMessage(w, WM_VSCROLL_MSG, static_cast<uint32_t>(c.code) | (c.pos << 16), 0), 0);
        EXPECT_EQ(mLockTableWidget(w)->firstRow, c.first) << c.from << " code " << c.code;
    }
    EXPECT_EQ(host::sendMessage(w, WM_VSCROLL_MSG, SB_BOTTOM_CODE, 0), 1); // not handled
    // The active cell scrolled out of view hides the edit box, which keeps the keyboard focus;
    // scrolling back shows it over the cell again.
    const TbwState& st = *mLockTableWidget(w);
    host::sendMessage(w, WM_VSCROLL_MSG, SB_TOP_CODE + 100, 0);
    host::setFocus(st.edit);
    host::sendMessage(w, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE | (20 << 16), 0);
    EXPECT_FALSE(host::isWindowShown(st.edit));
    EXPECT_EQ(host::focusWindow(), st.edit);
    host::sendMessage(w, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE | (1 << 16), 0);
    EXPECT_TRUE(host::isWindowShown(st.edit));
    EXPECT_EQ(host::focusWindow(), st.edit);
    host::Rect cell;
    ASSERT_TRUE(mGetCellRect(st.activeCol, st.activeRow, cell, w));
    EXPECT_EQ(host::windowRect(st.edit).top, host::windowRect(w).top + cell.top + 1); // inside its frame
}

// A table whose element names a parent table (element word 12) passes each vertical request on
// to it once, so that the two scroll together; horizontal requests stay with the table.
TEST_F(TableWidgetTest, LinkedTablesScrollTogetherOnce) {
    const auto make40 = [this](int element) {
        const CmTableHandle t = mCreateTable(element);
        mOpenTable(t);
        mTableOf(t)->maxRows = 40;
        return mCreateTableWidget(dialog, element, TbwScales{});
    };
    setElementWord(kDisplayElement, 12, kGraphElement);
    setElementWord(kGraphElement, 12, -1);
    const host::WindowId graph = make40(kGraphElement), display = make40(kDisplayElement);
    const auto firstRows = [&] {
        return std::pair<int, int>(mLockTableWidget(display)->firstRow, mLockTableWidget(graph)->firstRow);
    };
    struct Step {
        bool toDisplay;
        uint32_t message;
        int code, pos;
        std::pair<int, int> first; // display's and graph's first shown rows after it
    };
    const Step steps[] = {
        {true, WM_VSCROLL_MSG, SB_LINEDOWN_CODE, 0, {2, 2}},
        {true, WM_VSCROLL_MSG, SB_PAGEDOWN_CODE, 0, {6, 6}},
        {true, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE, 30, {30, 30}},
        {true, WM_VSCROLL_MSG, SB_LINEUP_CODE, 0, {29, 29}},
        // The parent names no table: its own scrolls leave the child alone.
        {false, WM_VSCROLL_MSG, SB_PAGEUP_CODE, 0, {29, 25}},
        // The parent is already at its end: each takes the request as far as it goes.
        {false, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE, 37, {29, 37}},
        {true, WM_VSCROLL_MSG, SB_PAGEDOWN_CODE, 0, {33, 37}},
        // Horizontal requests are not passed on.
        {true, WM_HSCROLL_MSG, SB_LINEDOWN_CODE, 0, {33, 37}},
    };
    for (const Step& s : steps) {
        host::sendMessage(s.toDisplay ? display : graph, s.message,
                          static_cast<uint32_t>(s.code) | static_cast<uint32_t>(s.pos) << 16, 0);
        EXPECT_EQ(firstRows(), s.first) << s.toDisplay << " code " << s.code;
    }
    // Tables that name each other: one request moves each of them once.
    setElementWord(kGraphElement, 12, kDisplayElement);
    host::sendMessage(display, WM_VSCROLL_MSG, SB_THUMBPOSITION_CODE | (10u << 16), 0);
    EXPECT_EQ(firstRows(), (std::pair<int, int>(10, 10)));
    host::sendMessage(graph, WM_VSCROLL_MSG, SB_LINEDOWN_CODE, 0);
    EXPECT_EQ(firstRows(), (std::pair<int, int>(11, 11)));
}

TEST_F(TableWidgetTest, HorizontalScrollingAndRightEnd) {
    setElementWord(kDisplayElement, 9, TT_HSCROLL | TT_DATA_DISPLAY);
    setElementWord(kDisplayElement, 4, 150);
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    ASSERT_EQ(st.width, 150);
    ASSERT_NE(st.hscroll, 0u);
    EXPECT_EQ(mGetLastShownColumn(w), 1); // 80 of the 120 pixels; column 2 is cut
    struct Case {
        int from, code, first;
    };
    const Case cases[] = {
        {1, SB_LINEDOWN_CODE, 2},
        {3, SB_LINEDOWN_CODE, 3},
        {2, SB_LINEUP_CODE, 1},
        {1, SB_LINEUP_CODE, 1},
        {1, SB_TOP_CODE, 1},
        {3, SB_TOP_CODE, 1},
        // The right end shows the last columns and leaves the rows alone.
        {1, SB_BOTTOM_CODE, 3},
        {1, SB_PAGEDOWN_CODE, 2},
        {3, SB_PAGEUP_CODE, 2},
    };
    for (const Case& c : cases) {
        st.firstCol = static_cast<int16_t>(c.from);
        st.firstRow = 1;
        EXPECT_EQ(host::sendMessage(w, WM_HSCROLL_MSG, static_cast<uint32_t>(c.code), 0), 0);
        EXPECT_EQ(st.firstCol, c.first) << c.from << " code " << c.code;
        EXPECT_EQ(st.firstRow, 1);
    }
    EXPECT_EQ(host::sendMessage(w, WM_HSCROLL_MSG, 8, 0), 1);
    // Sideways as well: the active column scrolled out hides the edit box, which keeps the
    // focus, and scrolling back shows it over the cell.
    st.firstCol = 1;
    host::sendMessage(w, WM_HSCROLL_MSG, SB_TOP_CODE, 0);
    host::setFocus(st.edit);
    ASSERT_EQ(st.activeCol, 1);
    host::sendMessage(w, WM_HSCROLL_MSG, SB_BOTTOM_CODE, 0);
    EXPECT_FALSE(host::isWindowShown(st.edit));
    EXPECT_EQ(host::focusWindow(), st.edit);
    host::sendMessage(w, WM_HSCROLL_MSG, SB_TOP_CODE, 0);
    EXPECT_TRUE(host::isWindowShown(st.edit));
    EXPECT_EQ(host::focusWindow(), st.edit);
    host::Rect cell;
    ASSERT_TRUE(mGetCellRect(1, st.activeRow, cell, w));
    EXPECT_EQ(host::windowRect(st.edit).left, host::windowRect(w).left + cell.left + 1);
}

TEST_F(TableWidgetTest, ArrowKeysMoveAndSelect) {
    const host::WindowId w = make(kGraphElement);
    TbwState& st = *mLockTableWidget(w);
    host::WindowId edit = st.edit;
    // Free text in a variable column: Right inside the text moves the caret, at its end the cell.
    type(w, "C1");
    EXPECT_EQ(host::editText(edit), "C1");
    host::editSetSelection(edit, 1, 1);
    key(w, host::VK_RIGHT);
    EXPECT_EQ(st.activeCol, 1);
    key(w, host::VK_RIGHT, true); // held down: stops at the end of the text
    EXPECT_EQ(st.activeCol, 1);
    key(w, host::VK_RIGHT);
    EXPECT_EQ(st.activeCol, 2);
    {
        CmPushedTable pushed(st.table);
        EXPECT_EQ(mGetCellText(1, 1), "C1"); // committed on leaving
    }
    struct Case {
        uint32_t vk;
        bool repeat;
        int col, row, beeps;
    };
    const Case cases[] = {
        {host::VK_RIGHT, false, 2, 1, 1}, // past the last column
        {host::VK_RIGHT, true, 2, 1, 1},  // auto-repeat does not beep
        {host::VK_DOWN, false, 2, 2, 1},  {host::VK_UP, false, 2, 1, 1},   {host::VK_UP, false, 2, 1, 2},
        {host::VK_LEFT, false, 1, 1, 2},  {host::VK_LEFT, false, 1, 1, 3}, // the row-label column is never
                                                                           // active
    };
    for (const Case& c : cases) {
        key(w, c.vk, c.repeat);
        EXPECT_EQ(st.activeCol, c.col) << c.vk;
        EXPECT_EQ(st.activeRow, c.row) << c.vk;
        EXPECT_EQ(st.beeps, c.beeps) << c.vk;
    }
    // Shift+Down extends a block of rows; back to the active row cancels it.
    host::setKeyDown(host::VK_SHIFT, true);
    key(w, host::VK_DOWN);
    key(w, host::VK_DOWN);
    EXPECT_EQ(st.selCol, 1);
    EXPECT_EQ(st.selFirst, 1);
    EXPECT_EQ(st.selLast, 3);
    EXPECT_EQ(st.activeRow, 1);
    int col = 0, first = 0, last = 0;
    bool whole = true;
    mGetTableSelection(kGraphElement, col, first, last, whole);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_FALSE(whole);
    key(w, host::VK_UP);
    key(w, host::VK_UP);
    EXPECT_EQ(st.selCol, -1);
    host::setKeyDown(host::VK_SHIFT, false);
    // F5 selects the whole column.
    key(w, host::VK_F5);
    mGetTableSelection(kGraphElement, col, first, last, whole);
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(whole);
    // End with the whole text selected goes to the column's last used row.
    key(w, host::VK_DOWN);
    key(w, host::VK_DOWN);
    type(w, "C2");
    key(w, host::VK_UP);
    EXPECT_EQ(st.activeRow, 2);
    host::editSetSelection(edit, 0, -1);
    key(w, host::VK_END);
    EXPECT_EQ(st.activeRow, 3);
}

TEST_F(TableWidgetTest, RefusedTextStaysAndCellDoesNotMove) {
    const host::WindowId w = make(kGraphElement);
    TbwState& st = *mLockTableWidget(w);
    type(w, "C1 C2");
    key(w, host::VK_DOWN);
    EXPECT_EQ(st.activeRow, 1);
    EXPECT_EQ(host::editText(st.edit), "C1 C2");
}

TEST_F(TableWidgetTest, KeywordCompletion) {
    const std::vector<std::string> colours = {"&Red", "Blue"};
    struct Case {
        std::string typed;
        std::vector<uint8_t> allowed;
        std::string result;
    };
    const Case cases[] = {
        {"R", {}, "Red"},  {"REDE", {}, ""}, {"B", {1, 1}, "Blue"},
        {"R", {0, 1}, ""}, {"", {}, ""},     {"X", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mCompleteKeyword(c.typed, colours, c.allowed), c.result) << c.typed;
    EXPECT_EQ(mCompleteKeyword("MEAN", {"Symbol", "Mean Symbol", "Mean Connect"}, {}), "Mean");

    // Typed into a keyword column of the widget: s shows Symbol, a following x matches nothing and
    // empties the cell; Ctrl+C still reaches the edit box of a keyword column.
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    type(w, "s");
    EXPECT_EQ(host::editText(st.edit), "Symbol");
    int a = 0, b = 0;
    host::editGetSelection(st.edit, a, b);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 6);
    type(w, "x");
    EXPECT_EQ(host::editText(st.edit), "");
    type(w, "c");
    host::editSetSelection(st.edit, 0, -1);
    host::setKeyDown(host::VK_CONTROL, true);
    type(w, "\x03");
    host::setKeyDown(host::VK_CONTROL, false);
    EXPECT_EQ(host::editText(st.edit), "Connect");
}

// Letters typed one by one into a keyword cell go on matching the letters typed, also once the
// first of them showed a whole keyword: the rest of a keyword's name keeps that keyword, a letter
// that fits no keyword empties the cell and the next one starts again.
TEST_F(TableWidgetTest, TypingAKeywordLetterByLetter) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"s", "Symbol"},
        {"sy", "Symbol"},
        {"symbol", "Symbol"},
        {"SYMBOL", "Symbol"},
        {"symbolx", ""},
        {"sx", ""},
        {"sxc", "Connect"},
        {"co", "Connect"},
        {"m", "M"},
        {"mean", "Mean"},
        {"mean c", "Mean Connect"},
        {"Mean Co", "Mean Connect"},
        {"mean s", "Mean Symbol"},
        {"mean x", ""},
        {"a", "Area"},
    };
    const host::WindowId w = make(kDisplayElement);
    TbwState& st = *mLockTableWidget(w);
    for (const Case& c : cases) {
        type(w, c.typed);
        EXPECT_EQ(host::editText(st.edit), c.shown) << c.typed;
        // Each case in a cell of its own: the next row's text is loaded afresh.
        key(w, host::VK_DOWN);
    }
    // A letter typed after the completion was edited matches the edited text: Backspace took the
    // last letter of Connect, and t typed again gives it back.
    type(w, "c");
    type(w, "\b");
    EXPECT_EQ(host::editText(st.edit), "Connec");
    type(w, "t");
    EXPECT_EQ(host::editText(st.edit), "Connect");
}

// Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z reach the edit box in every column, keyword columns (which
// complete typed letters) included; all but the copy mark the text changed.
TEST_F(TableWidgetTest, ClipboardKeysInEveryColumn) {
    struct Column {
        int element, column;
        const char* text;
    };
    const Column columns[] = {
        {kGraphElement, 1, "C1"}, {kDisplayElement, 1, "Symbol"}, {kDisplayElement, 2, "Graph"}};
    for (const Column& c : columns) {
        const host::WindowId w =
            mFindTable(c.element) != 0 ? mCreateTableWidget(dialog, c.element, TbwScales{}) : make(c.element);
        TbwState& st = *mLockTableWidget(w);
        mMoveActiveCell(c.column, 1, w);
        ASSERT_EQ(st.activeCol, c.column);
        const auto ctrl = [&](char ch) {
            host::setKeyDown(host::VK_CONTROL, true);
            type(w, std::string(1, ch));
            host::setKeyDown(host::VK_CONTROL, false);
        };
        host::clipboard::empty();
        host::editSetText(st.edit, c.text);
        host::editSetSelection(st.edit, 0, -1);
        st.editModified = false;
        ctrl('\x03'); // copy
        std::string copied;
        EXPECT_TRUE(host::clipboard::getData(host::clipboard::CF_TEXT, copied));
        EXPECT_EQ(copied, c.text);
        EXPECT_FALSE(st.editModified) << c.text;
        ctrl('\x18'); // cut
        EXPECT_EQ(host::editText(st.edit), "") << c.text;
        EXPECT_TRUE(st.editModified) << c.text;
        ctrl('\x16'); // paste
        ctrl('\x16');
        EXPECT_EQ(host::editText(st.edit), std::string(c.text) + c.text);
        ctrl('\x1A'); // undo the last paste
        EXPECT_EQ(host::editText(st.edit), c.text);
        host::destroyWindow(w);
    }
}

TEST_F(TableWidgetTest, CutTextAndPainting) {
    host::gdi::RecordingSurface surface;
    const host::gdi::FontHandle f = surface.createFont({"Arial", 10, 0, 0, 0}); // 5 pixels a character
    struct Case {
        std::string text;
        int width;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdef", 30, "abcdef"}, {"abcdefg", 30, "abcd>>"}, {"abcdefgh", 20, "ab>>"}, {"", 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(mFitCellText(c.text, c.width, f, surface), c.shown) << c.text;

    const host::WindowId w = make(kGraphElement);
    {
        CmPushedTable pushed(mFindTable(kGraphElement));
        ASSERT_TRUE(mSetCellText(1, "C1", false, 1));
    }
    surface.clearLog();
    mPaintTableWidget(w, surface);
    bool header = false, cell = false;
    for (const std::string& line : surface.log()) {
        header = header || line.find("'Y'") != std::string::npos;
        // Dialog font 13 high: characters 6 wide; the cell's left 30 plus the margin 3.
        cell = cell || (line.find("'C1'") != std::string::npos && line.rfind("text 33,", 0) == 0);
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(cell);

    // Header labels wider than their room in the system font (16 high, characters 8 wide; the
    // row labels' font) are drawn in the dialog font; a drop-down column's room ends at its button.
    const host::WindowId display = make(kDisplayElement);
    surface.clearLog();
    mPaintTableWidget(display, surface);
    const auto fontOf = [&surface](const std::string& label) {
        for (const std::string& line : surface.log())
            if (line.rfind("text ", 0) == 0 && line.find(" '" + label + "'") != std::string::npos)
                return line.substr(line.find(" f") + 1,
                                   line.find(' ', line.find(" f") + 1) - line.find(" f") - 1);
        return std::string("none");
    };
    const std::string system = fontOf("1");
    ASSERT_NE(system, "none");
    const std::pair<const char*, bool> fonts[] = {
        {"Item", false},     // 32 wide in the label column of 30
        {"Display", true},   // 56 in 78 less the button's 16
        {"For each", false}, // 64 in 58 less 16
        {"Groups", true},    // 48 in 78
    };
    for (const auto& [label, inSystemFont] : fonts) {
        EXPECT_NE(fontOf(label), "none") << label;
        EXPECT_EQ(fontOf(label) == system, inSystemFont) << label;
    }
}

} // namespace

namespace {

// Lines of the recording surface that must appear, in this order.
void expectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& golden) {
    std::size_t at = 0;
    for (const std::string& want : golden) {
        while (at < log.size() && log[at] != want)
            ++at;
        EXPECT_LT(at, log.size()) << "missing or out of order: " << want;
        if (at == log.size())
            return;
        ++at;
    }
}

TEST_F(TableWidgetTest, PaintingGolden) {
    setElementWord(kGraphElement, 9, TT_GRAPH | TT_TALL_HEADER);
    const host::WindowId w = make(kGraphElement);
    {
        CmPushedTable pushed(mFindTable(kGraphElement));
        ASSERT_TRUE(mSetCellText(1, "C1", false, 1));
    }
    key(w, host::VK_F5); // column 1 selected whole: its header is drawn sunken
    host::gdi::RecordingSurface surface;
    mPaintTableWidget(w, surface);
    expectInOrder(surface.log(), {
                                     "fill 0,0,152,117",
                                     // The sunken frame begins right of column 0 (30 wide).
                                     "fill 29,-1,151,0",
                                     "fill 29,-1,30,115",
                                     "fill 29,114,151,115",
                                     "fill 150,-1,151,115",
                                     "fill 30,0,150,1",
                                     "fill 30,0,31,114",
                                     // Row labels; a tall header of 34.
                                     "text 11,36 f2 '1'",
                                     "text 11,96 f2 '4'",
                                     // Column 1: a face with a black frame, drawn sunken: its label
                                     // one pixel lower and to the right.
                                     "fill 30,0,90,34",
                                     "fill 30,0,90,1",
                                     "fill 89,0,90,34",
                                     "fill 31,1,89,2",
                                     "text 57,10 f2 'Y'",
                                     // A cell: text at the margin, then its outline left, bottom,
                                     // right and top.
                                     "fill 30,34,90,54",
                                     "text 33,37 f1 'C1'",
                                     "fill 30,34,31,54",
                                     "fill 30,53,90,54",
                                     "fill 89,34,90,54",
                                     "fill 30,34,90,35",
                                     // Column 2 raised.
                                     "text 116,9 f2 'X'",
                                     "fill 90,94,150,95",
                                     // The frame again on top.
                                     "fill 29,-1,151,0",
                                     "fill 149,0,150,114",
                                 });
    EXPECT_TRUE(boxes.assertions().empty());
}

TEST_F(TableWidgetTest, DropButtonFaces) {
    const host::WindowId w = make(kDisplayElement);
    host::gdi::RecordingSurface surface;
    mPaintTableWidget(w, surface);
    // Columns 1 and 2 (keywords) have buttons at the right end of their headers; column 3 not.
    expectInOrder(surface.log(),
                  {"bitmap 93,5 16x16 transparent ffffff", "bitmap 153,5 16x16 transparent ffffff"});
    host::Rect b;
    ASSERT_TRUE(mTbwDropButtonRect(w, 1, b));
    EXPECT_EQ(b, (host::Rect{92, 0, 110, 27}));
    EXPECT_FALSE(mTbwDropButtonRect(w, 3, b));
    // The four faces: the arrow one pixel lower and right when pressed, a dotted outline when
    // focused; any other name is empty.
    struct Case {
        const char* name;
        bool arrowAt6, arrowAt7, dotted;
    };
    const Case cases[] = {{"DrpLisUp", true, false, false},
                          {"DrpLisDn", false, true, false},
                          {"DrpLisFc", true, false, true},
                          {"DrpLisFd", false, true, true}};
    for (const Case& c : cases) {
        const host::gdi::Bitmap& bitmap = mDropButtonBitmap(c.name);
        ASSERT_EQ(bitmap.width, 16) << c.name;
        EXPECT_EQ(bitmap.pixels[6 * 16 + 4] == 0, c.arrowAt6) << c.name;
        EXPECT_EQ(bitmap.pixels[7 * 16 + 11] == 0, c.arrowAt7) << c.name;
        EXPECT_EQ(bitmap.pixels[1 * 16 + 1] == 0, c.dotted) << c.name;
    }
    EXPECT_EQ(mDropButtonBitmap("Other").width, 0);
}

} // namespace
