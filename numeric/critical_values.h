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
#include "numeric/critical_value_integrals.h"

#include <string_view>
#include <vector>

// q(alpha; k, df): for k = 2 sqrt(2) times the two-sided t point (not rounded); the 5% table for
// k = 3..10 and df <= 60; otherwise the integrated value rounded to 2 decimals.
double mTukeyCriticalValue(const double& alpha, const INT4& k, const INT4& df);
// The 5% table entry when |alpha - 0.05| <= 1E-12, 3 <= k <= 10 and df <= 60 (callers pass
// df >= 1); otherwise the missing value.
void mTukeyTableLookup(const INT4& df, const INT4& k, const double& alpha, double& value);
// P(Q > sqrt(2) t) for the studentized range Q of k means, t the difference in t units.
double mTukeyUpperTail(const double& t, const INT4& k, const INT4& df);

// The correlation values lambda(1..k) reduced to their m distinct values in ascending order, with
// their multiplicities and the factors 1/sqrt(1 - lambda^2), as the many-to-one integrands take them.
struct DistinctCorrelations {
    std::vector<double> values, factors;
    std::vector<INT4> counts;
    INT4 m = 0;
};

// The root of a many-to-one critical value search between the starting values x1 and x2 (from
// the bracket routines), or the missing value with an internal error labelled `label` when they
// do not bracket it, or `unconvergedLabel` when the search does not converge.
double mManyToOneCriticalValue(ComparisonIntegrand integrand, const double& x1, const double& x2,
                               const double& alpha, const INT4& k, const INT4& df,
                               const DistinctCorrelations& c, std::string_view label,
                               std::string_view unconvergedLabel);
// 1 - P(d) for the many-to-one integrand over the reduced correlations.
double mManyToOneUpperTail(ComparisonIntegrand integrand, const double& d, const INT4& k, const INT4& df,
                           const DistinctCorrelations& c);
