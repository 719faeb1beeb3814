// Tests of a number against the missing value's code.
#pragma once
#include "base/missing_value.h"

// A value at or above the missing code counts as missing (NaN does not: every comparison with it
// is false).
constexpr bool mIsMissingValue(double x) {
    return x >= kMissingValue;
}
// A value below the missing code is present (NaN is not).
constexpr bool mIsPresentValue(double x) {
    return x < kMissingValue;
}
