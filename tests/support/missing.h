// The missing value under the short names that the tests' tables of data use: {1, M, 3}, or NA
// where the file follows R's name for it.
#pragma once
#include "base/missing_value.h"

inline constexpr double M = kMissingValue;
inline constexpr double NA = kMissingValue;
