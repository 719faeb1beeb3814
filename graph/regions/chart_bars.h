// The bars of a chart: the rows of each graph gathered by category (and by cluster and stack
// level when the chart has those columns), one statistic of the value column per cell, the
// categories ordered by their bars' heights on request, the heights made percentages of the
// graph's total or cumulative over the categories, and each bar's place along the category
// axis and its lower and upper end along the value axis.
#pragma once
#include "base/types.h"
#include "graph/regions/chart_categories.h"

#include <string>
#include <vector>

// The statistic of a chart's value column, as the graph list's function words number them
// (0: no function, the values themselves, summed when a category holds more than one row).
enum ChartFunction : INT4 {
    CHART_VALUES = 0,
    CHART_SUM = 1,
    CHART_MEAN = 2,
    CHART_STDEV = 3,
    CHART_MEDIAN = 4,
    CHART_MINIMUM = 5,
    CHART_MAXIMUM = 6,
    CHART_SSQ = 7,
    CHART_COUNT = 8,
    CHART_N = 9,
    CHART_NMISS = 10
};

// The statistic of one cell's values (the missing value where it has none).
double mChartStatistic(INT4 function, const std::vector<double>& values);
// Its name on the value axis: "Sum", "Mean", ..., "Count", "N", "NMiss".
std::string mChartFunctionName(INT4 function);

// The room between neighbouring categories' bars (or clusters of bars), in category units.
inline constexpr double kChartDefaultGap = 0.2;

struct ChartOptions {
    bool percent = false;    // heights as percentages of the graph's total
    bool cumulative = false; // running sums over the categories in their order
    INT4 order = 0;          // 1 increasing, -1 decreasing bar totals, 0 order of first appearance
    double clusterGap = kChartDefaultGap;
};

// One graph's data: the category column, the value column (empty for a chart of counts, whose
// function is then CHART_COUNT) and the optional cluster and stack columns (empty when absent).
struct ChartGraphData {
    CategoryColumn category;
    std::vector<double> values;
    INT4 function = CHART_COUNT;
    CategoryColumn cluster, stack;
};

struct ChartBar {
    INT4 category = 0;                    // position on the category list, from 1
    INT4 cluster = 0;                     // level of the cluster column, from 1 (0 without one)
    INT4 stack = 0;                       // level of the stack column, from 1 (0 without one)
    double centre = 0.0, halfWidth = 0.0; // along the category axis (categories at 1, 2, ...)
    double lower = 0.0, upper = 0.0;      // along the value axis
};

struct ChartGraphBars {
    CategoryList categories;    // in drawing order (after INCREASING or DECREASING)
    std::vector<ChartBar> bars; // missing statistics leave no bar
    std::vector<double> totals; // per category of the list, in the list's order
};

struct ChartBarsResult {
    CategoryList clusters, stacks; // the levels over all graphs
    std::vector<ChartGraphBars> graphs;
};

// The bars of every graph: over the common category list of all graphs when `common` (SAME on
// the category axis; ordered by the first graph's totals), else each over its own list. Message
// 149 and the error of mixed text and numeric categories come from the common list; the result
// is then empty.
ChartBarsResult mComputeChartBars(const std::vector<ChartGraphData>& graphs, const ChartOptions& options,
                                  bool common);
// The category list put in the order of the totals (stable for equal totals).
void mOrderCategories(CategoryList& list, const std::vector<double>& totals, INT4 order);
