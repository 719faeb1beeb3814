// The eight tests for special causes: which points of a chart's stage fail each requested test,
// and the session report of the failures.
#pragma once
#include "base/types.h"

#include <vector>

// Evaluates the tests of `tests` (numbers 1 to 8) with parameters K[0..7] over the n points
// x[0..n-1] of one stage with centre c and sigma s, setting bit t - 1 of flags[i] for every
// point that fails test t. Missing points neither count nor break a run. The stage's flags are
// cleared first; a stage whose limits are not constant (unequal) is not tested and gets the
// warning line.
void mEvaluateSpecialCauseTests(const double* x, INT4 n, double c, double s, const std::vector<INT4>& tests,
                                const double* K, bool unequal, INT4* flags);
// A point's number (from 1) on the output line as mLinePutInteger(n, 0) writes it: the same
// width and digits, without the general formatting of a real (the report lists up to a point a
// value).
void mPutPointNumber(INT4 n);
// The report: for each test, in the list order, the failing point numbers (from 1).
void mReportTestFailures(const std::vector<INT4>& tests, const double* K, const std::vector<INT4>& flags);
// The smallest failed test of a flag word (0 when none).
INT4 mLowestFailedTest(INT4 flags);
