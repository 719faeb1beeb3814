// The table control's layout and cell data through the exported functions: what each one
// answers for good and bad columns and rows, the limits on texts and lists, and the editable-row
// vector.
#include "tests/tablewidget/table_fixture.h"

#include <cstring>

using namespace ksxtest;

namespace {

class TableData : public TableControlFixture {};

TEST_F(TableData, LayoutTakesDefaultsClampsColumnsAndRefusesAnEmptyRecord) {
    // Client 399 x 200: row height 200 / 6, column height 5 row heights, column width the client
    // width less a vertical bar (10 rows >= 6 shown) over 3 columns; a label one pixel wider.
    init(layout(3, 10, 6));
    EXPECT_EQ(table().mLayout().iRowHeight, 33);
    EXPECT_EQ(table().mLayout().iColumnHeight, 165);
    EXPECT_EQ(mTableControlGetColumnWidth(control, 2), (399 - kTableScrollBarWidth) / 3);
    EXPECT_EQ(table().mLabel(0)->m_width, mTableControlGetColumnWidth(control, 0) + 1);
    EXPECT_EQ(column(1).mGetMaxVisibleRows(), 5);
    EXPECT_EQ(column(1).mGetActiveVisibleRow(), -1); // no cell active yet
    EXPECT_EQ(activeCell().x, -9);

    struct Case {
        int32_t columns, visibleColumns, expectColumns, expectVisible;
    };
    for (const Case& c :
         {Case{300, 300, 255, 255}, Case{300, 4, 255, 255}, Case{256, 2, 256, 2}, Case{3, 257, 255, 255}}) {
        TABLELAYOUT l{36, c.columns, c.visibleColumns, 4, 3, 10, 20, 5, 0};
        init(l);
        EXPECT_EQ(table().mColumnCount(), c.expectColumns) << c.columns;
        EXPECT_EQ(table().mGetVisibleColumnCt(), c.expectVisible) << c.columns;
    }

    host::resetWindowModel();
    ASSERT_NE(control = mCreateTableControl(parent = host::createWindow({}), 1, {0, 0, 404, 204}), 0u);
    TABLELAYOUT empty{0, 3, 3, 10, 6, 0, 0, 0, 0};
    init(empty);
    EXPECT_EQ(table().mColumnCount(), 0);
    EXPECT_EQ(mTableControlSetColumnString(control, 0, 0, "x"), 0);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"pTableInit->iSizeOfStructure > 0"});
}

TEST_F(TableData, VerticalBarOnlyWhenRowsOutnumberTheShownOnes) {
    struct Case {
        int32_t rows, visible;
        bool bar;
        int32_t maximum;
    };
    for (const Case& c : {Case{10, 8, true, 3}, Case{7, 8, false, 0}, Case{8, 8, true, 1}}) {
        SCOPED_TRACE(c.rows);
        SetUp();
        init(layout(2, c.rows, c.visible));
        EXPECT_EQ(table().mVerticalBar().window != 0, c.bar);
        EXPECT_EQ(table().mVerticalBar().maximum, c.maximum);
        EXPECT_EQ(host::childById(control, 2) != 0, c.bar);
    }
    // More columns than shown: a horizontal bar of range 0 to the hidden count.
    SetUp();
    TABLELAYOUT l{36, 5, 2, 4, 4, 0, 0, 0, 0};
    init(l);
    EXPECT_NE(host::childById(control, 3), 0u);
    EXPECT_EQ(table().mHorizontalBar().maximum, 3);
    // The data area of a column gives up one row height to the horizontal bar.
    EXPECT_EQ(column(0).m_height, table().mLayout().iColumnHeight - table().mLayout().iRowHeight);
}

