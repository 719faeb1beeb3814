// Logarithms of axis coordinates: log10 of a value on a logarithmic axis, with an error line for a
// value that has none.
#pragma once
#include "base/types.h"

// log10(value); for a value of 0 or less the error line "Invalid coordinate value with logscale"
// (which raises the error state) and the missing value.
double mCheckedLog10(const double& value);
