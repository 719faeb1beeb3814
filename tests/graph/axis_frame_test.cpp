// The frame of a graph (axes, grid lines, reference lines, the order of its elements and their
// defaults) drawn from request records into the kit: the lines and texts each element's segments
// receive, in window units of the figure (figure units 0..1 become -1..1).
#include "graph/elements/axis_frame.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "host/gfx/gfx.h"
#include "support/missing.h"
#include "support/session_fixture.h"
#include "worksheet/cell_store.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace {

// The lines of a segment's dump that carry geometry ("polyline ..." and "text: ..."), trimmed.
std::vector<std::string> geometry(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(gfx::dumpTree(path));
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line = line.substr(start);
        if (line.starts_with("polyline") || line.starts_with("text:"))
            out.push_back(line);
    }
    return out;
}

// The numbered "Set" segments under a frame folder.
std::vector<std::string> sets(const std::string& folder) {
    std::vector<std::string> out;
    std::istringstream in(gfx::dumpTree("?Picture/Figure1/Object/Frame/" + folder));
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("  Set"))
            out.push_back(line.substr(2));
    return out;
}

// The calls of the tick drawer: axis, side, no-labels flag, kit line type at the call.
struct TickCall {
    INT4 axis, side, noLabels, lineType;
    bool operator==(const TickCall&) const = default;
};
std::vector<TickCall> g_tickCalls;

// Marks ticks drawn as the tick drawer does, for the axis (0: both) and side of the element.
void fakeTicks() {
    const TickElementState& t = g_GraphDraw.tick;
    for (INT4 a = 1; a <= 2; ++a) {
        if (t.axis != 0 && t.axis != a)
            continue;
        g_tickCalls.push_back({a, t.side, t.noLabels, g_KitState.line.type});
        g_TickResults[a - 1][t.side - 1].ticksDrawn = 1;
    }
}

class GraphFrameTest : public SessionFixture {
protected:
    INT4 last = 0;
    FrameSteps installed;
    void SetUp() override {
        SessionFixture::SetUp();
        // no tick drawer unless a case installs its own
        installed = g_FrameSteps;
        g_FrameSteps = FrameSteps{};
        mResetGraphRequests();
        mOpenGraphRequest(0);
        mBeginRequestRecords(last, g_CellStore);
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        // x from 0 to 10 and y from 0 to 100 across the data area (0.21 to 0.79)
        scale(1, 0, 10);
        scale(2, 0, 100);
        g_tickCalls.clear();
    }
    void TearDown() override {
        g_FrameSteps = installed;
        mCloseAllSegments();
        // the per-graph switches the cases set
        g_GraphKeywordSettings = GraphKeywordSettings{};
        mResetFrameSettings();
        g_OverlayMode = g_MatrixPlotMode = 0;
        g_GraphNumber = g_GraphCount = 0;
        mCloseGraphRequest();
        mResetGraphRequests();
        SessionFixture::TearDown();
    }
    static void scale(INT4 axis, double lo, double hi, INT4 log = 0) {
        const double per = (hi - lo) / 0.58;
        mSetFrameAxisScale(axis, {lo - 0.01 * per, hi + 0.01 * per, lo, hi, log});
    }
    void axisRecord(INT4 axis, double low = M, double high = M) {
        mAddCode26Record(last, axis, low, high, g_CellStore);
    }
    void referenceRecord(INT4 axis, const std::vector<double>& v) {
        mAddValueListRecord(last, axis, static_cast<INT4>(v.size()), v.data(), g_CellStore);
    }
    void side(INT4 s) { mAddOneWordItem(last, 260, s, g_CellStore); }
    void label(const char* text) { mAddTextItem(last, text, g_CellStore); }
    static std::vector<std::string> axisSet(INT4 n) {
        return geometry("?Picture/Figure1/Object/Frame/Axis/Set" + std::to_string(n));
    }
};

TEST_F(GraphFrameTest, DefaultAxesAreTheLowSidesWithTheVariablesLabels) {
    mDrawGraphFrame();
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(sets("Axis"), (std::vector<std::string>{"Set1", "Set2"}));
    EXPECT_TRUE(sets("Grid").empty());
    EXPECT_TRUE(sets("Reference").empty());
    // no ticks: the labels sit the two gaps (and 0.005 below the first axis) beyond the line
    EXPECT_EQ(axisSet(1),
              (std::vector<std::string>{"polyline 2: (-0.579971 -0.59997 0) (0.579971 -0.59997 0)"}));
    EXPECT_EQ(axisSet(2),
              (std::vector<std::string>{"polyline 2: (-0.59997 -0.579971 0) (-0.59997 0.579971 0)"}));
    // the second axis's label is vertical text
    EXPECT_NE(gfx::dumpTree("?Picture/Figure1/Object/Frame/Axis/Set2").find("text path: 0 1 0"),
              std::string::npos);
}

