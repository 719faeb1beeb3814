// The plots of probit analysis (PROBIT's PPLO and SPLO): the probability plot of each group's
// observed response proportions (their nonparametric estimate: the proportions made monotone in
// the stress, weighted by the trials) with the fitted percentile line and its limits, and the
// survival plot of the probability of no response over the stress range of every group with its
// limits, and the cumulative failure plot of the probability of response (CPLO) with its limits
// and the observed proportions of responders. One curve per group, at most 10 a graph. With a
// natural response rate C the probability plot's points are the proportions net of it,
// (p - C) / (1 - C), as the fitted line is the tolerance distribution alone.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/probit_estimates.h"

#include <string>
#include <vector>

struct ProbitPlotGroup {
    std::string label;
    std::vector<double> stress, events, trials; // per observed stress level (raw stress)
    ProbitGroupMoments moments;
};

struct ProbitPlotInput {
    INT4 link = 2;      // 1 logistic, 2 normal, 3 smallest extreme value
    INT4 transform = 0; // 0 none, 1 log base 10, 2 ln of the stress
    std::vector<ProbitPlotGroup> groups;
    std::vector<double> percents; // the requested percents (proportions); the standard ones follow
    bool normal = false;          // normal-theory limits (NAPP) in place of fiducial ones
    double rate = 0.0;            // the natural response rate of the response curves
    bool limits = false;          // CI: confidence lines
    double confidence = 95.0, z = 1.959963984540054;
    INT4 response = 0, stress = 0; // the columns, for the titles and the data-axis label
    bool probabilityPlot = false, survivalPlot = false;
    bool cumulativePlot = false; // CPLO: the probability of response over the stress range
    bool print = false;          // PRTG: the plotted values are listed in the session
};

// The probability of response (cumulative) or of no response over lo..hi in 201 stresses, with the
// natural response rate, and when `limits` the limits of the stress (fiducial, or normal-theory
// with `normal`) taken through the linear predictor.
LifePlotCurve mProbitStressCurve(const ProbitPlotInput& in, const ProbitGroupMoments& m, double lo, double hi,
                                 bool cumulative);

// The life distribution of a link and stress transform (normal, lognormal, lognormal base 10,
// logistic, loglogistic, Weibull, extreme value).
INT4 mProbitDistribution(INT4 link, INT4 transform);
// The nonparametric estimate of response proportions at increasing stresses: the weighted
// proportions pooled where they decrease.
std::vector<double> mMonotoneProportions(const std::vector<double>& events,
                                         const std::vector<double>& trials);

// A response proportion net of the natural response rate (Abbott's formula), within [0, 1];
// unchanged when the rate is 0.
double mNetOfNaturalResponse(double p, double rate);
// The observed proportions of responders of a group at its stresses in increasing order (the
// stresses come back in `stress`); missing where a stress had no trials.
std::vector<double> mProbitObservedProportions(const ProbitPlotGroup& g, std::vector<double>& stress);

void mDrawProbitPlots(const ProbitPlotInput& in);
