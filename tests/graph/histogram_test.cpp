// The HISTOGRAM command from its subcommands to its bars: scales, cumulative bars, explicit
// cutpoints and midpoints, NINT, shared intervals and count axes, and the bars drawn into the
// kit. Reference bars are R's hist(x, breaks = b, right = FALSE, plot = FALSE) (h$counts,
// h$density, 100 * h$counts / sum(h$counts) and their cumsum), whose last interval also takes
// its upper end.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/regions/histogram_bins.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/types/histogram.h"
#include "host/gfx/gfx.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "worksheet/engine_names.h"

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// x: 0 1 1.5 2 2 2.5 3 3.999 4 4 5.5 6 7.25 8 (the values on 2, 4 and 6 go up, 8 to the last)
const std::vector<double> kX = {0, 1, 1.5, 2, 2, 2.5, 3, 3.999, 4, 4, 5.5, 6, 7.25, 8};
// y: 15 values with 10, 15 and 20 on inner cutpoints and 30 on the last one
const std::vector<double> kHistogramY = {12.1, 15.3, 9.8,  22.4, 18.0, 13.3, 16.7, 25.0,
                                         10.0, 14.2, 19.9, 20.0, 11.5, 17.6, 30.0};

struct RCase {
    const char* name;
    const std::vector<double>* data;
    std::vector<std::string> subcommands;
    std::vector<INT4> counts;
    std::vector<double> heights;
};

std::size_t polygons(const std::string& segment) {
    return occurrences(gfx::dumpTree(segment), "polygon ");
}

class HistogramCommandTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
    // HISTOGRAM of the columns with the subcommands; the session lines.
    std::string histogram(const std::string& columns, const std::vector<std::string>& subcommands) {
        std::vector<std::string> lines{"HISTOGRAM " + columns + (subcommands.empty() ? "" : ";")};
        for (std::size_t i = 0; i < subcommands.size(); ++i)
            lines.push_back(subcommands[i] + (i + 1 < subcommands.size() ? ";" : "."));
        return joined(run(lines));
    }
};

TEST_F(HistogramCommandTest, CutpointBarsAgreeWithR) {
    const RCase cases[] = {
        {"frequency", &kX, {"CUTP 0 2 4 6 8"}, {3, 5, 3, 3}, {3, 5, 3, 3}},
        {"percent",
         &kX,
         {"CUTP 0 2 4 6 8", "PERCENT"},
         {3, 5, 3, 3},
         {21.428571428571427, 35.714285714285715, 21.428571428571427, 21.428571428571427}},
        {"cumulative percent",
         &kX,
         {"CUTP 0 2 4 6 8", "PERCENT", "CUMULATIVE"},
         {3, 5, 3, 3},
         {21.428571428571427, 57.142857142857139, 78.571428571428569, 100}},
        {"density",
         &kX,
         {"CUTP 0 2 4 6 8", "DENSITY"},
         {3, 5, 3, 3},
         {0.10714285714285714, 0.17857142857142858, 0.10714285714285714, 0.10714285714285714}},
        {"unequal widths, density",
         &kHistogramY,
         {"CUTP 5 10 15 20 30", "DENSITY"},
         {1, 5, 5, 4},
         {0.013333333333333334, 0.066666666666666666, 0.066666666666666666, 0.026666666666666668}},
        {"unequal widths, cumulative density",
         &kHistogramY,
         {"DENSITY", "CUMULATIVE", "CUTP 5 10 15 20 30"},
         {1, 5, 5, 4},
         {0.013333333333333334, 0.080000000000000002, 0.146666666666666667, 0.173333333333333339}},
        {"the last scale keyword counts",
         &kHistogramY,
         {"PERCENT", "DENSITY", "FREQUENCY", "CUTP 5 10 15 20 30"},
         {1, 5, 5, 4},
         {1, 5, 5, 4}},
    };
    for (const RCase& c : cases) {
        setColumn(1, *c.data);
        const std::string text = histogram("C1", c.subcommands);
        ASSERT_EQ(mLastHistogramBars().size(), 1u) << c.name << "\n" << text;
        const HistogramGraphBars& b = mLastHistogramBars()[0];
        EXPECT_EQ(b.counts, c.counts) << c.name;
        ASSERT_EQ(b.heights.size(), c.heights.size()) << c.name;
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_NEAR(b.heights[i], c.heights[i], 1e-13 * std::max(1.0, c.heights[i]))
                << c.name << " " << i;
        EXPECT_DOUBLE_EQ(b.tallest, *std::max_element(c.heights.begin(), c.heights.end())) << c.name;
    }
}

