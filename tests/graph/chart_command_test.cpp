// The CHART command through the graph engine: bars of counts and of statistics with their value
// axis labels, the value axis's range rules, STACK and CLUSTER with their refusals, and a golden
// dump of a chart's segment tree.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/requests/graph_request.h"
#include "graph/types/chart.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "worksheet/access.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class ChartCommandTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {5, 6, 7, 6, 8, 9});
        setColumn(2, {2, 1, 3, 1, 1, 3});
        const char* kinds[] = {"b", "a", "c", "a", "a", "c"};
        mAllocateAlphaColumn(3, 6, 1);
        for (INT4 r = 1; r <= 6; ++r)
            mSetAlphaCell(3, r, kinds[r - 1]);
        setColumn(4, {1, 2, 1, 2, 1, 2});
    }
    static std::string tree(std::size_t window) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
    }
};

TEST_F(ChartCommandTest, CountsOfTextCategories) {
    const std::string text = joined(run({"CHART C3"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    const ChartBarsResult& r = mLastChartBars();
    ASSERT_EQ(r.graphs.size(), 1u);
    EXPECT_EQ(r.graphs[0].categories.texts, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(r.graphs[0].totals, (std::vector<double>{1, 3, 2}));
    // counts 1 to 3: the value axis's scale starts at 0 (its edge lies a 3 percent margin below)
    EXPECT_DOUBLE_EQ(g_AxisScaleMin[1], -0.09);
    const std::string dump = tree(0);
    EXPECT_NE(dump.find("\"Count\""), std::string::npos) << dump;
    expectGolden("chart_counts.txt", gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data"));
}

TEST_F(ChartCommandTest, ValueAxisLabels) {
    const struct {
        std::vector<std::string> lines;
        const char* label;
    } cases[] = {
        {{"CHART SUM(C1)*C3"}, "\"Sum of C1\""},
        {{"CHART C1*C3"}, "\"C1\""},
        {{"CHART N(C1)*C2"}, "\"N of C1\""},
        {{"CHART COUNT(C1)*C2"}, "\"Count\""},
        {{"CHART C3;", "PERCENT;", "CUMULATIVE."}, "\"Cumulative Percent\""},
        {{"CHART MEAN(C1)*C3;", "CUMULATIVE."}, "\"Cumulative Mean of C1\""},
        {{"CHART C2;", "TRANSPOSE;", "PERCENT."}, "\"Percent\""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string text = joined(run(cases[i].lines));
        ASSERT_EQ(mGraphWindows().size(), i + 1) << text;
        EXPECT_NE(tree(i).find(cases[i].label), std::string::npos) << cases[i].label;
    }
}

TEST_F(ChartCommandTest, ValueAxisRanges) {
    // values 5 .. 9 by category: the axis follows the data
    run({"CHART MAXIMUM(C1)*C2"});
    EXPECT_GT(g_AxisScaleMin[1], 0);
    // percentages (largest 50) run from 0 to 100, on the first axis when transposed; the edges
    // lie 3 percent beyond
    run({"CHART C2;", "TRANSPOSE;", "PERCENT."});
    EXPECT_DOUBLE_EQ(g_AxisScaleMin[0], -3);
    EXPECT_DOUBLE_EQ(g_AxisScaleMax[0], 103);
    // the category axis shows the three categories at 1, 2, 3
    EXPECT_DOUBLE_EQ(g_AxisScaleMin[1], 0.5);
    EXPECT_DOUBLE_EQ(g_AxisScaleMax[1], 3.5);
    ASSERT_EQ(mGraphWindows().size(), 2u);
}

TEST_F(ChartCommandTest, StackAndClusterColumns) {
    run({"CHART SUM(C1)*C3;", "STACK C4."});
    ASSERT_EQ(mLastChartBars().graphs.size(), 1u);
    // b: 5 (level 1); a: 8 (level 1) and 6 + 6 (level 2); c: 7 (level 1) and 9 (level 2)
    const std::vector<ChartBar>& bars = mLastChartBars().graphs[0].bars;
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_EQ(mLastChartBars().graphs[0].totals, (std::vector<double>{5, 20, 16}));
    // the value axis reaches the tallest stack and the stacks' foot
    EXPECT_GE(g_AxisScaleMax[1], 20);
    EXPECT_LE(g_AxisScaleMin[1], 0);
    // each stack level's bars in a set of their own with the level's fill
    expectGolden("chart_stacked.txt", gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data"));
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } refused[] = {
        {{"CHART C3;", "CLUSTER C3."}, "The STACK and CLUSTER arguments and the category variable must"},
        {{"CHART C3;", "STACK C4;", "CLUSTER C4."},
         "The STACK and CLUSTER arguments and the category variable must"},
        {{"CHART C3;", "CLUSTER C4 1."}, "Invalid data."},
        {{"CHART C3;", "CLUSTER 4."}, "Argument is a constant or matrix, but a column was expected."},
        {{"CHART C3;", "STACK C9."}, "No data in column."},
    };
    for (const auto& c : refused) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

// A legend entry per level of the column that colours the bars (the stack column over the cluster
// column): a box in the level's fill and the level's value; none without levels.
TEST_F(ChartCommandTest, LegendShowsOneEntryPerLevel) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t entries;
        const char* golden;
    };
    const std::vector<Case> cases = {
        {{"CHART C3"}, 0, nullptr},
        {{"CHART SUM(C1)*C3;", "CLUSTER C4."}, 2, "chart_cluster_legend.txt"},
        {{"CHART SUM(C1)*C3;", "STACK C2."}, 3, nullptr},
        {{"CHART SUM(C1)*C3;", "CLUSTER C4;", "STACK C2."}, 3, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const std::string window = "/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1);
        const std::string legend = gfx::dumpTree(window + "/Figure1/Region/Legend");
        EXPECT_EQ(occurrences(legend, "Group"), c.entries) << c.lines[0] << "\n" << legend;
        if (c.golden != nullptr)
            expectGolden(c.golden, legend);
    }
}

// A chart's bars are its default element: SYMBOL (or CONNECT) alone draws the values without
// them, as a plot of the statistic at each category.
TEST_F(ChartCommandTest, SymbolsAloneDrawNoBars) {
    for (const char* element : {"SYMBOL.", "CONNECT."}) {
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run({"CHART C3;", element}));
        ASSERT_EQ(mGraphWindows().size(), before + 1) << text;
        const std::string dump =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(before) + "/Figure1/Object/Data");
        EXPECT_EQ(dump.find("polygon 5: "), std::string::npos) << element << "\n" << dump;
    }
}

TEST_F(ChartCommandTest, SymbolsSitOnTheBarsTops) {
    // the symbols drawer places values on the same scales as the bars (not on the data region's
    // edges, which lie a margin beyond them)
    const std::string text = joined(run({"CHART C3;", "BAR;", "SYMBOL."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    const std::string dump = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data");
    std::vector<std::pair<double, double>> tops, marks;
    for (std::size_t at = dump.find("polygon 5: "); at != std::string::npos;
         at = dump.find("polygon 5: ", at + 1)) {
        double x[5], y[5];
        ASSERT_EQ(std::sscanf(dump.c_str() + at,
                              "polygon 5: (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0)", &x[0],
                              &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3], &x[4], &y[4]),
                  10);
        tops.emplace_back((x[0] + x[1]) / 2, y[2]);
    }
    for (std::size_t at = dump.find("marker: ("); at != std::string::npos;
         at = dump.find("marker: (", at + 1)) {
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(dump.c_str() + at, "marker: (%lf %lf", &x, &y), 2);
        marks.emplace_back(x, y);
    }
    ASSERT_EQ(tops.size(), 3u) << dump;
    ASSERT_EQ(marks.size(), tops.size()) << dump;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        EXPECT_NEAR(marks[i].first, tops[i].first, 1e-5) << "bar " << i;
        EXPECT_NEAR(marks[i].second, tops[i].second, 1e-5) << "bar " << i;
    }
}

// A bar whose values lie all on one side of 0 starts at the end of the value scale nearest 0, on
// the edge of the data area (the window of the data, -1 or 1), where its base edge is drawn: not
// on the data region's edge a margin beyond it, where the data area's clipping cut the base away
// and left the bars open.
TEST_F(ChartCommandTest, BarsStartOnTheEdgeOfTheData) {
    setColumn(5, {-23, -15, -22, -12, -16, -26});
    setColumn(6, {1, 2, 3, 4, 5, 6});
    struct Case {
        std::vector<std::string> lines;
        bool alongY; // the base is a line across the second axis
        double edge; // where it lies
    };
    const std::vector<Case> cases = {
        {{"CHART SUM(C5)*C6"}, true, 1.0},                   // all negative: from the top
        {{"CHART MEAN(C1)*C2"}, true, -1.0},                 // all positive, above 0: from the bottom
        {{"CHART MEAN(C1)*C2;", "TRANSPOSE."}, false, -1.0}, // from the left
    };
    for (const Case& c : cases) {
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(mGraphWindows().size(), before + 1) << text;
        const std::string dump =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(before) + "/Figure1/Object/Data");
        INT4 bars = 0;
        for (std::size_t at = dump.find("polygon 5: "); at != std::string::npos;
             at = dump.find("polygon 5: ", at + 1), ++bars) {
            double x[5], y[5];
            ASSERT_EQ(std::sscanf(dump.c_str() + at,
                                  "polygon 5: (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0)",
                                  &x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3], &x[4], &y[4]),
                      10);
            // (a bar's outline starts at its base)
            const double base = c.alongY ? y[0] : x[0];
            EXPECT_NEAR(base, c.edge, 1e-3) << c.lines[0] << " bar " << bars;
        }
        EXPECT_GT(bars, 0) << dump;
    }
}

} // namespace
} // namespace ksxtest
