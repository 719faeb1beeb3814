// The control chart's share of the frame: its axis texts, the "Subgroup" caption beside the first
// axis's low side, written once per graph, and the subgroup row's tick length.
#include "graph/elements/axis_frame.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/elements/tick_labels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "host/gfx/gfx.h"
#include "services/statement_state.h"
#include "support/missing.h"
#include "support/session_fixture.h"
#include "support/text_search.h"
#include "worksheet/cell_store.h"

#include <cstring>
#include <string>

namespace gfx = host::gfx;

namespace {

void chartTexts(INT4 axis, std::string& text, INT4& length) {
    const std::string t = axis == 1 ? "Sample" : "Sample Mean";
    text.replace(0, t.size(), t);
    length = static_cast<INT4>(t.size());
}

class ControlChartAxesTest : public SessionFixture {
protected:
    INT4 last = 0;
    void SetUp() override {
        SessionFixture::SetUp();
        mResetGraphRequests();
        mOpenGraphRequest(0);
        mBeginRequestRecords(last, g_CellStore);
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        // the second axis from 0 to 100 across the data region
        mSetFrameAxisScale(2, {0, 100, 0, 100, 0});
        mResetControlChartAxisState();
    }
    void TearDown() override {
        g_ControlChartAxisLabelHook = nullptr;
        mResetControlChartAxisState();
        mCloseAllSegments();
        mCloseGraphRequest();
        mResetGraphRequests();
        SessionFixture::TearDown();
    }
};

TEST_F(ControlChartAxesTest, AxisTextsComeFromTheChartWhileItNumbersSubgroups) {
    struct Case {
        INT4 numbering;
        bool hook;
        const char* first;
        const char* second;
    } cases[] = {
        {1, true, "Sample", "Sample Mean"},
        {0, true, "", ""}, // not numbering: the variables' names (none here)
        {1, false, "", ""},
    };
    for (const Case& c : cases) {
        g_ControlChartAxis.numbering = c.numbering;
        g_ControlChartAxisLabelHook = c.hook ? chartTexts : nullptr;
        for (INT4 axis = 1; axis <= 2; ++axis) {
            std::string text;
            INT4 length = -1;
            mGetAxisLabelText(axis, length, text);
            EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), axis == 1 ? c.first : c.second)
                << c.numbering << c.hook << axis;
            EXPECT_EQ(text.size(), 80u);
        }
    }
}

