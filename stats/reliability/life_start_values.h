// Starting values of life-data fits: typed starting values converted to the engine's parameters
// (for the Weibull shape and scale: sigma = 1/shape, mu = ln scale; for the exponential
// mu = ln mean), or default ones by least squares, choosing between an ordinary least-squares fit
// of the data and a fit of the failure times on their plotting-position scores by their
// log-likelihoods. Least-squares estimation takes the second fit as its estimates.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_distributions.h"

#include <vector>

struct LifeStartRequest {
    INT4 distribution = LIFE_WEIBULL;
    INT4 method = LIFE_MAXIMUM_LIKELIHOOD;
    INT4 problem = 1; // from 1
    bool lastFixed = false;
    std::vector<double> fixedValues; // one for all problems or one per problem (shape for Weibull)
    // typed starting values: one column for all problems or one per problem
    std::vector<std::vector<double>> typed;
    // several problems fitted together with one scale: a location per problem (the first
    // problem's, then differences from it) and the common scale; each typed column holds the
    // location (Weibull: shape) and the scale of its problem
    bool common = false;
    INT4 problems = 1;
    bool compare = true; // also try the plotting-position fit and keep the better start
    // the failure times of the problem on the model scale with their plotting-position scores
    // and counts (for the second candidate)
    std::vector<double> failureTimes, scores, counts;
};

// Fills theta (n = design columns + scale flag values) for the problem. False, with the error
// raised, when the typed values are not usable.
bool mLifeStartValues(const LifeStartRequest& request, const LifeFitData& data, std::vector<double>& theta);

// Least squares of y on the rows of x (row-major, k columns), each row and response multiplied by
// the square root of its weight; the coefficients and sqrt(SSR/(m - k)) (missing when m <= k).
void mLifeLeastSquaresStart(const std::vector<double>& x, INT4 k, const std::vector<double>& y,
                            const std::vector<double>& w, std::vector<double>& b, double& scale);

// Readers' checks of the typed starting values and of the fixed shapes or scales.
bool mLifeCheckStartColumns(INT4 startColumns, INT4 fixedCount, bool fixedIsShape, INT4 problems);
bool mLifeCheckStartCounts(bool lastFixed, const std::vector<INT4>& lengths, INT4 parameters);
