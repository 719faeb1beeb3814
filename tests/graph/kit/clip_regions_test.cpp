// The clip-region table and the windows it gives the segments being drawn.
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/regions/graph_regions.h"
#include "host/gfx/gfx.h"
#include "support/session_fixture.h"

namespace gfx = host::gfx;

namespace {

class ClipRegionsTest : public SessionFixture {};

TEST_F(ClipRegionsTest, RepeatedRectanglesShareANumberAndAFullTableFallsBackToTheWholePage) {
    INT4 n = 0;
    const double figure[4] = {0.5, 1, 0, 0.5};
    mRegisterClipRegion(figure, 1, n);
    EXPECT_EQ(n, 2);
    mRegisterClipRegion(figure, 1, n);
    EXPECT_EQ(n, 2);
    mRegisterClipRegion(figure, 0, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(g_ClipRegions.region1Defined, 1);
    for (int i = 1; i < 199; ++i) {
        const double r[4] = {0, 1, 0, i / 1000.0};
        mRegisterClipRegion(r, 1, n);
    }
    EXPECT_EQ(n, 200); // the 199th distinct rectangle
    const double more[4] = {0, 1, 0, 0.9};
    mRegisterClipRegion(more, 1, n);
    EXPECT_EQ(n, 1);
    const double again[4] = {0, 1, 0, 0.95};
    mRegisterClipRegion(again, 1, n);
    EXPECT_EQ(n, 1);
    const std::string note = "* NOTE  * The limit of distinct regions to be clipped has been reached.\n"
                             "          Clipping will not be performed.  Use NOCLIP to reduce the\n"
                             "          number of clipping regions required.";
    EXPECT_EQ(sessionText(), note); // once for the graph
    mResetClipLimitNote();          // the next graph of a layout
    mRegisterClipRegion(again, 1, n);
    EXPECT_EQ(sessionText(), note + "\n" + note);
}

TEST_F(ClipRegionsTest, DataAreaInAFigureWindow) {
    gfx::openSegment("/driver/null/c/Figure1");
    gfx::setWindow(-1, 1, -1, 1);
    gfx::openSegment("Object/Data");
    gfx::setUserOptions("ViewInFigureCoord = 1");
    const double fig[6] = {0.5, 0, 0, 1, 0.5, 1};
    std::copy(fig, fig + 6, g_FigureRegion);
    const double area[4] = {0.2, 0.2, 0.8, 0.8};
    std::copy(area, area + 4, g_DataArea);
    g_ClipOn = 1;
    mSetClipRegion();
    gfx::closeSegment();
    auto w = gfx::showWindow();
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->left, -0.6f);
    EXPECT_FLOAT_EQ(w->right, 0.6f);
    EXPECT_FLOAT_EQ(w->bottom, -0.6f);
    EXPECT_FLOAT_EQ(w->top, 0.6f);
    gfx::closeSegment();
    EXPECT_EQ(g_ClipRegions.x1[1], 0.6);
    EXPECT_EQ(g_ClipRegions.x2[1], 0.9);
    EXPECT_DOUBLE_EQ(g_ClipFractions[0], 0.2);
    EXPECT_DOUBLE_EQ(g_ClipFractions[3], 0.8);

    // Without data clipping the figure's own region is applied.
    g_ClipOn = 0;
    g_FigureClipRegion = 1;
    gfx::openSegment("/driver/null/c/Figure1/Object/Data");
    mSetClipRegion();
    gfx::closeSegment();
    EXPECT_EQ(gfx::showNetAt("/driver/null/c/Figure1", "window"), "-1 1 -1 1");
}

TEST_F(ClipRegionsTest, ThreeDimensionalSegmentsAreNeverClipped) {
    gfx::openSegment("/driver/null/c/Figure1");
    gfx::setWindow(-1, 1, -1, 1);
    gfx::setUserOptions("3D = 1, ViewInFigureCoord = 0");
    const double r[4] = {0.1, 0.9, 0, 1};
    INT4 n = 0;
    mRegisterClipRegion(r, 1, n);
    mApplyClipping(n);
    gfx::closeSegment();
    EXPECT_EQ(mGetErrorCount(), 2); // the left and right bounds
}

} // namespace
