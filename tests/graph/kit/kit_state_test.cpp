// Attribute caches, point mapping, text alignment, user options and the font map.
#include "app/startup/engine_reset.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "host/gfx/gfx.h"
#include "services/ksx_message.h"
#include "worksheet/truetype_fonts.h"

#include <gtest/gtest.h>

namespace gfx = host::gfx;

namespace {

class KitStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        gfx::openSegment("/driver/null/k");
    }
    void TearDown() override {
        mBuildTrueTypeTable();
        mResetEngineState();
    }
    // The alignment sent to the open segment since the last call ("" when none).
    static std::string sentAlignment() {
        std::string a = gfx::showLocal("text alignment").value_or("");
        gfx::unsetAttribute("text alignment");
        return a;
    }
};

TEST_F(KitStateTest, PointsOnTheClipRegionEdgesMapJustInsideTheWindow) {
    double f[4] = {0.2, 0.8, 0.1, 0.6};
    std::copy(f, f + 4, g_ClipFractions);
    double x, y, z;
    mMapPointToWindow(0.2, 0.1, 3.0, x, y, z);
    EXPECT_DOUBLE_EQ(x, -0.99995);
    EXPECT_DOUBLE_EQ(y, -0.99995);
    EXPECT_EQ(z, 3.0);
    mMapPointToWindow(0.8, 0.6, 0.0, x, y, z);
    EXPECT_DOUBLE_EQ(x, 0.99995);
    EXPECT_DOUBLE_EQ(y, 0.99995);
}

TEST_F(KitStateTest, TextAlignmentFollowsTheAngle) {
    struct Case {
        double angle;
        INT4 h, v;
        const char* sent;
    } cases[] = {
        {90, 1, 0, "*^"},    {0, 1, 0, ">*"},    {-179.6, 1, -1, "<^"}, {45, -1, 0, "<v"},
        {45, 1, 1, ">^"},    {135, -1, 0, ">v"}, {-135, 0, 0, "**"},    {-90, 1, 2, ">v"},
        {-45, -1, -1, "<^"}, {180, 2, -2, "<^"},
    };
    for (const Case& c : cases) {
        mResetCachedTextAttrs();
        g_KitState.textAngle = c.angle;
        g_KitState.textModeH = c.h;
        g_KitState.textModeV = c.v;
        mSendTextAlignment();
        EXPECT_EQ(sentAlignment(), c.sent) << c.angle << " " << c.h << "," << c.v;
    }
    // The same angle and mode again: nothing is sent, until the caches are reset.
    mSendTextAlignment();
    EXPECT_EQ(sentAlignment(), "");
    mResetCachedTextAttrs();
    mFlushTextAlignment();
    EXPECT_EQ(sentAlignment(), "<^");
}

TEST_F(KitStateTest, WholeNumberUserOptionsAndGeometryColours) {
    mSetLDFillOption(1);
    INT4 n = 0;
    mGetIntUserOption("LDFill", n);
    EXPECT_EQ(n, 1);
    mSetIntUserOption("BrushRows", -12345);
    mGetIntUserOption("brushrows", n);
    EXPECT_EQ(n, -12345);
    mGetIntUserOption("Nothing", n);
    EXPECT_EQ(n, 0);
    for (INT4 index : {16, -1, 7}) {
        mSetGeometryColor("markers", index);
        EXPECT_EQ(gfx::showLocal("color", "markers"), "index " + std::to_string(index == 7 ? 7 : 1));
    }
}

TEST_F(KitStateTest, FontMapFallsBackToInstalledStandardFonts) {
    struct Case {
        std::vector<std::string> installed;
        std::vector<INT4> map;
    } cases[] = {
        {{"Courier New"}, {3, 3, 3, 3, 3}},
        {{"Times New Roman", "Symbol"}, {1, 1, 1, 4, 4}},
        {{"Arial", "Courier New", "Symbol", "Times New Roman", "Wingdings"}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        mBuildTrueTypeTable(c.installed);
        mBuildFontMap();
        EXPECT_EQ(std::vector<INT4>(g_KitState.fontMap, g_KitState.fontMap + 5), c.map);
    }
    EXPECT_EQ(mGetErrorCount(), 0);
    mBuildTrueTypeTable({"Verdana"});
    mBuildFontMap();
    EXPECT_EQ(mGetErrorCount(), 1);
}

TEST_F(KitStateTest, NumberedSegmentsCountTheirSiblings) {
    gfx::closeSegment();
    gfx::createSegment("/driver/null/k/seg1");
    gfx::createSegment("/driver/null/k/seg2");
    gfx::openSegment("/driver/null/k");
    mOpenNumberedSegment(".", "seg");
    EXPECT_EQ(gfx::segmentPath(gfx::segmentKey(".")), "/driver/null/k/seg3");
    gfx::closeSegment();
}

} // namespace
