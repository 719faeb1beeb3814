// Probability integrals of the multiple comparisons: the studentized range (Tukey), many-to-one
// comparisons (Dunnett, two-sided) and comparisons with the best (one-sided). Values are in t
// units: a critical value c multiplies the standard error of a difference, so the studentized
// range point is sqrt(2) c.
//
// P(c) is the expectation, over s = sqrt(V/df) with V chi-square on df degrees of freedom, of an
// integrand over the standard normal distribution: a 48-point Gauss-Legendre rule over s and a
// 48-point Gauss-Hermite rule over the normal, with normal tails from a table. Above 240 degrees
// of freedom s is taken as known (s = 1). Engine routines: arguments by reference.
#pragma once
#include "base/types.h"

// An integrand: (a2, c, s, a3, a4, a5, a6). For the range a2 = k, a3 = {1/sqrt(2)},
// a4 = {sqrt(2)}, a6 = 1; for many-to-one comparisons a3 = the G distinct correlation factors
// lambda_g, a4 = mu_g = 1/sqrt(1 - lambda_g^2), a5 = their multiplicities and a6 = G.
using ComparisonIntegrand = double (*)(const INT4& a2, const double& c, const double& s, const double* a3,
                                       const double* a4, const INT4* a5, const INT4& a6);

// Sets the shared constants (sqrt(2), the 240 degrees-of-freedom limit) and the quadrature and
// normal tables; callers run it before the other routines.
void mInitCriticalValueConstants();

// Starting values of the root search for confidence p: out2 the critical value of a single
// comparison, out1 the Sidak value for m comparisons (m = k(k-1)/2 for the range, k - 1 for the
// many-to-one brackets, whose callers pass the number of comparisons plus 1 as k). Student t
// points up to 240 degrees of freedom, normal quantiles above.
void mTukeyCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal, double& out1,
                           double& out2);
void mOneSidedCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal,
                              double& out1, double& out2);
void mDunnettCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal,
                             double& out1, double& out2);

// Statuses of mSolveCriticalValue.
enum : INT4 {
    CRITICAL_NO_BRACKET = -1,  // both starts on one side of the target: the root is not written
    CRITICAL_CONVERGED = 1,    // regula falsi converged
    CRITICAL_FIRST_START = 3,  // the first start met the tolerance, or 9 steps did not converge
    CRITICAL_SECOND_START = 4, // the second start met the tolerance
};

// Solves P(c) = target by regula falsi (Illinois halving) from x1 and x2 (updated as the bracket
// narrows), at most 9 steps; tolerance 1E-4 on P and 5E-4 on the half bracket. With a2 = 2 the
// search runs even when the starts do not bracket the root.
void mSolveCriticalValue(ComparisonIntegrand integrand, const INT4& a2, const double* a3, const double* a4,
                         const INT4* a5, const INT4& a6, const double& dfReal, const double& upperLimit,
                         const double& target, double& x1, double& x2, double& root, INT4& status,
                         INT4& iterations);

// P(c): the expectation of the integrand over s; upperLimit < 0 takes the upper end of the s
// range from the chi-square quantile at 0.999995.
double mStudentizedProbability(ComparisonIntegrand integrand, const INT4& a2, const double* a3,
                               const double* a4, const INT4* a5, const INT4& a6, const double& c,
                               const double& dfReal, const double& upperLimit);

// P(range of k standard normals <= 2 a3 a4 c s / sqrt(2)), i.e. <= sqrt(2) c s for the range's
// arguments.
double mRangeIntegrand(const INT4& k, const double& c, const double& s, const double* a3, const double* a4,
                       const INT4* a5, const INT4& a6);
// E over z of prod_g Phi(mu_g (lambda_g z + c s))^n_g.
double mOneSidedIntegrand(const INT4& a2, const double& c, const double& s, const double* lambda,
                          const double* mu, const INT4* counts, const INT4& groups);
// E over z of prod_g (Phi(mu_g (lambda_g z + c s)) - Phi(mu_g (lambda_g z - c s)))^n_g.
double mDunnettIntegrand(const INT4& a2, const double& c, const double& s, const double* lambda,
                         const double* mu, const INT4* counts, const INT4& groups);

// q(i) = 1 - Phi(x(i)), i = 1..n, by linear interpolation in a six-decimal table of Phi on
// [0, 4.5]; |x| >= 4.5 gives exactly 0 or 1.
void mNormalUpperTails(const INT4& n, const double* x, double* q);
