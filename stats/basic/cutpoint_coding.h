// CATEGORIZE: codes the values of numeric columns by the intervals [c_k, c_k+1) of a column of
// cutpoints, storing each value's category and the midpoint of its interval.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

INT4 mParseCutpointCoding(CellStore& store);
INT4 mExecCutpointCoding(CellStore& store);

// The category (0 below the first cutpoint, m + 1 at or above the last) and the midpoint of the
// interval (missing outside the cutpoints) of one value; both missing for a missing value.
void mCodeByCutpoints(const std::vector<double>& cutpoints, double x, double& category, double& midpoint);
