// The plots of the distribution analysis commands (LTES, LTAB): the probability plot with the
// fitted lines, the parametric and nonparametric survival plots and the parametric and
// nonparametric hazard plots, one curve per problem and at most 10 curves a graph. The driver
// keeps what each problem's fit and nonparametric estimate gave; the plots are drawn after the
// last problem.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_characteristics.h"
#include "stats/reliability/life_goodness_of_fit.h"
#include "stats/reliability/life_percentiles.h"

#include <string>
#include <vector>

struct DistPlotProblem {
    std::string label;
    INT4 response = 0; // the problem's response column
    // the parametric fit
    bool fitted = false;
    LifeFittedModel model;
    bool scaleFixed = false;
    LifePlotPoints points;
    double first = 0.01, last = 0.99; // probabilities of the first and last plot point
    double andersonDarling = kMissingValue, correlation = kMissingValue;
    bool correlationShown = false;
    double failures = 0.0, censored = 0.0;
    // the nonparametric estimate: survival (with its standard error) and hazard at the times
    bool nonparametric = false;
    std::vector<double> times, survival, se, hazard;
    std::vector<double> hazardTimes; // the times of the hazard values when not `times` (actuarial)
    double mean = kMissingValue, median = kMissingValue, iqr = kMissingValue;
    double endTime = kMissingValue; // the problem's last time
};

// The plots the settings ask for (g_DistAnalysisSettings), of the problems in order.
void mDistributionAnalysisPlots(const std::vector<DistPlotProblem>& problems);

// The curve of one problem for a plot kind: plot points with the fitted line (kind 0), the
// parametric survival or hazard curve (3, 5) or the nonparametric estimate (4, 6). `grid` holds
// the probabilities of the fitted line.
struct LifePlotCurve;
void mDistributionPlotCurve(INT4 kind, const DistPlotProblem& p, const std::vector<double>& grid, double z,
                            bool limits, INT4 side, LifePlotCurve& curve);
