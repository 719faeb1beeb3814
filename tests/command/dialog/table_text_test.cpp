// What the tables write into the command: graph rows, data-display rows with their attribute
// tables, attribute columns only once changed; and the graph and point counts, warnings, choices
// and attribute-table labels and defaults they rely on.
#include "command/dialog/table_text.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableTextTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        values = record.defaults();
        graph = mCreateTable(kGraphElement);
        display = mCreateTable(kDisplayElement);
    }
    std::string text(int element) {
        for (int s = 0; s < 3; ++s)
            mPendingCommandSlot(s).reset();
        mBeginCommandText(record, values);
        EXPECT_EQ(mTableCommandText(element), 0);
        return mPendingCommandSlot(2).value_or("");
    }
    void fill(CmTableHandle h, int column, const std::vector<std::string>& rows) {
        CmPushedTable pushed(h);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!rows[r].empty()) {
                ASSERT_TRUE(mSetCellText(column, rows[r], false, static_cast<uint32_t>(r + 1))) << rows[r];
            }
    }
    std::vector<uint8_t> values;
    CmTableHandle graph = 0, display = 0;
};

TEST_F(TableTextTest, GraphRows) {
    fill(graph, 1, {"C1", "C2", "", "C3"});
    fill(graph, 2, {"C2", "", "", "C1"});
    EXPECT_EQ(text(kGraphElement), " C1*C2 C2 C3*C1");
    EXPECT_EQ(mTableBookState().graphCt, 3);
    EXPECT_EQ(mTableBookState().pointCt, -1); // 10, 10 and 12 rows
}

