// CHISQUARE, STATS, KSTWO and CATEGORIZE: their computations against R (chisq.test with
// correct = FALSE, quantile type 6, var, ks.test with exact = FALSE, findInterval), kept here
// as tables of reference values.
#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "stats/basic/chi_square_table.h"
#include "stats/basic/cutpoint_coding.h"
#include "stats/basic/ks_two_sample.h"
#include "stats/basic/stats_by_groups.h"
#include "support/missing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TableCase {
    INT4 rows, columns;
    std::vector<INT4> counts; // column after column
    double statistic;
    INT4 df;
    double p;
};

TEST(ChiSquareTable, StatisticDfAndPAgreeWithR) {
    const TableCase cases[] = {
        {2, 3, {12, 5, 7, 11, 9, 4}, 4.4855850032, 2, 0.1061616335},
        {3, 2, {8, 4, 6, 3, 9, 5}, 4.2616207322, 2, 0.1187410311},
        {2, 7, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}, 0.2470729271, 6, 0.9997135024},
        {2, 2, {20, 35, 30, 15}, 9.0909090909, 1, 0.0025688315},
        // a zero row and a zero column are left out: the 2 by 3 table of the first case
        {3, 4, {0, 12, 5, 0, 7, 11, 0, 9, 4, 0, 0, 0}, 4.4855850032, 2, 0.1061616335},
    };
    for (const TableCase& c : cases) {
        std::vector<double> rowTotals, columnTotals;
        double total = 0.0;
        bool skip = false;
        ASSERT_TRUE(mChiSquareMargins(c.counts, c.rows, c.columns, rowTotals, columnTotals, total, skip));
        const ChiSquareResult r =
            mChiSquareStatistic(c.counts, c.rows, c.columns, rowTotals, columnTotals, total, false);
        EXPECT_NEAR(r.statistic, c.statistic, 1e-9);
        EXPECT_EQ(r.df, c.df);
        EXPECT_NEAR(mChiSqUpperTail(r.df, r.statistic), c.p, 1e-8);
    }
}

TEST(ChiSquareTable, SmallExpectedCountsAreTallied) {
    // expected counts 0.8, 3.2, 3.2 and 12.8
    const std::vector<INT4> counts = {1, 3, 3, 13};
    std::vector<double> rowTotals, columnTotals;
    double total = 0.0;
    bool skip = true;
    ASSERT_TRUE(mChiSquareMargins(counts, 2, 2, rowTotals, columnTotals, total, skip));
    EXPECT_FALSE(skip);
    const ChiSquareResult r = mChiSquareStatistic(counts, 2, 2, rowTotals, columnTotals, total, false);
    EXPECT_EQ(r.belowOne, 1);
    EXPECT_EQ(r.belowFive, 3);
    // the Yates form (|O - E| - 0.5)^2 / E
    const ChiSquareResult y = mChiSquareStatistic(counts, 2, 2, rowTotals, columnTotals, total, true);
    EXPECT_NEAR(y.statistic, 0.1757812500, 1e-9);
}

struct QuartileCase {
    std::vector<double> values;
    double q1, median, q3, variance;
};

TEST(StatsByGroups, QuartilesAndVarianceAgreeWithR) {
    const QuartileCase cases[] = {
        {{5.5, 6, 7.25, 8}, 5.625, 6.625, 7.8125, 1.3072916667},
        {{9, 2, 4}, 2, 4, 9, 13},
        {{5.5, 6, 7.25, 8, 1.5, 2.5, 9, 3}, 2.625, 5.75, 7.8125, 7.5524553571},
        {{3, 1}, NA, 2, NA, 2},
        {{4}, NA, 4, NA, NA},
    };
    for (const QuartileCase& c : cases) {
        const CellStatistics s = mCellStatistics(c.values, false, true);
        auto near = [](double a, double b) { return b == NA ? a == NA : std::fabs(a - b) < 1e-9; };
        EXPECT_TRUE(near(s.q1, c.q1)) << s.q1;
        EXPECT_TRUE(near(s.median, c.median)) << s.median;
        EXPECT_TRUE(near(s.q3, c.q3)) << s.q3;
        EXPECT_TRUE(near(s.variance, c.variance)) << s.variance;
        EXPECT_TRUE(near(s.iqr, c.q1 == NA ? NA : c.q3 - c.q1));
    }
}

