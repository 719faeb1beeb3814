// MANN: the Mann-Whitney test of two medians ETA1 and ETA2 with the point estimate of
// ETA1 - ETA2 (the median of all pairwise differences) and its confidence interval.
#pragma once
#include "base/types.h"

void mReadMannWhitney();
void mRunMannWhitney();

// Ascending samples x1(1..m) and x2(1..n) (0-based pointers here). The estimate and interval of
// ETA1 - ETA2; confidence (percent) is replaced by the achieved confidence; returns the search
// tolerance, or a negative value after the messages when a sample has all values equal.
double mMannWhitneyInterval(const double* x2, INT4 n, const double* x1, INT4 m, double& confidence,
                            double& estimate, double& lower, double& upper);
// The number of pairs (i, j) with b(j) - a(i) <= d, for ascending a and b.
double mCountPairDifferences(double d, const double* a, INT4 na, const double* b, INT4 nb);
// 10% trimmed mean and the winsorized sum of squares over L squared of ascending values.
void mTrimmedMeanSpread(const double* values, INT4 L, double& mean, double& spread);