TEST_F(ControlChartAxesTest, SubgroupCaptionOnlyBesideTheFirstAxisLowSideOnce) {
    struct Case {
        INT4 axis, side, numbering, labelsOn, written;
        bool drawn;
    } cases[] = {
        {1, 1, 1, 1, 0, true},  {1, 0, 1, 1, 0, true},  {1, 2, 1, 1, 0, false}, {2, 1, 1, 1, 0, false},
        {1, 1, 0, 1, 0, false}, {1, 1, 1, 0, 0, false}, {1, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        mCloseAllSegments();
        mSetupGraphLayout();
        g_ControlChartAxis = ControlChartAxisState{c.numbering, c.labelsOn, c.written, 0.05, 0, 0};
        double y = 0.3;
        mLabelSubgroupRow(c.axis, c.side, y);
        const std::string tree = gfx::dumpTree("?Picture");
        EXPECT_EQ(count(tree, "Subgroup"), c.drawn ? 1u : 0u)
            << c.axis << c.side << c.numbering << c.labelsOn;
        EXPECT_EQ(g_ControlChartAxis.captionWritten, c.drawn || c.written ? 1 : 0);
        EXPECT_EQ(y < 0.3, c.drawn);
    }
}

TEST_F(ControlChartAxesTest, CaptionMovesTheRowOneTextHeightDownInSecondAxisUnits) {
    g_ControlChartAxis = ControlChartAxisState{1, 1, 0, 0.05, 0, 0};
    const double y1 = g_DataRegion[1], y2 = g_DataRegion[4];
    double y = y1;
    mLabelSubgroupRow(1, 1, y);
    ASSERT_LT(y, y1);
    // 0 to 100 over the data region: the row stands below 0 by the text height's share
    EXPECT_NEAR(g_ControlChartAxis.rowPosition, (y - y1) * 100 / (y2 - y1), 1e-9);
    EXPECT_LT(g_ControlChartAxis.rowPosition, 0);
    // a second call in the same graph neither writes nor moves
    const double kept = y;
    mLabelSubgroupRow(1, 1, y);
    EXPECT_EQ(y, kept);
}

TEST_F(ControlChartAxesTest, RowTickLengthTakesTheLargestGivenLength) {
    struct Case {
        INT4 axis, side;
        double major, minor, expected;
    } cases[] = {
        {1, 1, 0.02, 0.01, 0.02}, {1, 1, M, 0.015, 0.015},  {1, 1, 0.001, M, 0.01},
        {2, 1, 0.05, 0.05, 0.01}, {1, 2, 0.05, 0.05, 0.01},
    };
    for (const Case& c : cases) {
        g_ControlChartAxis = ControlChartAxisState{1, 1, 0, 0, 0, 0.01};
        mRaiseSubgroupTickLength(c.axis, c.side, c.major, c.minor);
        EXPECT_DOUBLE_EQ(g_ControlChartAxis.rowTickLength, c.expected) << c.axis << c.side << c.major;
    }
    // once the caption is written the length stays
    g_ControlChartAxis = ControlChartAxisState{1, 1, 1, 0, 0, 0.01};
    mRaiseSubgroupTickLength(1, 1, 0.5, 0.5);
    EXPECT_DOUBLE_EQ(g_ControlChartAxis.rowTickLength, 0.01);
}

// The tick labels of the first axis's low side write the caption beside their row once per graph
// and raise the subgroup row's ticks to the element's longest marks; other sides leave both.
TEST_F(ControlChartAxesTest, TickLabelsWriteTheCaptionAndRaiseTheRowTicks) {
    struct Case {
        INT4 axis, side;
        double major, minor;
        bool caption;
        double tickLength;
    } cases[] = {
        {1, 1, 0.03, M, true, 0.03},   {1, 1, M, 0.004, true, 0.005}, {1, 1, 0.01, 0.02, true, 0.02},
        {1, 2, 0.03, M, false, 0.005}, {2, 1, 0.03, M, false, 0.005},
    };
    for (const Case& c : cases) {
        mCloseAllSegments();
        mSetupGraphLayout();
        mResetTickResults();
        g_ControlChartAxis = ControlChartAxisState{1, 1, 0, 0.05, 0, 0.005};
        g_GraphDraw.tick.majorLength = c.major;
        g_GraphDraw.tick.minorLength = c.minor;
        const double x1 = g_DataRegion[0], x2 = g_DataRegion[3];
        g_TickResults[c.axis - 1][c.side - 1].majorPositions = {x1 + 0.1 * (x2 - x1), x1 + 0.5 * (x2 - x1)};
        mOpenDrawingSegment("Labels");
        mDrawTickLabels(c.axis, c.side, {{0, 1}, {0, 2}}, {1, 2}, 1);
        mCloseDrawingSegment();
        const std::string tree = gfx::dumpTree("?Picture");
        EXPECT_EQ(count(tree, "Subgroup"), c.caption ? 1u : 0u) << c.axis << c.side;
        EXPECT_EQ(g_ControlChartAxis.captionWritten, c.caption ? 1 : 0) << c.axis << c.side;
        EXPECT_DOUBLE_EQ(g_ControlChartAxis.rowTickLength, c.tickLength) << c.axis << c.side << c.major;
        // the caption went beside the first label only
        if (c.caption) {
            EXPECT_LT(g_ControlChartAxis.rowPosition, 0);
        }
    }
    g_GraphDraw.tick.majorLength = g_GraphDraw.tick.minorLength = M;
    mResetTickResults();
}

// Turned labels carry the subgroup row with them: 2 percent of the second axis's span, up on the
// low side and down on the high side, and its height comes back in figure units; without the
// row flag, or when the labels fit, the row stays.
TEST_F(ControlChartAxesTest, TurnedLabelsMoveTheSubgroupRow) {
    const double y1 = g_DataRegion[1], y2 = g_DataRegion[4];
    struct Case {
        INT4 side, rowFlag;
        const char* sample;
        double moved; // second-axis units
    } cases[] = {
        {1, 1, "12/15/2026 10:00", 2},
        {2, 1, "12/15/2026 10:00", -2},
        {1, 0, "12/15/2026 10:00", 0},
        {1, 1, "1", 0},
    };
    for (const Case& c : cases) {
        mCloseAllSegments();
        mSetupGraphLayout();
        mSetFrameAxisScale(2, {0, 100, 0, 100, 0});
        mResetTickResults();
        g_ControlChartAxis = ControlChartAxisState{1, 1, 1, 0.05, -5, 0};
        mOpenDrawingSegment("Labels");
        // an element without ticks on the side marks it as the side being labelled
        mDrawTickLabels(1, c.side, {}, {}, 1);
        double factor = 0, angle = 0, row = -99;
        mFitTickLabelText(c.sample, static_cast<INT4>(std::strlen(c.sample)), 20, c.rowFlag, factor, angle,
                          row, 1);
        mCloseDrawingSegment();
        EXPECT_DOUBLE_EQ(g_ControlChartAxis.rowPosition, -5 + c.moved) << c.side << c.rowFlag << c.sample;
        if (c.moved != 0)
            EXPECT_NEAR(row, y1 + (-5 + c.moved) * (y2 - y1) / 100, 1e-12) << c.side;
        else
            EXPECT_EQ(row, -99) << c.side << c.rowFlag << c.sample;
    }
    mResetTextAttrs();
}

} // namespace
