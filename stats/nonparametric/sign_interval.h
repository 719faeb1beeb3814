// The distribution-free confidence interval of a median bounded by order statistics: the
// interval at position d runs from the d-th smallest to the d-th largest of n ordered values.
// Only a few confidences are attainable for a given n; the two attainable intervals that enclose
// the requested confidence are found, with the weight of the interval interpolated between them
// (nonlinear interpolation). Works on counts only; callers take the order statistics from their
// own sorted data.
#pragma once
#include "base/types.h"

enum : INT4 { SIGN_INTERPOLATED = 0, SIGN_HIGHEST_REACHED = 1, SIGN_LOWEST_REACHED = 2 };

// n ordered values, target confidence as a fraction. achieved[0] is the confidence at position
// d, achieved[1] that at d + 1 (untouched when the highest confidence is reached). lambda weighs
// X(d+1) against X(d) for the lower end and X(n-d) against X(n-d+1) for the upper end.
void mFindSignIntervalPosition(const INT4& n, const double& target, double* achieved, INT4& d, INT4& status,
                               double& lambda);
