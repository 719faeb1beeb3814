// The square and the cube of a number as the math library's pow gives them, at a fraction of its
// cost.
//
// The power is worked out exactly as a sum of two numbers (the exact errors of fused
// multiply-adds), rounded, and the rounding's own error measured. The library's pow is within
// 0.54 units in the last place of the true power, so when the true power lies within 0.44 units
// of the rounded sum, no other number lies near enough for pow to give it: pow gives the rounded
// sum. The other powers (about one in nine), numbers too large or too small for the exact
// errors, and results that are powers of two, whose neighbours lie at two spacings, go to pow.
#pragma once

#include "base/types.h"

// x[0..count-1] to the power n (2 or 3) into out[0..count-1], the same doubles as std::pow(x, n),
// where it takes no pow and |x| lies within [low, high]: out holds NaN for the others, left for the
// caller to work out. Without branches, and with fused multiply-adds where the processor has them.
void mWholePowersWithoutPow(const double* x, INT4 count, int n, double low, double high, double* out);
