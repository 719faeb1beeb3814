// The standard error of a coefficient from its variance, and the P values of its test statistic,
// as the coefficient tables of the fits print them: the Z of a maximum-likelihood fit (logistic
// regression, probit analysis, life regression) and the T of a least-squares fit (regression,
// ARIMA).
#pragma once
#include "base/types.h"

// The two-sided normal P of z (not missing): 1 when |z| <= 1e-10, else the chi-square upper tail
// of z^2 with 1 degree of freedom.
double mNormalTestP(double z);
// The two-sided P of t with df degrees of freedom, as the F upper tail of t^2 with 1 and df;
// missing when t is.
double mTTestP(double t, INT4 df);
// sqrt(variance), 0 for a negative variance (rounding below an exact 0).
double mStandardError(double variance);
// mStandardError, or missing when the variance is.
double mStandardErrorOrMissing(double variance);