TEST_F(HistogramCommandTest, SumsOfTheScales) {
    setColumn(1, kHistogramY);
    histogram("C1", {"PERCENT"});
    const HistogramGraphBars p = mLastHistogramBars().at(0);
    EXPECT_NEAR(std::accumulate(p.heights.begin(), p.heights.end(), 0.0), 100.0, 1e-12);
    histogram("C1", {"DENSITY"});
    const HistogramGraphBars d = mLastHistogramBars().at(0);
    double area = 0.0;
    for (std::size_t i = 0; i < d.heights.size(); ++i)
        area += d.heights[i] * (d.intervals.cuts[i + 1] - d.intervals.cuts[i]);
    EXPECT_NEAR(area, 1.0, 1e-12);
    histogram("C1", {"PERCENT", "CUMULATIVE"});
    EXPECT_NEAR(mLastHistogramBars().at(0).heights.back(), 100.0, 1e-12);
    EXPECT_NEAR(mLastHistogramBars().at(0).tallest, 100.0, 1e-12);
}

TEST_F(HistogramCommandTest, IntervalsFromTheSubcommands) {
    setColumn(1, {1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 20});
    // the automatic choice: whole numbers of at most ten steps would get one bar each; 1..20 is
    // more, so the scale chooses; the ticks are at the midpoints
    histogram("C1", {});
    HistogramGraphBars b = mLastHistogramBars().at(0);
    EXPECT_TRUE(b.automatic);
    EXPECT_EQ(b.ticks.size(), static_cast<std::size_t>(b.intervals.n));
    EXPECT_EQ(b.placed, 11);
    // CUTP without values: the automatic intervals, the ticks on the n + 1 cutpoints
    histogram("C1", {"CUTP"});
    b = mLastHistogramBars().at(0);
    EXPECT_TRUE(b.automatic);
    EXPECT_EQ(b.ticks, b.intervals.cuts);
    // explicit midpoints: their shared width, the value 20 outside is left out
    histogram("C1", {"MIDP 1 3 5"});
    b = mLastHistogramBars().at(0);
    EXPECT_EQ(b.intervals.cuts, (std::vector<double>{0, 2, 4, 6}));
    EXPECT_EQ(b.counts, (std::vector<INT4>{1, 5, 4}));
    EXPECT_EQ(b.placed, 10);
    EXPECT_EQ(b.ticks, (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(b.widths, (std::vector<double>{2}));
    // NINT: the scale gets between k and m intervals over the data
    histogram("C1", {"NINT 4"});
    b = mLastHistogramBars().at(0);
    EXPECT_FALSE(b.intervals.cuts.empty());
    EXPECT_EQ(b.placed, 11);
    EXPECT_GE(b.intervals.n, 3);
    EXPECT_LE(b.intervals.n, 5);
    // the later of CUTP and MIDP counts; NINT clears the values of both
    histogram("C1", {"CUTP 0 10 20", "MIDP 2 4"});
    EXPECT_EQ(mLastHistogramBars().at(0).intervals.cuts, (std::vector<double>{1, 3, 5}));
    histogram("C1", {"MIDP 2 4", "NINT 3"});
    EXPECT_TRUE(mLastHistogramBars().at(0).automatic);
    // explicit cutpoints: one width per interval
    histogram("C1", {"CUTP 0 1 3 20"});
    b = mLastHistogramBars().at(0);
    EXPECT_EQ(b.widths, (std::vector<double>{1, 2, 17}));
    EXPECT_EQ(b.counts, (std::vector<INT4>{0, 3, 8}));
}

TEST_F(HistogramCommandTest, RepeatedCutpointMakesAnEmptyIntervalNotAnUndefinedBar) {
    // the CUTP subcommand refuses values that do not increase; intervals built otherwise may
    // still repeat a cutpoint: the interval 1..1 has no width, its density is 0, and the running
    // sum goes on from it
    setColumn(1, {0.5, 1, 1.5, 2});
    const std::string text = histogram("C1", {"CUTP 0 1 1 2", "DENSITY", "CUMULATIVE"});
    EXPECT_NE(text.find("Cutpoint and midpoint values must be increasing."), std::string::npos) << text;
    EXPECT_TRUE(mLastHistogramBars().at(0).automatic);
    const std::vector<double> cuts{0, 1, 1, 2};
    INT4 placed = 0;
    const std::vector<INT4> counts = mCountHistogramValues(cuts, std::vector<double>{0.5, 1, 1.5, 2}, placed);
    EXPECT_EQ(counts, (std::vector<INT4>{1, 0, 3}));
    EXPECT_EQ(mHistogramBarHeights(cuts, counts, HistogramScale::Density, true),
              (std::vector<double>{0.25, 0.25, 1.0}));
}

// Given cutpoints and midpoints are two or more and increase, midpoints at equal intervals; a
// single value is refused before its list is read for a second one.
TEST_F(HistogramCommandTest, CutpointAndMidpointValuesAreChecked) {
    setColumn(1, {1, 2, 2, 3, 5, 8});
    setColumn(2, {4});
    struct Case {
        const char* subcommand;
        const char* message; // "" when accepted
    };
    for (const Case& c : {
             Case{"MIDP 5", "If you specify values, specify more than one."},
             Case{"CUTP 5", "If you specify values, specify more than one."},
             Case{"MIDP C2", "If you specify values, specify more than one."},
             Case{"MIDP 1 2 4", "Midpoints must be at equal intervals."},
             Case{"CUTP 3 2", "Cutpoint and midpoint values must be increasing."},
             Case{"MIDP 3 3", "Cutpoint and midpoint values must be increasing."},
             Case{"CUTP 0 1 4 9", ""},
             Case{"MIDP 0.1 0.2 0.3", ""}, // equal within the rounding of the steps
             Case{"MIDP", ""},
         }) {
        const std::string text = histogram("C1", {c.subcommand});
        ASSERT_EQ(mGraphWindows().empty(), false) << text;
        if (*c.message != 0) {
            EXPECT_NE(text.find(c.message), std::string::npos) << c.subcommand << "\n" << text;
            EXPECT_TRUE(mLastHistogramBars().at(0).automatic) << c.subcommand;
        } else {
            EXPECT_EQ(text.find("* ERROR *"), std::string::npos) << c.subcommand << "\n" << text;
        }
    }
}

TEST_F(HistogramCommandTest, CumulativePercentBarsGolden) {
    // bars of 3, 5, 3 and 3 of 14 values: 21.4, 57.1, 78.6 and 100 percent on the count axis
    setColumn(1, kX);
    histogram("C1", {"CUTP 0 2 4 6 8", "PERCENT", "CUMULATIVE"});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    expectGolden("histogram_cumulative_percent.txt",
                 gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data"));
}

// The corners of the n-th bar (from 0) of a graph's data segment.
bool barCorners(const std::string& dump, int n, double x[5], double y[5]) {
    std::size_t at = dump.find("polygon 5");
    for (int k = 0; k < n && at != std::string::npos; ++k)
        at = dump.find("polygon 5", at + 1);
    return at != std::string::npos &&
           std::sscanf(dump.c_str() + at,
                       "polygon 5: (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0) (%lf %lf 0)", &x[0], &y[0],
                       &x[1], &y[1], &x[2], &y[2], &x[3], &y[3], &x[4], &y[4]) == 10;
}

TEST_F(HistogramCommandTest, BarsStandOnTheAxesScalesAtTheirTickValues) {
    // counts 1 and 2 over the intervals 0..1 and 1..2. The data segment spans the axes' scale
    // ends, where the frame puts its ticks: a bar's foot lies at the count 0, its top at its
    // count and its sides at its cutpoints on those scales. The count scale has room beyond the
    // tallest bar, so bars stretched over the whole data region would be too tall.
    setColumn(1, {0.5, 1.5, 1.5});
    struct Case {
        const char* name;
        std::vector<std::string> subcommands;
        INT4 countAxis;
    } cases[] = {{"upright", {"CUTP 0 1 2"}, 2}, {"transposed", {"TRANSPOSE", "CUTP 0 1 2"}, 1}};
    std::size_t window = 0;
    for (const Case& c : cases) {
        histogram("C1", c.subcommands);
        ASSERT_EQ(mGraphWindows().size(), window + 1) << c.name;
        const std::string dump =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window++) + "/Figure1/Object/Data");
        const auto at = [](INT4 axis, double v) {
            const double lo = g_AxisScaleMin[axis - 1], hi = g_AxisScaleMax[axis - 1];
            return -0.99995 + (v - lo) / (hi - lo) * 2 * 0.99995;
        };
        const INT4 valueAxis = 3 - c.countAxis;
        EXPECT_GT(g_AxisScaleMax[c.countAxis - 1], 2.0) << c.name;
        for (int bar = 0; bar < 2; ++bar) {
            double x[5], y[5];
            ASSERT_TRUE(barCorners(dump, bar, x, y)) << c.name << "\n" << dump;
            const double* count = c.countAxis == 1 ? x : y;
            const double* value = c.countAxis == 1 ? y : x;
            EXPECT_NEAR(count[0], at(c.countAxis, 0.0), 1e-5) << c.name << " bar " << bar;
            EXPECT_NEAR(count[2], at(c.countAxis, bar + 1.0), 1e-5) << c.name << " bar " << bar;
            EXPECT_NEAR(value[0], at(valueAxis, bar), 1e-5) << c.name << " bar " << bar;
            EXPECT_NEAR(value[1], at(valueAxis, bar + 1.0), 1e-5) << c.name << " bar " << bar;
        }
    }
}

// Intervals given by MIDPOINTS or CUTPOINTS put the value axis's ticks at those values however
// many they are (the labels of crowded ticks are thinned out); automatic intervals of more than
// eleven ticks leave the axis its own scale. The first 40 waiting times of R's faithful (47 to 90).
TEST_F(HistogramCommandTest, GivenIntervalsTickTheirValues) {
    setColumn(1, {79, 54, 74, 62, 85, 55, 88, 85, 51, 85, 54, 84, 78, 47, 83, 52, 62, 84, 52, 79,
                  51, 47, 78, 69, 74, 83, 55, 76, 78, 79, 73, 77, 66, 80, 74, 52, 48, 80, 59, 90});
    struct Case {
        const char* subcommand;
        double first, step;
        std::size_t count;
    };
    const Case cases[] = {{"MIDPOINTS 40:100/5", 40, 5, 13}, {"CUTPOINTS 40:100/4", 40, 4, 16}};
    for (const Case& c : cases) {
        const std::string text = histogram("C1", {c.subcommand});
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        std::vector<double> ticks;
        const TickSideResult& res = g_TickResults[0][0];
        for (const double p : res.majorPositions)
            ticks.push_back(g_AxisScaleMin[0] + (p - g_DataArea[0]) / (g_DataArea[2] - g_DataArea[0]) *
                                                    (g_AxisScaleMax[0] - g_AxisScaleMin[0]));
        ASSERT_EQ(ticks.size(), c.count) << c.subcommand;
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_NEAR(ticks[k], c.first + c.step * static_cast<double>(k), 1e-6) << c.subcommand;
    }
}

// Overlaid histograms that share their intervals (SAME 1 2) lie on the one frame's scales: the
// second graph's bars are as wide as the first's, their feet on the same count 0, and their
// sides at the cutpoints the first graph's are at (sepal and petal lengths of iris's kind, 15
// intervals of 0.5, more than the frame shows as ticks).
TEST_F(HistogramCommandTest, OverlaidHistogramsShareTheFramesScales) {
    setColumn(1, {4.3, 5.0, 5.8, 6.4, 7.9});
    setColumn(2, {1.0, 1.5, 3.9, 5.1, 6.9});
    histogram("C1 C2", {"OVERLAY", "SAME 1 2", "MIDPOINT 1:8/0.5"});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    const std::vector<HistogramGraphBars> bars = mLastHistogramBars();
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_EQ(bars[0].intervals.cuts, bars[1].intervals.cuts);
    const std::string dump = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data");
    // one bar per value, the first graph's five, then the second's
    double first[5], firstY[5];
    ASSERT_TRUE(barCorners(dump, 0, first, firstY)) << dump;
    const double width = first[1] - first[0], origin = first[0] - (4.25 - 0.75) / 0.5 * width;
    for (int bar = 0; bar < 10; ++bar) {
        double x[5], y[5];
        ASSERT_TRUE(barCorners(dump, bar, x, y)) << bar << "\n" << dump;
        EXPECT_NEAR(x[1] - x[0], width, 1e-5) << "bar " << bar;
        EXPECT_NEAR(y[0], firstY[0], 1e-5) << "bar " << bar;
        // a bar's left side lies on a cutpoint of the first graph's placing
        const double k = (x[0] - origin) / width;
        EXPECT_NEAR(k, std::round(k), 1e-4) << "bar " << bar;
    }
}

TEST_F(HistogramCommandTest, TheValueAxisIsLabelledWithTheColumnsName) {
    // upright and transposed: the column's name on the value axis, the scale's text on the other
    setColumn(1, {0.5, 1.5, 1.5});
    mSetVarNameText(COLUMN_VARIABLE, 1, "len", 3);
    std::size_t window = 0;
    for (const std::vector<std::string>& subcommands :
         {std::vector<std::string>{}, std::vector<std::string>{"TRANSPOSE"}}) {
        histogram("C1", subcommands);
        ASSERT_EQ(mGraphWindows().size(), window + 1);
        const std::string axes =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window++) + "/Figure1/Object/Frame/Axis");
        const std::size_t name = axes.find("\"len\""), frequency = axes.find("\"Frequency\"");
        ASSERT_NE(name, std::string::npos) << axes;
        ASSERT_NE(frequency, std::string::npos) << axes;
        // the first axis's set comes first in the dump
        EXPECT_EQ(name < frequency, subcommands.empty()) << axes;
    }
}

