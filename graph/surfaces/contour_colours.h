// The colours of contour levels and bands when the graph's elements give none: an ordered ramp,
// dark blue-violet for the lowest level through teal and green to yellow for the highest, so
// that a reader sees which lines and bands lie higher, and neighbours differ in lightness as
// well as in hue. Lines stop short of the ramp's pale end, which would not show on white.
#pragma once
#include <cstddef>
#include <string>

struct RampColour {
    double r = 0, g = 0, b = 0; // 0..1
    bool operator==(const RampColour&) const = default;
};

// Entry k (0-based) of n evenly spread entries of the ramp; `lines` keeps to its darker part.
RampColour mContourRampColour(std::size_t k, std::size_t n, bool lines);
// The colour as the graphics kit reads it: "(r=... g=... b=...)".
std::string mRampColourText(const RampColour& colour);
// Relative luminance (0 black .. 1 white) of a colour, to order them.
double mRampLuminance(const RampColour& colour);
