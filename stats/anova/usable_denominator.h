// When a mean square may divide another, and when a coefficient's t ratio means anything. The
// tests are on the scale of the data: a denominator counts as zero only when it is at most 1E-6
// and also at most 1E-10 of the mean squares it is compared with (an exact fit leaves rounding
// noise far below that), so that the tests of data on a small scale (lengths in kilometres, a
// response divided by 100000) are not refused as divisions by zero.
#pragma once

#include <cmath>

// A denominator d next to mean squares of size `scale` (the total mean square, or the largest
// part of a synthesized denominator).
inline bool mUsableDenominator(double d, double scale) {
    return d > 1e-6 || d > 1e-10 * std::fabs(scale);
}

// A standard error se of a coefficient: above 1E-6, or giving a t ratio below 1E9 in size.
inline bool mUsableStandardError(double coef, double se) {
    return se > 1e-6 || (se > 0.0 && std::fabs(coef) < 1e9 * se);
}
