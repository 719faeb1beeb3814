// A software raster of RGB pixels and the drawing operations that graph pictures need: lines of
// any width with dash patterns, filled polygons with hatch patterns, circles, and text in a small
// built-in bitmap font. Coordinates are pixels, x to the right and y down, with pixel (x, y)
// covering the square from (x, y) to (x + 1, y + 1). Everything drawn stays inside the clip
// rectangle, which is never larger than the raster.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace host::raster {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

struct PointF {
    double x = 0, y = 0;
};

// A dash pattern: lengths in pixels of drawn and skipped stretches, in turn; empty is solid.
using Dashes = std::vector<double>;

// Hatch patterns of filled areas.
enum class Hatch { Solid, Slash, Backslash, CrossDiagonal, Horizontal, Vertical, Grid, Dots, Squares };

class Raster {
public:
    Raster(int width, int height, Rgb background = kWhite);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour of a pixel; white outside the raster.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour); // nothing outside the clip rectangle
    // Rows from the top, 3 bytes a pixel (red, green, blue).
    const std::vector<uint8_t>& data() const { return m_data; }

    // The clip rectangle: pixels with left <= x < right and top <= y < bottom (cut to the raster).
    void setClip(int left, int top, int right, int bottom);
    void resetClip();

    void fillRect(int left, int top, int right, int bottom, Rgb colour);
    // A straight line; width in pixels (at least one pixel is drawn); the dash pattern starts at
    // `phase` pixels into it, and the phase at the line's end is returned, so that a polyline's
    // pattern runs on from one piece to the next.
    double line(PointF a, PointF b, Rgb colour, double width = 1, const Dashes& dashes = {},
                double phase = 0);
    void polyline(const std::vector<PointF>& points, Rgb colour, double width = 1, const Dashes& dashes = {});
    // Fills the inside (even-odd rule) of a closed polygon.
    void fillPolygon(const std::vector<PointF>& points, Rgb colour, Hatch hatch = Hatch::Solid);
    void fillCircle(PointF centre, double radius, Rgb colour);
    void circle(PointF centre, double radius, Rgb colour, double width = 1);

    // Text in the built-in font: `height` is the height of a capital letter in pixels, characters
    // advance by `advance` pixels (0: 0.6 of the height); `angle` in degrees turns the text
    // anticlockwise about its anchor. The anchor is the start of the text's baseline.
    void text(PointF anchor, std::string_view text, double height, Rgb colour, double angle = 0,
              double advance = 0);

private:
    void span(int y, double x0, double x1, Rgb colour, Hatch hatch);
    bool inClip(int x, int y) const {
        return x >= m_clipLeft && x < m_clipRight && y >= m_clipTop && y < m_clipBottom;
    }

    int m_width, m_height;
    int m_clipLeft = 0, m_clipTop = 0, m_clipRight, m_clipBottom;
    std::vector<uint8_t> m_data;
};

// The built-in font: the rows of a character's 5 by 7 cell, top first, bit 4 the leftmost
// column; characters outside 32..126 show as a box.
const uint8_t* glyphRows(unsigned char ch);

} // namespace host::raster