TEST_F(TableTextTest, DataDisplayRowsAndTheirAttributes) {
    fill(graph, 1, {"C1"});
    fill(display, 1, {"Mean Symbol", "Connect"});
    fill(display, 2, {"Group", ""});
    fill(display, 3, {"C4 C5", ""});
    EXPECT_EQ(text(kDisplayElement), ";\n  Symbol C4 C5;\n    Mean;\n  Connect");
    // The attributes of row 1: six groups of two grouping variables; untouched columns write nothing.
    int box = -1;
    ASSERT_TRUE(mOpenAttributeTable(display, 1, box));
    EXPECT_EQ(box, ksxtest::kAttributeBox);
    const CmTableHandle a = mFindTable(kAttributeElement);
    ASSERT_NE(a, 0u);
    {
        CmPushedTable pushed(a);
        EXPECT_EQ(mActiveTable()->rowCt, 6u);
        EXPECT_EQ(mGetLabelColumnCt(), 2);
        std::vector<std::string> labels;
        int width = 0;
        for (uint32_t r = 1; r <= 6; ++r)
            labels.push_back(mGetRowLabel(r, 0, width) + "," + mGetRowLabel(r, 1, width));
        EXPECT_EQ(labels, (std::vector<std::string>{"1,10", "1,11", "1,12", "2,10", "2,11", "2,12"}));
        EXPECT_EQ(width, 94);
        // Cycling defaults over the groups: Type A B C A B C, Fill Black at the start of each cycle.
        std::vector<std::string> type, fill;
        for (uint32_t r = 1; r <= 6; ++r) {
            type.push_back(mGetCellText(1, r));
            fill.push_back(mGetCellText(3, r));
        }
        EXPECT_EQ(type, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
        EXPECT_EQ(fill, (std::vector<std::string>{"Black", "White", "White", "Black", "White", "White"}));
    }
    EXPECT_EQ(text(kDisplayElement), ";\n  Symbol C4 C5;\n    Mean;\n  Connect");
    {
        CmPushedTable pushed(a);
        ASSERT_TRUE(mSetColumnText(2, "3", true));
    }
    // A change of one column marks the cycled Type column too (its list written once); Fill
    // stays at its defaults.
    EXPECT_EQ(text(kDisplayElement), ";\n  Symbol C4 C5;\n    Mean;\n    Type 1 2 3 Size 3;\n  Connect");
    {
        CmPushedTable pushed(a);
        ASSERT_TRUE(mSetCellText(2, "4", false, 2));
    }
    // The constant became per-row values, each written.
    EXPECT_EQ(text(kDisplayElement),
              ";\n  Symbol C4 C5;\n    Mean;\n    Type 1 2 3 Size 3 4 3 3 3 3;\n  Connect");
}

// A row's attribute table lives on between openings with what was typed into it; a change of the
// row's grouping variables drops it, and the next opening starts from the defaults of the new
// groups.
TEST_F(TableTextTest, AttributesOpenedAgainKeepTheirEditsUntilTheGroupsChange) {
    fill(graph, 1, {"C1"});
    fill(display, 1, {"Symbol"});
    fill(display, 2, {"Group"});
    fill(display, 3, {"C4"});
    int box = -1;
    ASSERT_TRUE(mOpenAttributeTable(display, 1, box));
    const CmTableHandle first = mFindTable(kAttributeElement);
    ASSERT_NE(first, 0u);
    {
        CmPushedTable pushed(first);
        ASSERT_EQ(mActiveTable()->rowCt, 2u);
        ASSERT_TRUE(mSetCellText(2, "4", false, 2));
    }
    ASSERT_TRUE(mOpenAttributeTable(display, 1, box));
    EXPECT_EQ(mFindTable(kAttributeElement), first);
    {
        CmPushedTable pushed(first);
        EXPECT_EQ(mGetCellText(2, 2), "4");
    }
    // Other grouping variables: three groups, the typed size gone.
    fill(display, 3, {"C5"});
    ASSERT_TRUE(mOpenAttributeTable(display, 1, box));
    const CmTableHandle second = mFindTable(kAttributeElement);
    ASSERT_NE(second, 0u);
    CmPushedTable pushed(second);
    EXPECT_EQ(mActiveTable()->rowCt, 3u);
    EXPECT_NE(mGetCellText(2, 2), "4");
    int width = 0;
    EXPECT_EQ(mGetRowLabel(0, 0, width), "C5");
    EXPECT_EQ(text(kDisplayElement), ";\n  Symbol C5");
}

// The attributes box's own elements live in the table's status block: OK keeps what the box
// showed, Cancel leaves the block of the last OK, and the box opens again on it.
TEST_F(TableTextTest, CancelledAttributesKeepTheStatusOfTheLastOk) {
    fill(graph, 1, {"C1"});
    fill(display, 1, {"Symbol"});
    constexpr uint32_t kJitter = 10, kOk = 6, kCancel = 7;
    std::vector<bool> shown;
    std::vector<int> kept;
    uint32_t button = 0;
    // The attributes box opened over the plot box as its Attributes button does: the table
    // opened (the data-display table found by its element, as the dialog does), then its box.
    const auto openAndClick = [&](uint32_t next) {
        int box = -1;
        ASSERT_TRUE(mOpenAttributeTable(mFindTable(kDisplayElement), 1, box));
        ASSERT_EQ(box, ksxtest::kAttributeBox);
        button = next;
        mMakeDialogBox(box);
        kept.push_back(mGetStatusWord(static_cast<int>(kJitter)));
    };
    mBeginDialogWindow(record, 1, std::vector<int16_t>(11, 0), std::vector<std::string>(11), false);
    host::setDialogResponder([&](host::WindowId d) {
        if (host::windowTitle(d) == "Symbols") {
            shown.push_back(host::isChecked(d, kJitter));
            host::clickButton(d, kJitter);
            host::clickButton(d, button);
            return;
        }
        openAndClick(kOk);
        openAndClick(kCancel);
        openAndClick(kCancel);
        host::endDialog(d, 1);
    });
    mMakeDialogBox(0);
    host::setDialogResponder({});
    mEndDialogWindow();
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(kept, (std::vector<int>{1, 1, 1}));
}

TEST_F(TableTextTest, FiveGroupsCycleThreeSymbols) {
    for (int row = 1; row <= 10; ++row)
        mSetNumericCell(7, row, row % 5);
    fill(graph, 1, {"C1"});
    fill(display, 2, {"Group"});
    fill(display, 3, {"C7"});
    int box = -1;
    ASSERT_TRUE(mOpenAttributeTable(display, 1, box));
    CmPushedTable pushed(mFindTable(kAttributeElement));
    std::vector<std::string> type, fill3;
    for (uint32_t r = 1; r <= 5; ++r) {
        type.push_back(mGetCellText(1, r));
        fill3.push_back(mGetCellText(3, r));
    }
    EXPECT_EQ(type, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    EXPECT_EQ(fill3, (std::vector<std::string>{"Black", "White", "White", "Black", "White"}));
}

TEST_F(TableTextTest, AttributeRefusals) {
    struct Case {
        const char* item;
        const char* target;
        const char* groups;
        const char* message;
    };
    const Case cases[] = {
        {"Symbol", "Group", "",
         "Complete the current row of the \"Data display\" table before editing attributes."},
        {"Symbol", "Point", "", "Choose graph variables before assigning attributes for each point."},
        {"Symbol", "Graph", "", "Choose graph variables before assigning attributes for each graph."},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        {
            CmPushedTable pushed(display);
            mSetCellText(1, c.item, true, 1);
            mSetCellText(2, c.target, true, 1);
            mSetCellText(3, c.groups, true, 1);
        }
        int box = -1;
        EXPECT_FALSE(mOpenAttributeTable(display, 1, box)) << c.target;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.target;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
    // More than three grouping variables are refused by the check of the groups cell.
    fill(graph, 1, {"C1"});
    boxes.boxes.clear();
    {
        CmPushedTable pushed(display);
        mSetCellText(2, "Group", true, 1);
        mSetCellText(3, "C4 C5 C6 C7", true, 1);
    }
    int box = -1;
    EXPECT_FALSE(mOpenAttributeTable(display, 1, box));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("at most 3"), std::string::npos) << boxes.boxes[0].text;
    EXPECT_EQ(mFindTable(kAttributeElement), 0u);
}

// An attribute table whose cycled column has fewer than two keywords keeps its default: the
// cycle has no entries and nothing divides by it.
TEST_F(TableTextTest, CycleWithoutKeywordsIsHarmless) {
    std::string source = ksxtest::plotDialogSource();
    const std::string from = "keywords \"Auto\" \"A\" \"B\" \"C\"";
    source.replace(source.find(from), from.size(), "keywords \"Auto\"");
    std::string error;
    CmDialogRecord other(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const CmTableHandle g = mCreateTable(kGraphElement), d = mCreateTable(kDisplayElement);
    fill(g, 1, {"C1", "C2"});
    int box = -1;
    ASSERT_TRUE(mOpenAttributeTable(d, 1, box));
    {
        CmPushedTable pushed(mFindTable(kAttributeElement));
        mTableBookState().distinctGraphs = true;
        ASSERT_TRUE(mSetAttributeDefaults(mFindTable(kAttributeElement)));
        EXPECT_EQ(mGetCellText(1, 1), "Auto");
        EXPECT_EQ(mGetCellText(1, 2), "Auto");
        EXPECT_EQ(mGetCellText(3, 2), "White");
    }
    EXPECT_TRUE(boxes.assertions().empty());
    mBeginTableBook(&record);
}

TEST_F(TableTextTest, CountsWarningsAndChoices) {
    fill(graph, 1, {"C1", "C3"});
    EXPECT_EQ(mTableBookState().pointCt, -1);
    {
        CmPushedTable pushed(display);
        const std::vector<uint8_t> target = mGetAllowedChoices(2, 1, 1);
        EXPECT_EQ(target, (std::vector<uint8_t>{1, 0, 0})); // no Group (-1 points), no Point (2 graphs)
        mSetCellText(1, "Mean Connect", true, 1);
    }
    // A single graph: Point offered, except for a connect item.
    {
        CmPushedTable pushed(graph);
        mSetCellText(1, "", false, 2);
    }
    EXPECT_EQ(mTableBookState().graphCt, 1);
    {
        CmPushedTable pushed(display);
        EXPECT_EQ(mGetAllowedChoices(2, 1, 1), (std::vector<uint8_t>{1, 1, 0}));
        mSetCellText(1, "Symbol", true, 1);
        EXPECT_EQ(mGetAllowedChoices(2, 1, 1), (std::vector<uint8_t>{1, 1, 1}));
        mSetCellText(2, "Point", true, 1);
        EXPECT_EQ(mGetAllowedChoices(1, 1, 1), (std::vector<uint8_t>{1, 0, 1, 0, 0}));
    }
    // A second graph while a row targets Point: Cancel undoes the typing, OK clears the target.
    mOpenTable(graph);
    boxes.answers = {host::IDCANCEL};
    {
        CmPushedTable pushed(graph);
        EXPECT_FALSE(mSetCellText(1, "C2", false, 2));
        EXPECT_EQ(mGetCellText(1, 2), "");
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.substr(0, 60),
              "In the Data Display table, you have requested that points be");
    EXPECT_EQ(mTableBookState().graphCt, 1);
    boxes.answers = {host::IDOK};
    {
        CmPushedTable pushed(graph);
        EXPECT_FALSE(mSetCellText(1, "C2", false, 2));
        EXPECT_EQ(mGetCellText(1, 2), "C2");
    }
    EXPECT_EQ(mTableBookState().graphCt, 2);
    CmPushedTable pushed(display);
    EXPECT_EQ(mGetCellText(2, 1), "");
}

// A graph table whose rows hold text only in a text column (no variables) counts those rows
// as graphs but finds no points; a variable in one row then gives that row's points.
TEST_F(TableTextTest, RowsWithoutVariablesCountGraphsButNoPoints) {
    std::string source = ksxtest::plotDialogSource();
    const std::string y = "column 3 0 60 \"Y\"";
    source.replace(source.find(y), y.size(), "column 2 0 60 \"F\"");
    std::string error;
    CmDialogRecord other(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const CmTableHandle g = mCreateTable(kGraphElement);
    {
        CmPushedTable pushed(g);
        mSetCellText(1, "Mean", true, 1);
        mSetCellText(1, "Sum", true, 3);
    }
    EXPECT_EQ(mTableBookState().graphCt, 2);
    EXPECT_EQ(mTableBookState().pointCt, 0);
    fill(g, 2, {"C1"});
    EXPECT_EQ(mTableBookState().graphCt, 2);
    EXPECT_GT(mTableBookState().pointCt, 0);
    mBeginTableBook(&record);
}

TEST_F(TableTextTest, ChartRowsOfFourColumns) {
    std::string source = ksxtest::plotDialogSource();
    const std::string extra =
        "column 3 0 60 \"X\" \"\" \"X variable\" \"\" -1 -2" + ksxtest::variableArgs(1) + "\n";
    // A function column before the two variables.
    source.insert(source.find("rowcheck 2 1 2\n"), extra);
    const std::string y = "column 3 0 60 \"Y\"";
    source.replace(source.find(y), y.size(), "column 2 0 60 \"F\"");
    std::string error;
    CmDialogRecord other(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const CmTableHandle g = mCreateTable(kGraphElement);
    {
        CmPushedTable pushed(g);
        mSetCellText(1, "Mean", true, 1);
        mSetCellText(2, "C1", false, 1);
        mSetCellText(3, "C2", false, 1);
        mSetCellText(2, "C3", false, 2);
        mSetCellText(3, "C4", false, 2);
        mSetCellText(2, "C5", false, 3); // no last column: nothing written
    }
    mBeginCommandText(other, values);
    for (int s = 0; s < 3; ++s)
        mPendingCommandSlot(s).reset();
    EXPECT_EQ(mTableCommandText(kGraphElement), 0);
    EXPECT_EQ(mPendingCommandSlot(2).value_or(""), " Mean( C1 ) * C2 C3 * C4");
    mBeginTableBook(&record);
}

} // namespace
