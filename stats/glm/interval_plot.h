// Character drawings of simultaneous intervals on a common horizontal scale: the top axis line,
// one bar per interval and the bottom axis with its tick labels, all written into the current
// output line. Kind 1 draws as the alternative of the comparisons with a control says (one-sided
// bars run to the edge of the plot), kind 2 always two-sided; for the scale, kind 1 takes its
// limits from the bounds and kind 2 from the caller. The alternative is read from the GLM work
// state (-1 upper bounds only, 0 two-sided, 1 lower bounds only).
#pragma once
#include "base/types.h"

// Over the n values from realView[start - 1]: the largest (from 0) and the smallest (from 1E20)
// value, and the decimals of the column: the smallest of 6, those of the largest with 6
// significant digits and those of the smallest with 4.
void mGetColumnDecimals(const INT4& start, const INT4& n, double& largest, double& smallest, INT4& decimals,
                        const double* realView);
// Chooses the scale for w columns and writes the top axis line (w characters). lower and upper
// hold the bounds' limits on entry and the limits used on return.
void mPutIntervalScale(const INT4& kind, const double& givenUpper, const double& givenLower,
                       const double& largestCenter, const double& smallestCenter, double& lower,
                       const INT4& w, double& upper, double& t0, INT4& groups, INT4& lead, double& step,
                       double& x0);
// Draws one interval in the columns after plot start T (position p in column T + p).
void mPutIntervalBar(const INT4& kind, const double& lower, const double& center, const double& upper,
                     INT4& T, const double& step, const double& x0, const INT4& w);
// The bottom axis after T blanks, its tick labels under the plot that starts at lastT, and an
// empty line.
void mPutIntervalAxis(const INT4& T, const INT4& lead, const INT4& groups, const INT4& w, const double& step,
                      const INT4& lastT, const double& t0);
// The titles of the bound columns; their width is added to count, which then is the plot start.
void mPutIntervalColumnTitles(const INT4& kind, INT4& count);
// The extra title line of one-sided tables, after `skip` columns.
void mPutIntervalDifferenceTitle(const INT4& kind, const INT4& skip);