// The count axis names the scale the bars are drawn in, whatever the scale subcommand.
TEST_F(HistogramCommandTest, TheCountAxisNamesTheScale) {
    setColumn(1, {0.5, 1.5, 1.5});
    const struct {
        std::vector<std::string> subcommands;
        const char* text;
    } cases[] = {
        {{}, "Frequency"},
        {{"PERCENT"}, "Percent"},
        {{"DENSITY"}, "Density"},
        {{"DENSITY", "MIDPOINT 0.5 1.5"}, "Density"},
        {{"CUMULATIVE"}, "Cumulative Frequency"},
        {{"PERCENT", "CUMULATIVE"}, "Cumulative Percent"},
        {{"CUMULATIVE", "DENSITY"}, "Cumulative Density"},
        {{"DENSITY", "FREQUENCY"}, "Frequency"},
    };
    std::size_t window = 0;
    for (const auto& c : cases) {
        histogram("C1", c.subcommands);
        ASSERT_EQ(mGraphWindows().size(), window + 1);
        const std::string axes =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window++) + "/Figure1/Object/Frame/Axis");
        EXPECT_NE(axes.find(std::string("\"") + c.text + "\""), std::string::npos) << c.text << "\n" << axes;
    }
}

// The command's graph is named after its value column, upright or transposed; a generated
// request's histogram keeps the name its request gave it.
TEST_F(HistogramCommandTest, TheGraphIsNamedAfterItsValueColumn) {
    setColumn(1, {0.5, 1.5, 1.5});
    setColumn(2, {1, 2, 2, 3});
    mSetVarNameText(COLUMN_VARIABLE, 1, "len", 3);
    static std::vector<std::string> received;
    received.clear();
    mSetGraphTitleSink([](const std::string& text) { received.push_back(text); });
    histogram("C1", {});
    histogram("C1", {"TRANSPOSE"});
    histogram("C1 C2", {"OVERLAY"});
    mSetGraphTitleSink(nullptr);
    EXPECT_EQ(received, (std::vector<std::string>{"Histogram len<", "Histogram len<"}));
}

