// The data elements of PLOT typed with their subcommands: the records and items SYMBOL, CONNECT,
// PROJECT and AREA leave, their refusals, JITTER, and the lines, areas and legend entries they
// draw (golden dumps of small graphs; KSX_UPDATE_GOLDEN=1 rewrites them after a deliberate
// change).
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/data_lines.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/plot_lowess.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "services/random.h"
#include "stats/control_charts/chart_line_code.h"
#include "support/golden.h"
#include "support/graph_command_session.h"
#include "support/missing.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_data.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

GraphItem item(INT4 code, std::vector<double> values) {
    return GraphItem{code, std::move(values), ""};
}

// The lines "marker: (x y 0)" of a dump, as (x, y) pairs.
std::vector<std::pair<double, double>> markers(const std::string& dump) {
    std::vector<std::pair<double, double>> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("marker: (");
        if (at == std::string::npos)
            continue;
        std::istringstream xy(line.substr(at + 9));
        double x = 0, y = 0;
        xy >> x >> y;
        out.emplace_back(x, y);
    }
    return out;
}

class PlotElementsTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        setColumn(1, {1, 2, 3, 4, 5, 6});
        setColumn(2, {2, 4, 3, 5, 7, 6});
        setColumn(3, {1, 2, 1, 2, 1, 2});
        setColumn(4, {1, 2, 3});
    }
    // PLOT C2*C1 with the subcommand lines (the last ends in "."); the session text.
    std::string plot(const std::vector<std::string>& subcommands) {
        std::vector<std::string> lines = {"PLOT C2*C1" + std::string(subcommands.empty() ? "" : ";")};
        lines.insert(lines.end(), subcommands.begin(), subcommands.end());
        return joined(run(lines));
    }
    // The element records of the last command, the grouping reference as its column count only.
    static std::vector<GraphRecord> elements() {
        std::vector<GraphRecord> out;
        for (GraphRecord r : mGraphCommandRecords()) {
            if (r.code != GREC_SYMBOL_ELEMENT && r.code != kLowessRecord && (r.code < 52 || r.code > 57))
                continue;
            r.values.resize(1);
            out.push_back(std::move(r));
        }
        return out;
    }
    static std::string lastWindow(const std::string& below) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) + below);
    }
};

