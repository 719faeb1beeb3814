// The linear-model kernel's shared parts: the four fitting tolerances and the packed triangular
// index. Conventions of the kernel's engine routines: arguments by reference, 1-based indices,
// full matrices column by column with a leading dimension, packed upper triangles column by
// column (element (i, j), i <= j, at i + j(j-1)/2; class code 0-based at i + j(j+1)/2). Numeric
// failure comes back through information arguments; inconsistencies that correct callers cannot
// cause go to the internal-error report under "LINUTIL ".
#pragma once
#include "base/types.h"

// The fitting tolerances of the current fit, always handled as a set and in this order.
struct FitTolerances {
    double dependent = 1E-18;      // 1/VIF at or below it: the column cannot be estimated
    double correlated = 1E-16;     // 1/VIF at or below it: "highly correlated" note
    double constant = 2E-21;       // centred over raw sum of squares at or below it: constant
    double nearlyConstant = 2E-20; // centred over raw sum of squares at or below it: note only
};

// The set every check of the current fit reads. Commands fill it from mGetMachineTolerances and
// may replace single values with the user's.
extern FitTolerances g_FitTolerances;
// Puts the defaults back (session start; tests).
void mResetFitTolerances();

// A column whose raw sum of squares is at or below this counts as all zero.
inline constexpr double kZeroColumnSumOfSquares = 1E-30;

// The defaults 1E-18, 1E-16, 2E-21, 2E-20, in that order.
void mGetMachineTolerances(double& dependent, double& correlated, double& constant, double& nearlyConstant);
void mGetDefaultTolerances(double* dependent, double* correlated, double* constant, double* nearlyConstant);

// i + j(j-1)/2; reports "086376" first when i > j.
INT4 mPackedIndex(const INT4& i, const INT4& j);
