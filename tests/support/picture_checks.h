// Checks of a drawn graph's readability: no text covers another text, no frame line (axis, tick
// mark, data box, figure box) runs through a text, and no text is cut by the picture's edge. The
// graph is rendered at its window's size and the boxes of its texts and its lines compared.
#pragma once
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ksxtest {

namespace picture_checks_detail {

// The extent of the points along the unit direction (nx, ny).
inline void span(const double* x, const double* y, int n, double nx, double ny, double& low, double& high) {
    low = 1e300, high = -1e300;
    for (int i = 0; i < n; ++i) {
        const double v = x[i] * nx + y[i] * ny;
        low = std::min(low, v), high = std::max(high, v);
    }
}

// Whether two convex shapes (n and m corners) overlap by more than `slack` pixels: no edge
// normal of either separates them.
inline bool convexOverlap(const double* ax, const double* ay, int n, const double* bx, const double* by,
                          int m, double slack) {
    for (int shape = 0; shape < 2; ++shape) {
        const double* x = shape == 0 ? ax : bx;
        const double* y = shape == 0 ? ay : by;
        const int k = shape == 0 ? n : m;
        for (int i = 0; i < k; ++i) {
            const int j = (i + 1) % k;
            double nx = -(y[j] - y[i]), ny = x[j] - x[i];
            const double length = std::hypot(nx, ny);
            if (length < 1e-9)
                continue;
            nx /= length, ny /= length;
            double a0, a1, b0, b1;
            span(ax, ay, n, nx, ny, a0, a1);
            span(bx, by, m, nx, ny, b0, b1);
            if (a1 <= b0 + slack || b1 <= a0 + slack)
                return false;
        }
    }
    return true;
}

inline std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string describe(const host::gfx::TextBox& b) {
    std::ostringstream out;
    out << "\"" << b.text << "\" at (" << std::lround(b.x[0]) << "," << std::lround(b.y[0]) << ")-("
        << std::lround(b.x[2]) << "," << std::lround(b.y[2]) << ")";
    return out.str();
}

} // namespace picture_checks_detail

// Whether the line's segment belongs to the frame a text must keep clear of.
inline bool isFrameLine(const std::string& segment) {
    const std::string s = picture_checks_detail::lower(segment);
    return s.find("frame/axis") != std::string::npos || s.find("frame/tick") != std::string::npos ||
           s.find("data box") != std::string::npos || s.find("figure box") != std::string::npos;
}

// The collisions of the picture below `path` drawn at `width` by `height` pixels, one line each
// (empty when it reads cleanly): texts covering texts, frame lines through texts, texts outside
// the picture. Blank texts are left out.
inline std::vector<std::string> textCollisions(std::string_view path, int width, int height) {
    using namespace picture_checks_detail;
    host::gfx::DrawnPicture picture = host::gfx::renderedPicture(path, width, height);
    std::erase_if(picture.texts, [](const host::gfx::TextBox& b) {
        return b.text.find_first_not_of(' ') == std::string::npos;
    });
    std::vector<std::string> out;
    const auto& t = picture.texts;
    for (std::size_t i = 0; i < t.size(); ++i) {
        for (std::size_t j = i + 1; j < t.size(); ++j)
            if (convexOverlap(t[i].x, t[i].y, 4, t[j].x, t[j].y, 4, 0.5))
                out.push_back("text " + describe(t[i]) + " covers " + describe(t[j]));
        const auto [minX, maxX] = std::minmax_element(t[i].x, t[i].x + 4);
        const auto [minY, maxY] = std::minmax_element(t[i].y, t[i].y + 4);
        // (a text whose box touches the edge has its glyphs cut there)
        if (*minX < 1 || *minY < 1 || *maxX > width - 1 || *maxY > height - 1)
            out.push_back("text " + describe(t[i]) + " is cut by the picture's edge");
        for (const host::gfx::DrawnLine& line : picture.lines) {
            if (!isFrameLine(line.segment))
                continue;
            for (std::size_t k = 0; k + 1 < line.x.size(); ++k) {
                const double sx[2] = {line.x[k], line.x[k + 1]}, sy[2] = {line.y[k], line.y[k + 1]};
                if (convexOverlap(t[i].x, t[i].y, 4, sx, sy, 2, 1.0)) {
                    out.push_back("line of " + line.segment + " runs through text " + describe(t[i]));
                    break;
                }
            }
        }
    }
    return out;
}

// The same for the picture of graph window `path` at its window's size.
inline std::vector<std::string> textCollisions(const std::string& path) {
    const host::gfx::PixelSize size = host::gfx::driverWindowSize(path);
    return textCollisions(path, size.width, size.height);
}

} // namespace ksxtest
