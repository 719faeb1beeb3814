// The life distributions and the likelihood of a location-scale regression model for censored
// observations. Three standardized families (normal, logistic, smallest extreme value) stand
// behind the nine distributions; the times of the log-location-scale distributions arrive on the
// log scale. Given the parameters (location coefficients, then the scale when the model has
// one) these routines give the log-likelihood of the times, its score and the observed
// information (the negative Hessian), for exact, left, right and interval censored cases with
// their counts.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <vector>

// The standardized families' functions of z.
double mStdNormalDensity(double z);
double mStdNormalCdf(double z);
double mStdNormalLogDensity(double z);
double mStdNormalLogCdf(double z);
double mStdNormalDensitySlope(double z);
double mStdNormalScore(double z);
double mStdNormalScoreSlope(double z);
double mStdNormalHazard(double z);
double mStdNormalHazardSlope(double z);
double mStdNormalQuantile(double p);

double mStdLogisticDensity(double z);
double mStdLogisticCdf(double z);
double mStdLogisticLogDensity(double z);
double mStdLogisticLogCdf(double z);
double mStdLogisticDensitySlope(double z);
double mStdLogisticScore(double z);
double mStdLogisticScoreSlope(double z);
double mStdLogisticHazard(double z);
double mStdLogisticHazardSlope(double z);
double mStdLogisticQuantile(double p);

double mStdEvDensity(double z);
double mStdEvCdf(double z);
double mStdEvLogDensity(double z);
double mStdEvLogCdf(double z);
double mStdEvDensitySlope(double z);
double mStdEvScore(double z);
double mStdEvScoreSlope(double z);
double mStdEvHazard(double z);
double mStdEvHazardSlope(double z);
double mStdEvQuantile(double p);

// One family's functions.
struct LifeFamily {
    double (*density)(double);
    double (*cdf)(double);
    double (*logDensity)(double);
    double (*logCdf)(double);
    double (*densitySlope)(double);
    double (*score)(double);
    double (*scoreSlope)(double);
    double (*hazard)(double);
    double (*hazardSlope)(double);
    double (*quantile)(double);
};

// The family of a distribution code; null for a code that is not a life distribution.
const LifeFamily* mLifeFamily(INT4 distribution);

// The data of one fit: the cases (times on the model scale) and their design rows, p location
// columns per case in row-major order; an empty design means the intercept alone.
struct LifeFitData {
    std::vector<LifeCase> cases;
    INT4 designColumns = 1;
    std::vector<double> design;

    // Element j (from 0) of the design row of case i (from 0).
    double x(std::size_t i, INT4 j) const {
        return design.empty() ? 1.0 : design[i * static_cast<std::size_t>(designColumns) + j];
    }
};

// Accelerating-variable transform of a design row: offsets count the intercept as 0 and 0 means
// not used. The element at offset a is transformed by the first code, at b by the second; with
// c > 0 and k = 0 the element at c becomes x(a)·x(b), with k > 0 the k - 1 elements from c on
// become x(q + j)·x(a), j = 0 .. k - 2.
struct LifeAccelDesign {
    INT4 codes[2] = {ACCEL_LINEAR, ACCEL_LINEAR};
    INT4 a = 0, b = 0, c = 0, q = 0, k = 0;
};
void mLifeDesignRowTransform(const LifeAccelDesign& accel, std::vector<double>& row);

// The log-likelihood of the times at theta (n = p + s parameters, s = 1 with a scale). False,
// with L missing, when it does not exist (a nonpositive scale, a missing parameter, a case of
// probability 0).
bool mLifeLogLikelihood(const LifeFitData& data, INT4 distribution, INT4 scaleFlag,
                        const std::vector<double>& theta, double& L);

// The score g (n) and observed information (packed upper triangle of n by n, (i, j) at
// i + j(j-1)/2 from 1, here index i - 1 + j(j-1)/2) at theta. With a free scale and |c| > 1e-12
// they are those of the coordinates in which the intercept is replaced by beta_1 + c·sigma.
void mLifeScoreInformation(const LifeFitData& data, INT4 distribution, INT4 scaleFlag, bool lastFixed,
                           double c, const std::vector<double>& theta, std::vector<double>& g,
                           std::vector<double>& info);

// Index (from 0) of element (i, j), 1 <= i <= j, of a packed upper triangle.
inline std::size_t mPackedAt(INT4 i, INT4 j) {
    return static_cast<std::size_t>(i - 1 + j * (j - 1) / 2);
}
