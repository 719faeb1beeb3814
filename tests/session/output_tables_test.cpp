// Output tables: titles, headings and rows with their widths, gaps and justification.
#include "app/startup/engine_reset.h"
#include "session/output_tables.h"
#include "support/box_recorder.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }

    static std::unique_ptr<CmOutputTextColumn> texts(const std::vector<std::string>& cells,
                                                     const char* heading = "") {
        auto column = std::make_unique<CmOutputTextColumn>();
        column->sHeading += heading;
        for (std::size_t r = 0; r < cells.size(); ++r)
            column->mSetText(static_cast<INT4>(r), cells[r]);
        return column;
    }
    static std::unique_ptr<CmOutputNumberColumn> numbers(const std::vector<double>& cells,
                                                         const char* heading = "") {
        auto column = std::make_unique<CmOutputNumberColumn>();
        column->sHeading += heading;
        for (std::size_t r = 0; r < cells.size(); ++r)
            column->mSetNumber(static_cast<INT4>(r), cells[r]);
        return column;
    }
};

TEST_F(TablesTest, ColumnsTakeTheTableRowCountWhenTheyAreSet) {
    CmOutputTable table;
    table.mSetColumn(0, texts({"a", "b"}));
    EXPECT_EQ(table.mGetColumn(0)->i4RowCt, 0);
    table.mGetColumn(0)->mSetText(1, "b");
    std::string text;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "\r\nb\r\n");
}

TEST_F(TablesTest, TitlesThenAnEmptyLineThenTheRows) {
    CmOutputTable table;
    table.i4RowCt = 3;
    table.mAddTitle("Design Summary");
    table.mAddTitle("Full factorial");
    table.mSetColumn(0, texts({"Factors:", "Runs:", "Blocks:"}));
    table.mSetColumn(1, numbers({3, 8, 1}));
    std::string text;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "Design Summary\r\nFull factorial\r\n\r\nFactors:  3\r\nRuns:     8\r\nBlocks:   1\r\n");
    EXPECT_EQ(table.i4RowCt, 3);

    std::string appended = "before";
    table.mBuildText(appended, true);
    EXPECT_EQ(appended, "before\r\n\r\n" + text);
}

TEST_F(TablesTest, NumberColumnLeavesMissingCellsBlankUnlessAsked) {
    CmOutputTable table;
    table.i4RowCt = 3;
    table.mSetColumn(0, texts({"a", "b", "c"}, "Name"));
    table.mSetColumn(1, numbers({5, 16, kMissingValue}, "N"));
    std::string text;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "Name   N\r\na      5\r\nb     16\r\nc\r\n");
    static_cast<CmOutputNumberColumn*>(table.mGetColumn(1))->bShowMissing = true;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "Name   N\r\na      5\r\nb     16\r\nc      *\r\n");
}

// A number column's common decimals never show a nonzero value as 0: such a value takes the
// exponent form and the column widens to hold it; every other value keeps the common form.
TEST_F(TablesTest, NumberColumnShowsNoNonzeroValueAsZero) {
    struct Case {
        std::vector<double> cells;
        const char* text;
    };
    const Case cases[] = {
        {{1E-300, 12.5}, "1.00E-300\r\n     12.5\r\n"},
        {{1E-12, 1000000.1}, "1.00E-12\r\n 1000000\r\n"},
        {{0.00049, 1000}, "4.90E-04\r\n 1000.00\r\n"},
        {{-0.0, 2.5}, "0.0\r\n2.5\r\n"},
    };
    for (const Case& c : cases) {
        CmOutputTable table;
        table.i4RowCt = static_cast<INT4>(c.cells.size());
        table.mSetColumn(0, numbers(c.cells));
        std::string text;
        table.mBuildText(text, false);
        EXPECT_EQ(text, c.text) << c.cells.front();
    }
}

TEST_F(TablesTest, MixedColumnIsAsWideAsItsWidestEntry) {
    auto mixed = std::make_unique<CmOutputMixedColumn>();
    mixed->mSetText(0, "none");
    mixed->mSetNumber(1, 1);
    mixed->mSetNumber(2, 16);
    CmOutputTable table;
    table.i4RowCt = 3;
    table.mSetColumn(0, texts({"x", "y", "z"}));
    table.mSetColumn(1, std::move(mixed));
    std::string text;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "x  none\r\ny     1\r\nz    16\r\n");
}

TEST_F(TablesTest, LongTextIsKeptWholeAndShiftsTheRow) {
    CmOutputTable table;
    table.i4RowCt = 2;
    const std::string longText(35, 'L');
    table.mSetColumn(0, texts({"short", longText}));
    table.mSetColumn(1, numbers({1, 2}));
    std::string text;
    table.mBuildText(text, false);
    EXPECT_EQ(text, "short" + std::string(26, ' ') + "  1\r\n" + longText + "  2\r\n");
}

TEST_F(TablesTest, GapsFollowTheFirstNonEmptyCell) {
    CmOutputTable table;
    table.i4RowCt = 2;
    auto first = texts({"", "a"});
    table.mSetColumn(0, std::move(first));
    table.mSetColumn(2, texts({"b", "c"})); // index 1 never set: skipped
    std::string text;
    table.mBuildText(text, false);
    // Column 0 is one wide: its blank cell is not empty, so the next column keeps its gap.
    EXPECT_EQ(text, "   b\r\na  c\r\n");

    CmOutputTable zero;
    zero.i4RowCt = 2;
    zero.mSetColumn(0, texts({"", ""}));
    zero.mSetColumn(1, texts({"b", "c"}));
    zero.mBuildText(text, false);
    EXPECT_EQ(text, "b\r\nc\r\n"); // a column of width 0 leaves the line empty: no gap
}

TEST_F(TablesTest, UnsupportedSettersAssertAndStoreNothing) {
    ksxtest::BoxRecorder boxes;
    CmOutputTextColumn column;
    column.mSetNumber(0, 1);
    CmOutputNumberColumn number;
    number.mSetText(0, "x");
    number.mSetCellReserved(0, 1);
    EXPECT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(column.i4RowCt, 0);
    EXPECT_EQ(number.i4RowCt, 0);
}

TEST_F(TablesTest, NumericHeadingsUseSixSignificantDigits) {
    CmOutputNumberColumn column;
    column.mSetHeadingNumber(2.5);
    EXPECT_EQ(column.sHeading.str(), "2.5");
    column.mSetHeadingNumber(1.0 / 3.0);
    EXPECT_EQ(column.sHeading.str(), "0.333333");
}

} // namespace