TEST_F(PlotElementsTest, ElementsBecomeRecordsWithTheirGroupsAndItems) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<GraphRecord> want;
    };
    const std::vector<Case> cases = {
        {"CONNECT alone", {"CONNECT."}, {{GREC_CONNECT, {0}, "", {}}}},
        {"CONNECT by one group with line lists, step and order",
         {"CONNECT C3;", "TYPE 1 2;", "COLOR 2 3;", "SIZE 2;", "STEP 1;", "ORDER 2."},
         {{GREC_CONNECT,
           {1},
           "",
           {item(103, {1, 2}), item(104, {2, 3}), item(105, {2}), item(521, {1}), item(522, {2})}}}},
        {"PROJECT with direction and base",
         {"PROJECT C3;", "DIRECTION 1;", "BASE 0 1;", "COLOR 4."},
         {{GREC_PROJECT, {1}, "", {item(550, {1}), item(551, {0, 1}), item(104, {4})}}}},
        {"AREA with fill and edge lists and a straight line",
         {"AREA C3 C1;", "TYPE 1;", "COLOR 4 5;", "ETYPE 2;", "STRAIGHT."},
         {{GREC_AREA, {2}, "", {item(110, {1}), item(111, {4, 5}), item(112, {2}), item(523, {})}}}},
        {"SYMBOL by groups",
         {"SYMBOL C3;", "TYPE 2 3;", "COLOR 1."},
         {{GREC_SYMBOL_ELEMENT, {1}, "", {item(505, {2, 3}), item(506, {1})}}}},
        {"CONNECT of the means, then of the medians: the last wins",
         {"CONNECT;", "MEAN;", "MEDIAN."},
         {{GREC_CONNECT, {0}, "", {item(502, {}), item(503, {})}}}},
        {"LOWESS by one group with its degree, steps and line lists",
         {"LOWESS C3;", "DEGREE 0.3;", "STEPS 0;", "TYPE 2;", "COLOR 4."},
         {{kLowessRecord,
           {1},
           "",
           {item(391, {0.3, 0}), item(392, {0, 0}), item(103, {2}), item(104, {4})}}}},
        {"elements keep their order; a graph-level word ends an element's level",
         {"AREA;", "CONNECT;", "TITLE 'T';", "SYMBOL."},
         {{GREC_AREA, {0}, "", {}}, {GREC_CONNECT, {0}, "", {}}, {GREC_SYMBOL_ELEMENT, {0}, "", {}}}},
    };
    for (const Case& c : cases) {
        const std::string text = plot(c.lines);
        EXPECT_EQ(elements(), c.want) << c.name << "\n" << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(PlotElementsTest, ConnectTakesTheControlChartsRecordCodeWhileOneReadsIt) {
    g_ChartConnectReading = 1;
    plot({"CONNECT."});
    g_ChartConnectReading = 0;
    ASSERT_EQ(elements().size(), 1u);
    EXPECT_EQ(elements()[0].code, GREC_CONNECT_ELEMENT);
    plot({"CONNECT."});
    EXPECT_EQ(elements()[0].code, GREC_CONNECT);
}

TEST_F(PlotElementsTest, RefusedLinesNameTheirMessage) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
        std::size_t records; // element records left
    };
    const std::vector<Case> cases = {
        {{"CONNECT C3 C4 C1 C2."}, "3 is the maximum number of grouping variables.", 0},
        {{"CONNECT C4."}, "Column lengths not equal.", 0},
        {{"AREA C3 C3."}, "Group variables must be distinct.", 0},
        {{"CONNECT;", "STEP 2."}, "Specify an integer value between -1 and 1 inclusive.", 1},
        {{"CONNECT;", "STEP 0;", "ORDER 0."}, "ORDER 0 is not allowed with STEP 0.", 1},
        {{"PROJECT;", "DIRECTION 3."}, "Specify an integer value between 1 and 2 inclusive.", 1},
        {{"JITTER 0.1."}, "1 is an illegal number of arguments.", 0},
        {{"LOWESS;", "DEGREE 1.5."}, "Specify a value between 0 and 1 inclusive.", 1},
        {{"LOWESS;", "STEPS 11."}, "Specify an integer value between 0 and 10 inclusive.", 1},
        {{"LOWESS C3 C3."}, "Group variables must be distinct.", 0},
        {{"JITTER 2 0.1."}, "Specify a value between 0 and 1 inclusive.", 0},
    };
    for (const Case& c : cases) {
        const std::string text = plot(c.lines);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.lines[0] << "\n" << text;
        EXPECT_EQ(elements().size(), c.records) << c.lines[0];
    }
}

// The label readers of frame subcommands ask which graph command they serve; a subcommand line
// is not that command (ROWNUMBER was refused as an unknown subcommand of PLOT's TICK).
TEST_F(PlotElementsTest, FrameLabelsKnowTheGraphCommandBehindTheirSubcommand) {
    const std::string text = plot({"TICK 1;", "ROWNUMBER."});
    EXPECT_EQ(text.find("Unknown"), std::string::npos) << text;
}

TEST_F(PlotElementsTest, JitterFractions) {
    struct Case {
        std::vector<std::string> lines;
        double x, y;
    };
    const std::vector<Case> cases = {
        {{"JITTER."}, 0.025, 0.025},
        {{"JITTER 0.1 0."}, 0.1, 0},
        {{"JITTER;", "NOJITTER."}, M, M},
        {{"JITTER 0.3 0.2;", "JITTER 2 2."}, 0.3, 0.2}, // the refused line leaves the fractions
    };
    for (const Case& c : cases) {
        plot(c.lines);
        EXPECT_EQ(g_PlotJitter[0], c.x) << c.lines[0];
        EXPECT_EQ(g_PlotJitter[1], c.y) << c.lines[0];
    }
}

