// The probability plots of the residuals of regression with life data (LREG's SPPL and EPPL):
// the standardized residuals on the probability axis of the fitted family (the extreme-value
// family of the Weibull and the exponential, the normal of the lognormal, the logistic of the
// loglogistic) and the Cox-Snell residuals on the exponential's axis, each with its plotting
// positions (censored residuals counting as censored) and the line of the standard distribution.
// One curve per problem, at most 10 a graph.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

// The residuals of one problem: cases whose start is the residual, in any order.
struct LifeResidualSample {
    std::string label;
    INT4 response = 0;
    std::vector<LifeCase> cases;
};

// The distribution whose probability axis shows the standardized residuals of `distribution`.
INT4 mStandardizedResidualFamily(INT4 distribution);

// Draws the plot of `kind` (LIFE_PLOT_COX_SNELL or LIFE_PLOT_STANDARDIZED) of the samples.
void mLifeResidualPlots(INT4 kind, INT4 distribution, INT4 estimation, const std::vector<INT4>& censorColumns,
                        const std::vector<LifeResidualSample>& samples);