TEST_F(HistogramCommandTest, AGraphDrawsAsItDoesAloneWhateverCameBefore) {
    // a new picture starts from the kit's first attributes: what a chart with coloured levels
    // left current does not reach the next histogram's bars
    setColumn(1, {0.5, 1.5, 1.5, 2.5});
    setColumn(2, {1, 1, 2, 2});
    histogram("C1", {});
    run({"CHART C1*C2;", "CLUSTER C2."});
    histogram("C1", {});
    ASSERT_EQ(mGraphWindows().size(), 3u);
    const auto picture = [](int window) {
        const std::string name = "kestrix" + std::to_string(window);
        std::string dump = gfx::dumpTree("/driver/msw/" + name);
        dump.replace(dump.find(name), name.size(), "kestrixN");
        const std::size_t id = dump.find("lucidoraid=");
        dump.erase(id, dump.find(',', id) - id);
        return dump;
    };
    EXPECT_EQ(picture(2), picture(0));
}

TEST_F(HistogramCommandTest, RefusedNintLeavesTheOtherSettings) {
    setColumn(1, {1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 20});
    const struct {
        std::string line;
        std::string message;
    } cases[] = {{"NINT 1", "Number of intervals must be >= 2 and <= 100."},
                 {"NINT 101", "Number of intervals must be >= 2 and <= 100."},
                 {"NINT 5 101", "Number of intervals must be >= 2 and <= 100."},
                 {"NINT 8 5", "Maximum must be >= minimum."}};
    for (const auto& c : cases) {
        const std::string text = histogram("C1", {"CUTP 0 10 20", c.line});
        EXPECT_NE(text.find(c.message), std::string::npos) << c.line << "\n" << text;
        EXPECT_NE(text.find("* Subcommand ignored."), std::string::npos) << c.line;
        // the cutpoints given before stay in force
        EXPECT_EQ(mLastHistogramBars().at(0).intervals.cuts, (std::vector<double>{0, 10, 20})) << c.line;
    }
}

