// The active cell of the table control: setting it, the editor placed on it and the notification
// that follows, keys in the editors, clicks, Tab and Shift+Tab through the columns, the scroll
// bars, and how cells are painted.
#include "host/win/drop_list.h"
#include "tests/tablewidget/table_fixture.h"

using namespace ksxtest;

namespace {

// Three columns of 10 rows, 5 data rows shown (a vertical bar): row height and cell height 33,
// columns 127 wide from x = 2, the data area from y = 33.
class TableMoves : public TableControlFixture {
protected:
    void SetUp() override {
        TableControlFixture::SetUp();
        init(layout(3, 10, 6, kControlId));
    }
    int32_t cellX(int32_t c) const { return 2 + 127 * c + 10; }
    int32_t cellY(int32_t shownRow) const { return 33 + 33 * shownRow + 10; }
    void lockRows(std::initializer_list<int> locked) {
        std::vector<bool> rows(10, true);
        for (int r : locked)
            rows[static_cast<std::size_t>(r)] = false;
        mTableControlSetEditableRows(control, &rows);
    }
    void expectCell(int32_t c, int32_t r) {
        const TABLEPOINT p = activeCell();
        EXPECT_EQ(p.x, c);
        EXPECT_EQ(p.y, r);
    }
    void move(int32_t code) { host::sendMessage(control, TCM_MOVE, static_cast<host::WPARAM>(code), 0); }
};

TEST_F(TableMoves, SettingTheActiveCellPlacesAnEditorAndNotifiesTheParent) {
    mTableControlSetColumnString(control, 1, 7, "42");
    posted();
    EXPECT_EQ(mTableControlSetFocus(control, 1, 7), 1);
    expectCell(1, 7);
    // Row 7 with 5 rows shown: the rows scrolled so that it is the last shown one.
    EXPECT_EQ(column(1).mGetFirstVisibleRow(), 3);
    EXPECT_EQ(column(1).mGetActiveVisibleRow(), 4);
    EXPECT_EQ(column(0).mGetActiveRow(), 7); // every column went to the row
    EXPECT_EQ(table().mVerticalBar().position, 3);
    const host::WindowId edit = editBox();
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(host::focusWindow(), edit);
    EXPECT_EQ(host::editText(edit), "42");
    EXPECT_TRUE(host::isWindowShown(edit));
    const host::Rect r = host::windowRect(edit);
    EXPECT_EQ(r.left, 2 + 127 + 1);
    EXPECT_EQ(r.top, 33 + 4 * 33 + 1);
    int start = 0, end = 0;
    host::editGetSelection(edit, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    bool notified = false;
    for (const host::Message& m : posted())
        if (m.window == parent && m.message == host::WM_COMMAND) {
            EXPECT_EQ(m.wParam, (static_cast<host::WPARAM>(1387) << 16) | kControlId);
            EXPECT_EQ(m.lParam, (1 << 16) | 7);
            notified = true;
        }
    EXPECT_TRUE(notified);
    EXPECT_EQ(mTableControlSetFocus(control, 3, 0), 0);
    EXPECT_EQ(mTableControlSetFocus(control, -1, 0), 0);
}

TEST_F(TableMoves, NoNotificationWithoutAnIdentifier) {
    init(layout(3, 10, 6, 0));
    mTableControlSetFocus(control, 0, 0);
    EXPECT_NE(editBox(), 0u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(TableMoves, TypedTextIsSavedWhenTheCellIsLeft) {
    mTableControlSetFocus(control, 0, 2);
    typeChars(editBox(), "7.5");
    EXPECT_EQ(cellText(0, 2), ""); // not saved while the editor is open
    key(editBox(), host::VK_DOWN);
    EXPECT_EQ(cellText(0, 2), "7.5");
    expectCell(0, 3);
    // Right moves to the next column on the same row and keeps the text typed there.
    typeChars(editBox(), "x");
    key(editBox(), host::VK_RIGHT);
    EXPECT_EQ(cellText(0, 3), "x");
    expectCell(1, 3);
    // Backspace and Delete edit the text.
    typeChars(editBox(), "abc");
    host::sendMessage(editBox(), host::WM_CHAR, host::VK_BACK, 0);
    host::editSetSelection(editBox(), 0, 0);
    key(editBox(), host::VK_DELETE);
    EXPECT_EQ(host::editText(editBox()), "b");
    // Losing the focus to another window saves the text and hides the editor.
    const host::WindowId edit = editBox();
    host::setFocus(parent);
    EXPECT_EQ(cellText(1, 3), "b");
    EXPECT_FALSE(host::isWindowShown(edit));
}

TEST_F(TableMoves, DigitsOnlyCellsRefuseOtherCharactersWithABeep) {
    mTableControlSetCellStyle(control, 0, 0, TCS_DIGITS);
    mTableControlSetColumnString(control, 0, 0, "12");
    mTableControlSetFocus(control, 0, 0);
    host::editSetSelection(editBox(), 2, 2);
    typeChars(editBox(), "-.3");
    host::sendMessage(editBox(), host::WM_CHAR, host::VK_BACK, 0);
    EXPECT_EQ(host::editText(editBox()), "123");
    EXPECT_EQ(boxes->beeps.size(), 3u);
    host::editSetSelection(editBox(), 0, 0);
    key(editBox(), host::VK_DELETE); // Delete works
    EXPECT_EQ(host::editText(editBox()), "23");
    EXPECT_EQ(boxes->beeps.size(), 3u);
}

TEST_F(TableMoves, HomeAndEndKeys) {
    mTableControlSetColumnString(control, 0, 4, "abcd");
    mTableControlSetFocus(control, 0, 4);
    key(editBox(), host::VK_HOME);
    key(editBox(), host::VK_END);
    expectCell(0, 4); // plain Home and End do nothing
    key(editBox(), host::VK_HOME, false, true);
    int start = -1, end = -1;
    host::editGetSelection(editBox(), start, end);
    EXPECT_EQ(end, 0); // Alt+Home: the caret to the start of the text
    expectCell(0, 4);
    key(editBox(), host::VK_END, true);
    expectCell(0, 9);
    EXPECT_EQ(column(0).mGetFirstVisibleRow(), 5);
    EXPECT_EQ(column(2).mGetFirstVisibleRow(), 5); // all columns scroll together
    key(editBox(), host::VK_HOME, true);
    expectCell(0, 0);
    EXPECT_EQ(column(2).mGetFirstVisibleRow(), 0);
    key(editBox(), 0x22); // Page Down: four rows down
    expectCell(0, 4);
    key(editBox(), 0x22);
    expectCell(0, 8);
    key(editBox(), 0x21);
    expectCell(0, 4);
}

TEST_F(TableMoves, MovesSettleOnEditableRows) {
    lockRows({3, 4, 9});
    mTableControlSetFocus(control, 0, 2);
    move(kMoveDown);
    expectCell(0, 5); // over the two locked rows
    move(kMoveUp);
    expectCell(0, 2);
    mTableControlSetFocus(control, 0, 8);
    move(kMoveDown); // the last row is locked: the search ends just above it
    expectCell(0, 8);
    move(kMoveLastRow);
    expectCell(0, 8);
    // Setting the active cell on a locked row goes to the next editable one.
    mTableControlSetFocus(control, 1, 3);
    expectCell(1, 5);
}

TEST_F(TableMoves, ClickOnALockedRowGoesToTheNextEditableRowBelowElseTheRowAbove) {
    struct Case {
        std::vector<int> locked;
        int32_t clickedRow;
        int32_t expected;
    };
    for (const Case& c : {Case{{2}, 2, 3}, Case{{2, 3, 4}, 2, 5}, Case{{2, 3, 4, 5, 6, 7, 8, 9}, 3, 2},
                          Case{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 0}, Case{{}, 4, 4}}) {
        SCOPED_TRACE(c.clickedRow);
        SetUp();
        std::vector<bool> rows(10, true);
        for (int r : c.locked)
            rows[static_cast<std::size_t>(r)] = false;
        mTableControlSetEditableRows(control, &rows);
        mTableControlSetFocus(control, 0, 0);
        click(cellX(1), cellY(c.clickedRow));
        expectCell(1, c.expected);
    }
}

TEST_F(TableMoves, ClicksOnLabelsAndOutsideChangeNothingAndADoubleClickNotifies) {
    mTableControlSetFocus(control, 0, 1);
    click(cellX(2), 10); // a label
    expectCell(0, 1);
    click(500, 100); // outside the control
    expectCell(0, 1);
    sent.clear();
    click(cellX(2), cellY(3), true);
    expectCell(2, 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, (static_cast<host::WPARAM>(5) << 16) | kControlId);
    EXPECT_EQ(static_cast<host::WindowId>(sent[0].lParam), control);
}

TEST_F(TableMoves, TabAndShiftTabWrapThroughTheColumnsThatCanBecomeActive) {
    mTableControlSetColumnStyle(control, 1, TCS_READONLY); // skipped
    struct Case {
        int32_t fromColumn, fromRow, code, column, row;
    };
    for (const Case& c : {Case{0, 3, kMoveNextColumn, 2, 3}, Case{2, 3, kMoveNextColumn, 0, 4},
                          Case{2, 9, kMoveNextColumn, 0, 0}, Case{2, 3, kMovePreviousColumn, 0, 3},
                          Case{0, 3, kMovePreviousColumn, 2, 2}, Case{0, 0, kMovePreviousColumn, 2, 9}}) {
        mTableControlSetFocus(control, c.fromColumn, c.fromRow);
        expectCell(c.fromColumn, c.fromRow);
        move(c.code);
        SCOPED_TRACE(std::to_string(c.fromColumn) + "," + std::to_string(c.fromRow) + " code " +
                     std::to_string(c.code));
        expectCell(c.column, c.row);
    }
    // Setting the active cell on the read-only column leaves the active column as it was.
    mTableControlSetFocus(control, 0, 1);
    mTableControlSetFocus(control, 1, 1);
    expectCell(0, 1);
}

TEST_F(TableMoves, CanMoveAnswersWhetherTabHasSomewhereToGo) {
    lockRows({6, 7, 8, 9});
    mTableControlSetFocus(control, 2, 5);
    EXPECT_EQ(host::sendMessage(control, TCM_CANMOVE, kMoveNextColumn, 0), 0); // last column, no row below
    EXPECT_EQ(host::sendMessage(control, TCM_CANMOVE, kMovePreviousColumn, 0), 1);
    mTableControlSetFocus(control, 2, 4);
    EXPECT_EQ(host::sendMessage(control, TCM_CANMOVE, kMoveNextColumn, 0), 1);
    mTableControlSetFocus(control, 0, 0);
    EXPECT_EQ(host::sendMessage(control, TCM_CANMOVE, kMovePreviousColumn, 0), 0);
    EXPECT_EQ(host::sendMessage(control, TCM_CANMOVE, kMoveDown, 0), 0);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"false"});
}

TEST_F(TableMoves, TheActiveCellIsTheActiveColumnsCell) {
    mTableControlSetFocus(control, 2, 6);
    expectCell(2, 6); // not the first column, though every column keeps row 6
    click(cellX(1), cellY(0));
    expectCell(1, 2);
}

TEST_F(TableMoves, ScrollBarRequestsMoveTheShownRowsAndSettle) {
    lockRows({0});
    mTableControlSetFocus(control, 0, 1); // shown row 1
    struct Step {
        int32_t request, thumb, first, active;
    };
    // Line down/up, page down (4 rows on, to the last first row), bottom, page up, top, thumb, and at the
    // ends nothing.
    for (const Step& s : {Step{1, 0, 1, 2}, Step{3, 0, 5, 6}, Step{7, 0, 5, 6}, Step{1, 0, 5, 6},
                          Step{2, 0, 1, 2}, Step{0, 0, 0, 1}, Step{0, 0, 0, 1}, Step{4, 2, 2, 3},
                          Step{6, 0, 0, 1}, Step{4, 99, 5, 6}, Step{5, 1, 5, 6}}) {
        host::sendMessage(control, 0x0115, static_cast<host::WPARAM>((s.thumb << 16) | s.request), 0);
        SCOPED_TRACE(std::to_string(s.request) + " " + std::to_string(s.thumb));
        EXPECT_EQ(column(0).mGetFirstVisibleRow(), s.first);
        EXPECT_EQ(column(2).mGetFirstVisibleRow(), s.first);
        EXPECT_EQ(table().mVerticalBar().position, s.first);
        expectCell(0, s.active);
    }
    // Up onto the locked row 0: the upward search wraps to the last row.
    mTableControlSetFocus(control, 0, 1);
    host::sendMessage(control, 0x0115, 0, 0); // line up at the top: nothing
    expectCell(0, 1);
    move(kMoveUp);
    expectCell(0, 9);
    EXPECT_EQ(table().mVerticalBar().position, 5);
}

TEST_F(TableMoves, HorizontalScrollingShowsLaterColumnsAndMovesFollowThem) {
    TABLELAYOUT l{36, 5, 2, 4, 4, 0, 0, 0, 0};
    init(l);
    mTableControlSetFocus(control, 0, 0);
    host::sendMessage(control, 0x0114, 1, 0); // line right
    EXPECT_EQ(table().mFirstColumn(), 1);
    EXPECT_EQ(table().mHorizontalBar().position, 1);
    host::sendMessage(control, 0x0114, 7, 0);        // right end
    EXPECT_EQ(table().mFirstColumn(), 4);            // the last column alone
    EXPECT_EQ(table().mHorizontalBar().position, 3); // the bar keeps to its range
    host::sendMessage(control, 0x0114, 6, 0);
    EXPECT_EQ(table().mFirstColumn(), 0);
    // Tab to a column out of view scrolls it in, and its editor sits in the shown area.
    move(kMoveNextColumn);
    move(kMoveNextColumn);
    expectCell(2, 0);
    EXPECT_EQ(table().mFirstColumn(), 1);
    const host::Rect r = host::windowRect(editBox());
    EXPECT_LT(r.right, 404);
    // A click on the second shown column reaches column 2.
    click(2 + column(0).m_width + 5, 33 + 5);
    expectCell(2, 0);
}

TEST_F(TableMoves, DropListCellsOfferTheirRowsChoicesAndSaveTheChosenItem) {
    mTableControlSetCellStyle(control, 2, 3, TCS_DROPLIST);
    mTableControlSetComboboxChoice(control, 2, 3, "Low\n\nHigh");
    mTableControlSetColumnString(control, 2, 3, "hi");
    mTableControlSetFocus(control, 2, 3);
    const host::WindowId list = dropList();
    ASSERT_NE(list, 0u);
    EXPECT_EQ(host::focusWindow(), list);
    EXPECT_EQ(column(2).m_listItems, (std::vector<std::string>{"Low", "High"})); // the empty item fell away
    EXPECT_EQ(host::sendMessage(list, 0x0147, 0, 0), 1);                         // "hi" found by prefix
    EXPECT_EQ(host::windowTitle(list), "High");
    EXPECT_EQ(editBox(), 0u);
    // Delete is refused; Up and Down move the cell while the list is closed.
    key(list, host::VK_DELETE);
    EXPECT_EQ(boxes->beeps.size(), 1u);
    host::sendMessage(list, 0x014F, 1, 0); // dropped down
    key(list, host::VK_UP);
    EXPECT_EQ(host::windowTitle(list), "Low");
    expectCell(2, 3);
    key(list, host::VK_RIGHT); // leaves the cell: the chosen item is saved
    EXPECT_EQ(cellText(2, 3), "Low");
    expectCell(0, 4);
    // The other rows of the column are edit-box cells.
    EXPECT_NE(editBox(), 0u);
}

TEST_F(TableMoves, DropListCellsOpenByKeysAndChooseWithUpDownEnterAndEscape) {
    mTableControlSetColumnStyle(control, 2, TCS_DROPLIST);
    mTableControlSetComboboxChoices(control, 2, "Low\nMiddle\nHigh");
    mTableControlSetColumnString(control, 2, 1, "Low");
    mTableControlSetFocus(control, 2, 1);
    const host::WindowId list = dropList();
    ASSERT_NE(list, 0u);
    auto dropped = [&] { return host::sendMessage(list, 0x0157, 0, 0) != 0; };
    struct Opener {
        uint16_t vk;
        bool alt;
    };
    // F4, Alt+Down and Alt+Up each open the list, and close it again on the item shown.
    for (const Opener& o : {Opener{0x73, false}, Opener{host::VK_DOWN, true}, Opener{host::VK_UP, true}}) {
        SCOPED_TRACE(o.vk);
        key(list, o.vk, false, o.alt);
        EXPECT_TRUE(dropped());
        key(list, o.vk, false, o.alt);
        EXPECT_FALSE(dropped());
        expectCell(2, 1);
    }
    // Open, Down twice and Enter: the item is written to the cell and the cell stays.
    key(list, 0x73);
    key(list, host::VK_DOWN);
    key(list, host::VK_DOWN);
    key(list, host::VK_DOWN); // the last item holds
    EXPECT_EQ(host::windowTitle(list), "High");
    key(list, host::VK_RETURN);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(cellText(2, 1), "High");
    expectCell(2, 1);
    // Esc puts back the item the list opened on and keeps the dialog open.
    key(list, 0x73);
    key(list, host::VK_UP);
    EXPECT_EQ(host::windowTitle(list), "Middle");
    key(list, host::VK_ESCAPE);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(cellText(2, 1), "High");
    // A character chooses the next item starting with it, open or closed.
    typeChars(list, "m");
    EXPECT_EQ(cellText(2, 1), "Middle");
    // Closed, Up and Down still move the cell, which keeps its choice.
    key(list, host::VK_DOWN);
    expectCell(2, 2);
    EXPECT_EQ(cellText(2, 1), "Middle");
    // An empty cell is left empty by Esc after the list was walked.
    EXPECT_EQ(cellText(2, 2), "");
    key(dropList(), 0x73);
    key(dropList(), host::VK_DOWN);
    EXPECT_EQ(host::windowTitle(dropList()), "Low");
    key(dropList(), host::VK_ESCAPE);
    EXPECT_EQ(host::windowTitle(dropList()), "");
    key(dropList(), host::VK_DOWN); // leaves the cell: nothing was chosen
    EXPECT_EQ(cellText(2, 2), "");
}

TEST_F(TableMoves, DropListCellsOpenByClicksAndPaintTheirList) {
    mTableControlSetColumnStyle(control, 2, TCS_DROPLIST);
    mTableControlSetComboboxChoices(control, 2, "Low\nMiddle\nHigh");
    mTableControlSetFocus(control, 0, 0);
    const int32_t arrowX = 2 + 127 * 3 - 5;
    // A click on a drop-down cell's arrow opens its list at once.
    click(arrowX, cellY(0));
    expectCell(2, 0);
    CmTableEditColumn& c = column(2);
    EXPECT_TRUE(c.m_listDropped);
    const host::Rect open = c.mOpenListRect();
    EXPECT_EQ(open.top, 33 + 33); // below the cell
    EXPECT_EQ(open.bottom - open.top, 3 * 33);
    // The open list is painted over the cells below, the chosen item highlighted.
    host::sendMessage(control, host::WM_PAINT, 0, 0);
    const auto& log = surface.log();
    auto has = [&](const std::string& prefix) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(prefix) != std::string::npos; });
    };
    EXPECT_TRUE(has("'Middle'"));
    EXPECT_EQ(surface.colourAt(cellX(2), open.top + 33 + 10), kTableWindowColour);
    // A click on an item chooses it and closes the list.
    click(cellX(2), open.top + 33 + 10);
    EXPECT_FALSE(c.m_listDropped);
    EXPECT_EQ(cellText(2, 0), "Middle");
    expectCell(2, 0);
    // A click on the cell being edited opens it again; a click elsewhere closes it and acts.
    click(cellX(2), cellY(0));
    EXPECT_TRUE(c.m_listDropped);
    click(cellX(0), cellY(4));
    EXPECT_FALSE(c.m_listDropped);
    expectCell(0, 4);
    EXPECT_EQ(cellText(2, 0), "Middle");
    // A click on a drop-down cell away from its arrow only makes it the active cell.
    click(cellX(2), cellY(4));
    expectCell(2, 4);
    EXPECT_FALSE(column(2).m_listDropped);
    // Near the bottom the list opens above the cell.
    key(dropList(), 0x73);
    EXPECT_TRUE(column(2).m_listDropped);
    EXPECT_EQ(column(2).mOpenListRect().bottom, 33 + 33 * 4);
}