TEST(StatsByGroups, SkewnessAndKurtosisAgreeWithR) {
    const CellStatistics s = mCellStatistics({5.5, 6, 7.25, 8, 1.5, 2.5, 9, 3}, true, false);
    EXPECT_NEAR(s.skewness, -0.1636160905, 1e-9);
    EXPECT_NEAR(s.kurtosis, -1.5595405069, 1e-9);
}

TEST(StatsByGroups, MissingValuesBreakSuccessiveDifferences) {
    const CellStatistics s = mCellStatistics({1, NA, 3, 4}, false, false);
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s.nmissing, 1);
    EXPECT_DOUBLE_EQ(s.mssd, 0.5);
    const CellStatistics none = mCellStatistics({NA, NA}, false, true);
    for (const double v :
         {none.mean, none.sum, none.minimum, none.maximum, none.ssq, none.range, none.median})
        EXPECT_EQ(v, NA);
}

TEST(StatsByGroups, MinimumAndMaximumHoldForValuesOfAnySize) {
    const CellStatistics big = mCellStatistics({5e18, 7e18}, false, false);
    EXPECT_EQ(big.minimum, 5e18);
    EXPECT_EQ(big.maximum, 7e18);
    const CellStatistics small = mCellStatistics({-7e18, -5e18}, false, false);
    EXPECT_EQ(small.minimum, -7e18);
    EXPECT_EQ(small.maximum, -5e18);
}

