// ACF, PACF and CCF: the autocorrelation, partial autocorrelation and cross correlation
// functions of time series, printed as a correlogram (values with a character bar chart).
#pragma once
#include "base/types.h"

#include <vector>

// ACF [K] series [storage] and PACF [K] series [storage]; tells them apart by the command word.
void mExecAcf();
// CCF [K] series1 series2.
void mExecCcf();

// The mean of the values and the sum of their squared deviations from it.
void mMeanAndSquares(const std::vector<double>& x, double& mean, double& ss);
// r(k) = sum over t = 1..n-k of (x(t) - mean)(x(t+k) - mean) / ss, k = 1..K, into result(0..K-1).
void mAutocorrelations(const double* x, INT4 n, double* result, INT4 K, double mean, double ss);
// The partial autocorrelations phi(k,k), k = 1..K, of the autocorrelations r(0..K-1) by the
// Durbin-Levinson recursion.
void mPartialAutocorrelations(INT4 K, const double* r, double* result);
// The default number of lags for n values when `useDefault`; in every case at most n - 1.
void mDefaultAcfLags(INT4 n, bool useDefault, INT4& K);
// mode -1: the cross correlation of two series (2K + 1 values, lags -K..K, `lags` = 2K + 1);
// mode 0: a partial autocorrelation; mode > 0: an autocorrelation of series 1.
void mPrintCorrelogram(const double* values, INT4 lags, INT4 mode, INT4 series1, INT4 series2);
