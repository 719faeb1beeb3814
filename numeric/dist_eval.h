// Per-distribution evaluation routines of the distribution commands: the cumulative probability
// or density of each continuous distribution at one value, and its quantile. Engine routines:
// arguments by reference.
//
// The location-scale routines work on the standardized value z = (x - C)/D that the caller forms
// and divide densities by D themselves; beta, F, chi-square and t take x itself. Quantile
// routines return the standardized quantile. The dispatching routines take the command code
// (cumulative or density) and the distribution number from g_DistCommandState.
//
// Faults leave the result at the missing value M and queue note 26 ("Arithmetic fault") or note
// 44 ("Answer may be inaccurate"); a log-gamma failure in a value kept once per command sets the
// command's stop flag. Internal errors are reported under the module name "CDF     ".
#pragma once
#include "base/types.h"

// Cumulative probability (command code 1) or density (code 2) of distribution 1..16 at z; the
// result stays as the caller preset it where nothing is computed.
void mContinuousCdfPdf(const double& z, double& result, const double& A, const double& B, const double& E,
                       const double& D, INT4& once);

// Beta (code 1: a = A, b = B) or F (code 7: df1 = A, df2 = B, noncentrality E) cumulative
// probability (mode 1) or density (mode 2) at x. Sets result to M and stop to 0 at entry.
void mBetaFDistribution(const double& x, const INT4& mode, const INT4& code, const double& A, const double& B,
                        const double& E, INT4& once, double& result, INT4& stop);

// I_x(p, q) by algorithm AS 63 (accuracy 1E-7), with lnBeta = ln B(p, q).
void mIncompleteBetaAS63(const double& p, const double& q, const double& x, const double& lnBeta,
                         double& result);

// Gamma (shape A, scale D) or chi-square (df A, noncentrality E) cumulative probability or
// density.
void mGammaChiSqCdfPdf(const double& z, double& result, const double& A, const double& D, const double& E);

// Tukey lambda distribution with shape lambda. Does nothing unless the result was preset to M.
void mLambdaCdfPdf(const double& z, double& result, const double& lambda, const double& D);

// Weibull (shape A), normal, or lognormal (A, B location and scale of ln X).
void mNormalFamilyCdfPdf(const double& z, double& result, const double& A, const double& B, const double& D);

// Student t: density for mode 2, else cumulative probability, with df degrees of freedom and
// noncentrality delta (cumulative only). The density sets once to 1 and sets stop when its
// constant cannot be formed.
void mTDistribution(const double& t, double& result, const INT4& mode, INT4& stop, const double& df,
                    const double& delta, const double& D, INT4& once);

// Standardized quantile of distribution 1..16 (the caller has checked the range of p).
void mContinuousQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                         INT4& once);
// Beta, F and t quantiles.
void mBetaFTQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                     INT4& once);
// Chi-square, gamma, lognormal, normal and Weibull quantiles.
void mGammaNormalQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                          INT4& once);

// Standard normal quantile, algorithm AS 241 (PPND16, about 16 digits); M for p <= 0 or p >= 1.
void mNormalQuantile(const double& p, double& result);

// Quantile of the gamma distribution with shape a and scale 1 (lnGammaA = ln Gamma(a)).
void mGammaQuantile(const double& a, const double& lnGammaA, const double& p, double& result);

// P(X <= x) of the chi-square with df degrees of freedom and noncentrality nc.
double mChiSquareCdf(const double& x, const double& df, const double& nc);
// P(X <= x) of the gamma distribution with shape a and scale b.
double mGammaCdfScaled(const double& x, const double& a, const double& b);