TEST(StatsByGroups, SelectionPutsTheKthSmallestInPlace) {
    std::vector<double> v = {5, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    for (INT4 k = 0; k < 10; ++k) {
        std::vector<double> w = v;
        const double x = mSelectKthSmallest(w, 0, 9, k);
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(x, sorted[static_cast<std::size_t>(k)]);
        for (INT4 i = 0; i < k; ++i)
            EXPECT_LE(w[static_cast<std::size_t>(i)], x);
        for (INT4 i = k + 1; i < 10; ++i)
            EXPECT_GE(w[static_cast<std::size_t>(i)], x);
    }
}

struct KSCase {
    std::vector<double> x, y;
    INT4 alternative;
    double d, p;
};

TEST(TwoSampleKS, StatisticAndPAgreeWithR) {
    const std::vector<double> x = {0.61, 0.29, 0.06,  0.59,  -1.73, -0.74, 0.51, -0.56, 0.39,
                                   1.64, 0.05, -0.06, 0.64,  -0.82, 0.37,  1.77, 1.09,  -1.28,
                                   2.36, 1.31, 1.05,  -0.32, -0.4,  1.06,  -2.47};
    const std::vector<double> y = {2.2,  1.66, 1.38, 0.2,  0.36,  0,     0.96, 1.56, 0.44, 1.5,
                                   -0.3, 0.66, 2.31, 3.29, -0.27, -0.37, 0.38, 0.7,  0.52, -0.71};
    // R's "less" and "greater" name the first sample's distribution function against the
    // second's; alternative +1 here is R's "less", -1 is "greater".
    const KSCase cases[] = {
        {x, y, 0, 0.23, 0.5991955924},
        {x, y, 1, 0.0, 1.0},
        {x, y, -1, 0.23, 0.3086474612},
        {{1, 2, 3}, {4, 5, 6}, 0, 1.0, 0.0995618483},
        {{1, 2, 2, 3, 5}, {2, 3, 3, 4}, 0, 0.35, 0.9483081110},
    };
    for (const KSCase& c : cases) {
        const KSResult r = mTwoSampleKS(c.x, c.y, c.alternative);
        EXPECT_NEAR(r.d, c.d, 1e-12);
        double p = 1.0;
        if (c.alternative != 0)
            p = std::exp(-2 * r.lambda * r.lambda);
        else
            ASSERT_TRUE(mKSTwoSidedPValue(r.lambda, p));
        EXPECT_NEAR(p, c.p, 1e-7); // R sums the series to its own tolerance
    }
}

TEST(TwoSampleKS, ExactStatisticAndDistributionFunctions) {
    const KSResult r = mTwoSampleKS({1, 2, 3}, {4, 5, 6}, 0);
    EXPECT_EQ(r.exact, 3);
    EXPECT_NEAR(r.lambda, std::sqrt(1.5), 1e-12);
    ASSERT_EQ(r.distinct.size(), 6U);
    EXPECT_EQ(r.first.back(), 1.0);
    EXPECT_EQ(r.second.back(), 1.0);
    // a value in both samples moves both functions at once
    const KSResult tied = mTwoSampleKS({1, 2}, {2, 3}, 0);
    ASSERT_EQ(tied.distinct.size(), 3U);
    EXPECT_EQ(tied.first[1], 1.0);
    EXPECT_EQ(tied.second[1], 0.5);
}

TEST(TwoSampleKS, SeriesReportsThatItDidNotConverge) {
    double p = 0.0;
    EXPECT_FALSE(mKSTwoSidedPValue(0.05, p));
    EXPECT_TRUE(mKSTwoSidedPValue(1.0, p));
}

TEST(TwoSampleKS, SmallLambdaFormAgreesWithTheSeriesWhereBothSettle) {
    // Both forms are the one limiting distribution: where the series converges they agree, and
    // below its reach the other form still gives R's ks.test P (1 for samples 1:60 and 1.5:60.5).
    for (const double lambda : {0.3, 0.5, 0.8, 1.0, 1.2}) {
        double p = 0.0;
        ASSERT_TRUE(mKSTwoSidedPValue(lambda, p)) << lambda;
        EXPECT_NEAR(mKSSmallLambdaPValue(lambda), p, 1e-10) << lambda;
    }
    EXPECT_EQ(mKSSmallLambdaPValue(std::sqrt(30.0) / 60.0), 1.0);
    EXPECT_EQ(mKSSmallLambdaPValue(0.0), 1.0);
}

TEST(TwoSampleKS, GreatestCommonDivisor) {
    const INT4 cases[][3] = {{3, 3, 3}, {25, 20, 5}, {12, 18, 6},  {7, 13, 1},
                             {1, 9, 1}, {49, 14, 7}, {100, 75, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(mGreatestCommonDivisor(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(CutpointCoding, CategoriesFollowFindIntervalAndMidpointsTheInterval) {
    const std::vector<double> cutpoints = {0, 10, 20};
    // categories from R's findInterval(x, c(0, 10, 20))
    const double cases[][3] = {{-5, 0, NA}, {0, 1, 5},   {9.99, 1, 5}, {10, 2, 15},
                               {20, 3, NA}, {25, 3, NA}, {NA, NA, NA}};
    for (const auto& c : cases) {
        double category = 0.0, midpoint = 0.0;
        mCodeByCutpoints(cutpoints, c[0], category, midpoint);
        EXPECT_EQ(category, c[1]) << c[0];
        EXPECT_EQ(midpoint, c[2]) << c[0];
    }
    double category = 0.0, midpoint = 0.0;
    mCodeByCutpoints({5}, 4.9, category, midpoint);
    EXPECT_EQ(category, 0.0);
    mCodeByCutpoints({5}, 5, category, midpoint);
    EXPECT_EQ(category, 1.0);
    EXPECT_EQ(midpoint, NA);
}

} // namespace
