// BREG, best subsets regression: for every subset of the free predictors (those not forced in
// with INCLUDE) the residual sum of squares by one sweep of the cross-product matrix along a
// Gray-code walk, and for each model size the best models with R-Sq, R-Sq(adj), C-p and s.
#pragma once
#include "base/types.h"

void mReadBestSubsetsCommand(INT4& result);
void mExecBestSubsets(INT4& result);
