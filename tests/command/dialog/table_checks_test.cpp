// The checks of the tables before a command is written: row checks with their messages and the
// cell they point at, the "Auto" rule of attribute tables, cell texts, and the text of the length
// check between elements and a column.
#include "command/dialog/table_checks.h"

#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_messages.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kGraphElement;

// A table of four number columns with the given row checks.
std::string checkDialog(const std::string& checks) {
    std::string source = "dialog 1\nbox \"B\" 10 10 0 0\nelement table 0 0 0 10 10 -1 8=\"T\" 9=16\n"
                         "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n";
    for (const char* label : {"First", "Second", "Third", "Fourth"})
        source += std::string("column 3 0 60 \"\" \"\" \"") + label +
                  "\" \"\" -1 -2 arg.1=6 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 "
                  "arg.21=-1 arg.24=1\n";
    return source + checks + "end\n";
}

class TableChecksTest : public ksxtest::TableFixture {
protected:
    // Fills rows of the check dialog's table (columns 1 to 4) and runs the row checks.
    bool rowChecks(const std::string& checks, const std::vector<std::vector<std::string>>& rows,
                   int graphs = 0) {
        std::string error;
        other = CmDialogRecord(mAssembleDialogRecord(checkDialog(checks), 1, error));
        EXPECT_EQ(error, "");
        mBeginTableBook(&other);
        mTableBookState().graphCt = static_cast<int16_t>(graphs);
        const CmTableHandle h = mCreateTable(0);
        {
            CmPushedTable pushed(h);
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    if (!rows[r][c].empty()) {
                        EXPECT_TRUE(mSetCellText(static_cast<int>(c) + 1, rows[r][c], false,
                                                 static_cast<uint32_t>(r) + 1));
                    }
        }
        boxes.boxes.clear();
        failure = CmTableFailure{};
        return mCheckTables(failure);
    }
    CmDialogRecord other;
    CmTableFailure failure;
};

TEST_F(TableChecksTest, RowChecks) {
    struct Case {
        const char* checks;
        std::vector<std::vector<std::string>> rows;
        int column, row;
        const char* message;
    };
    const Case cases[] = {
        {"rowcheck 5 1 2\n", {{"3", "3"}}, 2, 1, "The Second must be > the First."},
        {"rowcheck 5 1 2 3\n", {{"1", "", "3"}, {"2", "", "2"}}, 3, 2, "The Third must be > the First."},
        {"rowcheck 2 1 2\n",
         {{"", "4"}},
         1,
         1,
         "If you specify the Second, you also need to specify the First."},
        {"rowcheck 3 1 2\n", {{"1", ""}, {}, {"", "2"}}, 2, 1, "You need to specify the Second."},
        {"rowcheck 4 1 2 3\n",
         {{"1", "", "3"}},
         2,
         1,
         "If you specify the First, you also need to specify the Second."},
        {"rowcheck 1 1 2\n",
         {{"C1", "C3"}},
         2,
         1,
         "The following must be the same length: Second and First."},
        {"rowcheck 5 1 2\nrowcheck 2 3 4\n",
         {{"1", "2", "5"}},
         4,
         1,
         "If you specify the Third, you also need to specify the Fourth."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(rowChecks(c.checks, c.rows)) << c.checks;
        EXPECT_EQ(failure.element, 0) << c.checks;
        EXPECT_EQ(failure.column, c.column) << c.checks;
        EXPECT_EQ(failure.row, c.row) << c.checks;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.checks;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
    const std::pair<const char*, std::vector<std::vector<std::string>>> passing[] = {
        {"rowcheck 5 1 2\n", {{"1", "2"}, {"", "7"}}},
        {"rowcheck 2 1 2\n", {{"", ""}, {"1", "2"}}},
        {"rowcheck 1 1 2\n", {{"C1", "C2"}}},
        {"rowcheck 3 1 2\n", {{}, {"1", "1"}}},
    };
    for (const auto& [checks, rows] : passing) {
        EXPECT_TRUE(rowChecks(checks, rows)) << checks;
        EXPECT_TRUE(boxes.boxes.empty()) << checks;
    }
}

// Tick positions under a categorical scale code must be increasing whole numbers from 1, and
// then the count columns stay empty.
TEST_F(TableChecksTest, CategoricalTicks) {
    const char* check = "rowcheck 7 1 2 3 4\n";
    EXPECT_FALSE(rowChecks(check, {{"1", "1 2.5 3"}}));
    EXPECT_EQ(failure.column, 2);
    EXPECT_TRUE(rowChecks(check, {{"1", "1 2 3"}}));
    EXPECT_FALSE(rowChecks(check, {{"11", "1 2", "4"}}));
    EXPECT_EQ(failure.column, 3);
    EXPECT_TRUE(rowChecks(check, {{"2", "3 1", "4"}})); // not a categorical code
}

// Starting values for more graphs than rows: with three graphs, two filled rows fail at row 3;
// one row in use passes.
TEST_F(TableChecksTest, StartingValuesForEachGraph) {
    EXPECT_FALSE(rowChecks("rowcheck 9 1\n", {{"1"}, {"2"}}, 3));
    EXPECT_EQ(failure.row, 3);
    EXPECT_EQ(
        boxes.boxes.at(0).text,
        "If you specify starting values for more than one graph, you must specify starting values for each "
        "graph.");
    EXPECT_TRUE(rowChecks("rowcheck 9 1\n", {{"1"}}, 3));
    EXPECT_FALSE(rowChecks("rowcheck 9 1\n", {{"1"}, {"2"}, {"3"}}, 2));
    EXPECT_EQ(failure.row, 3);
}

TEST_F(TableChecksTest, EmptyGraphTableAndCellTexts) {
    mCreateTable(kGraphElement);
    CmTableFailure f;
    EXPECT_FALSE(mCheckTables(f));
    EXPECT_EQ(f.element, kGraphElement);
    EXPECT_EQ(f.column, 1);
    EXPECT_EQ(f.row, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Specify some variables to graph.");
    // A cell written quietly that no longer checks is found by the cell check.
    {
        CmPushedTable pushed(mFindTable(kGraphElement));
        mSetCellText(1, "C1", false, 1);
        mSetCellText(2, "Nothing", true, 2);
    }
    boxes.boxes.clear();
    EXPECT_FALSE(mCheckTableCells(f));
    EXPECT_EQ(f.column, 2);
    EXPECT_EQ(f.row, 2);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(TableChecksTest, AutoInSomeRowsOnly) {
    const CmTableHandle a = mCreateTable(ksxtest::kAttributeElement);
    ASSERT_TRUE(mSetAttributeDefaults(a));
    {
        CmPushedTable pushed(a);
        mSetCellText(2, "2", false, 3);
    }
    CmTableFailure f;
    EXPECT_FALSE(mCheckTables(f));
    EXPECT_EQ(f.column, 2);
    EXPECT_EQ(f.row, 3);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "If you give a value for Size in one row, you have to give a value in every row.");
}

TEST_F(TableChecksTest, MessageTexts) {
    EXPECT_EQ(mLengthCheckText({"A", "B"}, "C"), "The A, the B, and the C must be the same length.");
    EXPECT_EQ(mLengthCheckText({"A"}, "C"), "The A and the C must be the same length.");
    EXPECT_EQ(mCrossCheckMessageText(103), "The stack, cluster, and categorical variables must be distinct.");
    EXPECT_EQ(mCrossCheckMessageText(104), "");
    EXPECT_EQ(mTableMessageText(8, -1, -1), "");
    mTableMessage(8, -1, -1);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"false"}));
}

} // namespace
