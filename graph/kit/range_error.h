// The error line of a value outside its allowed range.
#pragma once
#include "base/types.h"

// Writes "* ERROR * Specify a value between " low " and " high (mode 1, as reals) or "* ERROR *
// Specify an integer value between " with the bounds rounded to integers (any other mode), then
// " inclusive." when `inclusive` is 1, else ".", as an error line.
void mReportRangeError(const INT4& mode, const double& low, const double& high, const INT4& inclusive);
