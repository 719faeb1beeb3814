// The unbiasing constants of the control charts: c4 and c5 of the standard deviation, and d2,
// d3 and d4 (the mean, standard deviation and median of the range of n standard normal
// observations in units of sigma). The charts use the engine's tables (three or four decimals,
// with polynomial approximations for large n); the exact values, computed from the integral
// definitions, prove the tables in the tests.
#pragma once
#include "base/types.h"

// c4(n) = sqrt(2/(n-1)) Gamma(n/2) / Gamma((n-1)/2) and c5(n) = sqrt(1 - c4(n)^2); n >= 2 (a
// smaller n is an internal error and leaves both unchanged).
void mGetC4Constants(const INT4& n, double& c4, double& c5);
// d2, d3 and d4 of the engine's tables for n = 2 to 100: below 2 message 3, above 100 message
// 204, both leaving the outputs unchanged.
void mGetRangeConstants(const INT4& n, double& d2, double& d3, double& d4);

// The exact range constants of n >= 2 observations by numerical integration of the range's
// distribution (about 10 significant digits).
struct RangeConstants {
    double d2 = 0, d3 = 0, d4 = 0;
};
RangeConstants mExactRangeConstants(INT4 n);