TEST_F(HistogramCommandTest, SameSharesIntervalsOrTheCountAxis) {
    setColumn(1, {1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    setColumn(2, {40, 41, 41, 42, 43, 50, 55, 60, 61, 62, 63, 64});
    // apart: each its own intervals and its own tallest bar
    histogram("C1 C2", {});
    auto bars = mLastHistogramBars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NE(bars[0].intervals.cuts, bars[1].intervals.cuts);
    const double tallest1 = bars[0].tallest, tallest2 = bars[1].tallest;
    EXPECT_NE(tallest1, tallest2);
    // SAME 1: one set of intervals over both columns
    histogram("C1 C2", {"SAME 1"});
    bars = mLastHistogramBars();
    EXPECT_EQ(bars[0].intervals.cuts, bars[1].intervals.cuts);
    EXPECT_LE(bars[0].intervals.cuts.front(), 1.0);
    EXPECT_GE(bars[0].intervals.cuts.back(), 64.0);
    // SAME 2: own intervals, one count axis
    histogram("C1 C2", {"SAME 2"});
    bars = mLastHistogramBars();
    EXPECT_NE(bars[0].intervals.cuts, bars[1].intervals.cuts);
    EXPECT_EQ(bars[0].tallest, std::max(tallest1, tallest2));
    EXPECT_EQ(bars[1].tallest, bars[0].tallest);
    // SAME 1 2: both; overlaid as well
    for (const std::vector<std::string>& subcommands :
         {std::vector<std::string>{"SAME 1 2"}, std::vector<std::string>{"OVERLAY", "SAME 1 2"}}) {
        histogram("C1 C2", subcommands);
        bars = mLastHistogramBars();
        ASSERT_EQ(bars.size(), 2u) << subcommands.front();
        EXPECT_EQ(bars[0].intervals.cuts, bars[1].intervals.cuts) << subcommands.front();
        EXPECT_EQ(bars[1].tallest, bars[0].tallest) << subcommands.front();
    }
}

TEST_F(HistogramCommandTest, BarsAreDrawnForIntervalsWithValues) {
    setColumn(1, {0.5, 1.5, 1.5, 3.5, kMissingValue});
    const std::string text = histogram("C1", {"CUTP 0 1 2 3 4"});
    EXPECT_NE(text.find("* NOTE * N missing = 1"), std::string::npos) << text;
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(polygons("/driver/msw/kestrix0/Figure1/Object/Data"), 3); // the interval 2..3 is empty
    // elements in place of the bars: symbols at the bars' tops, connected
    histogram("C1", {"CUTP 0 1 2 3 4", "SYMBOL", "CONNECT"});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_EQ(polygons("/driver/msw/kestrix1/Figure1/Object/Data"), 0);
    const std::string dump = gfx::dumpTree("/driver/msw/kestrix1/Figure1/Object/Data");
    EXPECT_NE(dump.find("Symbol1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("polyline 3"), std::string::npos) << dump;
    // the elements take their attribute sub-subcommands: a dashed line, a filled area of colour 4
    const std::string out = histogram("C1", {"CUTP 0 1 2 3 4", "CONNECT", "TYPE 2", "AREA", "COLOR 4"});
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    const std::string styled = gfx::dumpTree("/driver/msw/kestrix2/Figure1/Object/Data");
    EXPECT_NE(styled.find("line pattern: - -"), std::string::npos) << styled;
    EXPECT_NE(styled.find("faces=index 4"), std::string::npos) << styled;
}

} // namespace
} // namespace ksxtest
