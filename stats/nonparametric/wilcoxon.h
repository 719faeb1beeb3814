// WTES (Wilcoxon signed rank test of a median) and WINT (the median of the Walsh averages with
// a confidence interval bounded by Walsh averages): one reader and one executor for both.
#pragma once
#include "base/types.h"

void mReadWilcoxon();
void mRunWilcoxon();

struct WilcoxonResult {
    INT4 status = 1; // 0 computed, 1 not enough data
    INT4 nTest = 0;  // values that differ from the hypothesized median
    double statistic = 0.0, pValue = 0.0, estimate = 0.0;
    double lower = 0.0, upper = 0.0, achieved = 0.0; // the interval
};

// x(1..n) ascending (1-based pointer). tol: the closeness within which a value counts as equal
// to the hypothesized median and Walsh sums as equal to a trial value.
WilcoxonResult mWilcoxonTest(const double* x, INT4 n, double hypMedian, INT4 alternative, double tol);
WilcoxonResult mWilcoxonInterval(const double* x, INT4 n, double confidence, double tol);
// The tolerance of a sample x(1..n) ascending against a hypothesized median.
double mWilcoxonTolerance(const double* x, INT4 n, double hypMedian);
