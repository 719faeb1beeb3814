// The two tests the distribution code makes of a computed value before going on with it. A
// result that could not be formed is the missing value M; a value beyond M or not a number is no
// value either.
#pragma once
#include "base/missing_value.h"

#include <cmath>

// v >= M, or v is not a number (a large negative value passes).
inline bool mIsMissingOrAbove(double v) {
    return !(v < kMissingValue);
}

// |v| >= M, or v is not a number: the test for values of either sign.
inline bool mIsMissingMagnitude(double v) {
    return !(std::fabs(v) < kMissingValue);
}