TEST_F(TableMoves, DropListShownByTheWindowsTakesTheirAnswer) {
    mTableControlSetColumnStyle(control, 2, TCS_DROPLIST);
    mTableControlSetComboboxChoices(control, 2, "Low\nMiddle\nHigh");
    mTableControlSetColumnString(control, 2, 1, "Middle");
    std::vector<host::DropListRequest> asked;
    bool shows = true;
    host::setDropListOpener([&](const host::DropListRequest& request) {
        asked.push_back(request);
        return shows;
    });
    mTableControlSetFocus(control, 2, 1);
    CmTableEditColumn& c = column(2);
    // F4 hands the list to the windows: the cell, its items and the item it shows; the table
    // paints no list of its own.
    key(dropList(), 0x73);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].owner, control);
    EXPECT_EQ(asked[0].cell, c.mActiveCellRect());
    EXPECT_EQ(asked[0].items, (std::vector<std::string>{"Low", "Middle", "High"}));
    EXPECT_EQ(asked[0].selection, 1);
    EXPECT_FALSE(c.m_listDropped);
    EXPECT_TRUE(c.mListShownByWindows());
    // The answers: an item chosen goes into the cell, a dismissed list changes nothing.
    struct Answer {
        int32_t index;
        const char* cell;
    };
    for (const Answer& a : {Answer{2, "High"}, Answer{-1, "High"}, Answer{0, "Low"}, Answer{7, "Low"}}) {
        SCOPED_TRACE(a.index);
        key(dropList(), 0x73);
        c.mListAnswered(a.index);
        EXPECT_FALSE(c.mListShownByWindows());
        EXPECT_EQ(cellText(2, 1), a.cell);
        expectCell(2, 1);
    }
    // An answer that comes after the cell moved on is passed over, as is one never asked for.
    key(dropList(), 0x73);
    key(dropList(), host::VK_DOWN);
    expectCell(2, 2);
    column(2).mListAnswered(1);
    EXPECT_EQ(cellText(2, 1), "Low");
    EXPECT_EQ(cellText(2, 2), "");
    column(2).mListAnswered(1);
    EXPECT_EQ(cellText(2, 2), "");
    // Windows that cannot show it leave the list to the table.
    shows = false;
    key(dropList(), 0x73);
    EXPECT_TRUE(column(2).m_listDropped);
    host::setDropListOpener(nullptr);
}

