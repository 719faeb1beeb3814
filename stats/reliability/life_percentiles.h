// Percentiles and survival probabilities of a fitted life distribution with their standard
// errors (delta method) and normal-approximation limits. The time goes to the model scale
// (logarithm for the log-location-scale distributions), the location is the linear predictor of
// a design row and the scale the last parameter.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <vector>

// A fitted model: theta (location coefficients, then the scale unless the distribution has none)
// and the packed covariance of theta. With a fixed scale the covariance may cover the location
// coefficients only; the scale then counts as known.
struct LifeFittedModel {
    INT4 distribution = LIFE_WEIBULL;
    std::vector<double> theta;
    std::vector<double> covariance;
    bool lowerBoundOnly = false; // theta is a lower confidence bound (no failures)
};

// An estimate with its standard error and limits; every field is missing when it cannot be
// computed. With a lower bound only, the bound is in `lower` and the others are missing.
struct LifeEstimate {
    double estimate = kMissingValue;
    double se = kMissingValue;
    double lower = kMissingValue;
    double upper = kMissingValue;
};

double mLinearPredictor(INT4 k, const std::vector<double>& x, const std::vector<double>& theta);
double mTimeToModelScale(INT4 distribution, double t);
double mStdQuantileByCode(INT4 distribution, double p);
double mStdSurvivalByCode(INT4 distribution, double z);
double mLifePercentile(INT4 distribution, double mu, double sigma, double p);
// g'Vg over the first n elements (V packed); a covariance shorter than n(n+1)/2 leaves the last
// parameters out (known).
double mQuadraticForm(const std::vector<double>& g, const std::vector<double>& V);
void mLifePercentileLimits(INT4 distribution, double z, double tp, double seY, double& lower, double& upper);
void mLifeSurvivalLimits(INT4 distribution, double z, double zHat, double se, double& lower, double& upper);

// The percentile at probability p for design row x (x = {1} for a distribution fit), with z the
// normal quantile of the interval.
LifeEstimate mEvaluatePercentile(const LifeFittedModel& model, const std::vector<double>& x, double p,
                                 double z);
// What the fiducial limits of a percentile need from probit analysis: the factor by which the
// percentile on the model scale is multiplied and the variance terms of the ratio's numerator
// and denominator (Fieller's method).
struct LifeFiducialTerms {
    double factor = 1.0;
    double v12 = 0.0, v11 = 0.0, v22 = 0.0;
};
// The percentile of a distribution fit (x = {1}) with its standard error and normal limits, or
// with fiducial limits when `fiducial` is given.
LifeEstimate mEvaluatePercentileLimits(const LifeFittedModel& model, double p, double z,
                                       const LifeFiducialTerms* fiducial);
// The survival probability at time t.
LifeEstimate mEvaluateSurvival(const LifeFittedModel& model, const std::vector<double>& x, double t,
                               double z);

// Density and distribution function of the times at t.
double mLifeDensityAtTime(const LifeFittedModel& model, const std::vector<double>& x, double t);
double mLifeCdfAtTime(const LifeFittedModel& model, const std::vector<double>& x, double t);
