// Probability helpers shared by the power and sample-size commands, the tests of means and
// proportions and the distribution commands: normal, t, F and chi-square probabilities, P values
// by alternative, critical values, noncentral forms and their inverses, and the binomial, Poisson
// and hypergeometric distributions with their inverses.
//
// An input at or above the missing value M (or not a number) gives M. Argument contracts are
// assertions (source "ProbUtil.cpp"); after one the function goes on where a value can still be
// formed and gives M where it cannot. "Alternative": -1 lower tail, 0 two-sided, +1 upper tail.
// The Ref forms take every argument by reference and write the result to their last argument.
#pragma once
#include "base/types.h"

// Continuous distributions.
double mNormalCdfC(double x, double mu, double sigma);
double mNormalPValue(double z, INT4 alternative);
double mNormalCriticalValue(double alpha, bool oneSided);
double mNoncentralTCdfC(double t, double df, double noncentrality);
double mTCriticalValue(double alpha, INT4 df, bool oneSided);
double mStudentTPValue(double t, double df, INT4 alternative);
double mNoncentralTInverse(double p, double df, double noncentrality);
double mNoncentralFCdfC(double x, double df1, double df2, double noncentrality);
double mFCriticalValue(double alpha, INT4 df1, INT4 df2);
double mNoncentralFInverse(double p, double df1, double df2, double noncentrality);
double mFPValue(double x, INT4 df1, INT4 df2, INT4 alternative);
double mChiSquareUpperTailC(double x, double df);
double mNoncentralChiSqInverse(double p, double df, double noncentrality);

void mNoncentralTInverseRef(const double& p, const double& df, const double& noncentrality, double& result);
void mNoncentralFInverseRef(const double& p, const double& df1, const double& df2,
                            const double& noncentrality, double& result);
void mNoncentralChiSqInverseRef(const double& p, const double& df, const double& noncentrality,
                                double& result);

// Binomial with n trials and success probability p.
// P(X <= k), or P(X >= k) when upper.
double mBinomialCdf(INT4 k, INT4 n, double p, bool upper);
double mBinomialPmf(INT4 k, INT4 n, double p);
// The smallest k with P(X <= k) >= prob (M when the search fails).
double mBinomialInverse(double prob, INT4 n, double p);
double mBinomialPValue(INT4 k, INT4 n, double p, INT4 alternative);
double mBinomialLogLikelihoodRatio(INT4 n, INT4 k, double p);

double mBinomialInverseRef(const double& prob, const INT4& n, const double& p, double& result);
void mBinomialCdfRef(const INT4& k, const INT4& n, const double& p, double& result);
void mBinomialPmfRef(const INT4& k, const INT4& n, const double& p, double& result);

// Poisson with mean mu.
double mPoissonCdf(INT4 k, double mu);
double mPoissonInverse(double prob, double mu);
void mPoissonCdfRef(const INT4& k, const double& mu, double& result);
double mPoissonInverseRef(const double& prob, const double& mu, double& result);

// Hypergeometric: population N with M successes, sample n.
double mHypergeometricPmf(INT4 x, INT4 N, INT4 M, INT4 n);
// The working support: max(0, M + n - N) .. min(n, M), the lower end raised past the values
// whose mass is below exp(-709). False when N, M, n are not a valid population and sample.
bool mHypergeometricRange(INT4 N, INT4 M, INT4 n, INT4& lower, INT4& upper);
// Cumulative probabilities or masses of count values, each to full relative precision (a
// cumulative probability from the smaller of its two tails).
void mHypergeometricCdf(const double* values, INT4 count, INT4 N, INT4 M, INT4 n, double* results);
void mHypergeometricPdf(const double* values, INT4 count, INT4 N, INT4 M, INT4 n, double* results);
// For each probability: the smallest value x with P(X <= x) >= p (judged on P(X > x) <= 1 - p
// above 1/2, each within 64 roundings), and when bracket is set, P(X <= x) and P(X <= x - 1) (0 at
// the lower end).
void mHypergeometricInverse(const double* probs, INT4 count, INT4 N, INT4 M, INT4 n, double* values,
                            double* upperProbs, double* lowerProbs, bool bracket);

void mHypergeometricCdfRef(const double* values, const INT4& count, const INT4& N, const INT4& M,
                           const INT4& n, double* results);
void mHypergeometricPdfRef(const double* values, const INT4& count, const INT4& N, const INT4& M,
                           const INT4& n, double* results);
void mHypergeometricInverseRef(const double* probs, const INT4& count, const INT4& N, const INT4& M,
                               const INT4& n, double* values, double* upperProbs, double* lowerProbs,
                               const INT4& bracket);

// Random helpers of the design dialogs: sets the uniform generator's base and returns the base
// that reproduces the state before; fills count successive uniform numbers.
double mExchangeRandomBase(double base);
void mFillUniform(INT4 count, double* values);
