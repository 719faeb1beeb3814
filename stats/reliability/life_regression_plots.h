// The probability plots of the residuals of regression with life data (LREG's SPPL and EPPL):
// the standardized residuals on the probability axis of the fitted family (the extreme-value
// family of the Weibull and the exponential, the normal of the lognormal, the logistic of the
// loglogistic) and the Cox-Snell residuals on the exponential's axis, each with its plotting
// positions (censored residuals counting as censored) and the line of the standard distribution.
// One curve per problem, at most 10 a graph.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

// The residuals of one problem: cases whose start is the residual, in any order.
struct LifeResidualSample {
    std::string label;
    INT4 response = 0;
    std::vector<LifeCase> cases;
    // start/end data: the cases are intervals of residuals (left-censored ones at their end), whose
    // plot points come from the Turnbull estimate
    bool arbitrary = false;
};

// The distribution whose probability axis shows the standardized residuals of `distribution`.
INT4 mStandardizedResidualFamily(INT4 distribution);

// The exponential's mean fitted by maximum likelihood to exact, right-, left- and interval-censored
// cases (times in `start`, and `end` for left-censored and interval cases).
double mExponentialMeanOfIntervals(const std::vector<LifeCase>& cases);

// The adjusted Anderson-Darling statistic of one curve of a plot against its line: a sample of
// residuals, or a level (the values of its accelerating variables) of a plot at each level.
struct LifeFitStatistic {
    std::vector<double> level;
    std::vector<std::string> texts; // per variable: a text factor's level, empty for a number
    double value = kMissingValue;
};

// Draws the plot of `kind` (LIFE_PLOT_COX_SNELL or LIFE_PLOT_STANDARDIZED) of the samples; with
// `print` (PRTG) each sample's "Plotting positions" and "Fitted line" are listed in the session.
void mLifeResidualPlots(INT4 kind, INT4 distribution, INT4 estimation, const std::vector<INT4>& censorColumns,
                        const std::vector<LifeResidualSample>& samples, bool print = false);
// The Anderson-Darling statistic of one sample's points in that plot against its line (the
// standard distribution, or the exponential of the Cox-Snell residuals' fitted mean).
double mLifeResidualStatistic(INT4 kind, INT4 distribution, const std::vector<INT4>& censorColumns,
                              const LifeResidualSample& sample);

// The probability plot of the fitted model at each level of the accelerating variable (LREG's
// AFPP, a model of one accelerating variable): per level its plotting positions and the line of
// the model's percentiles at that level; or, for AIPP, of the distribution fitted to the level's
// data alone (maximum likelihood; a level whose fit fails has no line). `cases` hold the raw times; `levels`
// the variable's value of each case.
struct LifeLevelPlotInput {
    INT4 distribution = 6;
    INT4 transform = 0; // LifeAccelRelation of the variable
    std::vector<double> theta, covariance;
    std::vector<LifeCase> cases;
    std::vector<double> levels;
    INT4 response = 0;
    std::vector<INT4> censorColumns;
    double z = 1.959963984540054;
    // AIPP: the distribution fitted at each level by itself in place of the model
    bool individual = false;
    std::vector<LifeCase> modelCases; // the same cases on the model's time scale
    // start/end data: each level's plot points from the Turnbull estimate of its intervals
    bool arbitrary = false;
    // the fitted model's confidence limits (AFPP's ONEC 1: on the design-value lines, ALLC 2: on
    // every line) at `confidence` percent
    INT4 limits = 0;
    // CI: the confidence limits on every line of the plot, the individual fits' from each level's
    // own fit
    bool allLimits = false;
    double confidence = 95.0;
    // the fitted model's line at the design value (the use condition) after the levels' curves
    double designValue = kMissingValue;
    // a model of two predictors: per case the values of both level variables (a level is a
    // combination) and its design row (model scale, the constant first); the transforms of the title
    std::vector<std::vector<double>> levelKeys, designRows;
    // per level variable: the levels of a text factor, whose key values are their positions (from
    // 1) in this list; empty for a numeric variable
    std::vector<std::vector<std::string>> levelTexts;
    std::vector<INT4> transforms;
    // lines of the fitted model at design rows (labels and model-scale rows), after the levels
    std::vector<std::string> designLabels;
    std::vector<std::vector<double>> designLineRows;
    // PRTG: the plotted values listed in the session, each level's "Plotting positions" and
    // "Fitted line", after the plot's title line
    bool print = false;
};
// With `statistics` each level's Anderson-Darling statistic against its line is added to it.
void mLifeFittedModelPlot(const LifeLevelPlotInput& in, std::vector<LifeFitStatistic>* statistics = nullptr);
