// What the numeric tests share: a quiet NaN, and a check of a value against a reference within a
// relative and an absolute tolerance.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expects |actual - expected| <= rel * |expected| + abs; `what` names the case in a failure.
inline void expectNear(double actual, double expected, double rel, double abs, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), rel * std::fabs(expected) + abs)
        << what << ": got " << actual << ", expected " << expected;
}
