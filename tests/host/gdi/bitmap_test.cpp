#include "host/gdi/bitmap.h"
#include "host/gdi/recording_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host::gdi;

namespace {

constexpr Colour W = 0x00FFFFFF, R = 0x000000FF, G = 0x0000FF00, B = 0x00FF0000, K = 0, D = 0x00336699;

Bitmap rows(int32_t w, int32_t h, std::vector<Colour> px) {
    Bitmap b(w, h);
    b.pixels = std::move(px);
    return b;
}

// A 3 x 2 source drawn at (1, 1) on a 5 x 4 destination filled with D.
TEST(BitmapTest, TransparentPixelsKeepTheDestinationOthersReplaceIt) {
    struct Case {
        const char* name;
        Colour transparent;
        std::vector<Colour> source;   // 3 x 2
        std::vector<Colour> expected; // 5 x 4
    };
    const std::vector<Case> cases = {
        {"white transparent", W, {W, R, W, G, W, K}, {D, D, D, D, D, //
                                                      D, D, R, D, D, //
                                                      D, G, D, K, D, //
                                                      D, D, D, D, D}},
        {"black transparent, white drawn", K, {W, R, K, K, B, W}, {D, D, D, D, D, //
                                                                   D, W, R, D, D, //
                                                                   D, D, B, W, D, //
                                                                   D, D, D, D, D}},
        {"nothing transparent", 0x00010203, {W, R, G, B, K, W}, {D, D, D, D, D, //
                                                                 D, W, R, G, D, //
                                                                 D, B, K, W, D, //
                                                                 D, D, D, D, D}},
        {"all transparent", R, {R, R, R, R, R, R}, {D, D, D, D, D, D, D, D, D, D,
                                                    D, D, D, D, D, D, D, D, D, D}},
        {"high byte ignored", 0xFF000000 | W, {W, R, W, G, W, K}, {D, D, D, D, D, //
                                                                   D, D, R, D, D, //
                                                                   D, G, D, K, D, //
                                                                   D, D, D, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap source = rows(3, 2, c.source);
        const Bitmap before = source;
        Bitmap dest(5, 4, D);
        drawTransparent(dest, 1, 1, source, c.transparent);
        EXPECT_EQ(dest.pixels, c.expected);
        EXPECT_EQ(source, before);
    }
}

TEST(BitmapTest, PartsOutsideTheDestinationAreClipped) {
    const Bitmap source = rows(2, 2, {R, W, G, B});
    struct Case {
        int32_t x, y;
        std::vector<Colour> expected; // 3 x 3
    };
    const std::vector<Case> cases = {
        {-1, -1, {B, D, D, D, D, D, D, D, D}}, {2, 2, {D, D, D, D, D, D, D, D, R}},
        {2, -1, {D, D, G, D, D, D, D, D, D}},  {3, 0, {D, D, D, D, D, D, D, D, D}},
        {-5, 1, {D, D, D, D, D, D, D, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Bitmap dest(3, 3, D);
        drawTransparent(dest, c.x, c.y, source, W);
        EXPECT_EQ(dest.pixels, c.expected);
    }
}

TEST(BitmapTest, ASurfaceFillsRunsOfEachRowAndTheRecordingSurfaceDrawsIntoItsCanvas) {
    const Bitmap source = rows(4, 2, {R, R, W, G, W, B, B, B});
    RecordingSurface surface(8, 6);
    surface.Surface::drawTransparentBitmap(2, 3, source, W);
    EXPECT_EQ(surface.log(), (std::vector<std::string>{"fill 2,3,4,4", "fill 5,3,6,4", "fill 3,4,6,5"}));

    surface.clearLog();
    surface.canvas().setPixel(4, 1, D);
    surface.drawTransparentBitmap(2, 1, source, W);
    EXPECT_EQ(surface.log(), (std::vector<std::string>{"bitmap 2,1 4x2 transparent ffffff"}));
    EXPECT_EQ(surface.canvas().pixel(2, 1), R);
    EXPECT_EQ(surface.canvas().pixel(4, 1), D); // transparent over a drawn pixel
    EXPECT_EQ(surface.canvas().pixel(5, 1), G);
    EXPECT_EQ(surface.canvas().pixel(2, 2), W); // transparent over the white canvas
    EXPECT_EQ(surface.canvas().pixel(3, 2), B);
    EXPECT_EQ(surface.canvas().pixel(1, 1), W);
}

} // namespace
