// The square and the cube of a number as the math library's pow gives them, at a fraction of its
// cost.
//
// The power is worked out exactly as a sum of two numbers (Dekker's products, exact without fused
// multiply-adds), rounded, and the rounding's own error measured. The library's pow is within
// 0.54 units in the last place of the true power, so when the true power lies within 0.44 units
// of the rounded sum, no other number lies near enough for pow to give it: pow gives the rounded
// sum. The other powers (about one in nine), numbers too large or too small for the exact
// products, and results that are powers of two, whose neighbours lie at two spacings, go to pow.
#pragma once

#include "base/types.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace numeric_detail {

// a = hi + lo, each half with at most 26 significant bits, so that products of halves are exact.
inline void splitHalves(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a; // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// Whether r is the double nearest to r + err by a margin that pow's error cannot cross.
inline bool clearlyNearest(double r, double err) {
    const uint64_t bits = std::bit_cast<uint64_t>(r);
    const uint64_t exponent = bits & 0x7FF0000000000000ULL;
    if ((bits & 0x000FFFFFFFFFFFFFULL) == 0 || exponent == 0 || exponent == 0x7FF0000000000000ULL)
        return false;
    const double spacing = std::bit_cast<double>(exponent) * 0x1p-52;
    return std::fabs(err) < 0.44 * spacing;
}

} // namespace numeric_detail

// x to the power n, for n 2 or 3: the same double as std::pow(x, n).
inline double mWholePower(double x, int n) {
    using numeric_detail::clearlyNearest;
    using numeric_detail::splitHalves;
    const double size = std::fabs(x);
    if (size >= 0x1p-300 && size <= 0x1p300 && (n == 2 || n == 3)) {
        double xh, xl;
        splitHalves(x, xh, xl);
        const double p = x * x;
        const double e = ((xh * xh - p) + 2.0 * xh * xl) + xl * xl; // x * x - p, exactly
        if (n == 2) {
            if (clearlyNearest(p, e))
                return p;
        } else {
            double ph, pl;
            splitHalves(p, ph, pl);
            const double h = p * x;
            const double f = ((ph * xh - h) + ph * xl + pl * xh) + pl * xl; // p * x - h, exactly
            // x^3 = h + f + e * x; lo carries the last two within a 2^-104 part of h
            const double lo = f + e * x;
            const double r = h + lo;
            const double err = lo - (r - h); // h + lo - r, exactly
            if (clearlyNearest(r, err))
                return r;
        }
    }
    return std::pow(x, static_cast<double>(n));
}

// The same for x[0..count-1] into out[0..count-1], where it takes no pow and |x| lies within
// [low, high]: out holds NaN for the others, left for the caller to work out. Without branches,
// and with fused multiply-adds where the processor has them.
void mWholePowersWithoutPow(const double* x, INT4 count, int n, double low, double high, double* out);
