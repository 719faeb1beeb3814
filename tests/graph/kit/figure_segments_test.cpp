// A graph's figure, data and legend regions and its segment tree, checked against golden dumps
// of the kit's tree; LAYOUT mode's pictures of several figures.
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/gfx/gfx.h"
#include "messages/message_ids.h"
#include "support/golden.h"
#include "support/session_fixture.h"
#include "worksheet/engine_words.h"

#include <cstring>

namespace gfx = host::gfx;

namespace {

using ksxtest::expectGolden;

class FigureSegmentsTest : public SessionFixture {
protected:
    static void command(const char* word) { std::memcpy(g_StatementState.szCommandWord, word, 4); }

    // One graph as a drawer makes it: the layout, markers in the data region, the segments.
    static void drawGraph(const std::vector<double>& x, const std::vector<double>& y) {
        command("PLOT");
        mSetupGraphLayout();
        mOpenDrawingSegment("Object/Data");
        mSetClipRegion();
        mDrawMarker(static_cast<INT4>(x.size()), x.data(), y.data());
        mCloseDrawingSegment();
        mCreateGraphSegments();
    }
};

TEST_F(FigureSegmentsTest, OneGraphBuildsTheFigureTreeInItsFixedOrder) {
    drawGraph({0.21, 0.35, 0.79}, {0.21, 0.65, 0.79});
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_TRUE(mGraphWindows()[0].shown);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    std::string dump = gfx::dumpTree("/driver/msw/kestrix0");
    expectGolden("one_figure.txt", dump);
}

TEST_F(FigureSegmentsTest, FigureRegionPlacesTheWholeFigure) {
    command("PLOT");
    const double fig[6] = {0.5, 0, 0, 1, 0.5, 1};
    mSetupGraphLayout();
    // The figure region comes from a FIGURE record before the figure segment is set up; here it
    // is set directly and the set-up repeated for a second figure.
    std::copy(fig, fig + 6, g_FigureRegion);
    gfx::closeSegment(); // the first figure; the picture is open again
    mSetupFigureSegment();
    EXPECT_EQ(gfx::showNetAt("?Picture/Figure2", "window"), "0 1 -1 0");
    g_ViewInFigure = 0;
    gfx::closeSegment();
    mSetupFigureSegment();
    EXPECT_EQ(gfx::showNetAt("?Picture/Figure3", "window"), "-1 1 -1 1");
}

TEST_F(FigureSegmentsTest, LegendStartsRightOfTheDataRegionAndItsBoxStaysOnThePage) {
    command("PLOT");
    mSetupGraphLayout();
    EXPECT_DOUBLE_EQ(g_LegendAnchor[0], 0.82);
    EXPECT_DOUBLE_EQ(g_LegendAnchor[1], 0.8);
    struct Case {
        INT4 state;
        double rightmost;
        double anchorX;
        bool drawn;
        double right;
    } cases[] = {
        {-9, 0.9, 0.82, false, 0},   {1, 0.9, 0.82, false, 0},
        {0, 0.9, 0.82, true, 0.905}, {0, 1.2, 0.82, true, kLegendRightLimit},
        {0, 1.3, 1.05, false, 0},
    };
    for (const Case& c : cases) {
        g_LegendBoxState = c.state;
        g_LegendAnchor[0] = c.anchorX;
        g_LegendExtent[3] = c.rightmost;
        g_LegendExtent[0] = 0.6;
        gfx::deleteSegment("Region/Legend Box*"); // no error when it is not there
        mDrawLegendBox();
        gfx::beginContentsSearch("Region/Legend Box/*", "polygons");
        EXPECT_EQ(gfx::showContentsCount(), c.drawn ? 1 : 0) << c.state << " " << c.rightmost;
        gfx::ContentsItem item;
        if (gfx::findContents(item)) {
            auto p = gfx::showGeometry(item.key)->points;
            double x = (p[1].x / 0.99995 + 1) / 2; // back to figure units
            EXPECT_NEAR(x, c.right, 1e-6);
        }
        gfx::endContentsSearch();
    }
}

TEST_F(FigureSegmentsTest, OverlaidGraphsShareOneFigureAndFinishOnce) {
    g_OverlayMode = 1;
    g_GraphCount = 2;
    g_GraphNumber = 1;
    drawGraph({0.3}, {0.3});
    EXPECT_FALSE(mGraphWindows()[0].done);
    g_GraphNumber = 2;
    drawGraph({0.6}, {0.6});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(g_OverlayMode, 0);
    EXPECT_EQ(gfx::segmentKey("/driver/msw/kestrix0/Figure2"), 0);
    gfx::beginContentsSearch("/driver/msw/kestrix0/Figure1/Object/Data/*", "markers");
    EXPECT_EQ(gfx::showContentsCount(), 0); // markers lie in the data segment itself
    gfx::endContentsSearch();
    gfx::beginContentsSearch("/driver/msw/kestrix0/Figure1/Object/Data", "markers");
    EXPECT_EQ(gfx::showContentsCount(), 2);
    gfx::endContentsSearch();
}

TEST_F(FigureSegmentsTest, AGraphThatEndsWithErrorsLeavesNoWindow) {
    command("PLOT");
    mSetupGraphLayout();
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    mCreateGraphSegments();
    EXPECT_TRUE(mGraphWindows().empty());
    EXPECT_EQ(gfx::segmentKey("/driver/msw/kestrix0"), 0);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
}

TEST_F(FigureSegmentsTest, LayoutGathersFiguresIntoOnePicture) {
    command("LAYO");
    mReadLayout();
    mExecLayout();
    EXPECT_EQ(g_EngineWords.layoutMode, 1);
    drawGraph({0.3}, {0.3});
    drawGraph({0.6}, {0.6});
    EXPECT_FALSE(mGraphWindows()[0].done); // shown only at ENDLAYOUT
    command("LAYO");
    mReadLayout(); // a second LAYOUT is refused and changes nothing
    EXPECT_EQ(mGetErrorCount(), 1);
    mClearMessages();
    mSetErrorCount(0);
    command("ENDL");
    mExecEndLayout();
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(g_EngineWords.layoutMode, 0);
    EXPECT_NE(gfx::segmentKey("/driver/msw/kestrix0/Figure1"), 0);
    EXPECT_NE(gfx::segmentKey("/driver/msw/kestrix0/Figure2"), 0);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    EXPECT_EQ(sessionText(), "* NOTE  * Beginning LAYOUT mode. \n"
                             "          Type ENDLAYOUT to end mode.\n"
                             "\n"
                             "* ERROR * LAYOUT Already active. Use ENDLAYOUT.\n"
                             "* NOTE  * Ending LAYOUT mode.");
}

// Two graphs of a layout, each placed by its FIGURE record: the left and right halves.
double g_nextFigure[6];
INT4 countFigureRecords(INT4 code) {
    return code == 17 ? 1 : 0;
}
void loadFigureRecord(INT4 code) {
    if (code == 17)
        std::copy(g_nextFigure, g_nextFigure + 6, g_FigureRegion);
}

TEST_F(FigureSegmentsTest, LayoutOfTwoPlacedFigures) {
    g_GraphLayoutSteps.countRecords = countFigureRecords;
    g_GraphLayoutSteps.loadLastRecord = loadFigureRecord;
    command("LAYO");
    mReadLayout();
    mExecLayout();
    const double left[6] = {0, 0, 0, 0.5, 1, 1}, right[6] = {0.5, 0, 0, 1, 1, 1};
    std::copy(left, left + 6, g_nextFigure);
    drawGraph({0.5}, {0.5});
    mResetGraphRegions(); // the next graph's defaults; the picture goes on
    std::copy(right, right + 6, g_nextFigure);
    drawGraph({0.5}, {0.5});
    command("ENDL");
    mExecEndLayout();
    g_GraphLayoutSteps = GraphLayoutSteps{};
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(g_FigureCount, 2);
    std::string dump = gfx::dumpTree("/driver/msw/kestrix0");
    expectGolden("layout_two_figures.txt", dump);
}

} // namespace