TEST_F(GraphFrameTest, NoFrameSwitches) {
    axisRecord(2);
    struct Case {
        INT4 frameOff, defaultsOff;
        INT4 first, second; // axis drawn on the low side
    } cases[] = {{1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (const Case& c : cases) {
        g_GraphKeywordSettings.frameOff = c.frameOff;
        g_GraphKeywordSettings.frameDefaultsOff = c.defaultsOff;
        g_FrameGraph.axisDrawn[0][0] = g_FrameGraph.axisDrawn[1][0] = 0;
        mDrawGraphFrame();
        EXPECT_EQ(g_FrameGraph.axisDrawn[0][0], c.first) << c.frameOff << c.defaultsOff;
        EXPECT_EQ(g_FrameGraph.axisDrawn[1][0], c.second) << c.frameOff << c.defaultsOff;
    }
    // the AXIS record drew the second axis, so the defaults drew only the first: three sets
    EXPECT_EQ(sets("Axis"), (std::vector<std::string>{"Set1", "Set2", "Set3"}));
    // the next command's first graph starts without the switches
    g_GraphKeywordSettings.frameOff = g_GraphKeywordSettings.frameDefaultsOff = 1;
    g_GraphNumber = 1;
    mInitGraphState();
    EXPECT_EQ(g_GraphKeywordSettings.frameOff, 0);
    EXPECT_EQ(g_GraphKeywordSettings.frameDefaultsOff, 0);
}

TEST_F(GraphFrameTest, OverlaidGraphsAfterTheFirstDrawNoFrame) {
    g_OverlayMode = 1;
    g_GraphNumber = 2;
    g_GraphCount = 2;
    mDrawGraphFrame();
    EXPECT_TRUE(sets("Axis").empty());
}

TEST_F(GraphFrameTest, TickElementsComeFirstAndDefaultTicksFillTheLowSides) {
    g_FrameSteps.drawTicks = fakeTicks;
    // TICK on the high side of the first axis only
    mAddCode28Record(last, 1, -1, 0, g_CellStore);
    side(2);
    mDrawGraphFrame();
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(g_tickCalls.size(), 3u);
    EXPECT_EQ(g_tickCalls[0].axis, 1);
    EXPECT_EQ(g_tickCalls[0].side, 2);
    // the default low-side ticks of that axis are invisible and unlabelled; the second axis's plain
    EXPECT_EQ(g_tickCalls[1], (TickCall{1, 1, 1, 0}));
    EXPECT_EQ(g_tickCalls[2], (TickCall{2, 1, 0, g_tickCalls[2].lineType}));
    EXPECT_NE(g_tickCalls[2].lineType, 0);
    // the figure itself keeps its lines visible
    EXPECT_EQ(gfx::dumpTree("?Picture/Figure1").find("lines=off"), std::string::npos);
}

TEST_F(GraphFrameTest, AxisLineLimits) {
    struct Case {
        double start, end;
        INT4 log;
        std::vector<std::string> lines;
        INT4 errors;
    } cases[] = {
        // inside the scale: only that span (x = 2 .. 5 of 0 .. 10)
        {2, 5, 0, {"polyline 2: (-0.347983 -0.59997 0) (0 -0.59997 0)"}, 0},
        // beyond the scale's ends: clamped to the data area
        {-5, 20, 0, {"polyline 2: (-0.579971 -0.59997 0) (0.579971 -0.59997 0)"}, 0},
        // starting beyond the scale maximum: no line
        {12, 15, 0, {}, 0},
        // a log axis (0 to 1 in log units over the region): 0 is no coordinate, so the line starts
        // at the area's edge; it ends at 10 (log 1), the region's edge, clamped to the area
        {0, 10, 1, {"polyline 2: (-0.579971 -0.59997 0) (0.579971 -0.59997 0)"}, 1},
        // 5 is 0.69897 of the way
        {1, 5, 1, {"polyline 2: (-0.579971 -0.59997 0) (0.238752 -0.59997 0)"}, 0},
    };
    INT4 n = 0;
    for (const Case& c : cases) {
        mSetErrorCount(0);
        scale(1, 0, c.log != 0 ? 1 : 10, c.log);
        mResetScaleLimits();
        mResetTextAttrs();
        mResetLineLists();
        g_GraphDraw.axis.axis = 1;
        g_GraphDraw.axis.start = c.start;
        g_GraphDraw.axis.end = c.end;
        g_GraphDraw.axis.noLabel = 1;
        mDrawAxis();
        EXPECT_EQ(axisSet(++n), c.lines) << c.start << " " << c.end;
        EXPECT_EQ(mGetErrorCount(), c.errors);
    }
    EXPECT_NE(sessionText().find("Invalid coordinate value with logscale"), std::string::npos);
}

TEST_F(GraphFrameTest, AxisLabelStaysWhenTheLineIsOutsideTheScale) {
    axisRecord(1, 12, 15);
    label("Weight<");
    g_GraphKeywordSettings.frameDefaultsOff = 1;
    mDrawGraphFrame();
    EXPECT_EQ(axisSet(1), (std::vector<std::string>{"text: (0 -0.665967 0) \"Weight\""}));
}

TEST_F(GraphFrameTest, SecondAxisLabelsOnBothSidesSitOutsideTheTickLabels) {
    // ticks on both sides of the second axis with labels 0.05 wide, outward length 0.02
    for (INT4 k = 1; k <= 2; ++k) {
        TickSideResult& t = g_TickResults[1][k - 1];
        t.outward = 0.02;
        t.labelExtent = 0.05;
        t.ticksDrawn = t.labelsDrawn = 1;
    }
    axisRecord(2);
    side(0);
    label("Load<");
    mAddFlagItem(last, 106, g_CellStore); // no line
    mLoadRecordAttributes(GREC_AXIS, last, g_CellStore);
    mDrawAxis();
    ASSERT_EQ(mGetErrorCount(), 0);
    // x1 - (0.05 + 0.02 + 0.015 + 0.015) = 0.1 and x2 + the same = 0.9
    EXPECT_EQ(axisSet(1),
              (std::vector<std::string>{"text: (-0.79996 0 0) \"Load\"", "text: (0.79996 0 0) \"Load\""}));
    EXPECT_EQ(g_FrameGraph.axisDrawn[1][0], 1);
    EXPECT_EQ(g_FrameGraph.axisDrawn[1][1], 1);
    EXPECT_EQ(g_FrameGraph.axisDrawn[0][0], 0);
}

TEST_F(GraphFrameTest, AnOffsetPlacesTheLabelAndALowSideLabelMovesLeftByTheGap) {
    struct Case {
        INT4 h, v;
        double dx, dy;
        const char* text;
    } cases[] = {
        // placement (0, -2): exactly at x1 + dx
        {0, -2, 0.05, -0.1, "text: (-0.499975 -0.19999 0) \"Load\""},
        // any other placement moves left by G times the figure's width
        {1, 0, 0.05, -0.1, "text: (-0.529974 -0.19999 0) \"Load\""},
        // (0, 0) with the offset (0, 0) stays
        {0, 0, 0, 0, "text: (-0.59997 0 0) \"Load\""},
    };
    INT4 n = 0;
    for (const Case& c : cases) {
        axisRecord(2);
        label("Load<");
        mAddFlagItem(last, 106, g_CellStore);
        mLoadRecordAttributes(GREC_AXIS, last, g_CellStore);
        g_GraphDraw.attrs.alignment[0] = c.h;
        g_GraphDraw.attrs.alignment[1] = c.v;
        g_GraphDraw.attrs.offset[0] = c.dx;
        g_GraphDraw.attrs.offset[1] = c.dy;
        mDrawAxis();
        EXPECT_EQ(axisSet(++n), (std::vector<std::string>{c.text})) << c.h << " " << c.v;
    }
}

TEST_F(GraphFrameTest, AxisLabelTexts) {
    struct Case {
        const char* name;
        INT4 histogram, cumulative, percent, density, timeSeries, kind, transposed, axis;
        const char* text;
    } cases[] = {
        {"histogram value axis", 1, 0, 0, 0, 0, 0, 0, 2, "Frequency"},
        {"cumulative percent", 1, 1, 1, 0, 0, 0, 0, 2, "Cumulative Percent"},
        {"cumulative density", 1, 1, 0, 1, 0, 0, 0, 2, "Cumulative Density"},
        {"density", 1, 0, 0, 1, 0, 0, 0, 2, "Density"},
        {"transposed histogram", 1, 0, 0, 0, 0, 0, 1, 1, "Frequency"},
        {"months", 0, 0, 0, 0, 1, 6, 0, 1, "Month"},
        {"date/time", 0, 0, 0, 0, 1, 9, 0, 1, "Date/Time"},
        {"unknown kind", 0, 0, 0, 0, 1, 42, 0, 1, "Index"},
        {"no variable", 0, 0, 0, 0, 0, 0, 0, 1, ""},
    };
    for (const Case& c : cases) {
        mResetTextAttrs();
        g_FrameGraph.histogram = c.histogram;
        g_FrameGraph.timeSeries = c.timeSeries;
        g_FrameGraph.timeScaleKind = c.kind;
        g_FrameSettings.transposed = c.transposed;
        INT4* h = g_GraphDraw.histogram;
        h[1] = c.percent, h[2] = c.density, h[3] = c.cumulative;
        std::string text;
        INT4 length = -1;
        mGetAxisLabelText(c.axis, length, text);
        EXPECT_EQ(text.size(), 80u) << c.name;
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), c.text) << c.name;
    }
}

