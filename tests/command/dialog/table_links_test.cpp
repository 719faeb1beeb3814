// The cross checks between tables and the dialog's other elements before a command is written:
// each kind passing and failing, the cell (or element) reported and the message shown.
#include "command/dialog/dialog_generator.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_checks.h"
#include "support/table_fixture.h"
#include "worksheet/access.h"

#include <gtest/gtest.h>

namespace {

// Tables: 1 graph variables (Y, X; columns and constants), 2 display rows (target keyword,
// grouping variables), 3 starting values (two number columns); 4 and 5 text boxes, 6 a check box.
std::string linksDialog(const std::string& relation) {
    const std::string var =
        " arg.1=6 arg.7=1 arg.8=1 arg.9=1 arg.10=1 arg.14=-1 arg.17=-1 arg.20=1 arg.21=-1 arg.24=1";
    const std::string number =
        " arg.1=6 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1";
    const std::string label = "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n";
    return "dialog 1\nbox \"Main\" 400 300 0 6\n"
           "element button 0 300 250 50 14 -1 8=\"OK\"\n"
           "element table 0 10 10 300 100 -1 7=4 8=\"Graph variables\" 9=2\n" +
           label + "column 3 0 60 \"Y\" \"\" \"Y variable\" \"\" -1 -2" + var +
           "\ncolumn 3 0 60 \"X\" \"\" \"X variable\" \"\" -1 -2" + var +
           "\n"
           "element table 0 10 120 300 100 -1 7=4 8=\"Display\" 9=0\n" +
           label +
           "column 0 0 60 \"For each\" \"\" \"Target\" \"\" -1 -2 keywords \"Graph\" \"Group\" \"Point\"\n"
           "column 3 0 80 \"Groups\" \"\" \"Grouping variables\" \"\" -1 -2" +
           ksxtest::variableArgs(-1) +
           "\n"
           "element table 0 10 230 300 100 -1 7=4 8=\"Starts\" 9=0\n" +
           label + "column 3 0 60 \"\" \"\" \"First\" \"\" -1 -2" + number +
           "\ncolumn 3 0 60 \"\" \"\" \"Second\" \"\" -1 -2" + number +
           "\n"
           "element text 0 0 0 1 1 -1\nelement text 0 0 0 1 1 -1\n"
           "element check 0 10 160 100 10 -1 7=\"&Overlay\" 8=\" OVERLAY\" 9=\"\"\n" +
           relation + "\nend\n";
}

struct Cell {
    int table, column, row;
    std::string text;
};

struct LinkCase {
    std::string name;
    std::string relation;
    std::vector<Cell> cells;
    std::string text4, text5;
    bool checked = false;
    bool passes = false;
    int element = 0, column = 0, row = 0; // the failure reported
    std::string message{};
};

class TableLinksTest : public ksxtest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        mSetAlphaConstant(1, "abc"); // K1: a text constant
    }
};

