// Estimates of a fitted probit model for each group (level of its factor): the group's intercept
// with its variance and its covariance with the stress coefficient, percentiles of the tolerance
// distribution with standard errors and fiducial (Fieller) or normal-theory limits, the response
// probability at a stress with its limits, and the tolerance distribution's location and scale.
// Everything is computed on the transformed stress scale and back-transformed at the end.
#pragma once
#include "base/types.h"

#include <vector>

// The parameters are b0, the level effects e_2 .. e_L, the stress coefficient beta (and the
// natural response rate after them, not used here); the covariance is packed upper-triangular,
// (i, j) with i <= j at i + j(j-1)/2 from 1, over at least those L + 1 parameters.
struct ProbitGroupMoments {
    double a = 0.0;     // b0 + e_g
    double v = 0.0;     // Var(a_g)
    double k = 0.0;     // -Cov(a_g, beta)
    double beta = 0.0;  // the stress coefficient
    double vBeta = 0.0; // Var(beta)
};
ProbitGroupMoments mGroupInterceptMoments(const std::vector<double>& theta, const std::vector<double>& packed,
                                          INT4 levels, INT4 group);

// The quantile of the link's standard distribution (1 logistic, 2 normal, 3 smallest extreme
// value); the missing value for p outside (0, 1).
double mProbitLinkQuantile(INT4 link, double p);

// Fieller's limits of num / den; both missing when the interval is not bounded.
void mFiellerLimits(double num, double den, double z, double cov, double vNum, double vDen, double& lower,
                    double& upper);
// The delta-method standard error of x = num / den.
double mRatioSe(double x, double den, double vNum, double cov, double vDen);

struct ProbitEstimate {
    double estimate, se, lower, upper;
};
// The percentile of percent p (a proportion) for the group: on the transformed scale, then
// back-transformed for transform 1 (log base 10) or 2 (ln); `normal` asks for normal-theory
// limits in place of fiducial ones.
ProbitEstimate mProbitPercentile(INT4 link, INT4 transform, const ProbitGroupMoments& m, double p, double z,
                                 bool normal);

// The tolerance distribution of the group on the transformed scale: location -a/beta, scale
// |1/beta|, their standard errors and covariance.
struct ProbitTolerance {
    double location, scale, seLocation, seScale, covariance;
};
ProbitTolerance mToleranceDistribution(const ProbitGroupMoments& m);

// The probability of response at the raw stress s for the group, C + (1 - C) F(a + beta x), with
// limits from those of x taken as the ratio (beta x) / beta (Fieller's, or normal-theory): each
// end goes through the linear predictor and the link, then the natural response. The limits are
// ordered, lower first; missing when unbounded or when the stress cannot be transformed.
struct ProbitProbability {
    double p, lower, upper;
};
ProbitProbability mProbitResponseAt(INT4 link, INT4 transform, const ProbitGroupMoments& m, double rate,
                                    double s, double z, bool normal);
// The probability of no response, 1 - P, with the limits 1 - upper and 1 - lower.
ProbitProbability mProbitSurvivalAt(INT4 link, INT4 transform, const ProbitGroupMoments& m, double rate,
                                    double s, double z, bool normal);

// The relative potency of level i to level j (i < j, from 1) of the factor under a log stress
// scale: the log potency (e_i - e_j) / beta (e_1 = 0) back-transformed, with its limits.
struct ProbitPotency {
    INT4 i, j;
    double potency, lower, upper;
};
// Pairs (1, 2), (1, 3), .., (1, L), (2, 3), .., (L - 1, L); theta and packed as for the moments.
std::vector<ProbitPotency> mRelativePotencies(const std::vector<double>& theta,
                                              const std::vector<double>& packed, INT4 levels, INT4 transform,
                                              double z, bool normal);
