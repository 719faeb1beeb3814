// The printed tables of the distribution analysis: the parameter table of a fitted
// distribution, the goodness-of-fit lines, the one-line characteristic table, the probability
// plot positions of right-censored data, and the Kaplan-Meier estimate with its tables.
#pragma once

#include "stats/reliability/life_goodness_of_fit.h"
#include "stats/reliability/life_problem_set.h"

#include <vector>

// The shown estimate and standard error of parameter i (1 or 2) from the internal (mu, sigma)
// form: the Weibull scale exp(mu) and shape 1/sigma, the exponential shape 1.
void mTableParameterEstimate(bool noFailure, INT4 distribution, INT4 i, bool setParameter,
                             const std::vector<double>& est, const std::vector<double>& se, double& e,
                             double& s);
void mParameterConfidenceLimits(INT4 distribution, double z, INT4 i, double m, double s, double& lower,
                                double& upper);
// The parameter table: its heading and the two rows (Shape above Scale for the Weibull and the
// exponential, Location above Scale otherwise).
void mPutParameterTable(INT4 side, bool noFailure, bool setParameter, double confidence, double z,
                        INT4 distribution, const std::vector<double>& est, const std::vector<double>& se);
void mPutGoodnessOfFit(double andersonDarling, bool correlationShown, double correlation);
// The heading line of a normal-theory confidence interval (two-sided) or bound of `confidence`
// percent.
void mPutNormalLimitsHeading(INT4 side, double confidence);
// The limits columns of a row: lower and upper (two-sided), else the one bound.
void mPutLimitsCells(INT4 side, double lower, double upper);
// characteristic 1 mean, 2 median
void mPutCharacteristicTable(INT4 side, INT4 characteristic, double confidence, double estimate, double se,
                             double lower, double upper);

// Probability plot positions of right-censored cases in time order (raw times): method 1
// modified Kaplan-Meier, 2 Kaplan-Meier, 3 Herd-Johnson, 4 the product-limit form of Blom's
// scores; tie mode 1 every unit, 2 the average of tied units, 3 the largest.
LifePlotPoints mRightPlotPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                   const std::vector<LifeCase>& cases, double units);

// The Kaplan-Meier estimate of exact and right-censored cases in time order (raw times).
struct KaplanMeierResult {
    std::vector<double> times, atRisk, failed, survival, se, hazard;
    double mean = kMissingValue, meanSe = kMissingValue;
    double q1 = kMissingValue, median = kMissingValue, q3 = kMissingValue;
};
KaplanMeierResult mKaplanMeier(const std::vector<LifeCase>& cases, double units);
void mPutKaplanMeierTables(const KaplanMeierResult& km, INT4 side, INT4 detail, double confidence, double z);
// lower = max(p - z se, 0), upper = min(p + z se, 1); missing when p or se is.
void mNormalProbabilityLimits(double p, double se, double z, double& lower, double& upper);

// The log-rank (kind 1) and Wilcoxon (kind 2) comparison of the survival curves of k samples,
// each given by its exact and right-censored cases in time order (raw times).
struct SurvivalComparison {
    std::vector<double> u[2]; // scores
    std::vector<double> v[2]; // k by k covariance, row-major
    double statistic[2] = {kMissingValue, kMissingValue};
    double p[2] = {kMissingValue, kMissingValue};
};
SurvivalComparison mCompareSurvivalCurves(const std::vector<std::vector<LifeCase>>& samples);
void mPutSurvivalComparison(const SurvivalComparison& c, INT4 detail);

// The survival table of a nonparametric estimate (rows first..last, from 0) and the Turnbull
// tables (from output level 2).
void mPutSurvivalTable(INT4 side, std::size_t first, std::size_t last, double confidence,
                       const std::vector<double>& times, const std::vector<double>& survival,
                       const std::vector<double>& se, double z);
void mPutTurnbullTables(INT4 side, INT4 detail, const std::vector<double>& lower,
                        const std::vector<double>& upper, const std::vector<double>& p,
                        const std::vector<double>& pSe, const std::vector<double>& survival,
                        const std::vector<double>& survivalSe, double confidence, double z);

// u'A^-1 u over the first m components of the k by k matrix A (row-major), by Cholesky; missing
// when that block is not positive definite.
double mQuadraticInverse(const std::vector<double>& u, const std::vector<double>& A, std::size_t k,
                         std::size_t m);

// The Wald test of L theta = c with theta's covariance V (n by n, row-major).
struct WaldResult {
    double statistic = kMissingValue, p = kMissingValue;
    INT4 df = 0;
    bool failed = true;
};
WaldResult mWaldTest(const std::vector<double>& theta, const std::vector<double>& V,
                     const std::vector<std::vector<double>>& L, const std::vector<double>& c);
