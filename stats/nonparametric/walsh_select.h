// Single order statistics of the Walsh averages (X(i) + X(j))/2, j <= i, of an ordered sample,
// found without listing the n(n+1)/2 averages: each pass counts the pair sums against a trial
// value with a staircase walk and narrows, row by row, the range of pairs that can still hold
// the one sought; the next trial is the weighted median of the rows' middle sums.
//
// Arrays are 1-based (element 0 unused): x(1..n) ascending; L(i) is the largest column of row i
// still in play (initially i), R(i) the largest column already excluded from below (initially
// 0); P and Q are work rows. Counts are doubles, as the callers carry them.
#pragma once
#include "base/types.h"

#include <vector>

struct WalshRows {
    explicit WalshRows(INT4 n);
    // L(i) = i, R(i) = 0: every pair sum in play.
    void reset();
    // R := P and L(i) = i: keeps the sums at and above the band of the last count; returns the
    // number excluded, the sum of P.
    double keepFromLastBand();
    INT4 n;
    std::vector<INT4> L, R, P, Q;
};

struct WalshCounts {
    double less = 0.0, equal = 0.0, greater = 0.0;
};

// Counts the candidate sums below the band [t2 - tol, t2 + tol], inside it and above it. The
// sums above are counted only when wantGreater is set or fewer than k lie below.
void mCountWalshSums(const double* x, INT4 n, double t2, WalshRows& rows, bool wantGreater, double k,
                     double nrem, WalshCounts& counts, double tol);
// The k-th smallest Walsh average among the nrem candidates that rows describe, starting from
// the trial average `trial`. k and nrem are updated in place. False after the internal error
// when the passes run out.
bool mSelectWalshAverage(const double* x, INT4 n, double& k, double& nrem, WalshRows& rows, double trial,
                         double& result, double tol);
// The value at which the cumulative weight of the sorted values first reaches target.
double mWeightedMedian(std::vector<double> values, std::vector<INT4> weights, double target);
// The median of three doubles.
double mMedianOfThree(double a, double b, double c);
