// Critical values and P values of the multiple comparisons: Tukey's studentized range, Dunnett's
// many-to-one comparisons (two-sided) and Hsu's comparisons with the best (one-sided), from the
// distributions of numeric/comparison_distributions. Engine routines of the module "MATHUTIL":
// arguments by reference; alpha is the family error rate.
//
// Values of the many-to-one procedures are in t units. The correlation of comparisons i and j
// is lambda(i) lambda(j), |lambda(i)| < 1, for the k values lambda(1..k).
//
// Where no critical value exists for the arguments (an error rate outside (0, 1)), the front ends
// report an internal error ("MATHUTIL", which queues message 63 with severity 4) and return the
// missing value, so that callers, which stop on a pending error, never use an unset value.
#pragma once
#include "base/types.h"

#include <string_view>
#include <vector>

// q(alpha; k, df), the upper alpha point of the studentized range of k means, unrounded: for
// k = 2 sqrt(2) times the two-sided t point.
double mTukeyCriticalValue(const double& alpha, const INT4& k, const INT4& df);
// P(Q > sqrt(2) t) for the studentized range Q of k means, t the difference in t units.
double mTukeyUpperTail(const double& t, const INT4& k, const INT4& df);

// The correlation values lambda(1..k) reduced to their m distinct values in ascending order, with
// their multiplicities and the factors 1/sqrt(1 - lambda^2).
struct DistinctCorrelations {
    std::vector<double> values, factors;
    std::vector<INT4> counts;
    INT4 m = 0;
};

// The many-to-one critical value (two-sided: of max |T|; else of max T), or the missing value
// with an internal error labelled `label` when there is none.
double mManyToOneCriticalValue(bool twoSided, const double& alpha, const INT4& df,
                               const DistinctCorrelations& c, std::string_view label);
// P(max |T| > d) (two-sided) or P(max T > d).
double mManyToOneUpperTail(bool twoSided, const double& d, const INT4& df, const DistinctCorrelations& c);
