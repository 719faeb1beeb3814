// Distribution kernels: the incomplete beta and gamma ratios, the normal, central and noncentral
// F, chi-square and noncentral chi-square and noncentral t distribution functions, and the
// normal, chi-square and Student t quantiles. Engine routines: arguments by reference.
//
// No kernel queues a message. Faults come back as status codes, as the missing value, or as
// internal-error reports after which the computation goes on; callers turn them into messages.
// Every series and iteration has a term limit, so no input makes a kernel loop without end.
#pragma once
#include "base/types.h"

// Machine parameters of IEEE double precision. mIntMachineParam (1..10): integer base, integer
// digits, largest integer, floating base, single precision digits, smallest and largest exponent,
// double precision digits, smallest and largest exponent (0 outside 1..10).
// mRealMachineParam: 1 the relative spacing 2^-52, 2 the smallest positive normal double, 3 the
// largest double.
INT4 mIntMachineParam(INT4 i);
double mRealMachineParam(INT4 i);

// Status codes of mIncompleteBetaRatio besides 0.
enum : INT4 {
    BETA_RATIO_NEGATIVE_SHAPE = 1, // a or b negative, or not finite
    BETA_RATIO_BOTH_ZERO = 2,      // a = b = 0
    BETA_RATIO_X_RANGE = 3,        // x outside [0, 1]
    BETA_RATIO_Y_RANGE = 4,        // y outside [0, 1]
    BETA_RATIO_X_PLUS_Y = 5,       // |x + y - 1| above three times the relative spacing
    BETA_RATIO_X_AND_A_ZERO = 6,   // x = a = 0
    BETA_RATIO_Y_AND_B_ZERO = 7,   // y = b = 0
    BETA_RATIO_NO_CONVERGENCE = 8, // a series or continued fraction reached its term limit
};

// w = I_x(a, b) and w1 = 1 - w for y = 1 - x (both given); 14 significant digits. w and w1 are
// 0 when ierr is not 0.
void mIncompleteBetaRatio(const double& a, const double& b, const double& x, const double& y, double& w,
                          double& w1, INT4& ierr);

// x^a y^b / Beta(a, b) for a, b > 0 and y = 1 - x, to full relative precision.
double mBetaPowerTerm(const double& a, const double& b, const double& x, const double& y);

// ans = P(a, x) and qans = Q(a, x). ind 0 asks for about 14 significant digits, 1 for 6, any
// other value for 3. ans = qans = 2 signals an error: a or x negative or not a number, both 0,
// an indeterminate result, or a series that reached its term limit.
void mIncompleteGammaPair(const double& a, const double& x, double& ans, double& qans, const INT4& ind);

// Phi(x) when upper is 0, else 1 - Phi(x); absolute accuracy about 1E-9 (1E-15 in the far tails).
double mNormalTail(const double& x, const INT4& upper);
// Phi(x) when upper is 0, else 1 - Phi(x), from the complementary error function: full relative
// precision in both tails (the tail beyond 5 standard deviations from e^(x*x/2) erfc(x/sqrt 2)
// times e^(-x*x/2) formed without the rounding of x*x).
double mNormalTailExact(const double& x, const INT4& upper);

// I_x(a, b) through mIncompleteBetaRatio; lnBeta and ifault are not read.
double mIncompleteBetaLower(const double& x, const double& a, const double& b, const double& lnBeta,
                            INT4& ifault);

// P(F <= f) with dfn and dfd degrees of freedom, or P(F > f) when upper; the missing value when
// the incomplete beta ratio rejects its arguments.
double mCentralFCdf(const double& f, const double& dfn, const double& dfd, bool upper = false);

// P(F' <= f) with noncentrality pnonc (Poisson-mixture sums from the mode until their terms fall
// below 1E-17 of the sum); the missing value for an argument that is not a number or when either
// sum reaches its limit of 1E7 terms.
double mNoncentralFCdf(const double& f, const double& dfn, const double& dfd, const double& pnonc);

// P(F' > f) when upper, else P(F' <= f): the same sums over the complements of the incomplete
// beta ratios, so that an upper tail keeps its own digits.
double mNoncentralFTail(const double& f, const double& dfn, const double& dfd, const double& pnonc,
                        bool upper);

// P(a, x) of the gamma distribution with shape a and scale 1; 2 on error (as mIncompleteGammaPair).
double mGammaCdf(const double& x, const double& a);

// P(chi-square' <= x) with df degrees of freedom and noncentrality pnonc, each Poisson-mixture
// sum running from the mode until its terms fall below 1E-17 of the sum; the missing value for
// an argument that is not a number or when either sum has not converged after 1000 terms (a
// noncentrality above about 1E5, whose Poisson weights spread wider than that, or a far lower
// tail of a noncentrality above 2000, whose sum runs down to the index 0).
double mNoncentralChiSqCdf(const double& x, const double& df, const double& pnonc);

// P(chi-square' > x) when upper, else P(chi-square' <= x): the same sums over Q(x/2, df/2 + i),
// so that an upper tail keeps its own digits.
double mNoncentralChiSqTail(const double& x, const double& df, const double& pnonc, bool upper);

// P(T' <= t) with df degrees of freedom and noncentrality delta (AS 243 for t >= 0). For t < 0 the
// lower tail keeps its own digits: for delta <= 0 as the same mixture over the complements of the
// incomplete beta ratios, for delta > 0 as an integral over the normal of the chi-square
// probability, so that the upper tail at t is this at -t and -delta. ifault 1: the series reached
// its 2000 terms; 2: df <= 0, an argument is not a number, the error bound stayed above 1E-13 or
// the integral did not settle. The result is the missing value whenever ifault is not 0.
double mNoncentralTCdf(const double& t, const double& df, const double& delta, INT4& ifault);

// P(a, x) with status 0; 0 with status 1 (a <= 0), 2 (x < 0) or 3 (the gamma ratio failed).
double mIncompleteGammaLower(const double& x, const double& a, INT4& status);

// z with Phi(z) = p (absolute accuracy about 1.5E-8). ifault 1 when min(p, 1 - p) < 1E-20 or p is
// not a number: the result is then 1E35 for p > 0.5 and -1E35 otherwise.
double mQuickNormalQuantile(const double& p, INT4& ifault);

// The chi-square quantile with v degrees of freedom (relative accuracy 5E-7), or -1 with
// ifault 1 (p outside [0.000002, 0.999998]), 2 (v <= 0), 3 (the incomplete gamma failed) or 4
// (no convergence within the iteration limit).
double mChiSquareQuantile(const double& p, const double& v, INT4& ifault);

// t > 0 with P(|T| > t) = q for n degrees of freedom (callers pass 0 < q <= 1, n >= 1): Hill's
// approximation (ACM algorithm 396), polished by Newton steps on the exact tail for n >= 3.
double mTQuantileHill(const double& q, const INT4& n);
