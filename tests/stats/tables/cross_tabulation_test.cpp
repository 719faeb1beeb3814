// The chi-square of the cross tabulation against R's chisq.test(correct = FALSE), the weighted
// median of a cell and the automatic decimals of a column.
#include "stats/tables/cross_tabulation.h"

#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CrossTabulation, ChiSquareMatchesChisqTest) {
    // R: HairEyeColor[, , "Male"]
    const std::vector<std::vector<double>> hairEye = {
        {32, 11, 10, 3}, {53, 50, 25, 15}, {10, 10, 7, 7}, {3, 30, 5, 8}};
    TableChiSquare chi = mChiSquareTable(hairEye);
    EXPECT_NEAR(chi.statistic, 41.2802887910493, 1e-11);
    EXPECT_EQ(chi.df, 9);
    EXPECT_NEAR(mChiSqUpperTail(chi.df, chi.statistic), 4.44727947368525e-06, 1e-15);
    EXPECT_EQ(chi.below5, 1);
    EXPECT_EQ(chi.below1, 0);
    chi = mChiSquareTable({{10, 15, 8}, {20, 25, 12}, {30, 5, 9}});
    EXPECT_NEAR(chi.statistic, 17.9089595287417, 1e-11);
    EXPECT_NEAR(mChiSqUpperTail(chi.df, chi.statistic), 0.00128569341071006, 1e-14);
    // an empty row takes no part in the degrees of freedom
    chi = mChiSquareTable({{10, 15, 8}, {0, 0, 0}, {30, 5, 9}});
    EXPECT_EQ(chi.df, 2);
    // one row: no test
    EXPECT_LT(mChiSquareTable({{3, 4, 5}}).statistic, 0.0);
}

TEST(CrossTabulation, MedianOfACell) {
    EXPECT_DOUBLE_EQ(mTableMedian(0.5, {4, 1, 3, 2}, {1, 1, 1, 1}), 2.5);
    EXPECT_DOUBLE_EQ(mTableMedian(0.5, {1, 2, 3}, {1, 1, 1}), 2.0);
    EXPECT_DOUBLE_EQ(mTableMedian(0.5, {1, 5}, {1, 3}), 5.0);
    EXPECT_EQ(mTableMedian(0.5, {}, {}), kMissingValue);
}

TEST(CrossTabulation, AutomaticDecimals) {
    std::vector<double> mostlyOnes(999, 1.0);
    mostlyOnes.push_back(100.0);
    EXPECT_EQ(mDecimalsForValues(mostlyOnes), 3);
    EXPECT_EQ(mDecimalsForValues({0.7, 1.0, 1.3}), 4);
    EXPECT_EQ(mDecimalsForValues({-0.001, 0.002}), 5);
    EXPECT_EQ(mDecimalsForValues({12345.0, 20000.0}), 0);
    EXPECT_EQ(mDecimalsForValues({}), 0);
}

} // namespace
