// Two-way analysis of variance of a balanced design (TWOWAY): the table, the means of either
// factor with individual 95% intervals, stored fits and residuals and the residual graphs.
#pragma once
#include "base/types.h"
#include "stats/anova/residual_options.h"

#include <vector>

// What the TWOWAY reader leaves for its executor.
struct TwoWayState : ResidualOptions {
    INT4 i4Response = 0;
    INT4 i4FactorA = 0, i4FactorB = 0;
    INT4 bAdditive = 0;
    INT4 bMeansA = 0, bMeansB = 0;
    INT4 bCommandAbort = 0;
};

extern TwoWayState g_TwoWayState;

void mReadTwoWayCommand(INT4& result);
void mRunTwoWayAnova(INT4& result);

// Sums of squares of a balanced a x b layout from the cell sums, sums of squares and counts
// (cell (i, j) at (i - 1) b + j, from 0 here); false with message 33 or 34 when a cell is empty
// or the counts differ. n receives the common count and adjustment T / (a b n).
bool mSumsOfSquaresTwoWay(const double* cellSums, const double* cellSquares, const INT4* cellCounts, INT4 a,
                          INT4 b, std::vector<double>& sumsA, std::vector<double>& sumsB, double& SSE,
                          double& SSA, double& SSB, double& SST, double& SSAB, INT4& n, double& adjustment);
