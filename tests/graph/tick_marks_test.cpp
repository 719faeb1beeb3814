// Tick marks of plots: default and user ticks on both axes and sides, what counts as inside the
// data area, minor marks on linear, log and category axes, the conversion of ticks to log units,
// and the record of positions and extents that grids and axis labels line up with.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "host/gfx/gfx.h"
#include "support/golden.h"
#include "support/graph_command_session.h"
#include "support/missing.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class TickMarksTest : public GraphCommandSessionTest {
protected:
    void TearDown() override {
        g_DrawSwitches = DrawSwitches{};
        mResetGraphRequests();
        mResetAxisScaleState();
        mResetTickResults();
        CommandSessionTest::TearDown();
    }
    static std::string tickTree(INT4 window) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window) + "/Figure1/object/Frame/Tick");
    }
    // A plot request of column 2 against column 1 with the records that `build` adds; `before`
    // sets what the graph's reader would set.
    static void plotRequest(const std::function<void()>& build, const std::function<void()>& before = {}) {
        mOpenGraphRequest(0);
        mBeginRequestRecords();
        INT4 previous = 0;
        const INT4 rows = mGetRCRowCtByRef(3, 1);
        mAddGraphToRequest(previous, 1, 2, mGetVarOffsetByRef(3, 1), mGetVarOffsetByRef(3, 2), rows, 0, 0,
                           g_CellStore);
        if (build)
            build();
        if (before)
            before();
        mRunPlotRequest();
        mCloseGraphRequest();
    }
    static const TickSideResult& result(INT4 axis, INT4 side) { return g_TickResults[axis - 1][side - 1]; }
    static bool ascendingInsideTheArea(const std::vector<double>& p, INT4 axis) {
        const double lo = g_DataArea[axis == 1 ? 0 : 1], hi = g_DataArea[axis == 1 ? 2 : 3];
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p[i] < lo - 1e-12 || p[i] > hi + 1e-12 || (i > 0 && p[i] <= p[i - 1]))
                return false;
        return true;
    }
};

TEST_F(TickMarksTest, PlotGetsDefaultTicksWithLabelsOnTheLowSideOfBothAxes) {
    setColumn(1, {0, 4, 10});
    setColumn(2, {-0.3, 0, 0.3});
    run({"PLOT C2*C1"});
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    for (INT4 axis = 1; axis <= 2; ++axis) {
        const TickSideResult& low = result(axis, 1);
        EXPECT_EQ(low.ticksDrawn, 1) << axis;
        EXPECT_EQ(low.labelsDrawn, 1) << axis;
        EXPECT_GE(low.majorPositions.size(), 3u) << axis;
        EXPECT_TRUE(ascendingInsideTheArea(low.majorPositions, axis)) << axis;
        EXPECT_DOUBLE_EQ(low.outward, 0.02);
        EXPECT_GT(low.labelExtent, 0.0);
        EXPECT_EQ(result(axis, 2).ticksDrawn, 0);
    }
    expectGolden("ticks_default.txt", tickTree(0));
    // the tick at zero of -1 .. 1 is written as 0, never as a tiny number
    const std::string tree = tickTree(0);
    EXPECT_NE(tree.find("\"0.0\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("e-"), std::string::npos) << tree;
}

TEST_F(TickMarksTest, UserPositionsOutsideTheScaleAreNotDrawn) {
    setColumn(1, {2, 8});
    setColumn(2, {2, 8});
    // the positions widen the first axis to -5 .. 30 unless MAX is given: then 30 is outside
    plotRequest([] { mAddCode28Record(1, {30, -5, 5}); }, [] { g_GraphState.xMaximum = 10; });
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(result(1, 1).majorPositions.size(), 2u);
    EXPECT_LT(g_AxisScaleMin[0], -5);
    EXPECT_GE(g_AxisScaleMin[0], -5 - 0.15 * 15);
    EXPECT_EQ(g_AxisScaleMax[0], 10);
    // the increment of user positions is their spread over their number
    EXPECT_DOUBLE_EQ(result(1, 1).increment, 35.0 / 3);
}

TEST_F(TickMarksTest, EachSideOfAnAxisKeepsItsOwnTicks) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    plotRequest([] {
        mAddCode28Record(1, {2, 4});
        mAddOneWordItem(g_GraphRequest.lastRecord, 260, 2, g_CellStore); // the high side
    });
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(result(1, 2).majorPositions.size(), 2u);
    EXPECT_EQ(result(1, 2).labelsDrawn, 1);
    // the default low side is still computed, but neither marked nor labelled
    EXPECT_EQ(result(1, 1).ticksDrawn, 1);
    EXPECT_EQ(result(1, 1).labelsDrawn, 0);
    EXPECT_GT(result(1, 1).majorPositions.size(), 2u);
    const std::string tree = tickTree(0);
    EXPECT_NE(tree.find("Set1"), std::string::npos);
    // a TICK element on both sides of the first axis: no default there
    plotRequest([] {
        mAddCode28Record(1, {2, 4});
        mAddCode28Record(1, {6});
        mAddOneWordItem(g_GraphRequest.lastRecord, 260, 2, g_CellStore);
    });
    EXPECT_EQ(result(1, 1).majorPositions.size(), 2u);
    EXPECT_EQ(result(1, 2).majorPositions.size(), 1u);
}

TEST_F(TickMarksTest, BothAxesOfOneElementChooseTheirOwnCounts) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 1000});
    plotRequest([] { mAddCode28Record(0, std::vector<double>{}); });
    const std::size_t first = result(1, 1).majorPositions.size(), second = result(2, 1).majorPositions.size();
    ASSERT_EQ(mGetErrorCount(), 0);
    // the same counts as the default ticks of each axis
    plotRequest({});
    EXPECT_EQ(result(1, 1).majorPositions.size(), first);
    EXPECT_EQ(result(2, 1).majorPositions.size(), second);
}

