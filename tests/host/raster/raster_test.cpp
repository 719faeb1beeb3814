// The software raster: which pixels each drawing operation sets (checked pixel by pixel on tiny
// rasters), clipping, dash patterns, hatches, and the built-in font.
#include "host/raster/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::raster::Hatch;
using host::raster::kBlack;
using host::raster::kWhite;
using host::raster::Raster;
using host::raster::Rgb;

constexpr Rgb kRed{255, 0, 0};

// The raster as rows of '#' (not white) and '.' (white).
std::vector<std::string> picture(const Raster& r) {
    std::vector<std::string> rows;
    for (int y = 0; y < r.height(); ++y) {
        std::string row;
        for (int x = 0; x < r.width(); ++x)
            row += r.pixel(x, y) == kWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(Raster, ShapesSetExactlyTheirPixels) {
    struct Case {
        const char* what;
        void (*draw)(Raster&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"rectangle",
         [](Raster& r) { r.fillRect(1, 1, 4, 3, kBlack); },
         {"......", ".###..", ".###..", "......", "......"}},
        {"thin horizontal line",
         [](Raster& r) {
             r.line({0.5, 2.5}, {4.5, 2.5}, kBlack);
         },
         {"......", "......", "#####.", "......", "......"}},
        {"thin diagonal line",
         [](Raster& r) {
             r.line({0.5, 0.5}, {4.5, 4.5}, kBlack);
         },
         {"#.....", ".#....", "..#...", "...#..", "....#."}},
        {"wide line is a band",
         [](Raster& r) {
             r.line({1, 2.5}, {5, 2.5}, kBlack, 3);
         },
         {"......", "######", "######", "######", "......"}},
        {"triangle by the pixel centres",
         [](Raster& r) {
             r.fillPolygon({{0, 0}, {6, 0}, {0, 5}}, kBlack);
         },
         {"#####.", "####..", "###...", "##....", "#....."}},
        {"even-odd leaves the hole",
         [](Raster& r) {
             r.fillPolygon({{0, 0}, {6, 0}, {6, 5}, {0, 5}, {0, 0}, {2, 1}, {2, 4}, {4, 4}, {4, 1}, {2, 1}},
                           kBlack);
         },
         {"######", "##..##", "##..##", "##..##", "######"}},
        {"filled circle",
         [](Raster& r) {
             r.fillCircle({3, 2.5}, 1.6, kBlack);
         },
         {"......", "..##..", ".####.", "..##..", "......"}},
        {"clip keeps drawing inside",
         [](Raster& r) {
             r.setClip(2, 1, 4, 4);
             r.fillRect(0, 0, 6, 5, kBlack);
         },
         {"......", "..##..", "..##..", "..##..", "......"}},
        {"nothing for non-finite points",
         [](Raster& r) {
             r.line({0, 0}, {1.0 / 0.0, 2}, kBlack);
             r.fillPolygon({{0, 0}, {0.0 / 0.0, 3}, {5, 5}}, kBlack);
         },
         {"......", "......", "......", "......", "......"}},
        {"far-away points are cut, not overflowed",
         [](Raster& r) {
             r.fillPolygon({{0, 0}, {1e30, 0}, {0, 5}}, kBlack);
             r.fillCircle({1e30, -1e30}, 1e20, kRed);
             r.circle({-1e30, 1e30}, 2, kRed);
             r.text({1e30, 1e30}, "far", 1e25, kRed);
         },
         {"######", "######", "######", "######", "######"}},
    };
    for (const Case& c : cases) {
        Raster r(6, 5);
        c.draw(r);
        EXPECT_EQ(picture(r), c.expected) << c.what;
    }
}

TEST(Raster, DashPatternRunsOnAcrossThePiecesOfAPolyline) {
    Raster r(20, 1);
    // 3 on, 2 off, over two pieces that meet at x = 7.5.
    r.polyline({{0.5, 0.5}, {7.5, 0.5}, {19.5, 0.5}}, kBlack, 1, {3, 2});
    EXPECT_EQ(picture(r)[0], "###..###..###..###..");
}

TEST(Raster, HatchesDrawTheirLines) {
    struct Case {
        Hatch hatch;
        int x, y;
        bool set;
    };
    const Case cases[] = {
        {Hatch::Horizontal, 3, 8, true}, {Hatch::Horizontal, 3, 9, false},   {Hatch::Vertical, 8, 3, true},
        {Hatch::Vertical, 9, 3, false},  {Hatch::Slash, 3, 5, true},         {Hatch::Slash, 3, 6, false},
        {Hatch::Backslash, 5, 5, true},  {Hatch::Backslash, 5, 6, false},    {Hatch::Grid, 8, 5, true},
        {Hatch::Grid, 5, 5, false},      {Hatch::Solid, 5, 5, true},         {Hatch::Dots, 4, 4, true},
        {Hatch::Dots, 4, 5, false},      {Hatch::CrossDiagonal, 2, 6, true},
    };
    for (const Case& c : cases) {
        Raster r(16, 16);
        r.fillPolygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, kRed, c.hatch);
        EXPECT_EQ(r.pixel(c.x, c.y) == kRed, c.set)
            << static_cast<int>(c.hatch) << " at " << c.x << "," << c.y;
    }
}

TEST(Raster, TextDrawsTheGlyphsScaledAndTurned) {
    // "I" 10 pixels high: cells one pixel wide and 10/7 high, the glyph standing on the baseline.
    Raster r(6, 10);
    r.text({0, 10}, "I", 10, kBlack);
    std::vector<std::string> expected(10, "..#...");
    expected.front() = expected.back() = ".###..";
    EXPECT_EQ(picture(r), expected);
    // "-" turned a quarter anticlockwise runs up the raster; its bar (the glyph's fourth row,
    // 4.3 to 5.7 above the baseline) lies that far to the left of the anchor.
    Raster turned(12, 12);
    turned.text({10, 11}, "-", 10, kBlack, 90);
    for (int y = 6; y <= 10; ++y) {
        EXPECT_NE(turned.pixel(4, y), kWhite) << y;
        EXPECT_NE(turned.pixel(5, y), kWhite) << y;
        EXPECT_EQ(turned.pixel(3, y), kWhite) << y;
        EXPECT_EQ(turned.pixel(6, y), kWhite) << y;
    }
    EXPECT_EQ(turned.pixel(4, 5), kWhite);
    // Two characters advance by 0.6 of the height each.
    Raster two(20, 12);
    two.text({0, 10}, "II", 10, kBlack);
    bool secondStarts = false;
    for (int y = 0; y < 12; ++y)
        secondStarts = secondStarts || two.pixel(7, y) != kWhite;
    EXPECT_TRUE(secondStarts);
}

TEST(Raster, EveryPrintableCharacterButTheBlankHasAGlyph) {
    for (int c = 33; c < 127; ++c) {
        const uint8_t* rows = host::raster::glyphRows(static_cast<unsigned char>(c));
        int bits = 0;
        for (int i = 0; i < 7; ++i)
            bits += rows[i] != 0;
        EXPECT_GT(bits, 0) << static_cast<char>(c);
    }
    const uint8_t* blank = host::raster::glyphRows(' ');
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(blank[i], 0);
    // Letters that look alike are told apart.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(host::raster::glyphRows('O')), 7),
              std::string(reinterpret_cast<const char*>(host::raster::glyphRows('0')), 7));
    // A character outside the table shows as a box.
    EXPECT_EQ(host::raster::glyphRows(200)[0], 0x1f);
}

} // namespace
