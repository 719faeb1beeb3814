// The kit's image renderer on a tiny picture: windows place and clip their contents, cameras map
// object coordinates, invisible segments are skipped, and colours, markers, line patterns and
// fills come from the net attributes. Checked at single pixels away from antialiased edges (lines
// one pixel wide along the pixel grid are drawn whole).
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gfx = host::gfx;
using host::raster::Rgb;

namespace {

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// Ink of text: darker than the middle grey.
bool dark(Rgb p) {
    return p.r + p.g + p.b < 3 * 128;
}

class GfxRender : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::resetKit();
        // 40 by 20 pixels; x -1..1 is pixels 0..40, y 1..-1 is rows 0..20.
        gfx::setDriverWindowSize("/driver/msw/t", {40, 20});
        gfx::openSegment("/driver/msw/t");
        gfx::setWindow(-1, 1, -1, 1);
    }
    void TearDown() override { gfx::resetKit(); }
};

TEST_F(GfxRender, WindowsPlaceAndClipCamerasMapAndHiddenPartsStayOut) {
    // The upper right quarter, filled red by a polygon larger than it.
    gfx::openSegment("box");
    gfx::setWindow(0, 1, 0, 1);
    gfx::setColor("faces = index 2, edges = index 2");
    gfx::insertPolygon({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}});
    gfx::closeSegment();
    // Hidden: a black polygon over everything.
    gfx::openSegment("hidden");
    gfx::setVisibility("off");
    gfx::setColor("faces = index 1");
    gfx::insertPolygon({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    gfx::closeSegment();
    // The lower left quarter with a camera over 0..10: object (5, 5) is its centre (10, 15).
    gfx::openSegment("camera");
    gfx::setWindow(-1, 0, -1, 0);
    gfx::setCameraByVolume("stretched", 0, 10, 0, 10);
    gfx::setColor("markers = blue");
    gfx::setMarkerSymbol("@");
    gfx::setMarkerSize(5);
    gfx::insertMarker({5, 5, 0});
    gfx::closeSegment();
    // A green line along row 2 of the left half.
    gfx::openSegment("line");
    gfx::setColor("lines = r=0 g=1 b=0");
    gfx::insertLine({-1, 0.75, 0}, {0, 0.75, 0});
    gfx::closeSegment();
    gfx::closeSegment();

    const host::raster::Raster r = gfx::renderToRaster("/driver/msw/t", 40, 20);
    ASSERT_EQ(r.width(), 40);
    ASSERT_EQ(r.height(), 20);
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const Probe probes[] = {
        {20, 0, kRed},   {39, 9, kRed},    {19, 0, kWhite},  {20, 10, kWhite}, // the box and its clip
        {10, 15, kBlue}, {9, 14, kBlue},   {12, 15, kWhite}, {10, 19, kWhite}, // the marker
        {0, 2, kGreen},  {19, 2, kGreen},  {0, 3, kWhite},   {25, 2, kRed},    // the line
        {5, 10, kWhite}, {30, 15, kWhite},                                     // nothing hidden shows
    };
    for (const Probe& p : probes)
        EXPECT_EQ(r.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The same picture at twice the size lands on the same places.
    const host::raster::Raster big = gfx::renderToRaster("/driver/msw/t", 80, 40);
    EXPECT_EQ(big.pixel(41, 1), kRed);
    EXPECT_EQ(big.pixel(20, 30), kBlue);
}

// Lines along the edges of a window whose edges fall between pixels (a bar's base on the edge of
// a graph's data area) are drawn whole: the window clips at the pixels those lines are drawn on.
TEST_F(GfxRender, LinesAlongTheEdgesOfAWindowStayInsideIt) {
    // x -0.92..0.92 is pixels 1.6..38.4; y 0.93..-0.93 is rows 0.7..19.3
    gfx::openSegment("edged");
    gfx::setWindow(-0.92, 0.92, -0.93, 0.93);
    gfx::setColor("lines = index 1");
    gfx::insertLine({-1, -1, 0}, {-1, 1, 0});
    gfx::insertLine({1, -1, 0}, {1, 1, 0});
    gfx::insertLine({-1, 1, 0}, {1, 1, 0});
    gfx::insertLine({-1, -1, 0}, {1, -1, 0});
    gfx::closeSegment();
    const host::raster::Raster r = gfx::renderToRaster("/driver/msw/t", 40, 20);
    struct Probe {
        const char* edge;
        int x, y;
    };
    const Probe probes[] = {{"left", 1, 10}, {"right", 38, 10}, {"top", 20, 0}, {"bottom", 20, 19}};
    for (const Probe& p : probes)
        EXPECT_EQ(r.pixel(p.x, p.y), kBlack) << p.edge;
    EXPECT_EQ(r.pixel(20, 10), kWhite);
    EXPECT_EQ(r.pixel(0, 10), kWhite); // nothing beyond the edges' own pixels
    EXPECT_EQ(r.pixel(39, 10), kWhite);
    // lines along the picture's own right and bottom edges (a legend box that ends at the
    // figure's edge) are drawn on its last column and row, not beyond them
    gfx::openSegment("edges");
    gfx::setColor("lines = index 1");
    gfx::insertLine({1, -1, 0}, {1, 1, 0});
    gfx::insertLine({-1, -1, 0}, {1, -1, 0});
    gfx::closeSegment();
    const host::raster::Raster whole = gfx::renderToRaster("/driver/msw/t", 40, 20);
    EXPECT_EQ(whole.pixel(39, 5), kBlack) << "the right edge";
    EXPECT_EQ(whole.pixel(10, 19), kBlack) << "the bottom edge";
}

TEST_F(GfxRender, PatternsMarkersAndText) {
    gfx::setColor("geometry = index 1");
    // A dashed line across row 10 and an outlined square marker.
    gfx::setLinePattern("- -");
    gfx::insertLine({-1, 0.05, 0}, {1, 0.05, 0});
    gfx::openSegment("marker");
    gfx::setMarkerSymbol("[]");
    gfx::setMarkerSize(20);
    gfx::insertMarker({0.5, -0.5, 0});
    gfx::closeSegment();
    gfx::openSegment("text");
    gfx::setTextFont("size = 0.8 sru");
    gfx::setTextAlignment("<v");
    gfx::insertText({-1, -1, 0}, "I");
    gfx::closeSegment();
    gfx::closeSegment();
    const host::raster::Raster r = gfx::renderToRaster("/driver/msw/t", 40, 20);
    // Dashes of 6 on, 4 off from the left edge.
    EXPECT_EQ(r.pixel(0, 9), kBlack);
    EXPECT_EQ(r.pixel(5, 9), kBlack);
    EXPECT_EQ(r.pixel(7, 9), kWhite);
    EXPECT_EQ(r.pixel(10, 9), kBlack);
    // The square's outline (12 pixels across about (30, 15)) and its empty inside.
    EXPECT_EQ(r.pixel(24, 15), kBlack);
    EXPECT_EQ(r.pixel(36, 15), kBlack);
    EXPECT_EQ(r.pixel(30, 15), kWhite);
    // "I" at the lower left corner: its stem stands within the first four columns, and nothing of
    // it to the right of them.
    int stem = 0;
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 4; ++x)
            stem += dark(r.pixel(x, y));
    EXPECT_GE(stem, 5);
    for (int y = 12; y < 20; ++y)
        EXPECT_FALSE(dark(r.pixel(6, y))) << y;
}

// The alignment places the box a text covers on the screen, turned or not, and the letters stay
// inside the extent the kit measures (what graphs place their labels by).
TEST(GfxRenderText, AlignmentPlacesTheTurnedBoxAndLettersStayInsideTheExtent) {
    struct Case {
        float pathX, pathY; // text path
        const char* align;  // alignment at the centre of the picture
    };
    const Case cases[] = {{1, 0, "<v"}, {1, 0, ">^"}, {1, 0, "**"},
                          {0, 1, ">*"}, {0, 1, "<*"}, {0, -1, "*v"}};
    for (const Case& c : cases) {
        gfx::resetKit();
        gfx::setDriverWindowSize("/driver/msw/t", {200, 200});
        gfx::openSegment("/driver/msw/t");
        gfx::setWindow(-1, 1, -1, 1);
        gfx::setColor("text = index 1");
        gfx::setTextFont("size = 0.1 sru");
        gfx::setTextPath(c.pathX, c.pathY, 0);
        gfx::setTextAlignment(c.align);
        gfx::insertText({0, 0, 0}, "mpgX");
        float w = 0, h = 0;
        gfx::computeTextExtent(".", "mpgX", w, h);
        gfx::closeSegment();
        const host::raster::Raster r = gfx::renderToRaster("/driver/msw/t", 200, 200);
        int x0 = 200, x1 = -1, y0 = 200, y1 = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (dark(r.pixel(x, y))) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, 0) << c.pathY << c.align;
        const bool turned = c.pathY != 0;
        // The extent in pixels: across and up the text (window fractions of 200 pixels).
        const double along = w * 200, across = h * 200;
        EXPECT_LE((turned ? y1 - y0 : x1 - x0) + 1, along + 1) << c.pathY << c.align;
        EXPECT_LE((turned ? x1 - x0 : y1 - y0) + 1, across) << c.pathY << c.align;
        const char ha = c.align[0], va = c.align[1];
        if (ha == '<') {
            EXPECT_GE(x0, 100) << c.pathY << c.align;
        }
        if (ha == '>') {
            EXPECT_LT(x1, 100) << c.pathY << c.align;
        }
        if (ha == '*') {
            EXPECT_NEAR((x0 + x1) / 2.0, 100, 2) << c.pathY << c.align;
        }
        if (va == 'v') {
            EXPECT_LT(y1, 100) << c.pathY << c.align;
        }
        if (va == '^') {
            EXPECT_GE(y0, 100) << c.pathY << c.align;
        }
        if (va == '*') {
            EXPECT_NEAR((y0 + y1) / 2.0, 100, 2) << c.pathY << c.align;
        }
    }
    gfx::resetKit();
}

TEST(GfxColour, KitColourValues) {
    struct Case {
        const char* value;
        Rgb colour;
    };
    const Case cases[] = {
        {"index 0", kWhite},
        {"index 2", kRed},
        {"index 14", {128, 128, 128}},
        {"index 15", {192, 192, 192}},
        {"index 20", {128, 128, 128}},
        {"Blue", kBlue},
        {"r=1 g=0.5 b=0", {255, 128, 0}},
        {"(r=0 g=0 b=1)", kBlue},
        {"nonsense", kBlack},
        {"index", kBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::colourOf(c.value), c.colour) << c.value;
}

TEST(GfxRenderMissing, AMissingSegmentGivesAWhitePictureAndAReport) {
    gfx::resetKit();
    const int before = gfx::errorCount();
    const host::raster::Raster r = gfx::renderToRaster("/driver/msw/none", 4, 3);
    EXPECT_EQ(r.pixel(1, 1), kWhite);
    EXPECT_EQ(gfx::errorCount(), before + 1);
}

} // namespace