TEST_F(TickMarksTest, NoFrameDefaultsLeaveOnlyTheElementsTicks) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    run({"PLOT C2*C1;", "NOFRAME."});
    EXPECT_EQ(result(1, 1).ticksDrawn, 0);
    EXPECT_EQ(result(2, 1).ticksDrawn, 0);
    run({"PLOT C2*C1;", "NOFRAME;", "TICK 2 3 6."});
    EXPECT_EQ(result(1, 1).ticksDrawn, 0);
    EXPECT_EQ(result(2, 1).majorPositions.size(), 2u);
    run({"PLOT C2*C1;", "NOFRAME 1;", "TICK 2 3 6."});
    EXPECT_EQ(result(2, 1).ticksDrawn, 0);
    // the switches stay with their command
    run({"PLOT C2*C1"});
    EXPECT_EQ(result(1, 1).ticksDrawn, 1);
    EXPECT_EQ(result(2, 1).ticksDrawn, 1);
}

TEST_F(TickMarksTest, NumericMinorTicksFillTheIntervalsAndTheEnds) {
    g_DrawSwitches.lines = 0; // positions only
    g_DataArea[0] = 0.15;
    g_DataArea[2] = 0.85;
    g_AxisScaleState.log[0] = 0;
    // majors at 0.3, 0.5, 0.7: one minor in each interval and one beyond each end
    std::vector<double> p = mDrawNumericMinorTicks(1, 1, {0.3, 0.5, 0.7}, 1, 0, 0.01);
    ASSERT_EQ(p.size(), 4u);
    const double want[] = {0.2, 0.4, 0.6, 0.8};
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR(p[i], want[i], 1e-12) << i;
    EXPECT_TRUE(mDrawNumericMinorTicks(1, 1, {0.5}, 3, 0, 0.01).empty()); // no interval to divide
    // majors almost on top of each other: the marks beyond them stop after a thousand each way
    EXPECT_EQ(mDrawNumericMinorTicks(1, 1, {0.5, 0.5 + 1e-9}, 1, 0, 0.01).size(), 2001u);
}

