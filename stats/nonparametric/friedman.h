// FRIE: Friedman's test for a randomized block design (one response per treatment and block):
// the statistic S from the within-block ranks, adjusted for ties, estimated medians of the
// treatments from the medians of pairwise differences, and stored residuals and fits.
#pragma once
#include "base/types.h"

#include <vector>

void mReadFriedman();
void mExecFriedman();

// The median of the values that are not missing; the missing value when all are missing.
double mMedianOfValues(const double* values, INT4 n);

// The statistics of a complete layout y[t][j] (k treatments, b blocks) with the response
// tolerance `tol`.
struct FriedmanResult {
    std::vector<double> rankSums;     // R_t
    std::vector<double> effects;      // A_t
    std::vector<double> blocks;       // B_j
    double grandMedian = 0.0;         // G
    double s = 0.0, sAdjusted = -1.0; // sAdjusted < 0 when no ties call for it
};
FriedmanResult mFriedmanStatistics(const std::vector<std::vector<double>>& y, double tol);
