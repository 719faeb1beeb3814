#include "graph/regions/chart_bars.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace {

// The level of every row of a column in a list (0 for no column).
std::vector<INT4> levelsOf(const CategoryColumn& column, const CategoryList& list, std::size_t rows) {
    const bool present = column.text ? !column.texts.empty() : !column.numbers.empty();
    if (!present)
        return std::vector<INT4>(rows, 0);
    std::vector<INT4> levels = mMapDataToCategories(column, list);
    levels.resize(rows, 0);
    return levels;
}

bool hasColumn(const CategoryColumn& c) {
    return c.text ? !c.texts.empty() : !c.numbers.empty();
}

std::size_t rowCount(const CategoryColumn& c) {
    return c.text ? c.texts.size() : c.numbers.size();
}

// The levels of the cluster or stack columns over every graph (an empty list without them).
CategoryList levelList(const std::vector<ChartGraphData>& graphs, CategoryColumn ChartGraphData::*member) {
    std::vector<CategoryColumn> columns;
    for (const ChartGraphData& g : graphs)
        if (hasColumn(g.*member))
            columns.push_back(g.*member);
    if (columns.empty())
        return CategoryList{};
    return mCollectCommonCategories(columns, false);
}

using Cell = std::tuple<INT4, INT4, INT4>; // category, cluster, stack

// Each cell's statistic, before percentages and running sums.
std::map<Cell, double> cellStatistics(const ChartGraphData& graph, const CategoryList& categories,
                                      const CategoryList& clusters, const CategoryList& stacks) {
    const std::size_t rows = rowCount(graph.category);
    const std::vector<INT4> cat = levelsOf(graph.category, categories, rows);
    const std::vector<INT4> clu = levelsOf(graph.cluster, clusters, rows);
    const std::vector<INT4> stk = levelsOf(graph.stack, stacks, rows);
    std::map<Cell, std::vector<double>> values;
    for (std::size_t r = 0; r < rows; ++r) {
        if (cat[r] <= 0)
            continue;
        const double v = graph.values.empty()      ? 1.0
                         : r < graph.values.size() ? graph.values[r]
                                                   : kMissingValue;
        values[{cat[r], clu[r], stk[r]}].push_back(v);
    }
    const INT4 function = graph.values.empty() ? CHART_COUNT : graph.function;
    std::map<Cell, double> out;
    for (const auto& [cell, v] : values)
        out[cell] = mChartStatistic(function, v);
    return out;
}

std::vector<double> categoryTotals(const std::map<Cell, double>& cells, INT4 count) {
    std::vector<double> totals(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    for (const auto& [cell, h] : cells) {
        const INT4 c = std::get<0>(cell);
        if (!mIsMissingValue(h) && c >= 1 && c <= count)
            totals[static_cast<std::size_t>(c - 1)] += h;
    }
    return totals;
}

// The order of the list's categories by their totals: position k of the result names the old
// category drawn k-th.
std::vector<INT4> orderOf(const std::vector<double>& totals, INT4 order) {
    std::vector<INT4> idx(totals.size());
    std::iota(idx.begin(), idx.end(), 1);
    if (order > 0)
        std::stable_sort(idx.begin(), idx.end(),
                         [&](INT4 a, INT4 b) { return totals[a - 1] < totals[b - 1]; });
    else if (order < 0)
        std::stable_sort(idx.begin(), idx.end(),
                         [&](INT4 a, INT4 b) { return totals[a - 1] > totals[b - 1]; });
    return idx;
}

void reorder(CategoryList& list, const std::vector<INT4>& idx) {
    CategoryList out = list;
    for (std::size_t k = 0; k < idx.size(); ++k) {
        const std::size_t from = static_cast<std::size_t>(idx[k] - 1);
        if (list.text)
            out.texts[k] = list.texts[from];
        else
            out.numbers[k] = list.numbers[from];
        if (from < list.graphCounts.size() && k < out.graphCounts.size())
            out.graphCounts[k] = list.graphCounts[from];
    }
    list = out;
}

ChartGraphBars graphBars(const ChartGraphData& graph, const CategoryList& categories,
                         const CategoryList& clusters, const CategoryList& stacks,
                         const ChartOptions& options) {
    ChartGraphBars out;
    out.categories = categories;
    std::map<Cell, double> cells = cellStatistics(graph, categories, clusters, stacks);
    out.totals = categoryTotals(cells, categories.count());
    double total = 0.0;
    for (const double t : out.totals)
        total += t;
    if (options.percent)
        for (auto& [cell, h] : cells)
            if (!mIsMissingValue(h))
                h = total != 0.0 ? 100.0 * h / total : kMissingValue;
    if (options.cumulative) {
        // running sums over the categories, one per cluster and stack level
        std::map<std::pair<INT4, INT4>, double> running;
        for (INT4 c = 1; c <= categories.count(); ++c)
            for (auto& [cell, h] : cells) {
                if (std::get<0>(cell) != c || mIsMissingValue(h))
                    continue;
                double& sum = running[{std::get<1>(cell), std::get<2>(cell)}];
                sum += h;
                h = sum;
            }
    }
    const INT4 clusterCount = std::max<INT4>(clusters.count(), 1);
    const double block = 1.0 - options.clusterGap;
    const double width = block / clusterCount;
    std::map<std::pair<INT4, INT4>, double> stacked; // category and cluster: the stack's top
    for (const auto& [cell, h] : cells) {
        if (mIsMissingValue(h))
            continue;
        const auto [c, k, s] = cell;
        ChartBar bar;
        bar.category = c;
        bar.cluster = k;
        bar.stack = s;
        const INT4 slot = std::max<INT4>(k, 1);
        bar.centre = c - block / 2.0 + (slot - 0.5) * width;
        bar.halfWidth = width / 2.0;
        double& base = stacked[{c, k}];
        bar.lower = s > 0 ? base : 0.0;
        bar.upper = bar.lower + h;
        if (s > 0)
            base = bar.upper;
        out.bars.push_back(bar);
    }
    return out;
}

} // namespace

