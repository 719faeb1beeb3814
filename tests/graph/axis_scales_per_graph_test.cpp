// The scales of a graph's axes: the data range of each axis, MIN and MAX, the widening by MARK
// points and TICK positions, common ranges over the graphs of a request, XYSAME, index, histogram
// and logarithmic axes, axes without data, and the stretch of the scale over the data region.
#include "graph/elements/tick_marks.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "services/ksx_message.h"
#include "session/line_store.h"
#include "support/command_session.h"
#include "support/missing.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <cstring>

namespace ksxtest {
namespace {

class AxisScalesTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetAxisScaleState();
        mResetTickResults();
        g_GraphKeywordSettings = GraphKeywordSettings{};
        g_XYLimits = XYLimits{};
        mSetErrorCount(0);
        mOpenGraphRequest(0);
        INT4 header = 0;
        mBeginRequestRecords(header, g_CellStore);
        mResetGraphRegions();
        std::strcpy(g_AxisScaleState.graphType, "PLOT");
    }
    void TearDown() override {
        mCloseGraphRequest();
        mResetGraphRequests();
        mResetAxisScaleState();
        g_GraphKeywordSettings = GraphKeywordSettings{};
        g_XYLimits = XYLimits{};
        g_GraphNumber = g_GraphCount = 0;
        CommandSessionTest::TearDown();
    }
    // A graph of column y against column x (0: no variable on that axis).
    static void addGraph(INT4 x, INT4 y, INT4 rows) {
        INT4 previous = g_GraphRequest.lastGraph;
        const INT4 xo = x > 0 ? mGetVarOffsetByRef(3, x) : 0, yo = y > 0 ? mGetVarOffsetByRef(3, y) : 0;
        mAddGraphToRequest(previous, x, y, xo, yo, rows, 0, 0, g_CellStore);
    }
    static std::string sessionText() {
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = 0; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        return text;
    }
    // Sets up the scales of graph g.
    static void setup(INT4 g = 1) {
        g_GraphNumber = g;
        mSetupGraphScales();
    }
};

TEST_F(AxisScalesTest, LinearScalesFollowTheDataAndTheUserLimits) {
    struct Case {
        double xMin, xMax;   // user MIN and MAX of axis 1
        double smin0, smax0; // axis 1
        double smin1, smax1; // axis 2
    };
    setColumn(1, {3.2, 50, 97.5});
    setColumn(2, {0, 5, 10});
    const Case cases[] = {
        // 3 percent of the range beyond the data on the inner sides, the ticks at 0 .. 100
        {M, M, 0, 100.329, -0.3, 10.3},
        {0, M, 0, 100.425, -0.3, 10.3}, // MIN 0: the scale starts exactly there
        {M, 50, 0, 50, -0.3, 10.3},     // MAX below the data maximum is still the scale maximum
        {-7, 120, -7, 120, -0.3, 10.3},
    };
    addGraph(1, 2, 3);
    for (const Case& c : cases) {
        g_GraphState.xMinimum = c.xMin;
        g_GraphState.xMaximum = c.xMax;
        setup();
        ASSERT_EQ(mGetErrorCount(), 0);
        EXPECT_NEAR(g_AxisScaleMin[0], c.smin0, 1e-9) << c.xMin << " " << c.xMax;
        EXPECT_NEAR(g_AxisScaleMax[0], c.smax0, 1e-9) << c.xMin << " " << c.xMax;
        EXPECT_NEAR(g_AxisScaleMin[1], c.smin1, 1e-9);
        EXPECT_NEAR(g_AxisScaleMax[1], c.smax1, 1e-9);
    }
}