TEST_F(TableData, EveryFunctionFailsBeforeTheLayoutAndOnAWindowThatIsNone) {
    char buffer[8] = "zz";
    TABLEPOINT p{};
    struct Call {
        const char* name;
        int32_t result;
        int32_t expected;
    };
    const host::WindowId none = 9999;
    for (host::WindowId w : {control, none}) {
        SCOPED_TRACE(w);
        const int32_t badWidth = w == none ? 0 : -1;
        for (const Call& c : {
                 Call{"SetColumnString", mTableControlSetColumnString(w, 0, 0, "a"), 0},
                 Call{"GetColumnString", mTableControlGetColumnString(w, 0, 0, buffer, 8), 0},
                 Call{"SetColTextLimit", mTableControlSetColTextLimit(w, 0, 5), 0},
                 Call{"GetColTextLimit", mTableControlGetColTextLimit(w, 0), 0},
                 Call{"SetColCellBkColor", mTableControlSetColCellBkColor(w, 0, 0, 5), 0},
                 Call{"SetColumnWidth", mTableControlSetColumnWidth(w, 0, 5), badWidth},
                 Call{"GetColumnWidth", mTableControlGetColumnWidth(w, 0), badWidth},
                 Call{"SetComboboxChoices", mTableControlSetComboboxChoices(w, 0, "a"), 0},
                 Call{"SetComboboxChoice", mTableControlSetComboboxChoice(w, 0, 0, "a"), 0},
                 Call{"SetColLabelText", mTableControlSetColLabelText(w, 0, "a"), 0},
                 Call{"GetColLabelText", mTableControlGetColLabelText(w, 0, buffer, 8), 0},
                 Call{"SetFocus", mTableControlSetFocus(w, 0, 0), 0},
                 Call{"GetActiveCell", mTableControlGetActiveCell(w, &p), 0},
                 Call{"SetCellStyle", mTableControlSetCellStyle(w, 0, 0, 1), 0},
                 Call{"SetColumnStyle", mTableControlSetColumnStyle(w, 0, 1), 0},
                 Call{"Invalidate", mTableControlInvalidate(w), 0},
             })
            EXPECT_EQ(c.result, c.expected) << c.name;
    }
    TABLELAYOUT l = layout(1, 2, 2);
    EXPECT_EQ(mTableControlInit(none, &l), 0);
    EXPECT_EQ(mTableControlInit(control, &l), 0); // taken, and still 0
    EXPECT_EQ(table().mColumnCount(), 1);
}

