#include "graph/surfaces/contour_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Anchors of the ramp (a perceptually even blue-violet to yellow scale), evenly spaced.
constexpr double kAnchors[][3] = {
    {68, 1, 84}, {65, 68, 135}, {42, 120, 142}, {34, 168, 132}, {122, 209, 81}, {253, 231, 37},
};
constexpr std::size_t kAnchorCount = sizeof kAnchors / sizeof kAnchors[0];

// The ramp at t in [0, 1].
RampColour colourAt(double t) {
    t = std::clamp(t, 0.0, 1.0) * static_cast<double>(kAnchorCount - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), kAnchorCount - 2);
    const double f = t - static_cast<double>(i);
    auto mix = [&](int c) { return ((1 - f) * kAnchors[i][c] + f * kAnchors[i + 1][c]) / 255.0; };
    return {mix(0), mix(1), mix(2)};
}
} // namespace

RampColour mContourRampColour(std::size_t k, std::size_t n, bool lines) {
    // lines end at the green of the ramp (0.8 of the way), which still shows on white
    const double end = lines ? 0.8 : 1.0;
    if (n <= 1)
        return colourAt(0.0);
    return colourAt(end * static_cast<double>(std::min(k, n - 1)) / static_cast<double>(n - 1));
}

std::string mRampColourText(const RampColour& colour) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(r=%.4f g=%.4f b=%.4f)", colour.r, colour.g, colour.b);
    return buffer;
}

double mRampLuminance(const RampColour& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
