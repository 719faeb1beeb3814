// The data window's Insert Cells, Insert Rows, Insert Columns, Move Columns, Clear Cells and
// Next/Previous Column on a small worksheet: C1 numbers with a missing value, C2 text, C3 a short
// numeric column, each named.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/grid_edits.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A column as the grid shows it: its name, then each cell ("*" missing, texts as they are).
std::string column(INT4 number) {
    char name[40] = {};
    mGetVarLabel(COLUMN_VARIABLE, number, sizeof name, name, 0, 0);
    std::string out = std::string(mIsVarNamed(COLUMN_VARIABLE, number) ? name : "-") + ":";
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, number);
    for (INT4 r = 1; r <= rows; ++r) {
        if (mIsRCVarAlpha(COLUMN_VARIABLE, number) != 0) {
            char text[81] = {};
            mGetAlphaCell(number, r, 0, text, sizeof text);
            out += std::string(" '") + text + "'";
        } else {
            const double value = mGetNumericCell(number, r);
            out += value == kMissingValue ? std::string(" *") : " " + std::to_string(static_cast<int>(value));
        }
    }
    return out;
}

class GridEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        const double c1[] = {1, 2, kMissingValue, 4};
        ASSERT_TRUE(mSetNumericCells(1, 1, 4, c1));
        for (INT4 r = 1; r <= 4; ++r)
            ASSERT_TRUE(mSetAlphaCell(2, r, std::string(1, static_cast<char>('a' + r - 1)).c_str()));
        const double c3[] = {7, 8};
        ASSERT_TRUE(mSetNumericCells(3, 1, 2, c3));
        mSetVarLabel(COLUMN_VARIABLE, 1, "Dose", 0, 0);
        mSetVarLabel(COLUMN_VARIABLE, 2, "Group", 0, 0);
        mSetVarLabel(COLUMN_VARIABLE, 3, "Short", 0, 0);
    }
    void TearDown() override { mResetEngineState(); }

    static std::vector<std::string> columns(INT4 count) {
        std::vector<std::string> out;
        for (INT4 c = 1; c <= count; ++c)
            out.push_back(column(c));
        return out;
    }
};

using Columns = std::vector<std::string>;

TEST_F(GridEditsTest, InsertedCellsAreMissingOrBlankAndTheCellsBelowMoveDown) {
    struct Case {
        const char* what;
        INT4 first, last, row, count;
        Columns expected;
    };
    const Case cases[] = {
        {"one cell above row 2 of the numbers",
         1,
         1,
         2,
         1,
         {"Dose: 1 * 2 * 4", "Group: 'a' 'b' 'c' 'd'", "Short: 7 8"}},
        {"two rows of cells in the numbers and the texts",
         1,
         2,
         1,
         2,
         {"Dose: * * 1 2 * 4", "Group: '' '' 'a' 'b' 'c' 'd'", "Short: 7 8"}},
        {"a column that ends above the row is left alone",
         2,
         3,
         4,
         1,
         {"Dose: 1 2 * 4", "Group: 'a' 'b' 'c' '' 'd'", "Short: 7 8"}},
        {"at the last row of the column",
         3,
         3,
         2,
         3,
         {"Dose: 1 2 * 4", "Group: 'a' 'b' 'c' 'd'", "Short: 7 * * * 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::string message;
        ASSERT_TRUE(mInsertGridCells(c.first, c.last, c.row, c.count, message)) << message;
        EXPECT_EQ(columns(3), c.expected);
        EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, 2), 1);
    }
}

TEST_F(GridEditsTest, InsertedRowsGoIntoEveryColumnThatReachesTheRow) {
    std::string message;
    ASSERT_TRUE(mInsertGridRows(2, 2, message));
    EXPECT_EQ(columns(3), (Columns{"Dose: 1 * * 2 * 4", "Group: 'a' '' '' 'b' 'c' 'd'", "Short: 7 * * 8"}));
    // Below every column nothing changes.
    ASSERT_TRUE(mInsertGridRows(9, 1, message));
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 6);
    // The missing count follows the new cells.
    UpdateMissing(1);
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), 3);
}

