// The bars of charts: the statistics of a value column (against R), bars per category, their
// order by height, percentages and running sums, stacked and clustered bars, and the common
// category list of several graphs.
#include "base/missing_value.h"
#include "graph/regions/chart_bars.h"
#include "services/ksx_message.h"
#include "support/category_columns.h"
#include "support/missing.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartStatistic, AgainstR) {
    // R: x <- c(3,1,4,1,5,NA,9,2,6); sum, mean, sd, median, min, max, sum of squares of the
    // present values; length(x), present count, missing count
    const std::vector<double> x = {3, 1, 4, 1, 5, M, 9, 2, 6};
    const struct {
        INT4 function;
        double expected;
    } cases[] = {
        {CHART_VALUES, 31},  {CHART_SUM, 31},    {CHART_MEAN, 3.875}, {CHART_STDEV, 2.74837614393871},
        {CHART_MEDIAN, 3.5}, {CHART_MINIMUM, 1}, {CHART_MAXIMUM, 9},  {CHART_SSQ, 173},
        {CHART_COUNT, 9},    {CHART_N, 8},       {CHART_NMISS, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(mChartStatistic(c.function, x), c.expected, 1e-12) << mChartFunctionName(c.function);
    // cells without present values: no statistic, but counts
    EXPECT_EQ(mChartStatistic(CHART_MEAN, {M, M}), M);
    EXPECT_EQ(mChartStatistic(CHART_STDEV, {4}), M);
    EXPECT_EQ(mChartStatistic(CHART_N, {M, M}), 0);
    EXPECT_EQ(mChartStatistic(CHART_COUNT, {M, M}), 2);
}

class ChartBars : public SessionFixture {};

std::vector<double> uppers(const ChartGraphBars& b) {
    std::vector<double> out;
    for (const ChartBar& bar : b.bars)
        out.push_back(bar.upper);
    return out;
}

TEST_F(ChartBars, CountsOrderedPercentAndCumulative) {
    ChartGraphData g;
    g.category = texts({"b", "a", "c", "a", "a", "c"});
    struct Case {
        bool percent, cumulative;
        INT4 order;
        std::vector<std::string> categories;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {false, false, 0, {"b", "a", "c"}, {1, 3, 2}},
        {false, false, 1, {"b", "c", "a"}, {1, 2, 3}},
        {false, false, -1, {"a", "c", "b"}, {3, 2, 1}},
        {true, false, -1, {"a", "c", "b"}, {50, 100.0 / 3, 100.0 / 6}},
        {false, true, 0, {"b", "a", "c"}, {1, 4, 6}},
        {true, true, 1, {"b", "c", "a"}, {100.0 / 6, 50, 100}},
    };
    for (const Case& c : cases) {
        ChartOptions options;
        options.percent = c.percent;
        options.cumulative = c.cumulative;
        options.order = c.order;
        const ChartBarsResult r = mComputeChartBars({g}, options, false);
        ASSERT_EQ(r.graphs.size(), 1u);
        const ChartGraphBars& b = r.graphs[0];
        EXPECT_EQ(b.categories.texts, c.categories);
        const std::vector<double> h = uppers(b);
        ASSERT_EQ(h.size(), c.heights.size());
        for (std::size_t i = 0; i < h.size(); ++i) {
            EXPECT_NEAR(h[i], c.heights[i], 1e-12) << i;
            // one bar per category, centred on its place, 0.8 wide
            EXPECT_DOUBLE_EQ(b.bars[i].centre, static_cast<double>(i + 1));
            EXPECT_DOUBLE_EQ(b.bars[i].halfWidth, 0.4);
            EXPECT_EQ(b.bars[i].lower, 0);
        }
    }
}

TEST_F(ChartBars, StatisticPerCategoryLeavesEmptyCellsOut) {
    ChartGraphData g;
    g.category = numbers({2, 1, 2, 1, 3});
    g.values = {10, 4, 20, 6, M};
    g.function = CHART_MEAN;
    const ChartBarsResult r = mComputeChartBars({g}, ChartOptions{}, false);
    ASSERT_EQ(r.graphs.size(), 1u);
    EXPECT_EQ(r.graphs[0].categories.numbers, (std::vector<double>{2, 1, 3}));
    // category 3 has no present value: no bar
    EXPECT_EQ(uppers(r.graphs[0]), (std::vector<double>{15, 5}));
}

TEST_F(ChartBars, StackedAndClusteredBars) {
    ChartGraphData g;
    g.category = texts({"x", "x", "y", "y", "x"});
    g.values = {1, 2, 3, 4, 5};
    g.function = CHART_SUM;
    g.stack = numbers({1, 2, 1, 2, 1});
    ChartBarsResult r = mComputeChartBars({g}, ChartOptions{}, false);
    ASSERT_EQ(r.graphs.size(), 1u);
    // x: level 1 holds 1 + 5, level 2 holds 2 on top; y: 3, then 4 on top
    struct Expect {
        INT4 category, stack;
        double lower, upper;
    };
    const Expect stacked[] = {{1, 1, 0, 6}, {1, 2, 6, 8}, {2, 1, 0, 3}, {2, 2, 3, 7}};
    ASSERT_EQ(r.graphs[0].bars.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const ChartBar& b = r.graphs[0].bars[i];
        EXPECT_EQ(b.category, stacked[i].category);
        EXPECT_EQ(b.stack, stacked[i].stack);
        EXPECT_DOUBLE_EQ(b.lower, stacked[i].lower);
        EXPECT_DOUBLE_EQ(b.upper, stacked[i].upper);
    }
    // the same levels as clusters: side by side in each category's 0.6 wide block (gap 0.4)
    g.cluster = g.stack;
    g.stack = CategoryColumn{};
    ChartOptions options;
    options.clusterGap = 0.4;
    r = mComputeChartBars({g}, options, false);
    ASSERT_EQ(r.graphs[0].bars.size(), 4u);
    const double centres[] = {0.85, 1.15, 1.85, 2.15};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(r.graphs[0].bars[i].centre, centres[i], 1e-12);
        EXPECT_NEAR(r.graphs[0].bars[i].halfWidth, 0.15, 1e-12);
        EXPECT_EQ(r.graphs[0].bars[i].lower, 0);
    }
}

TEST_F(ChartBars, CommonCategoriesOfSeveralGraphs) {
    ChartGraphData a, b;
    a.category = texts({"A", "B", "C"});
    b.category = texts({"B", "C", "D", "D"});
    ChartBarsResult r = mComputeChartBars({a, b}, ChartOptions{}, true);
    ASSERT_EQ(r.graphs.size(), 2u);
    EXPECT_EQ(r.graphs[1].categories.texts, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(r.graphs[1].totals, (std::vector<double>{0, 1, 1, 2}));
    EXPECT_EQ(mGetErrorCount(), 0);
    // ordered by height, the graphs must share their categories
    ChartOptions ordered;
    ordered.order = 1;
    r = mComputeChartBars({a, b}, ordered, true);
    EXPECT_TRUE(r.graphs.empty());
    EXPECT_GT(mGetErrorCount(), 0);
}

} // namespace
