// Critical values and P values of the multiple comparisons: Tukey's studentized range, Dunnett's
// many-to-one comparisons (two-sided) and Hsu's comparisons with the best (one-sided). Engine
// routines of the module "MATHUTIL": arguments by reference; alpha is the family error rate.
//
// Values of the many-to-one procedures are in t units. The correlation of comparisons i and j
// is lambda(i) lambda(j), |lambda(i)| < 1, for the k values lambda(1..k).
//
// When the root search cannot bracket the critical value, or uses all its steps without reaching
// it, the front ends report an internal error ("MATHUTIL", which queues message 63 with severity
// 4) and return the missing value, so that callers, which stop on a pending error, never use an
// unset or unconverged value.
#pragma once
#include "base/types.h"

class CellStore;

// q(alpha; k, df): for k = 2 sqrt(2) times the two-sided t point (not rounded); the 5% table for
// k = 3..10 and df <= 60; otherwise the integrated value rounded to 2 decimals.
double mTukeyCriticalValue(const double& alpha, const INT4& k, const INT4& df);
// The 5% table entry when |alpha - 0.05| <= 1E-12, 3 <= k <= 10 and df <= 60 (callers pass
// df >= 1); otherwise the missing value.
void mTukeyTableLookup(const INT4& df, const INT4& k, const double& alpha, double& value);
// P(Q > sqrt(2) t) for the studentized range Q of k means, t the difference in t units.
double mTukeyUpperTail(const double& t, const INT4& k, const INT4& df);

// Many-to-one comparisons of k treatments with a control: the two-sided critical value and the
// P value of |t| = d.
double mDunnettCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                             CellStore& store);
double mDunnettUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store);
// Comparisons with the best: the one-sided critical value and the upper-tail P value of t = d.
double mHsuCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store);
double mHsuUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda, CellStore& store);

// Reduces lambda(1..k) to m distinct values in ascending order with their multiplicities and the
// factors 1/sqrt(1 - lambda^2), in work areas of k items that it pushes (an index area first):
// multiplicities from integer slot multiplicitySlot, values and factors from cells valueCell and
// factorCell. Returns at once, with nothing set, when the command has an error-grade message
// after the pushes.
void mDistinctCorrelationFactors(const INT4& k, const double* lambda, INT4& m, INT4& multiplicitySlot,
                                 INT4& valueCell, INT4& factorCell, CellStore& store);