TEST_F(PlotElementsTest, JitterMovesCopiesOfThePointsReproducibly) {
    plot({});
    const auto plain = markers(lastWindow("/Figure1/Object/Data"));
    ASSERT_EQ(plain.size(), 6u);
    mSetRandomBase(7);
    plot({"JITTER 0.2 0."});
    const auto moved = markers(lastWindow("/Figure1/Object/Data"));
    mSetRandomBase(7);
    plot({"JITTER 0.2 0."});
    EXPECT_EQ(markers(lastWindow("/Figure1/Object/Data")), moved);
    ASSERT_EQ(moved.size(), plain.size());
    INT4 shifted = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(moved[i].second, plain[i].second) << i; // y is not jittered
        shifted += moved[i].first != plain[i].first ? 1 : 0;
    }
    EXPECT_GT(shifted, 0);
    // the worksheet keeps its values
    EXPECT_EQ(column(1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(column(2), (std::vector<double>{2, 4, 3, 5, 7, 6}));
}

TEST_F(PlotElementsTest, ElementsReplaceTheDefaultMarkers) {
    plot({"CONNECT."});
    EXPECT_TRUE(markers(lastWindow("/Figure1/Object/Data")).empty());
    plot({"CONNECT;", "SYMBOL."});
    EXPECT_EQ(markers(lastWindow("/Figure1/Object/Data")).size(), 6u);
}

// Without SYMBOL the points take the graph's default marker set: the marker (*), not the kit's
// one-pixel ".".
TEST_F(PlotElementsTest, PointsWithoutSymbolTakeTheDefaultMarker) {
    plot({});
    const std::string data = lastWindow("/Figure1/Object/Data");
    EXPECT_EQ(markers(data).size(), 6u);
    EXPECT_NE(data.find("marker symbol: (*)"), std::string::npos) << data;
    EXPECT_EQ(data.find("marker symbol: .\n"), std::string::npos) << data;
}

TEST(SteppedPointsTest, StepStyles) {
    struct Case {
        const char* name;
        INT4 step;
        bool alongX;
        LinePoints want;
    };
    const LinePoints run{{0, 2}, {0, 1}};
    const std::vector<Case> cases = {
        {"straight", STEP_NONE, true, run},
        {"the value holds until the next point", STEP_AFTER, true, {{0, 2, 2}, {0, 0, 1}}},
        {"the next value starts at the point", STEP_BEFORE, true, {{0, 0, 2}, {0, 1, 1}}},
        {"the step midway", STEP_MIDWAY, true, {{0, 1, 1, 2}, {0, 0, 1, 1}}},
        {"along the y axis", STEP_AFTER, false, {{0, 0, 2}, {0, 1, 1}}},
    };
    for (const Case& c : cases) {
        const LinePoints got = mSteppedPoints(run, c.step, c.alongX);
        EXPECT_EQ(got.x, c.want.x) << c.name;
        EXPECT_EQ(got.y, c.want.y) << c.name;
    }
}

TEST_F(PlotElementsTest, TextColumnsGroupTheirRowsByText) {
    std::vector<std::string> lines;
    const char* texts[] = {"lo", "hi", "lo", "hi", "lo", "hi"};
    for (INT4 r = 1; r <= 6; ++r)
        lines.push_back("LET C5(" + std::to_string(r) + ") = \"" + texts[r - 1] + "\"");
    run(lines);
    const std::string text = plot({"CONNECT C5."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const std::string data = lastWindow("/Figure1/Object/Data/Connect1");
    // groups in the order of their texts: "hi" (rows 2, 4, 6) first
    EXPECT_EQ(occurrences(data, "polyline 3"), 2u) << data;
    const std::string legend = lastWindow("/Figure1/Region/Legend");
    const std::size_t hi = legend.find("\"hi"), lo = legend.find("\"lo");
    ASSERT_NE(hi, std::string::npos) << legend;
    ASSERT_NE(lo, std::string::npos) << legend;
    EXPECT_LT(hi, lo);
    // a column in worksheet order groups its rows in the order the texts first appear: "lo" first
    mSetValueOrderKind(5, ORDER_WORKSHEET);
    ASSERT_EQ(plot({"CONNECT C5."}).find("ERROR"), std::string::npos);
    const std::string ordered = lastWindow("/Figure1/Region/Legend");
    EXPECT_LT(ordered.find("\"lo"), ordered.find("\"hi")) << ordered;
}

TEST_F(PlotElementsTest, GoldenDrawings) {
    struct Case {
        const char* golden;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // two groups, each joined in x order, with line types 1 and 2 and their legend entries
        {"plot_connect_groups.txt", {"CONNECT C3;", "TYPE 1 2;", "COLOR 2 3."}},
        // the values hold until the next point; the rows in worksheet order (ORDER 0)
        {"plot_connect_step.txt", {"CONNECT;", "STEP 1;", "ORDER 0."}},
        // vertical lines down to the base 1
        {"plot_project.txt", {"PROJECT;", "BASE 1."}},
        // the areas under each group's line down to the low end of the y scale, legend boxes
        {"plot_area_groups.txt", {"AREA C3;", "COLOR 4 5."}},
        // one smooth curve per group through its three points, legend lines
        {"plot_lowess_groups.txt", {"LOWESS C3;", "DEGREE 1;", "COLOR 2 3."}},
    };
    for (const Case& c : cases) {
        const std::string text = plot(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << c.golden << "\n" << text;
        expectGolden(c.golden, lastWindow("/Figure1/Object/Data") + lastWindow("/Figure1/Region/Legend"));
    }
}

// The first point of each "polyline" or "polygon" of a dump, as (x, y) pairs.
std::vector<std::pair<double, double>> firstPoints(const std::string& dump, const std::string& shape) {
    std::vector<std::pair<double, double>> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(shape + " ");
        const std::size_t open = line.find(": (", at);
        if (at == std::string::npos || open == std::string::npos)
            continue;
        std::istringstream xy(line.substr(open + 3));
        double x = 0, y = 0;
        xy >> x >> y;
        out.emplace_back(x, y);
    }
    return out;
}

// Projection lines and areas without BASE end on the low end of the scale of the axis they drop
// onto, even where the two axes' scales differ widely (x from 100 to 600, y from 2 to 7): the
// vertical ones on the bottom edge, the horizontal ones (DIRECTION 1, or a transposed plot) on
// the left edge.
TEST_F(PlotElementsTest, ProjectionsAndAreasDropOntoTheirOwnAxis) {
    setColumn(5, {100, 200, 300, 400, 500, 600});
    struct Case {
        std::vector<std::string> lines;
        const char* shape;
        int axis; // the axis whose scale holds the feet
    };
    const std::vector<Case> cases = {
        {{"PLOT C2*C5;", "PROJECT."}, "polyline", 2},
        {{"PLOT C2*C5;", "PROJECT;", "DIRECTION 1."}, "polyline", 1},
        {{"PLOT C2*C5;", "TRANSPOSE;", "PROJECT."}, "polyline", 1},
        {{"PLOT C2*C5;", "AREA."}, "polygon", 2},
        {{"PLOT C2*C5;", "AREA;", "DIRECTION 1."}, "polygon", 1},
        {{"PLOT C2*C5;", "TRANSPOSE;", "AREA."}, "polygon", 1},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << c.lines[1] << "\n" << text;
        // the data segment's window runs from -1 to 1 over the data area on both axes
        const auto feet = firstPoints(lastWindow("/Figure1/Object/Data"), c.shape);
        ASSERT_FALSE(feet.empty()) << joined(c.lines);
        for (const auto& [x, y] : feet)
            EXPECT_NEAR(c.axis == 1 ? x : y, -1, 1e-3) << joined(c.lines);
    }
}

// TRANSPOSE puts the response (C2: 2 to 7) along axis 1 and the predictor (C1: 1 to 6) along
// axis 2, for every graph of the command; the lines of the elements turn with it.
TEST_F(PlotElementsTest, TransposeExchangesTheAxesOfEveryGraph) {
    std::string text = plot({"TRANSPOSE."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_LE(g_AxisScaleMin[0], 2);
    EXPECT_GE(g_AxisScaleMax[0], 7);
    EXPECT_LT(g_AxisScaleMax[0], 10);
    EXPECT_LE(g_AxisScaleMin[1], 1);
    EXPECT_GE(g_AxisScaleMax[1], 6);
    EXPECT_LT(g_AxisScaleMax[1], 9);
    const auto turned = markers(lastWindow("/Figure1/Object/Data"));
    plot({});
    const auto plain = markers(lastWindow("/Figure1/Object/Data"));
    ASSERT_EQ(turned.size(), plain.size());
    // the points keep their order along the other axis: the lowest response is lowest in x
    EXPECT_LT(turned[0].first, turned[1].first);   // C2: 2 < 4
    EXPECT_GT(turned[1].first, turned[2].first);   // C2: 4 > 3
    EXPECT_LT(turned[0].second, turned[1].second); // C1 rises
    // two graphs: the second one turned as well, and no complaint about the graph number
    text = joined(run({"PLOT C2*C1 C1*C2;", "TRANSPOSE."}));
    EXPECT_EQ(text.find("ASSERTION"), std::string::npos) << text;
    EXPECT_LE(g_AxisScaleMin[0], 1);
    EXPECT_GE(g_AxisScaleMax[1], 7);
    // a connect line turned over: it joins the points in the order of C1 (axis 2)
    text = plot({"TRANSPOSE;", "CONNECT;", "LOWESS;", "DEGREE 1."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    expectGolden("plot_transposed_lines.txt", lastWindow("/Figure1/Object/Data"));
}

// The texts written in a dump, in order.
std::vector<std::string> texts(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("text: ");
        if (at == std::string::npos)
            continue;
        const std::size_t open = line.find('"', at), close = line.rfind('"');
        if (open != std::string::npos && close > open)
            out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

TEST_F(PlotElementsTest, DataLabelsOfTheSymbols) {
    run({"LET C5(1) = \"a\"", "LET C5(2) = \"b\"", "LET C5(3) = \"c\"", "LET C5(4) = \"d\"",
         "LET C5(5) = \"e\"", "LET C5(6) = \"f\""});
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> want; // the labels in drawing order
    };
    const std::vector<Case> cases = {
        {"row numbers", {"SYMBOL;", "ROWNUMBER."}, {"1", "2", "3", "4", "5", "6"}},
        {"the response values", {"SYMBOL;", "LABEL."}, {"2", "4", "3", "5", "7", "6"}},
        {"a text column, by groups",
         {"SYMBOL C3;", "LABEL C5;", "TCOLOR 4."},
         {"a", "c", "e", "b", "d", "f"}},
        {"no labels asked for", {"SYMBOL."}, {}},
    };
    for (const Case& c : cases) {
        const std::string text = plot(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << c.name << "\n" << text;
        const std::string labels = lastWindow("/Figure1/Object/Data/Labels");
        EXPECT_EQ(texts(labels), c.want) << c.name << "\n" << labels;
    }
    // a point with a missing response is neither drawn nor labelled
    setColumn(6, {1, M, 3, 4, 5, 6});
    const std::string text = joined(run({"PLOT C6*C1;", "SYMBOL;", "LABEL."}));
    EXPECT_EQ(texts(lastWindow("/Figure1/Object/Data/Labels")),
              (std::vector<std::string>{"1", "3", "4", "5", "6"}))
        << text;
    plot({"SYMBOL C3;", "LABEL C5."});
    expectGolden("plot_symbol_labels.txt", lastWindow("/Figure1/Object/Data/Labels"));
}

// TYPE with texts draws each point as a text: the texts taken in turn by row (cyclically), or
// one per group; a text column gives each row its own text. The legend keys show the groups'
// texts.
TEST_F(PlotElementsTest, TextSymbolsTakeTheirTextsInTurn) {
    run({"LET C5(1) = \"a\"", "LET C5(2) = \"b\"", "LET C5(3) = \"c\"", "LET C5(4) = \"d\"",
         "LET C5(5) = \"e\"", "LET C5(6) = \"f\""});
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> want; // the texts in drawing order
    };
    const std::vector<Case> cases = {
        {"two texts for six rows", {"SYMBOL;", "TYPE \"x\" \"y\"."}, {"x", "y", "x", "y", "x", "y"}},
        {"a text column", {"SYMBOL;", "TYPE C5."}, {"a", "b", "c", "d", "e", "f"}},
        {"one text per group", {"SYMBOL C3;", "TYPE \"M\" \"F\"."}, {"M", "M", "M", "F", "F", "F"}},
    };
    for (const Case& c : cases) {
        const std::string text = plot(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << c.name << "\n" << text;
        const std::string data = lastWindow("/Figure1/Object/Data");
        EXPECT_EQ(texts(data), c.want) << c.name << "\n" << data;
        EXPECT_EQ(markers(data).size(), 0u) << c.name;
    }
    // a point with a missing response gets no text
    setColumn(6, {1, M, 3, 4, 5, 6});
    run({"PLOT C6*C1;", "SYMBOL;", "TYPE C5."});
    EXPECT_EQ(texts(lastWindow("/Figure1/Object/Data")), (std::vector<std::string>{"a", "c", "d", "e", "f"}));
    plot({"SYMBOL C3;", "TYPE \"M\" \"F\"."});
    expectGolden("plot_text_symbols.txt",
                 lastWindow("/Figure1/Object/Data") + lastWindow("/Figure1/Region/Legend"));
}

// x holds 1 and 2 three times each: the mean line joins (1, 4) and (2, 5), the median line (1, 3)
// and (2, 5); both rise, the median line more steeply.
TEST_F(PlotElementsTest, MeanAndMedianLinesJoinTheStatisticAtEachX) {
    auto line = [&](const char* statistic) {
        const std::string text = joined(run({"PLOT C2*C3;", "CONNECT;", std::string(statistic) + "."}));
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        return lastWindow("/Figure1/Object/Data/Connect1");
    };
    const std::string mean = line("MEAN"), median = line("MEDIAN");
    EXPECT_EQ(occurrences(mean, "polyline 2"), 1u) << mean;
    EXPECT_EQ(occurrences(median, "polyline 2"), 1u) << median;
    expectGolden("plot_connect_mean.txt", mean);
    expectGolden("plot_connect_median.txt", median);
}

} // namespace
} // namespace ksxtest