TEST_F(GraphFrameTest, TimeSeriesLabelGoesToTheLowerLeftCorner) {
    g_FrameGraph.timeSeries = 1;
    g_FrameGraph.timeScaleKind = 6;
    g_FrameGraph.timeLabelOffset = 0.03;
    mResetScaleLimits();
    mResetTextAttrs();
    g_GraphDraw.axis.axis = 1;
    g_GraphDraw.axis.noLine = 1;
    mDrawAxis();
    // (x1 - g, y1 - (g + t)) = (0.185, 0.155)
    EXPECT_EQ(axisSet(1), (std::vector<std::string>{"text: (-0.629969 -0.689965 0) \"Month\""}));
}

TEST_F(GraphFrameTest, ReferenceLinesAndTheirLabels) {
    referenceRecord(1, {2, 5, 11});
    label("low<");
    mDrawGraphFrame();
    ASSERT_EQ(mGetErrorCount(), 0);
    // 11 lies outside the scale: two lines; one label (label side 2, above the region)
    EXPECT_EQ(geometry("?Picture/Figure1/Object/Frame/Reference/Set1"),
              (std::vector<std::string>{"polyline 2: (-0.347983 -0.59997 0) (-0.347983 0.59997 0)",
                                        "text: (-0.347983 0.629969 0) \"low\"",
                                        "polyline 2: (0 -0.59997 0) (0 0.59997 0)"}));
}

