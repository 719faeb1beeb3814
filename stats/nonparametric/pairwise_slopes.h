// WSLO: the slope of the line through every pair of points of two columns, optionally with the
// two row numbers of each pair. Prints nothing.
#pragma once
#include "base/types.h"

#include <vector>

void mRunPairwiseSlopes();

// The slopes of the pairs (i, j), i = 2..n, j = 1..i-1 in this order: (y(j) - y(i))/(x(j) - x(i)),
// missing where a value is missing, a row is outside the mask (use(row) false) or x(j) = x(i).
std::vector<double> mPairwiseSlopes(const std::vector<double>& y, const std::vector<double>& x,
                                    const std::vector<bool>& use);
