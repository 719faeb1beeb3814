// KRUS: the Kruskal-Wallis test of equal locations of a response across the groups of a factor
// column (numeric or text): per group the size, median, mean rank and its standardized
// deviation, then H with its chi-square P value, adjusted for ties when there are ties.
#pragma once
#include "base/types.h"

#include <vector>

// Reads the two arguments, computes and prints.
void mRunKruskalWallis();

// Rank sums of groups of ascending values: values that exceed the smallest value not yet ranked,
// v, by no more than max(eps |v|, 0.1 eps M) share its mid-rank (M the largest magnitude among
// the groups' first and last values). Returns the rank sums; c is the tie correction factor
// 1 - sum(t^3 - t) / ((N-1) N (N+1)).
std::vector<double> mRankSumsByMerge(const std::vector<std::vector<double>>& groups, double& c, double eps);
