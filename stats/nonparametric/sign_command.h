// STES (sign test of a median) and SINT (sign confidence interval of a median): one reader and
// one executor for both; one table per command with one row (test) or up to three rows
// (interval) per column.
#pragma once
#include "base/types.h"

void mReadSignCommand();
void mRunSignCommand();

// Sign test of values x(0..n-1) against the hypothesized median: the counts above, equal to and
// below it (exact comparison) and the P value for the alternative -1, 0 or 1.
struct SignCounts {
    INT4 above = 0, equal = 0, below = 0;
};
double mSignTest(const double* values, INT4 n, double median, INT4 alternative, SignCounts& counts);