TEST_F(TableLinksTest, CrossChecksOfEachKind) {
    const std::string k101 =
        "Can't have both text and numeric categorical variables if you specify overlay or same.";
    const std::string k102 =
        "Can't have some graphs with categorical variables and some without if you specify overlay or same.";
    const std::string k103 = "The stack, cluster, and categorical variables must be distinct.";
    const std::string k105 = "Grouping variables and graph variables must be the same length.";
    const std::string k106 = "Choose grouping variables from your categorical, stack, and cluster variables.";
    const std::string k107 = "The grouping variable must be the same as the categorical variable.";
    const std::string k108 = "The starting value must be one of the values to cycle through.";
    const LinkCase cases[] = {
        {"101 text and numeric",
         "relation 101 1 1 1 6",
         {{1, 1, 1, "K1"}, {1, 1, 2, "C1"}},
         "",
         "",
         true,
         false,
         1,
         1,
         2,
         k101},
        {"101 not asked for",
         "relation 101 1 1 1 6",
         {{1, 1, 1, "K1"}, {1, 1, 2, "C1"}},
         "",
         "",
         false,
         true},
        {"101 empty cell counts as numeric",
         "relation 101 1 1 1 6",
         {{1, 1, 2, "C1"}, {1, 2, 1, "C2"}},
         "",
         "",
         true,
         true},
        {"102 some rows empty",
         "relation 102 1 2 1 6",
         {{1, 1, 1, "C1"}, {1, 1, 2, "C2"}, {1, 2, 1, "C3"}},
         "",
         "",
         true,
         false,
         1,
         2,
         2,
         k102},
        {"102 all filled",
         "relation 102 1 2 1 6",
         {{1, 1, 1, "C1"}, {1, 1, 2, "C2"}, {1, 2, 1, "C3"}, {1, 2, 2, "C3"}},
         "",
         "",
         true,
         true},
        {"103 equal elements", "relation 103 1 1 2 4 5", {}, "C2", "C2", false, false, 5, 0, 0, k103},
        {"103 cell equals an element",
         "relation 103 1 1 2 4 5",
         {{1, 1, 1, "C1"}, {1, 1, 2, "C3"}},
         "C2",
         "C3",
         false,
         false,
         1,
         1,
         2,
         k103},
        {"103 distinct", "relation 103 1 1 2 4 5", {{1, 1, 1, "C1"}}, "C2", "C3", false, true},
        {"105 groups longer than the points",
         "relation 105 2 1 2",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C3"}},
         "",
         "",
         false,
         false,
         2,
         2,
         1,
         k105},
        {"105 same length", "relation 105 2 1 2", {{2, 1, 1, "Group"}, {2, 2, 1, "C1"}}, "", "", false, true},
        {"105 not a group row",
         "relation 105 2 1 2",
         {{2, 1, 1, "Graph"}, {2, 2, 1, "C3"}},
         "",
         "",
         false,
         true},
        {"106 not among the choices",
         "relation 106 2 1 2 1 1 4 5",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C5"}, {1, 1, 1, "C1"}, {1, 1, 2, "C1"}},
         "",
         "",
         false,
         false,
         2,
         2,
         1,
         k106},
        {"106 an element's variable",
         "relation 106 2 1 2 1 1 4 5",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C5"}, {1, 1, 1, "C1"}},
         "C5",
         "",
         false,
         true},
        {"106 the shared variable",
         "relation 106 2 1 2 1 1 4 5",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C1"}, {1, 1, 1, "C1"}, {1, 1, 2, "C1"}},
         "",
         "",
         false,
         true},
        {"107 same as the categorical",
         "relation 107 2 1 2 1 1",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C1"}, {1, 1, 1, "C1"}, {1, 1, 2, "C1"}},
         "",
         "",
         false,
         true},
        {"107 categoricals differ",
         "relation 107 2 1 2 1 1",
         {{2, 1, 1, "Group"}, {2, 2, 1, "C1"}, {1, 1, 1, "C1"}, {1, 1, 2, "C2"}},
         "",
         "",
         false,
         false,
         2,
         2,
         1,
         k107},
        {"107 no group row",
         "relation 107 2 1 2 1 1",
         {{2, 1, 1, "Point"}, {1, 1, 1, "C1"}, {1, 1, 2, "C2"}},
         "",
         "",
         false,
         true},
        {"108 not a cycle value",
         "relation 108 3 2 4 5",
         {{3, 1, 1, "1"}, {3, 1, 2, "3"}},
         "1 2",
         "",
         false,
         false,
         3,
         1,
         2,
         k108},
        {"108 every start cycles",
         "relation 108 3 2 4 5",
         {{3, 1, 1, "1"}, {3, 1, 2, "3"}},
         "1 2 3",
         "",
         false,
         true},
        {"108 no values to cycle",
         "relation 108 3 2 4 5",
         {{3, 1, 1, "7"}, {3, 2, 1, "8"}},
         "",
         "",
         false,
         true},
        {"108 second column",
         "relation 108 3 2 4 5",
         {{3, 1, 1, "1"}, {3, 2, 1, "4"}},
         "1",
         "5 6",
         false,
         false,
         3,
         2,
         1,
         k108},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        CmDialogRecord dialog(mAssembleDialogRecord(linksDialog(c.relation), 1, error));
        ASSERT_EQ(error, "");
        mBeginTableBook(&dialog);
        for (int e : {1, 2, 3})
            mOpenTable(mCreateTable(e));
        for (const Cell& cell : c.cells) {
            CmPushedTable pushed(mFindTable(cell.table));
            ASSERT_TRUE(mSetCellText(cell.column, cell.text, false, static_cast<uint32_t>(cell.row)))
                << cell.text;
        }
        mTableBookState().pointCt = 10; // C1 and C2 have 10 rows, C3 12
        std::vector<int16_t> words(static_cast<std::size_t>(dialog.elementCount()), 0);
        words[6] = c.checked ? 1 : 0;
        std::vector<std::string> texts(words.size());
        texts[4] = c.text4;
        texts[5] = c.text5;
        const std::vector<uint8_t> values = mBuildValueEntry(words, texts);
        mBeginCommandText(dialog, values);
        boxes.boxes.clear();
        CmTableFailure failure;
        EXPECT_EQ(mCheckTableLinks(failure), c.passes);
        if (c.passes) {
            EXPECT_TRUE(boxes.boxes.empty());
        } else {
            EXPECT_EQ(failure.element, c.element);
            EXPECT_EQ(failure.box, 0);
            EXPECT_EQ(failure.column, c.column);
            EXPECT_EQ(failure.row, c.row);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, c.message);
        }
        mFreeTableBook();
    }
    mBeginTableBook(&record);
}

} // namespace