TEST_F(AxisScalesTest, ScaleIsStretchedOverTheDataRegion) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    addGraph(1, 2, 2);
    g_GraphState.xMinimum = 0;
    g_GraphState.xMaximum = 10;
    setup();
    // region 0.2 .. 0.8 with inner margins of 0.01: 10 scale units over 0.58
    const double r = 10 / 0.58;
    EXPECT_NEAR(g_AxisScaleState.dataFraction[0][0], 0.21, 1e-12);
    EXPECT_NEAR(g_AxisScaleState.dataFraction[0][1], 0.79, 1e-12);
    EXPECT_NEAR(g_AxisRegionMin[0], -0.01 * r, 1e-9);
    EXPECT_NEAR(g_AxisRegionMax[0], 10 + 0.01 * r, 1e-9);
    EXPECT_NEAR(g_DataArea[0], 0.21, 1e-12);
    EXPECT_NEAR(g_DataArea[2], 0.79, 1e-12);
}

TEST_F(AxisScalesTest, AnAxisWithoutDataRunsFromZeroToOne) {
    setColumn(2, {4, 8});
    addGraph(0, 2, 2);
    setup();
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(g_AxisScaleMin[0], 0.0);
    EXPECT_EQ(g_AxisScaleMax[0], 1.0);
    EXPECT_EQ(g_DataRegion[0], 0.2);
    EXPECT_EQ(g_DataRegion[3], 0.8);
    EXPECT_EQ(g_DataMargins[0], 0.0);
    EXPECT_EQ(g_DataMargins[2], 0.0);
    EXPECT_NEAR(g_DataArea[0], 0.2, 1e-12);
    // with a MAX of its own the axis keeps its region and margin on that side
    g_GraphState.xMaximum = 5;
    mResetGraphRegions();
    setup();
    EXPECT_EQ(g_AxisScaleMax[0], 5.0);
    EXPECT_EQ(g_DataMargins[2], 0.01);
}

TEST_F(AxisScalesTest, MarkPointsAndTickPositionsWidenTheRangeUnlessALimitIsGiven) {
    setColumn(1, {2, 4});
    setColumn(2, {2, 4});
    addGraph(1, 2, 2);
    const double xs[] = {1, 30}, ys[] = {3, M};
    mAddArrayPairRecord(GREC_SYMBOLS, 2, xs, ys); // only (1, 3) has both coordinates
    mAddCode28Record(2, {-5, 0.5, 9});
    double lo = 0, hi = 0;
    INT4 n = 0;
    setup();
    mGetAxisDataRange(1, lo, hi, n);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    EXPECT_EQ(n, 2);
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, -5);
    EXPECT_EQ(hi, 9);
    // a given MIN keeps the low end from widening; the high end still widens
    g_GraphState.yMinimum = 1;
    setup();
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(g_AxisScaleMin[1], 1);
    // on a log axis only positive positions count
    g_GraphState.yMinimum = M;
    g_AxisScaleState.log[1] = 1;
    setup();
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 9);
}

TEST_F(AxisScalesTest, TransposedMarkPointsWidenTheOtherAxis) {
    setColumn(1, {2, 4});
    setColumn(2, {2, 4});
    addGraph(1, 2, 2);
    const double xs[] = {10}, ys[] = {-10};
    mAddArrayPairRecord(GREC_SYMBOLS, 1, xs, ys);
    g_FrameSettings.transposed = 1;
    setup();
    double lo = 0, hi = 0;
    INT4 n = 0;
    mGetAxisDataRange(1, lo, hi, n);
    EXPECT_EQ(lo, -10);
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(hi, 10);
    g_FrameSettings.transposed = 0;
}

TEST_F(AxisScalesTest, SameGivesAnAxisTheUnionOfAllGraphs) {
    setColumn(1, {0, 100});
    setColumn(2, {1, 2});
    setColumn(3, {10, 20});
    setColumn(4, {500, 600});
    addGraph(1, 2, 2);
    addGraph(3, 4, 2);
    // SAME 1: axis 1 over both graphs, axis 2 per graph
    g_GraphKeywordSettings.sharedAxes = 1;
    double lo = 0, hi = 0;
    INT4 n = 0;
    g_GraphNumber = 2;
    mGetAxisDataRange(1, lo, hi, n);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(n, 4);
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, 500);
    EXPECT_EQ(hi, 600);
    EXPECT_EQ(n, 2);
    // both axes
    g_GraphKeywordSettings.sharedAxes = 3;
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 600);
    // none: the current graph alone
    g_GraphKeywordSettings.sharedAxes = 0;
    mGetAxisDataRange(1, lo, hi, n);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 20);
}