TEST_F(GraphFrameTest, ReferenceValuesOnALogAxisAndOnTheSecondAxis) {
    scale(2, 0, 2, 1); // 1 to 100 in log units
    referenceRecord(2, {-1, 10, 1000});
    side(1); // labels on the low side
    label("a<");
    g_GraphKeywordSettings.frameDefaultsOff = 1;
    mDrawGraphFrame();
    ASSERT_EQ(mGetErrorCount(), 0);
    // -1 is skipped and 1000 lies beyond 100: one horizontal line at 10, the middle; the one
    // label belongs to the first value, so the line at the second value has none
    EXPECT_EQ(geometry("?Picture/Figure1/Object/Frame/Reference/Set1"),
              (std::vector<std::string>{"polyline 2: (-0.59997 0 0) (0.59997 0 0)"}));
}

TEST_F(GraphFrameTest, GridLinesFollowTheTickPositionsOfTheirSide) {
    g_TickResults[0][0].majorPositions = {0.3, 0.5};
    g_TickResults[0][0].minorPositions = {0.4};
    g_TickResults[0][1].majorPositions = {0.7};
    mAddCode30Record(last, 1, g_CellStore);
    mAddCode30Record(last, 1, g_CellStore);
    side(2);
    g_GraphKeywordSettings.frameDefaultsOff = 1;
    mDrawGraphFrame();
    ASSERT_EQ(mGetErrorCount(), 0);
    const std::string grid = "?Picture/Figure1/Object/Frame/Grid/";
    EXPECT_EQ(geometry(grid + "Set1/Major"),
              (std::vector<std::string>{"polyline 2: (-0.39998 -0.59997 0) (-0.39998 0.59997 0)",
                                        "polyline 2: (0 -0.59997 0) (0 0.59997 0)"}));
    EXPECT_EQ(geometry(grid + "Set1/Minor"),
              (std::vector<std::string>{"polyline 2: (-0.19999 -0.59997 0) (-0.19999 0.59997 0)"}));
    EXPECT_EQ(geometry(grid + "Set2/Major"),
              (std::vector<std::string>{"polyline 2: (0.39998 -0.59997 0) (0.39998 0.59997 0)"}));
    // the grid's colour is the line colour + 2
    EXPECT_NE(gfx::dumpTree(grid + "Set1").find("lines=index 3"), std::string::npos);
}

} // namespace
