// The LET command run from the session on the current worksheet.
#include "support/data_session_fixture.h"

#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"

#include <cmath>

namespace {

using LetCommandTest = DataSessionTest;

TEST_F(LetCommandTest, ColumnsFromColumnsAndFunctions) {
    setNumbers(1, {1, 4, 9});
    setNumbers(2, {2, 3, 4});
    run("LET C3 = C1 * C2 + SQRT(C1)");
    EXPECT_EQ(numbers(3), (std::vector<double>{3, 14, 39}));
    EXPECT_EQ(mGetErrorCount(), 0);
    // The target is also an operand.
    run("LET C1 = C1 - 1");
    EXPECT_EQ(numbers(1), (std::vector<double>{0, 3, 8}));
}

// A computed column shows its values as a column typed in does: its automatic display format
// follows the values (the data window and saved worksheets show cells by it).
TEST_F(LetCommandTest, ComputedColumnsTakeTheFormatOfTheirValues) {
    struct Case {
        const char* command;
        std::vector<const char*> cells;
    };
    const Case cases[] = {
        {"LET C2 = C1 * 1.1", {"0.550", "1.375", "2.200"}},
        {"LET C2 = C1 * 4", {"2", "5", "8"}},
        {"LET C2 = C1", {"0.50", "1.25", "2.00"}},
    };
    setNumbers(1, {0.5, 1.25, 2});
    mRefreshChangedColumns(false, 0);
    for (const Case& c : cases) {
        run(c.command);
        mRefreshChangedColumns(false, 0);
        for (size_t row = 0; row < c.cells.size(); ++row) {
            char cell[32] = {};
            mFormatColumnCell(2, static_cast<INT4>(row) + 1, cell, sizeof cell);
            EXPECT_STREQ(cell, c.cells[row]) << c.command << " row " << row + 1;
        }
    }
}

TEST_F(LetCommandTest, ConstantsAndSingleRows) {
    setNumbers(1, {1, 2, 3});
    run("LET K1 = SUM(C1)");
    double k = 0;
    ASSERT_EQ(mGetConstant(1, &k), 1);
    EXPECT_EQ(k, 6);
    run("LET C2(5) = K1 / 2");
    EXPECT_EQ(numbers(2),
              (std::vector<double>{kMissingValue, kMissingValue, kMissingValue, kMissingValue, 3}));
    run("LET K2 = \"abc\"");
    char text[16] = {};
    ASSERT_EQ(mGetAlphaConstant(2, sizeof text, text), 1);
    EXPECT_EQ(std::string(text).substr(0, 3), "abc");
}

// Columns are read where they lie in the worksheet's store: a column stored from another one, or
// from itself, or lengthened (which may move the columns after it), keeps the values read.
TEST_F(LetCommandTest, ColumnsReadInPlaceSurviveStoresThatMoveColumns) {
    setNumbers(1, {1, 2, 3});
    setNumbers(2, {10, 20});
    setNumbers(3, {7, 8, 9, 10});
    run("LET C4 = C1");
    EXPECT_EQ(numbers(4), (std::vector<double>{1, 2, 3}));
    run("LET C1 = C3"); // C1 grows from 3 to 4 rows
    EXPECT_EQ(numbers(1), (std::vector<double>{7, 8, 9, 10}));
    run("LET C2 = C2"); // a column stored from its own cells
    EXPECT_EQ(numbers(2), (std::vector<double>{10, 20}));
    run("LET C2 = C1 + C3");
    EXPECT_EQ(numbers(2), (std::vector<double>{14, 16, 18, 20}));
    run("LET C1(6) = C3(2)"); // lengthens C1 with a missing row
    EXPECT_EQ(numbers(1), (std::vector<double>{7, 8, 9, 10, kMissingValue, 8}));
    run("LET K1 = C1(6) + C2(4)");
    double k = 0;
    ASSERT_EQ(mGetConstant(1, &k), 1);
    EXPECT_EQ(k, 28);
    run("LET K2 = SUM(C3)");
    ASSERT_EQ(mGetConstant(2, &k), 1);
    EXPECT_EQ(k, 34);
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(numbers(3), (std::vector<double>{7, 8, 9, 10}));
    EXPECT_EQ(numbers(4), (std::vector<double>{1, 2, 3}));
}

// A statement over long columns (run block by block) writes its values straight into the target
// column's cells: the values, the column's missing count and the columns around it are as if
// they had been stored at the end, also over a longer column it replaces.
TEST_F(LetCommandTest, LongColumnsAreComputedInTheirOwnCells) {
    std::vector<double> c1(5000), c2(5000);
    for (std::size_t i = 0; i < c1.size(); ++i) {
        c1[i] = i % 13 == 0 ? kMissingValue : 0.25 * static_cast<double>(i);
        c2[i] = 3.0 - static_cast<double>(i % 7);
    }
    setNumbers(1, c1);
    setNumbers(2, c2);
    setNumbers(3, std::vector<double>(7000, 1.5));
    setNumbers(4, {4, 5, 6});
    run("LET C3 = C1 ** 3 + 2 * C2 - 1");
    EXPECT_EQ(mGetErrorCount(), 0);
    const std::vector<double> got = numbers(3);
    ASSERT_EQ(got.size(), c1.size());
    INT4 missing = 0;
    for (std::size_t i = 0; i < c1.size(); ++i) {
        const double want = c1[i] == kMissingValue ? kMissingValue : std::pow(c1[i], 3.0) + 2 * c2[i] - 1;
        missing += want == kMissingValue;
        ASSERT_EQ(got[i], want) << i;
    }
    UpdateMissing(3); // counts them when the count is not known
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 3), missing);
    EXPECT_EQ(numbers(1), c1);
    EXPECT_EQ(numbers(2), c2);
    EXPECT_EQ(numbers(4), (std::vector<double>{4, 5, 6}));
}

TEST_F(LetCommandTest, ColumnNamesAreKnown) {
    setNumbers(1, {2, 5});
    ASSERT_EQ(mSetVarLabel(3, 1, "Height", 0, 0), 1);
    run("LET C2 = 'Height' + Height");
    EXPECT_EQ(numbers(2), (std::vector<double>{4, 10}));
}

TEST_F(LetCommandTest, ErrorReportMarksTheColumnAndStoresNothing) {
    setNumbers(2, {1});
    run("LET C1 = C2 +* 3");
    EXPECT_TRUE(shows("LET C1 = C2 +* 3"));
    EXPECT_TRUE(shows("*** Expecting column, constant, etc. at A"));
    EXPECT_GT(mGetErrorCount(), 0);
    EXPECT_TRUE(numbers(1).empty());
}

TEST_F(LetCommandTest, ContinuationLineIsReadThroughTheReader) {
    setNumbers(1, {1, 2});
    type("LET C2 = C1 + &\n 10");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_EQ(numbers(2), (std::vector<double>{11, 12}));
}

} // namespace