TEST_F(TickMarksTest, LogMinorTicksStandAtTheMultiplesOfEachDecade) {
    g_DrawSwitches.lines = 0;
    g_AxisScaleState.log[0] = 1;
    g_DataArea[0] = 0.0;
    g_DataArea[2] = 1.0;
    struct Case {
        INT4 minor;
        std::vector<double> multiples;
    };
    for (const Case& c :
         {Case{4, {2, 4, 6, 8}}, Case{8, {2, 3, 4, 5, 6, 7, 8, 9}}, Case{3, {2.5, 5, 7.5}}, Case{1, {5}}}) {
        // decades at 0.25 and 0.75 of the area: minors within the first decade, the one above it
        // and the one below the first major
        const std::vector<double> p = mDrawNumericMinorTicks(1, 1, {0.25, 0.75}, c.minor, 0, 0.01);
        std::vector<double> want;
        for (const double m : c.multiples)
            if (0.25 - (1 - std::log10(m)) * 0.5 >= 0)
                want.push_back(0.25 - (1 - std::log10(m)) * 0.5);
        for (const double major : {0.25, 0.75})
            for (const double m : c.multiples)
                if (major + std::log10(m) * 0.5 <= 1.0)
                    want.push_back(major + std::log10(m) * 0.5);
        ASSERT_EQ(p.size(), want.size()) << c.minor << " " << ::testing::PrintToString(p);
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i], want[i], 1e-12) << c.minor << " " << i;
    }
}

TEST_F(TickMarksTest, CategoryMinorTicksSurroundEachCategory) {
    g_DrawSwitches.lines = 0;
    g_DataArea[0] = 0.0;
    g_DataArea[2] = 1.0;
    g_DataRegion[3] = 1.0;
    g_AxisScaleMin[0] = 0.5;
    g_AxisScaleMax[0] = 3.5; // three categories, one third of the area each
    const std::vector<double> cats = {1, 2, 3};
    std::vector<double> p = mDrawCategoryMinorTicks(1, 1, cats, 3, 2, M, 0, 0.01);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_NEAR(p[0], (1 - 1.0 / 6 - 0.5) / 3, 1e-12);
    EXPECT_NEAR(p[1], (1 + 1.0 / 6 - 0.5) / 3, 1e-12);
    // one minor tick falls on the category itself; only the first n categories get marks
    p = mDrawCategoryMinorTicks(1, 1, cats, 2, 1, M, 0, 0.01);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[1], 0.5, 1e-12);
    // a mark beyond the region's upper edge is left out (only that edge is checked)
    p = mDrawCategoryMinorTicks(1, 1, cats, 3, 2, 1.2, 0, 0.01);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_LT(p[0], 0.0);
}