TEST_F(GridEditsTest, InsertedColumnsPushTheColumnsFromThereUpWithTheirNames) {
    std::string message;
    ASSERT_TRUE(mInsertGridColumns(2, 2, message));
    EXPECT_EQ(columns(5), (Columns{"Dose: 1 2 * 4", "-:", "-:", "Group: 'a' 'b' 'c' 'd'", "Short: 7 8"}));
    // Names still find their columns.
    INT4 kind = 0, number = 0;
    ASSERT_TRUE(mIsLabelUsed("Short", &kind, &number));
    EXPECT_EQ(number, 5);
    // Past the last column in use there is nothing to push.
    ASSERT_TRUE(mInsertGridColumns(9, 1, message));
    EXPECT_EQ(mGetRCLastInUse(COLUMN_VARIABLE), 5);
}

TEST_F(GridEditsTest, InsertingColumnsPastTheLimitIsRefusedAndChangesNothing) {
    ASSERT_TRUE(mSetNumericCell(3999, 1, 5));
    std::string message;
    EXPECT_FALSE(mInsertGridColumns(1, 2, message));
    EXPECT_NE(message.find("4000"), std::string::npos) << message;
    EXPECT_EQ(column(1), "Dose: 1 2 * 4");
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 3999), 1);
}

TEST_F(GridEditsTest, MovedColumnsTakeTheirNewNumbersInOrder) {
    ASSERT_TRUE(mSetNumericCell(4, 1, 40));
    mSetVarLabel(COLUMN_VARIABLE, 4, "Four", 0, 0);
    struct Case {
        const char* what;
        INT4 first, last, before;
        Columns names; // the first column's name, then each next
    };
    const Case cases[] = {
        {"the last two before the first", 3, 4, 1, {"Short", "Four", "Dose", "Group"}},
        {"the first two after the last in use", 1, 2, 4001, {"Short", "Four", "Dose", "Group"}},
        {"one column to the right, before C4", 1, 1, 4, {"Group", "Short", "Dose", "Four"}},
        {"one column to the left", 4, 4, 2, {"Dose", "Four", "Group", "Short"}},
        {"before itself: nothing moves", 2, 3, 2, {"Dose", "Group", "Short", "Four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(mSetNumericCell(4, 1, 40));
        mSetVarLabel(COLUMN_VARIABLE, 4, "Four", 0, 0);
        std::string message;
        ASSERT_TRUE(mMoveGridColumns(c.first, c.last, c.before, message)) << message;
        Columns names;
        for (INT4 n = 1; n <= 4; ++n) {
            const std::string text = column(n);
            names.push_back(text.substr(0, text.find(':')));
        }
        EXPECT_EQ(names, c.names);
    }
    // The data goes with the name.
    EXPECT_EQ(column(4), "Four: 40");
}

TEST_F(GridEditsTest, MovingColumnsIntoTheirOwnRangeIsRefused) {
    std::string message;
    EXPECT_FALSE(mMoveGridColumns(1, 3, 2, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(column(1), "Dose: 1 2 * 4");
}

TEST_F(GridEditsTest, ClearedCellsBecomeMissingAndNothingGrowsPastAColumnsEnd) {
    std::string message;
    ASSERT_TRUE(mClearGridCells(CmCellBlock{1, 2, 3, 3}, message));
    EXPECT_EQ(columns(3), (Columns{"Dose: 1 * * 4", "Group: 'a' '' '' 'd'", "Short: 7 *"}));
    UpdateMissing(1);
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), 2);
    // An empty column stays empty.
    ASSERT_TRUE(mClearGridCells(CmCellBlock{5, 1, 5, 3}, message));
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 5), 0);
}

} // namespace
