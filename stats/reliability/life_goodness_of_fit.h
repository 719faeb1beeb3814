// Goodness of fit of a fitted life distribution to its plot points: the adjusted
// Anderson-Darling statistic (maximum-likelihood fits) and the correlation of the plot points
// (least-squares fits).
#pragma once
#include "base/types.h"
#include "stats/reliability/life_percentiles.h"

#include <vector>

// The plot points in ascending time order: times and their plotting positions on the
// probability axis (-ln(1 - p) for the exponential, the family quantile Q(p) otherwise).
struct LifePlotPoints {
    std::vector<double> times;
    std::vector<double> positions;
    std::vector<double> counts; // weights of the correlation; empty for 1 each
};

// N times the integral of (a - F)^2 / (F (1 - F)) dF over the pieces of the probability scale
// between the fitted F(t_i), a being the empirical value p_i of each piece; missing without
// points.
double mAndersonDarling(const LifeFittedModel& model, const LifePlotPoints& points, double N);

// Correlation of the times on the model scale with their plotting positions; missing unless
// both vary.
double mPlotCorrelation(INT4 distribution, const LifePlotPoints& points);