double mChartStatistic(INT4 function, const std::vector<double>& values) {
    std::vector<double> present;
    for (const double v : values)
        if (!mIsMissingValue(v))
            present.push_back(v);
    const double n = static_cast<double>(present.size());
    const double sum = std::accumulate(present.begin(), present.end(), 0.0);
    switch (function) {
    case CHART_COUNT:
        return static_cast<double>(values.size());
    case CHART_N:
        return n;
    case CHART_NMISS:
        return static_cast<double>(values.size()) - n;
    default:
        break;
    }
    if (present.empty())
        return kMissingValue;
    switch (function) {
    case CHART_MEAN:
        return sum / n;
    case CHART_STDEV: {
        if (present.size() < 2)
            return kMissingValue;
        const double mean = sum / n;
        double ss = 0.0;
        for (const double v : present)
            ss += (v - mean) * (v - mean);
        return std::sqrt(ss / (n - 1.0));
    }
    case CHART_MEDIAN: {
        std::sort(present.begin(), present.end());
        const std::size_t m = present.size() / 2;
        return present.size() % 2 == 1 ? present[m] : 0.5 * (present[m - 1] + present[m]);
    }
    case CHART_MINIMUM:
        return *std::min_element(present.begin(), present.end());
    case CHART_MAXIMUM:
        return *std::max_element(present.begin(), present.end());
    case CHART_SSQ: {
        double ss = 0.0;
        for (const double v : present)
            ss += v * v;
        return ss;
    }
    default: // the values themselves, or their sum
        return sum;
    }
}

std::string mChartFunctionName(INT4 function) {
    static const char* const kNames[] = {"",        "Sum", "Mean",  "StDev", "Median", "Minimum",
                                         "Maximum", "SSQ", "Count", "N",     "NMiss"};
    return function >= 0 && function <= 10 ? kNames[function] : "";
}

void mOrderCategories(CategoryList& list, const std::vector<double>& totals, INT4 order) {
    if (order != 0 && static_cast<INT4>(totals.size()) == list.count())
        reorder(list, orderOf(totals, order));
}

ChartBarsResult mComputeChartBars(const std::vector<ChartGraphData>& graphs, const ChartOptions& options,
                                  bool common) {
    ChartBarsResult result;
    result.clusters = levelList(graphs, &ChartGraphData::cluster);
    result.stacks = levelList(graphs, &ChartGraphData::stack);
    if (graphs.empty())
        return result;
    if (common) {
        std::vector<CategoryColumn> columns;
        for (const ChartGraphData& g : graphs)
            columns.push_back(g.category);
        const INT4 errors = mGetErrorCount();
        CategoryList list = mCollectCommonCategories(columns, options.order != 0);
        if (list.count() == 0 || mGetErrorCount() > errors)
            return result;
        const std::map<Cell, double> first = cellStatistics(graphs[0], list, result.clusters, result.stacks);
        mOrderCategories(list, categoryTotals(first, list.count()), options.order);
        for (const ChartGraphData& g : graphs)
            result.graphs.push_back(graphBars(g, list, result.clusters, result.stacks, options));
        return result;
    }
    for (const ChartGraphData& g : graphs) {
        CategoryList list = mCollectCategories(g.category);
        const std::map<Cell, double> cells = cellStatistics(g, list, result.clusters, result.stacks);
        mOrderCategories(list, categoryTotals(cells, list.count()), options.order);
        result.graphs.push_back(graphBars(g, list, result.clusters, result.stacks, options));
    }
    return result;
}
