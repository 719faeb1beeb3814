// What a graph takes over when it is prepared: the default attribute sets and the attribute
// limits of the kit tools, the figure's scale on the page and the texts scaled with it, and the
// 3-D settings and steps of the per-graph reset and the region set-up.
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/attribute_defaults.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "support/session_fixture.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

class AttributeDefaultsTest : public SessionFixture {
protected:
    static void command(const char* word) { std::memcpy(g_StatementState.szCommandWord, word, 4); }
};

TEST_F(AttributeDefaultsTest, DefaultSetsOneToFourCarryTheDefaultAttributes) {
    GraphDefaultAttrs& d = g_GraphDraw.defaults;
    d.lineColor = 3;
    d.lineWidth = 2.0;
    d.lineType = 4;
    d.markerColor = 5;
    d.markerType = 12;
    d.markerSize = 1.5;
    d.textFont = 3;
    d.textColor = 2;
    d.fillColor = 7;
    d.fillStyle = 3;
    d.fillPattern = 6;
    mDefineDefaultAttrSets();
    const KitState& k = g_KitState;
    for (INT4 s = 0; s < 4; ++s) {
        EXPECT_EQ(k.lineSets[s].color, 3) << s;
        EXPECT_EQ(k.lineSets[s].width, 2.0) << s;
        EXPECT_EQ(k.lineSets[s].type, 4) << s;
        EXPECT_EQ(k.markerSets[s].color, 5) << s;
        EXPECT_EQ(k.markerSets[s].symbol, 12) << s;
        EXPECT_EQ(k.markerSets[s].size, 1.5) << s;
        EXPECT_EQ(k.textSets[s].font, 3) << s;
        EXPECT_EQ(k.textSets[s].color, 2) << s;
        EXPECT_EQ(k.faceSets[s].color, 7) << s;
        EXPECT_EQ(k.faceSets[s].kind, 3) << s;
        EXPECT_EQ(k.faceSets[s].hatch, 6) << s;
    }
    // set 5 is left alone
    EXPECT_EQ(k.lineSets[4].color, LineAttrSet{}.color);
    EXPECT_EQ(k.markerSets[4].symbol, MarkerAttrSet{}.symbol);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(AttributeDefaultsTest, ANewGraphWindowTakesTheDefaultsAndTheKitLimits) {
    g_GraphDraw.limits = GraphAttrLimits{1, 1, 1, 1, 1};
    command("PLOT");
    mSetupGraphLayout();
    ASSERT_EQ(mGetErrorCount(), 0);
    // marker type 6 and fill colour 0 of the per-graph defaults
    EXPECT_EQ(g_KitState.markerSets[0].symbol, 6);
    EXPECT_EQ(g_KitState.faceSets[3].color, 0);
    const GraphAttrLimits& l = g_GraphDraw.limits;
    EXPECT_EQ(l.markerType, 30);
    EXPECT_EQ(l.lineType, 7);
    EXPECT_EQ(l.fillPattern, 9);
    EXPECT_EQ(l.font, 100000);
    EXPECT_EQ(l.color, 15);
}

TEST_F(AttributeDefaultsTest, FigureScaleIsTheFiguresLinearSizeOnThePage) {
    struct Case {
        double aspectW, aspectH;
        double figure[4]; // x1, x2, y1, y2
        INT4 viewInFigure;
        double scale, textScale;
    };
    const Case cases[] = {
        {4, 3, {0, 1, 0, 1}, 1, 0.8660254037844386, 1.0},
        {4, 3, {0, 0.5, 0, 0.5}, 1, 0.4330127018922193, 0.5},
        {1, 2, {0, 0.5, 0, 1}, 1, 0.5, 0.7071067811865476},
        {1, 1, {0.5, 1, 0, 0.25}, 1, 0.3535533905932738, 0.3535533905932738},
        // the figure is the whole page: its texts keep their size
        {1, 1, {0, 0.5, 0, 0.5}, 0, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        g_PageAspect[0] = c.aspectW;
        g_PageAspect[1] = c.aspectH;
        g_FigureRegion[0] = c.figure[0];
        g_FigureRegion[3] = c.figure[1];
        g_FigureRegion[1] = c.figure[2];
        g_FigureRegion[4] = c.figure[3];
        g_ViewInFigure = c.viewInFigure;
        EXPECT_NEAR(mFigureScale(), c.scale, 1e-12) << c.aspectW << " " << c.figure[1];
        EXPECT_NEAR(mFigureTextScale(), c.textScale, 1e-12) << c.aspectW << " " << c.figure[1];
    }
}

TEST_F(AttributeDefaultsTest, EveryGraphStartsWithTheDefault3DSettings) {
    g_ContourSettings.regular = 0;
    g_ContourSettings.levelCount = 7;
    g_ContourSettings.fillValue = 2.5;
    g_ThreeDView.projection = 1;
    g_ThreeDView.viewPoint[2] = 9;
    g_ThreeDView.modes[0] = 5;
    g_GraphNumber = 2; // also for the later graphs of a command
    mInitGraphState();
    EXPECT_EQ(g_ContourSettings.regular, 1);
    EXPECT_EQ(g_ContourSettings.levelCount, 0);
    EXPECT_EQ(g_ContourSettings.fillValue, kMissingValue);
    EXPECT_EQ(g_ThreeDView.projection, 2);
    EXPECT_EQ(g_ThreeDView.viewPoint[2], 2.0);
    EXPECT_EQ(g_ThreeDView.modes[0], 2);
}

std::string g_steps;
void lights() {
    g_steps += "lights ";
}
void view() {
    g_steps += "view ";
}
void hidden() {
    g_steps += "hidden ";
}
void interpolation() {
    g_steps += "interpolation ";
}
void box() {
    g_steps += "box ";
}
void viewStep() {
    g_steps += "viewstep ";
}
void simplex() {
    g_steps += "simplex ";
}

TEST_F(AttributeDefaultsTest, ThreeDAndSimplexStepsOfTheGraphSetUp) {
    g_ThreeDSteps = ThreeDSteps{lights, view, hidden, interpolation, box, viewStep, simplex};
    struct Case {
        INT4 dimension, mixtureContour;
        const char* steps;
    };
    const Case cases[] = {
        {2, 0, "lights "},
        {3, 0, "lights view hidden interpolation box viewstep "},
        {2, 1, "lights simplex "},
    };
    for (const Case& c : cases) {
        g_steps.clear();
        g_GraphDimension = c.dimension;
        g_MixContourMode = c.mixtureContour;
        command("PLOT");
        mSetupGraphLayout();
        EXPECT_EQ(g_steps, c.steps) << c.dimension << " " << c.mixtureContour;
        mCreateGraphSegments();
    }
    g_ThreeDSteps = ThreeDSteps{};
    g_MixContourMode = 0;
    g_GraphDimension = 2;
}

} // namespace
