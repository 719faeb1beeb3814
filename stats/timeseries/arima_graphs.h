// The graphs of the ARIMA command: the series plot with the forecasts and their limits, the
// autocorrelation and partial autocorrelation functions of the residuals with their limits
// (graph requests), and the shared residual plots.
#pragma once
#include "base/types.h"

#include <vector>

enum : INT4 { ARIMA_GRAPH_SERIES = 1, ARIMA_GRAPH_ACF = 2, ARIMA_GRAPH_PACF = 3 };

struct ArimaGraphForecasts {
    const std::vector<double>* forecast = nullptr;
    const std::vector<double>* lower = nullptr;
    const std::vector<double>* upper = nullptr;
    INT4 origin = 0;
};

// One graph request of kind 1 (y: the series' rows), 2 (the residual autocorrelations) or 3 (the
// partial autocorrelations); n is the number of residuals behind the limits; S the period.
void mDrawArimaGraph(INT4 kind, INT4 series, const std::vector<double>& y,
                     const ArimaGraphForecasts* forecasts, INT4 period, INT4 n);
// The limits of the residual autocorrelations r(1..K) of n residuals: 2 sqrt(1/n) at lag 1 and
// 2 sqrt((1 + 2 (r_1^2 + ... + r_{k-1}^2))/n) at lag k.
std::vector<double> mResidualAcfLimits(const std::vector<double>& r, INT4 n);
// The default step of time-axis ticks for N points.
INT4 mTickIncrement(INT4 N);
// The step of the time-axis ticks for N points and the period S.
INT4 mTimeTickStep(INT4 N, INT4 S);