TEST_F(AxisScalesTest, XYSameGivesBothAxesOneScale) {
    setColumn(1, {0, 10});
    setColumn(2, {50, 90});
    addGraph(1, 2, 2);
    g_AxisScaleState.xySame = 1;
    setup();
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(g_AxisScaleMin[0], g_AxisScaleMin[1]);
    EXPECT_EQ(g_AxisScaleMax[0], g_AxisScaleMax[1]);
    EXPECT_LE(g_AxisScaleMin[0], 0);
    EXPECT_GE(g_AxisScaleMax[0], 90);
    EXPECT_EQ(g_AxisUserMin[0], g_AxisUserMin[1]);
}

TEST_F(AxisScalesTest, XYSameEndsOfOneGraphDoNotCarryToTheNext) {
    setColumn(1, {0, 10});
    setColumn(2, {50, 90});
    setColumn(3, {100, 110});
    setColumn(4, {120, 130});
    addGraph(1, 2, 2);
    addGraph(3, 4, 2);
    g_AxisScaleState.xySame = 1;
    setup(1);
    EXPECT_LT(g_AxisScaleMin[0], 1);
    setup(2);
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_GT(g_AxisScaleMin[0], 90); // its own data, not the first graph's common ends
    EXPECT_EQ(g_AxisScaleMin[0], g_AxisScaleMin[1]);
    EXPECT_EQ(g_AxisScaleMax[0], g_AxisScaleMax[1]);
    EXPECT_GE(g_AxisScaleMax[0], 130);
    // given XYSAME ends stay for every graph
    g_XYLimits.minimum = 0;
    g_XYLimits.minimumSet = 1;
    setup(1);
    setup(2);
    EXPECT_EQ(g_AxisScaleMin[0], 0);
    EXPECT_EQ(g_AxisScaleMin[1], 0);
}

TEST_F(AxisScalesTest, XYSameRefusesMinAndMaxOfTheAxes) {
    setColumn(1, {0, 10});
    setColumn(2, {50, 90});
    addGraph(1, 2, 2);
    g_AxisScaleState.xySame = 1;
    g_XYLimits.minimum = -1;
    g_XYLimits.minimumSet = 1;
    g_GraphState.xMaximum = 3;
    setup();
    EXPECT_NE(sessionText().find("* ERROR * MIN/MAX not allowed with XYSAME.  MIN/MAX values are ignored."),
              std::string::npos)
        << sessionText();
    // the common ends: the given XYSAME minimum, and the union's maximum instead of MAX 3
    EXPECT_EQ(g_AxisScaleMin[0], -1);
    EXPECT_EQ(g_AxisScaleMin[1], -1);
    EXPECT_GT(g_AxisScaleMax[1], 90);
}

TEST_F(AxisScalesTest, IndexAxesRunHalfACategoryBeyondTheirCategories) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {5, 6, 7});
    addGraph(1, 2, 3);
    g_AxisScaleState.index[0] = 1;
    g_AxisScaleState.categoryCount[0] = 4;
    setup();
    EXPECT_EQ(g_AxisScaleMin[0], 0.5);
    EXPECT_EQ(g_AxisScaleMax[0], 4.5);
    g_GraphState.xMinimum = 2;
    g_GraphState.xMaximum = 2;
    setup();
    EXPECT_EQ(g_AxisScaleMin[0], 1.5);
    EXPECT_EQ(g_AxisScaleMax[0], 2.5);
}

