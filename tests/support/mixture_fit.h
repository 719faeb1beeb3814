// The three-component mixture that the mixture contour and surface tests fit: the coefficients R
// fits (x1, x2, x3, x1 x2, x1 x3, x2 x3) to its yields.
#pragma once

inline constexpr double kRCoefficients[6] = {11.05714466, 14.02333514,  8.251906566,
                                             3.190757576, -4.557813853, 12.719329};