TEST_F(TableData, CellTextsAreCutTo127AndReadBackIntoBuffersOfAnySize) {
    init(layout(3, 10, 6));
    char buffer[300];
    // No text set yet in the column: 0 and an emptied buffer.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(mTableControlGetColumnString(control, 1, 0, buffer, 10), 0);
    EXPECT_EQ(buffer[0], '\0');

    EXPECT_EQ(mTableControlSetColumnString(control, 2, 4, "abcdef"), 1);
    EXPECT_EQ(mTableControlGetColumnString(control, 2, 4, nullptr, 0), 7);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(mTableControlGetColumnString(control, 2, 4, buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(mTableControlGetColumnString(control, 2, 4, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(mTableControlGetColumnString(control, 2, 3, buffer, 10), 0); // another row, empty

    const std::string longText(200, 'q');
    EXPECT_EQ(mTableControlSetColumnString(control, 0, 9, longText.c_str()), 1);
    EXPECT_EQ(cellText(0, 9), std::string(127, 'q'));

    struct Bad {
        int32_t column, row;
    };
    for (const Bad& b : {Bad{-1, 0}, Bad{3, 0}, Bad{0, -1}, Bad{0, 10}}) {
        EXPECT_EQ(mTableControlSetColumnString(control, b.column, b.row, "a"), 0) << b.column << "," << b.row;
        EXPECT_EQ(mTableControlGetColumnString(control, b.column, b.row, buffer, 10), 0);
        EXPECT_EQ(mTableControlSetColCellBkColor(control, b.column, b.row, 0xFF), 0);
    }
    EXPECT_EQ(mTableControlSetColCellBkColor(control, 1, 1, 0xFF), 1);
}

TEST_F(TableData, LimitsWidthsAndLabels) {
    init(layout(3, 10, 6));
    EXPECT_EQ(mTableControlGetColTextLimit(control, 1), 256);
    EXPECT_EQ(mTableControlSetColTextLimit(control, 1, 200), 256);
    EXPECT_EQ(mTableControlGetColTextLimit(control, 1), 127);
    EXPECT_EQ(mTableControlSetColTextLimit(control, 1, 12), 127);
    EXPECT_EQ(mTableControlGetColTextLimit(control, 1), 12);
    EXPECT_EQ(mTableControlGetColTextLimit(control, -1), 0);
    EXPECT_EQ(mTableControlSetColTextLimit(control, 3, 5), 0);

    const int32_t width = mTableControlGetColumnWidth(control, 0);
    EXPECT_EQ(mTableControlSetColumnWidth(control, 0, 60), width);
    EXPECT_EQ(mTableControlGetColumnWidth(control, 0), 60);
    EXPECT_EQ(table().mLabel(0)->m_width, 60); // the label takes the same width
    EXPECT_EQ(mTableControlGetColumnWidth(control, -1), -1);
    EXPECT_EQ(mTableControlSetColumnWidth(control, 3, 10), -1);

    char buffer[16];
    EXPECT_EQ(mTableControlGetColLabelText(control, 0, nullptr, 0), 0); // no label yet
    EXPECT_EQ(mTableControlSetColLabelText(control, 0, "Factor"), 1);
    EXPECT_EQ(mTableControlGetColLabelText(control, 0, nullptr, 0), 7);
    EXPECT_EQ(mTableControlGetColLabelText(control, 0, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Fac");
    EXPECT_EQ(mTableControlGetColLabelText(control, 0, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Factor");
    EXPECT_EQ(mTableControlSetColLabelText(control, -1, "x"), 0);
    EXPECT_EQ(mTableControlGetColLabelText(control, 3, buffer, sizeof buffer), 0);
}

TEST_F(TableData, ChoiceListsOfAnyLengthGoToTheirRowAlone) {
    init(layout(3, 10, 6));
    EXPECT_EQ(mTableControlSetComboboxChoices(control, 2, "A\nB"), 1);
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 2, 3, "Low\nHigh"), 1);
    for (int32_t r = 0; r < 10; ++r)
        EXPECT_EQ(column(2).mChoice(r), r == 3 ? "Low\nHigh" : "A\nB") << r;
    EXPECT_EQ(column(1).mChoice(3), "");
    // Blanks inside the list stay part of it.
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 2, 4, "very low\n very high"), 1);
    EXPECT_EQ(column(2).mChoice(4), "very low\n very high");
    // A list far longer than a short formatting buffer still reaches its row whole.
    std::string list;
    for (int i = 0; i < 80; ++i)
        list += "level" + std::to_string(i) + "\n";
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 2, 5, list.c_str()), 1);
    EXPECT_EQ(column(2).mChoice(5), list);
    // A bad row changes nothing and still answers 1; a bad column answers 0.
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 2, 10, "X"), 1);
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 2, -1, "X"), 1);
    EXPECT_EQ(column(2).mChoice(0), "A\nB");
    EXPECT_EQ(mTableControlSetComboboxChoice(control, 3, 0, "X"), 0);
    EXPECT_EQ(mTableControlSetComboboxChoices(control, -1, "X"), 0);
    // A text without a blank sent straight to the control becomes row 0's list.
    host::sendMessage(control, TCM_SETCOMBOBOXCHOICE, 1, reinterpret_cast<host::LPARAM>("Only"));
    EXPECT_EQ(column(1).mChoice(0), "Only");
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"false"});
}

