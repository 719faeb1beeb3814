// Numeric helpers shared by the code outside the engine (classes, dialogs, command objects): a
// closeness test, the bracketed root finder behind every inverse distribution function and the
// power and sample-size solvers, wrappers of the incomplete beta and gamma kernels with argument
// checks, rounding, binomial coefficients and factorials as integers, and the ordering of a row
// list by the size of its groups. The Ref forms take their
// arguments by reference so that engine routines can call them.
//
// A broken argument contract is reported as an assertion (source "MathUtilC.cpp") and the helper
// goes on.
#pragma once
#include "base/types.h"

// True when |a - b| <= eps max(|a|, |b|) + t, eps = 1E-12, t = 1E-30 when dMagnitude is 0 and
// eps dMagnitude / 100 otherwise.
bool mAreNearlyEqual(double a, double b, double dMagnitude);
INT4 mAreNearlyEqualRef(const double& a, const double& b, const double& dMagnitude);
// True when |x - a| <= r |x| or |x - a| <= t.
bool mIsWithinTolerance(double x, double a, double r, double t);

// The function whose root mFindRoot seeks: f(x, data).
using RootFunction = double (*)(double x, void* data);

// A root of f in [xL, xR], where f(xL) and f(xR) have opposite signs (or one end is a root
// within the function tolerance max(1E-30, 1E-13 |dTol|)): secant steps with the Illinois
// halving. In integer mode the result is the first integer above floor(xL) at which f has the
// sign of f(xR) (or is 0). The missing value with note 26 when f is missing or not a number at
// an evaluated point, when the ends do not bracket a root, or when the search does not end
// within its step limit.
double mFindRoot(double xL, double xR, RootFunction f, void* data, bool bInteger, double dTol);

// A tail probability of a continuous distribution: P(X <= x), or P(X > x) when upper; the missing
// value (or not a number) when it cannot be formed.
using TailFunction = double (*)(double x, bool upper, void* data);

// The quantile x with P(X <= x) = p, 0 < p < 1, of a continuous distribution on [lowest,
// highest] (lowest is 0 or below, highest above 0) from its tails: it solves P(X <= x) = p for
// p <= 1/2 and P(X > x) = 1 - p above, so that a p near 1 keeps the digits of its small
// complement. The root is bracketed from `start` by factors of 4 in magnitude, narrowed by
// geometric halving to a factor 2, then by secant steps with the Illinois halving (bisection
// where they stall) to the spacing of doubles. The missing value with note 26 when a tail cannot
// be formed or no root lies in the range.
double mTailQuantile(double p, TailFunction tail, void* data, double lowest, double highest, double start);

// I_x(a, b), or 1 - I_x(a, b) when bUpper; the missing value when the kernel rejects the
// arguments.
double mIncompleteBetaC(double x, double a, double b, bool bUpper);
// P(a, x), or Q(a, x) when bUpper; the missing value when the kernel rejects the arguments.
double mIncompleteGammaC(double x, double a, bool bUpper);
// ln Gamma(x) for x > 0; the missing value for other x.
double mLogGammaC(double x);

// |a| when b >= 0, else -|a|.
double mTransferSign(double a, double b);
// floor(x + 0.5): halves round up, also for negative x.
double mRound(double x);
double mRoundRef(const double& x);
double mFloorRef(const double& x);
double mCeilRef(const double& x);

// C(n, k) as an integer; 0 when it exceeds 2.147E9 or the arguments break 0 <= k <= n.
INT4 mChoose(INT4 i4N, INT4 i4K);
INT4 mChooseRef(const INT4& i4N, const INT4& i4K);
// ln C(n, k); the missing value when the arguments break 0 <= k <= n.
double mLogChoose(INT4 i4N, INT4 i4K);
// n! as an integer; 0 when it exceeds 2.147E9 or n < 0.
INT4 mFactorialC(INT4 i4N);
