// Histogram intervals and bars. Counts, percents, densities and cumulative percents are R's
// hist(x, breaks = b, right = FALSE, plot = FALSE) on R's data sets (women$weight, mtcars$mpg),
// whose last interval also takes its upper end.
#include "base/missing_value.h"
#include "graph/regions/histogram_bins.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

const std::vector<double> kWomenWeight = {115, 117, 120, 123, 126, 129, 132, 135,
                                          139, 142, 146, 150, 154, 159, 164};
const std::vector<double> kMtcarsMpg = {21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8,
                                        16.4, 17.3, 15.2, 10.4, 10.4, 14.7, 32.4, 30.4, 33.9, 21.5, 15.5,
                                        15.2, 13.3, 19.2, 27.3, 26,   30.4, 15.8, 19.7, 15,   21.4};

struct RHistCase {
    const char* name;
    const std::vector<double>* data;
    std::vector<double> breaks;
    std::vector<INT4> counts;    // R: h$counts (or table(cut(...)) where breaks miss data)
    std::vector<double> density; // R: h$density (empty: not checked)
};

class HistogramAgainstR : public ::testing::TestWithParam<RHistCase> {};

TEST_P(HistogramAgainstR, CountsAndDensities) {
    const RHistCase& c = GetParam();
    const HistogramIntervals intervals = mIntervalsFromCutpoints(c.breaks);
    ASSERT_EQ(intervals.n, static_cast<INT4>(c.breaks.size()) - 1);
    INT4 placed = 0;
    const std::vector<INT4> counts = mCountHistogramValues(intervals.cuts, *c.data, placed);
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(placed, std::accumulate(c.counts.begin(), c.counts.end(), 0));
    if (!c.density.empty()) {
        const std::vector<double> density =
            mHistogramBarHeights(intervals.cuts, counts, HistogramScale::Density, false);
        ASSERT_EQ(density.size(), c.density.size());
        for (std::size_t i = 0; i < density.size(); ++i)
            EXPECT_NEAR(density[i], c.density[i], 1e-14) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RData, HistogramAgainstR,
    ::testing::Values(
        // 120 and 150 lie on inner cutpoints and go to the interval above
        RHistCase{
            "WomenWeight",
            &kWomenWeight,
            {110, 120, 130, 140, 150, 160, 170},
            {2, 4, 3, 2, 3, 1},
            {0.01333333333333333, 0.02666666666666667, 0.02, 0.01333333333333333, 0.02, 0.00666666666666667}},
        // unequal widths; the data minimum and maximum are the outer cutpoints
        RHistCase{"MtcarsUnequal",
                  &kMtcarsMpg,
                  {10.4, 15, 20, 25, 33.9},
                  {5, 13, 8, 6},
                  {0.0339673913043478, 0.08125, 0.05, 0.0210674157303371}},
        // cutpoints that miss some data leave those values out (R: table(cut(..., right = FALSE,
        // include.lowest = TRUE)))
        RHistCase{"MtcarsPartial", &kMtcarsMpg, {12, 15, 20, 25, 30}, {3, 13, 8, 2}, {}}),
    [](const ::testing::TestParamInfo<RHistCase>& info) { return std::string(info.param.name); });

TEST(HistogramBars, PercentAndCumulativeAgainstR) {
    const HistogramIntervals intervals = mIntervalsFromCutpoints({10.4, 15, 20, 25, 33.9});
    INT4 placed = 0;
    const std::vector<INT4> counts = mCountHistogramValues(intervals.cuts, kMtcarsMpg, placed);
    // R: 100 * h$counts / sum(h$counts) and its cumsum
    const std::vector<double> percent = {15.625, 40.625, 25, 18.75};
    const std::vector<double> cumulative = {15.625, 56.25, 81.25, 100};
    EXPECT_EQ(mHistogramBarHeights(intervals.cuts, counts, HistogramScale::Percent, false), percent);
    EXPECT_EQ(mHistogramBarHeights(intervals.cuts, counts, HistogramScale::Percent, true), cumulative);
    EXPECT_EQ(mHistogramBarHeights(intervals.cuts, counts, HistogramScale::Frequency, true),
              (std::vector<double>{5, 18, 26, 32}));
    // densities times widths sum to 1
    const std::vector<double> density =
        mHistogramBarHeights(intervals.cuts, counts, HistogramScale::Density, false);
    double area = 0;
    for (std::size_t i = 0; i < density.size(); ++i)
        area += density[i] * (intervals.cuts[i + 1] - intervals.cuts[i]);
    EXPECT_NEAR(area, 1.0, 1e-14);
}

TEST(HistogramBars, NothingPlacedGivesZeroHeights) {
    const std::vector<double> cuts = {0, 1, 2};
    EXPECT_EQ(mHistogramBarHeights(cuts, {0, 0}, HistogramScale::Percent, true), (std::vector<double>{0, 0}));
}

TEST(HistogramIntervalsTest, ValuesOnCutpointsAndOutside) {
    const std::vector<double> cuts = {0, 1, 2, 3};
    const std::pair<double, INT4> cases[] = {{0, 0},
                                             {0.999, 0},
                                             {1, 1},
                                             {2, 2},
                                             {3, 2},
                                             {3.5, -1},
                                             {-0.0001, -1},
                                             {kMissingValue, -1},
                                             {2.999999999999999, 2}};
    for (const auto& [x, i] : cases)
        EXPECT_EQ(mFindHistogramInterval(cuts, x), i) << x;
}

// The counts, found by halving the ordered cut points, are those of each value's interval as
// mFindHistogramInterval finds it by scanning: values on and next to the cuts, outside them,
// missing, with zero-width and unordered intervals.
TEST(HistogramIntervalsTest, CountsAgreeWithTheIntervalOfEachValue) {
    const std::vector<std::vector<double>> cutLists = {
        {0, 1, 2, 3}, {-5, -2.5, 0, 2.5, 5, 7.5}, {0, 1, 1, 2}, {0.1, 0.2, 0.3, 0.4}, {0, 2, 1, 3}, {4, 8}};
    for (const std::vector<double>& cuts : cutLists) {
        std::vector<double> values = {kMissingValue, -1e300, 1e300};
        for (const double c : cuts)
            for (const double d : {-1e-9, -1e-14, 0.0, 1e-14, 1e-9, 0.5})
                values.push_back(c + d);
        // and values all over the intervals and a little beyond them
        std::mt19937_64 gen(cuts.size());
        std::uniform_real_distribution<double> over(cuts.front() - 1.0, cuts.back() + 1.0);
        for (int k = 0; k < 2000; ++k)
            values.push_back(over(gen));
        std::vector<INT4> expected(cuts.size() - 1, 0);
        INT4 expectedPlaced = 0;
        for (const double x : values)
            if (const INT4 i = mFindHistogramInterval(cuts, x); i >= 0) {
                ++expected[static_cast<std::size_t>(i)];
                ++expectedPlaced;
            }
        INT4 placed = 0;
        EXPECT_EQ(mCountHistogramValues(cuts, values, placed), expected)
            << cuts.front() << " " << cuts.size();
        EXPECT_EQ(placed, expectedPlaced);
    }
}

TEST(HistogramIntervalsTest, Midpoints) {
    const HistogramIntervals r = mIntervalsFromMidpoints({2, 4, 6});
    EXPECT_EQ(r.n, 3);
    EXPECT_EQ(r.cuts, (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(r.width, 2);
}

TEST(HistogramIntervalsTest, OneMidpointReadsNoFurtherThanTheList) {
    // the width of a lone midpoint cannot come from a second one
    std::vector<double> one;
    one.reserve(8);
    one.push_back(5);
    const HistogramIntervals r = mIntervalsFromMidpoints(one);
    EXPECT_EQ(r.n, 1);
    EXPECT_EQ(r.cuts, (std::vector<double>{4.5, 5.5}));
    EXPECT_EQ(mIntervalsFromMidpoints({}).n, 0);
    EXPECT_EQ(mIntervalsFromCutpoints({3}).n, 0);
}

TEST(HistogramIntervalsTest, AutomaticWholeNumbers) {
    // 1..6: one interval per value, centred on it
    const HistogramIntervals r = mChooseHistogramIntervals({{1, 2, 3, 4, 5, 6}}, 0, 0);
    EXPECT_EQ(r.n, 6);
    EXPECT_EQ(r.cuts, (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
    // steps of 10 in two columns, a missing value among them
    const HistogramIntervals t = mChooseHistogramIntervals({{10, 30, kMissingValue}, {60}}, 0, 0);
    EXPECT_EQ(t.n, 6);
    EXPECT_EQ(t.width, 10);
    EXPECT_EQ(t.cuts.front(), 5);
    EXPECT_EQ(t.cuts.back(), 65);
}

TEST(HistogramIntervalsTest, AutomaticCoversTheDataAndTrims) {
    std::vector<double> x;
    for (int i = 1; i <= 100; ++i)
        x.push_back(i * 0.49);
    const HistogramIntervals r = mChooseHistogramIntervals({x}, 0, 0);
    ASSERT_EQ(static_cast<INT4>(r.cuts.size()), r.n + 1);
    // every value is placed; neither end interval lies wholly beyond the data
    INT4 placed = 0;
    const std::vector<INT4> counts = mCountHistogramValues(r.cuts, x, placed);
    EXPECT_EQ(placed, 100);
    EXPECT_GT(counts.front(), 0);
    EXPECT_GT(counts.back(), 0);
    EXPECT_GE(r.n, 8);
    EXPECT_LE(r.n, 18);
    // NINT asks for the number of midpoints
    const HistogramIntervals five = mChooseHistogramIntervals({x}, 5, 5);
    EXPECT_EQ(five.n, 5);
}

TEST(HistogramIntervalsTest, NoDataGivesOneInterval) {
    const HistogramIntervals r = mChooseHistogramIntervals({{kMissingValue}}, 0, 0);
    EXPECT_EQ(r.n, 1);
    EXPECT_EQ(r.cuts.size(), 2u);
}

} // namespace