TEST_F(TableMoves, ReadOnlyCellsOpenNoEditorAndAreNotHighlighted) {
    mTableControlSetCellStyle(control, 1, 2, TCS_READONLY);
    mTableControlSetFocus(control, 1, 1);
    const host::WindowId edit = editBox();
    ASSERT_NE(edit, 0u);
    host::sendMessage(control, host::WM_PAINT, 0, 0);
    EXPECT_EQ(surface.colourAt(cellX(1), cellY(1)), kTableHighlightColour);
    move(kMoveDown);
    expectCell(1, 2);
    EXPECT_FALSE(host::isWindowShown(edit));
    surface.fills.clear();
    host::sendMessage(control, host::WM_PAINT, 0, 0);
    EXPECT_EQ(surface.colourAt(cellX(1), cellY(2)), kTableWindowColour);
    EXPECT_EQ(surface.colourAt(cellX(1), cellY(1)), kTableWindowColour);
    // Keys reach the control itself and still move the cell.
    key(control, host::VK_DOWN);
    expectCell(1, 3);
    EXPECT_TRUE(host::isWindowShown(edit));
}

TEST_F(TableMoves, PaintingDrawsLabelsCellsAndColours) {
    mTableControlSetColLabelText(control, 0, "Name");
    mTableControlSetColumnString(control, 0, 0, "abcdefghijklmnopqrstuvwxyz0123456789");
    lockRows({4});
    mTableControlSetColCellBkColor(control, 1, 0, 0x00FFFF); // after: locking recolours every row
    host::sendMessage(control, host::WM_PAINT, 0, 0);
    const auto& log = surface.log();
    auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(has("text 4,4 f1 'Name'"));
    // The cell's text is clipped to the cell: 127 - 2 pixels at 6 pixels a character.
    EXPECT_TRUE(
        has("text 4,36 f1 '" + std::string("abcdefghijklmnopqrstuvwxyz0123456789").substr(0, 20) + "'"));
    EXPECT_EQ(surface.colourAt(cellX(1), cellY(0)), 0x00FFFF);
    EXPECT_EQ(surface.colourAt(cellX(2), cellY(4)), kTableLockedRowColour);
    EXPECT_EQ(surface.liveFonts(), 0);
    EXPECT_TRUE(boxes->assertions().empty());
}

TEST_F(TableMoves, FocusComesBackToTheEditorAndLeavingTheControlDestroysNothing) {
    mTableControlSetFocus(control, 0, 0);
    const host::WindowId edit = editBox();
    host::setFocus(parent);
    EXPECT_FALSE(host::isWindowShown(edit));
    host::setFocus(control);
    EXPECT_EQ(editBox(), edit);
    EXPECT_EQ(host::focusWindow(), edit);
    EXPECT_TRUE(host::isWindowShown(edit));
    host::destroyWindow(control);
    EXPECT_FALSE(host::isWindow(edit));
}

} // namespace
