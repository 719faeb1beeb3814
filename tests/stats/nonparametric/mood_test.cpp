// Mood's median test: the chi-square of its table against R's chisq.test, the least error rates
// of the comparisons, the interval for a difference of medians and the chart scale.
#include "stats/anova/level_intervals.h"
#include "stats/nonparametric/mood.h"

#include "numeric/dist_front_ends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MoodMedianTest, ChiSquareMatchesChisqTestOfTheTable) {
    // R: chisq.test(matrix(c(low, high, ...), 2), correct = FALSE)
    EXPECT_NEAR(mMoodChiSquare({3, 3, 12}, {12, 12, 12}), 18.0, 1e-12);
    EXPECT_NEAR(mMoodChiSquare({5, 3}, {6, 6}), 1.5, 1e-12);
    const double chi = mMoodChiSquare({7, 1, 3, 4}, {9, 5, 11, 8});
    EXPECT_NEAR(chi, 6.63259259259259, 1e-12);
    EXPECT_NEAR(mChiSqUpperTail(3, chi), 0.0845775163192178, 1e-12);
    // a level of one row takes no part
    EXPECT_NEAR(mMoodChiSquare({7, 1, 3, 4, 1}, {9, 5, 11, 8, 1}), chi, 1e-12);
}

TEST(MoodMedianTest, SmallestErrorRateOfOneComparison) {
    EXPECT_NEAR(mSmallestPairErrorRate(5, 5), 0.01141204, 1e-8);
    EXPECT_NEAR(mSmallestPairErrorRate(2, 2), 0.3173105, 1e-7);
    EXPECT_EQ(mSmallestPairErrorRate(1, 9), 0.0);
}

TEST(MoodMedianTest, IntervalOfADifferenceOfMedians) {
    // two equal samples: the interval is symmetric about 0
    const std::vector<double> a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    double lower = 0, upper = 0, achieved = 0;
    mMedianDifferenceIntervalOf(a, a, 0.95, lower, upper, achieved);
    EXPECT_DOUBLE_EQ(lower, -upper);
    EXPECT_GT(upper, 0.0);
    EXPECT_LE(achieved, 0.95 + 0.001);
    // a shifted sample shifts the interval
    std::vector<double> b(a);
    for (double& v : b)
        v += 10.0;
    double lower2 = 0, upper2 = 0;
    mMedianDifferenceIntervalOf(b, a, 0.95, lower2, upper2, achieved);
    EXPECT_DOUBLE_EQ(lower2, lower + 10.0);
    EXPECT_DOUBLE_EQ(upper2, upper + 10.0);
}

TEST(MoodMedianTest, ChartScale) {
    struct Case {
        double lo, hi;
        INT4 width;
        double step, first;
        INT4 offset;
    };
    // raw step (hi - lo)/(W + 0.001) raised to 1, 1.2, 1.5, ... times a power of ten
    const Case cases[] = {
        {1.0, 19.2106, 37, 0.5, 5.0, 8},
        {0.0, 10.0, 20, 0.5, 0.0, 0},
        {-3.0, 3.0, 30, 0.2, -2.0, 5},
    };
    for (const Case& c : cases) {
        double step = 0, first = 0;
        INT4 offset = 0;
        mChooseChartScale(c.lo, c.hi, c.width, step, first, offset);
        EXPECT_DOUBLE_EQ(step, c.step) << c.lo << " " << c.hi;
        EXPECT_NEAR(first, c.first, 1e-12);
        EXPECT_EQ(offset, c.offset);
    }
}

} // namespace