TEST_F(TickMarksTest, TicksGoToLogUnits) {
    struct Case {
        double a, b, smin, smax;
        std::vector<double> values;
        std::vector<double> kept;
        double wantMin, wantMax;
    };
    const Case cases[] = {
        // under half a decade: the linear ends in log units, the maximum at least the last tick
        {1, 2, 0.9, 2.1, {-1, 0, 1, 2}, {0, std::log10(2.0)}, std::log10(0.9), std::log10(2.1)},
        {1, 2, -0.5, 0, {1, 2}, {0, std::log10(2.0)}, 0, std::log10(2.0)},
        // a wider span: the decade rule over the rounded ends
        // (ends -1 and 4 over 5 decades)
        {1, 1000, 0, 1000, {10, 100, 1000}, {1, 2, 3}, -0.075, 3.075},
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.values;
        double smin = c.smin, smax = c.smax;
        mConvertTicksToLog(c.a, c.b, smin, smax, v);
        ASSERT_EQ(v.size(), c.kept.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.kept[i], 1e-12);
        EXPECT_NEAR(smin, c.wantMin, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(smax, c.wantMax, 1e-12) << c.a << " " << c.b;
    }
}

TEST_F(TickMarksTest, LogAxisOfAPlotTicksEveryDecade) {
    setColumn(1, {1, 1000});
    setColumn(2, {1, 2});
    plotRequest({}, [] { g_AxisScaleState.log[0] = 1; });
    ASSERT_EQ(mGetErrorCount(), 0) << joined(run({}));
    ASSERT_EQ(mGraphWindows().size(), 1u);
    // decades 0 .. 3 over a scale of whole decades
    EXPECT_EQ(result(1, 1).majorPositions.size(), 4u);
    EXPECT_NEAR(g_AxisScaleMin[0], -0.045, 1e-12);
    EXPECT_NEAR(g_AxisScaleMax[0], 3.045, 1e-12);
    const std::string tree = tickTree(0);
    EXPECT_NE(tree.find("\"1000\""), std::string::npos) << tree; // labels show 10 to the tick
}

// The ticks of a log axis by its span. Without given ends the scale runs over whole decades where
// the data come near one (5 to 20 on 4.67 to 100); ends given (MIN and MAX, as the life-data plots
// give them) hold it at the data, with the linear steps too. Every decade is ticked when three or more lie on
// the scale, else 1, 2 and 5 times each decade on it, where one decade's tick (10, 1000) would be the only
// label, and where even these are fewer than three, the steps of a linear scale. A label shows
// its value: one format for all where it can show each (0.5 and 1.0), else each its own (0.001
// beside 1000, not 0.00).
// R's axTicks(1) after plot(range, log = "x") for comparison (R keeps the scale near the data):
//   5-20: 5 10 15 20;  1-1000: 1 5 10 50 100 500 1000;  0.3-3: 0.5 1 2;  150-1700: 200 500 1000;
//   50-400: 50 100 150 ... 400;  1e-3-1e3: 0.001 0.01 ... 1000;  12-48: 15 20 25 ... 45
TEST_F(TickMarksTest, LogAxisTicksAndLabelsBySpan) {
    struct Case {
        double lo, hi;
        bool ends; // MIN and MAX at the data's ends
        std::vector<double> ticks;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {5, 20, false, {5, 10, 20, 50, 100}, {"5", "10", "20", "50", "100"}},
        {1, 1000, false, {1, 10, 100, 1000}, {"1", "10", "100", "1000"}},
        {0.3, 3, false, {0.1, 0.2, 0.5, 1, 2}, {"0.1", "0.2", "0.5", "1.0", "2.0"}},
        {50, 400, false, {50, 100, 200, 500, 1000}, {"50", "100", "200", "500", "1000"}},
        {12, 48, false, {10, 20, 50, 100}, {"10", "20", "50", "100"}},
        {1e-3,
         1e3,
         false,
         {1e-3, 1e-2, 0.1, 1, 10, 100, 1000},
         {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}},
        {5, 20, true, {5, 10, 20}, {"5", "10", "20"}},
        {150, 1700, true, {200, 500, 1000}, {"200", "500", "1000"}},
        {0.3, 3, true, {0.5, 1, 2}, {"0.5", "1.0", "2.0"}},
        {50, 400, true, {50, 100, 200}, {"50", "100", "200"}},
        {12, 48, true, {15, 25, 35, 45}, {"15", "25", "35", "45"}},
        {1, 1000, true, {1, 10, 100, 1000}, {"1", "10", "100", "1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi) + (c.ends ? ", ends given" : ""));
        mResetGraphRequests();
        mResetAxisScaleState();
        mResetTickResults();
        setColumn(1, {c.lo, std::sqrt(c.lo * c.hi), c.hi});
        setColumn(2, {1, 2, 3});
        plotRequest({}, [&c] {
            g_AxisScaleState.log[0] = 1;
            if (c.ends) {
                g_GraphState.xMinimum = c.lo;
                g_GraphState.xMaximum = c.hi;
            }
        });
        ASSERT_EQ(mGetErrorCount(), 0) << joined(run({}));
        // the values at the major positions, back from figure units through the log scale
        const double lo = g_DataArea[0], hi = g_DataArea[2];
        const double smin = g_AxisScaleMin[0], smax = g_AxisScaleMax[0];
        // given ends are the scale's ends, whichever ticks stand on it
        if (c.ends) {
            EXPECT_NEAR(smin, std::log10(c.lo), 1e-9);
            EXPECT_NEAR(smax, std::log10(c.hi), 1e-9);
        }
        std::vector<double> shown;
        for (const double p : result(1, 1).majorPositions)
            shown.push_back(std::pow(10.0, smin + (p - lo) * (smax - smin) / (hi - lo)));
        std::string values;
        for (const double v : shown)
            values += std::to_string(v) + " ";
        ASSERT_EQ(shown.size(), c.ticks.size()) << values;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.ticks[i], 1e-9 * c.ticks[i]) << values;
        // the labels of the first axis, in order: the texts on the row of the first one
        const std::string tree = tickTree(static_cast<INT4>(mGraphWindows().size()) - 1);
        std::vector<std::string> labels;
        std::string row;
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("text: (");
            if (at == std::string::npos)
                continue;
            const auto space = line.find(' ', at + 7), open = line.find('"'), close = line.rfind('"');
            const std::string y = line.substr(space, line.find(')') - space);
            if (row.empty())
                row = y;
            if (y == row)
                labels.push_back(line.substr(open + 1, close - open - 1));
        }
        EXPECT_EQ(labels, c.labels) << tree;
    }
}

} // namespace
} // namespace ksxtest