TEST_F(TableData, CellStylesOfEveryValueReachTheirCell) {
    init(layout(2, 10, 6));
    struct Case {
        int32_t column, row;
        uint32_t style;
        bool stored;
    };
    for (const Case& c : {Case{1, 2, TCS_DROPLIST, true}, Case{1, 9, TCS_DIGITS | TCS_READONLY, true},
                          Case{0, 0, 0xFFFFFFFFu, true}, Case{0, 4, 0x80000004u, true}, Case{1, 10, 1, false},
                          Case{1, -1, 1, false}, Case{2, 0, 1, false}}) {
        EXPECT_EQ(mTableControlSetCellStyle(control, c.column, c.row, c.style), 0);
        if (c.stored) {
            EXPECT_EQ(column(c.column).mRowStyle(c.row), c.style) << c.row;
        }
    }
    EXPECT_EQ(column(1).mRowStyle(0), 0u);
    // A whole read-only column refuses to become active.
    mTableControlSetColumnStyle(control, 1, TCS_READONLY);
    EXPECT_FALSE(column(1).mCanActivate());
    EXPECT_EQ(column(1).mRowStyle(5), TCS_READONLY);
    mTableControlSetColumnStyle(control, 1, 0);
    EXPECT_TRUE(column(1).mCanActivate());
}

TEST_F(TableData, EditableRowsRecolourAndVectorsOfAnotherLengthAreReadOnlyAsFarAsTheyGo) {
    init(layout(2, 4, 3));
    mTableControlSetColCellBkColor(control, 0, 1, 0x00FF00);
    const std::vector<bool> rows{true, false, true, false};
    EXPECT_EQ(mTableControlSetEditableRows(control, &rows), 1);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 4; ++r) {
            EXPECT_EQ(column(c).mRowEditable(r), rows[static_cast<std::size_t>(r)]);
            EXPECT_EQ(column(c).mRow(r)->colour,
                      rows[static_cast<std::size_t>(r)] ? kTableDefaultColour : kTableLockedRowColour);
        }
    EXPECT_EQ(column(0).mCellColour(0), kTableWindowColour);
    EXPECT_TRUE(boxes->assertions().empty());

    // A short vector: its rows are taken, the rest become editable, and nothing is read past it.
    const std::vector<bool> shorter{false};
    EXPECT_EQ(mTableControlSetEditableRows(control, &shorter), 1);
    EXPECT_FALSE(column(1).mRowEditable(0));
    for (int32_t r = 1; r < 4; ++r)
        EXPECT_TRUE(column(1).mRowEditable(r)) << r;
    // A longer one: the extra entries are ignored.
    const std::vector<bool> longer{true, true, false, true, false, false};
    EXPECT_EQ(mTableControlSetEditableRows(control, &longer), 1);
    EXPECT_FALSE(column(0).mRowEditable(2));
    EXPECT_TRUE(column(0).mRowEditable(3));
    EXPECT_EQ(boxes->assertions(), (std::vector<std::string>{"pvbEditableRows->size() == iMaxRows",
                                                             "pvbEditableRows->size() == iMaxRows"}));
    // No vector at all changes nothing.
    EXPECT_EQ(mTableControlSetEditableRows(control, nullptr), 0);
    EXPECT_FALSE(column(0).mRowEditable(2));
}

TEST_F(TableData, RegistrationCreatesControlsAndUnregistersWhenNoneIsLeft) {
    int other = 0;
    EXPECT_EQ(mTableControlRegister(&instance), 0);   // already registered
    EXPECT_EQ(mTableControlUnregister(&other), 0);    // never registered
    EXPECT_EQ(mTableControlUnregister(&instance), 0); // a control still exists
    host::destroyWindow(control);
    EXPECT_EQ(mTableControlObject(control), nullptr);
    EXPECT_EQ(mTableControlUnregister(&instance), 1);
    EXPECT_FALSE(mIsTableControlRegistered());
    EXPECT_EQ(mCreateTableControl(parent, 5, {0, 0, 100, 100}), 0u);
}

} // namespace