TEST_F(AxisScalesTest, HistogramAxesUseTheBarRangeAndTheTallestBar) {
    setColumn(2, {1, 2, 2, 3});
    addGraph(0, 2, 4);
    std::strcpy(g_AxisScaleState.graphType, "HIST");
    g_AxisScaleState.histogramLower = 0.5;
    g_AxisScaleState.histogramUpper = 3.5;
    g_AxisScaleState.histogramTallest = 2;
    setup();
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(g_AxisScaleMin[0], 0.5); // the value axis is the bar range itself
    EXPECT_EQ(g_AxisScaleMax[0], 3.5);
    double lo = 0, hi = 0;
    INT4 n = 0;
    mGetAxisDataRange(2, lo, hi, n);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    // transposed: the count axis is the first
    g_FrameSettings.transposed = 1;
    setup();
    EXPECT_EQ(g_AxisScaleMin[1], 0.5);
    EXPECT_EQ(g_AxisScaleMax[1], 3.5);
    g_FrameSettings.transposed = 0;
}

TEST_F(AxisScalesTest, LogAxesUseDecadesFromHalfADecadeOn) {
    setColumn(1, {1, 1000});
    setColumn(2, {1, 2});
    addGraph(1, 2, 2);
    g_AxisScaleState.log[0] = g_AxisScaleState.log[1] = 1;
    setup();
    ASSERT_EQ(mGetErrorCount(), 0);
    // 1 .. 1000: log units, 1.5 percent of a decade beyond the data for each of 3 decades
    EXPECT_NEAR(g_AxisScaleMin[0], -0.045, 1e-12);
    EXPECT_NEAR(g_AxisScaleMax[0], 3.045, 1e-12);
    // 1 .. 2 spans under half a decade: the linear scale
    EXPECT_GT(g_AxisScaleMax[1], 1.9);
    EXPECT_LT(g_AxisScaleMin[1], 1.1);
    // a non-positive MIN on a log axis is refused
    g_GraphState.xMinimum = -1;
    setup();
    EXPECT_GT(mGetErrorCount(), 0);
    EXPECT_NE(sessionText().find("Invalid coordinate value with logscale"), std::string::npos);
}

TEST_F(AxisScalesTest, TickRecordsSetTheTickCountOfTheirAxisAndSide) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    addGraph(1, 2, 2);
    INT4 last = g_GraphRequest.lastRecord;
    mAddCode28Record(last, 1, 0, 0, g_CellStore);
    mAddCodedItem(last, 286, 6, 0, g_CellStore); // six major ticks
    setup();
    EXPECT_EQ(g_TickResults[0][0].scaleTickCount, 6);
    EXPECT_EQ(g_TickResults[0][0].increment, 2);
    EXPECT_EQ(g_TickResults[0][1].scaleTickCount, 3); // the high side keeps the automatic count
    EXPECT_EQ(g_TickResults[1][0].scaleTickCount, 3);
}

TEST_F(AxisScalesTest, MinMaxOverColumnsSkipsMissingValues) {
    setColumn(1, {M, 4, -2});
    setColumn(2, {M});
    double lo = 0, hi = 0;
    mMinMaxOverColumns({mGetVarOffsetByRef(3, 1), mGetVarOffsetByRef(3, 2), 0}, {3, 1, 5}, lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 5); // the index 1..5 of the third
    mMinMaxOverColumns({mGetVarOffsetByRef(3, 2)}, {1}, lo, hi);
    EXPECT_EQ(lo, M);
    EXPECT_EQ(hi, -M);
}

TEST_F(AxisScalesTest, UserLimitsApplyInPlace) {
    struct Case {
        double userMin, userMax, lo, hi, wantLo, wantHi;
    };
    for (const Case c : {Case{M, M, 1, 5, 1, 5}, Case{2, M, 1, 5, 2, 5}, Case{7, M, 1, 5, 7, 7},
                         Case{M, 0, 1, 5, 0, 0}, Case{0, 10, 1, 5, 0, 10}}) {
        g_AxisUserMin[0] = c.userMin;
        g_AxisUserMax[0] = c.userMax;
        double lo = c.lo, hi = c.hi;
        mApplyUserMinMax(1, lo, hi);
        EXPECT_EQ(lo, c.wantLo);
        EXPECT_EQ(hi, c.wantHi);
    }
}

} // namespace
} // namespace ksxtest
