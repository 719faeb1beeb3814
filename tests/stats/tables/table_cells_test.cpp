// Accumulation of rows into the cells of a cross-tabulation.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/tables/table_cells.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kMiss = kMissingValue;

class TableCellsTest : public ::testing::Test {
protected:
    static constexpr INT4 R = 2, C = 3, kLayers = 10;

    void SetUp() override {
        mResetEngineState();
        INT4 index = 0;
        mAllocWorkArea(3, WORK_REAL, index);
        column = index - 1;
        g_CellStore.setReal(column + 1, 4.0);
        g_CellStore.setReal(column + 2, kMiss);
        g_CellStore.setReal(column + 3, 2.0);
    }
    void TearDown() override { mResetEngineState(); }

    double& A(INT4 i, INT4 j, INT4 layer) { return a[(i - 1) + (j - 1) * R + (layer - 1) * R * C]; }
    double& B(INT4 i, INT4 j, INT4 layer) { return b[(i - 1) + (j - 1) * R + (layer - 1) * R * C]; }

    void accumulate(const std::vector<INT4>& items, INT4 row, double weight) {
        mAccumulateTableCells(g_CellStore, items.data(), static_cast<INT4>(items.size() / 3), row,
                              bounds.data(), a.data(), b.data(), R, C, 2, 3, weight, "ACC");
    }

    INT4 column = 0;
    std::vector<double> bounds = {0.0, 2.0, 4.0};
    std::vector<double> a = std::vector<double>(R * C * kLayers, 0.0);
    std::vector<double> b = std::vector<double>(R * C * kLayers, 0.0);
};

TEST_F(TableCellsTest, EachKindUpdatesItsEntry) {
    A(2, 3, 6) = 1E30;  // minimum starts large
    A(2, 3, 7) = -1E30; // maximum starts small
    const std::vector<INT4> items = {1,  column, 1, 2,  column, 2,  3, column, 3, 4,   column, 4,
                                     8,  -1,     5, 5,  column, 6,  6, column, 7, 7,   column, 8,
                                     -1, column, 9, -2, column, 10, 0, column, 1, 100, column, 1};
    accumulate(items, 1, 2.0);
    accumulate(items, 3, 2.0);
    EXPECT_EQ(A(2, 3, 1), 2.0);  // counts ignore the weight
    EXPECT_EQ(A(2, 3, 2), 4.0);  // weighted count
    EXPECT_EQ(B(2, 3, 3), 12.0); // weighted sum 2*4 + 2*2
    EXPECT_EQ(B(2, 3, 4), 40.0); // weighted sum of squares
    EXPECT_EQ(A(2, 3, 5), 2.0);  // row count without a column
    EXPECT_EQ(A(2, 3, 6), 2.0);
    EXPECT_EQ(A(2, 3, 7), 4.0);
    EXPECT_EQ(A(2, 3, 8), 0.0);
    // a value on a bound counts in both adjacent ranges: 2 in [0, 2] and [2, 4]; 4 in [2, 4]
    EXPECT_EQ(A(2, 3, 9), 2.0);
    EXPECT_EQ(A(2, 3, 10), 4.0);
    EXPECT_EQ(A(1, 1, 1), 0.0); // other cells untouched
}

TEST_F(TableCellsTest, MissingValueOnlyCountsAsMissing) {
    const std::vector<INT4> items = {1, column, 1, 2, column, 2, 3, column, 3, 7, column, 4, -1, column, 5};
    accumulate(items, 2, 1.0);
    EXPECT_EQ(A(2, 3, 1), 0.0);
    EXPECT_EQ(A(2, 3, 2), 0.0);
    EXPECT_EQ(B(2, 3, 3), 0.0);
    EXPECT_EQ(A(2, 3, 4), 1.0);
    EXPECT_EQ(A(2, 3, 5), 0.0);
}

TEST_F(TableCellsTest, UnknownKindIsASystemErrorThatStopsTheRow) {
    const std::vector<INT4> items = {1, column, 1, 9, column, 2, 1, column, 3};
    accumulate(items, 1, 1.0);
    EXPECT_EQ(A(2, 3, 1), 1.0);
    EXPECT_EQ(A(2, 3, 2), 0.0);
    EXPECT_EQ(A(2, 3, 3), 0.0); // skipped after the severe error
    ASSERT_NE(g_MessageCollector.find(63), nullptr);
    EXPECT_EQ(g_MessageCollector.find(63)->severity, ERROR_MSG);
}

} // namespace
