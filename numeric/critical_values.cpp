#include "numeric/critical_values.h"

#include "base/missing_value.h"
#include "numeric/critical_value_integrals.h"
#include "numeric/dist_kernels.h"
#include "services/output_line.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

constexpr std::string_view kCriticalValuesModule = "MATHUTIL";
constexpr INT4 kTableGroupsFirst = 3;
constexpr INT4 kTableGroupsLast = 10;
constexpr INT4 kTableDfLast = 60;

// Upper 5% points of the studentized range to 2 decimals, k = 3..10 by rows, df = 1..60.
constexpr double kTukeyTable[8][60] = {
    {26.98, 8.33, 5.91, 5.04, 4.60, 4.34, 4.17, 4.04, 3.95, 3.88, 3.82, 3.77, 3.73, 3.70, 3.67,
     3.65,  3.63, 3.61, 3.59, 3.58, 3.56, 3.55, 3.54, 3.53, 3.52, 3.51, 3.51, 3.50, 3.49, 3.49,
     3.48,  3.48, 3.47, 3.47, 3.46, 3.46, 3.45, 3.45, 3.45, 3.44, 3.44, 3.44, 3.43, 3.43, 3.43,
     3.43,  3.42, 3.42, 3.42, 3.42, 3.41, 3.41, 3.41, 3.41, 3.41, 3.40, 3.40, 3.40, 3.40, 3.40},
    {32.82, 9.80, 6.82, 5.76, 5.22, 4.90, 4.68, 4.53, 4.42, 4.33, 4.26, 4.20, 4.15, 4.11, 4.08,
     4.05,  4.02, 4.00, 3.98, 3.96, 3.94, 3.93, 3.91, 3.90, 3.89, 3.88, 3.87, 3.86, 3.85, 3.85,
     3.84,  3.83, 3.83, 3.82, 3.81, 3.81, 3.80, 3.80, 3.79, 3.79, 3.79, 3.78, 3.78, 3.78, 3.77,
     3.77,  3.77, 3.76, 3.76, 3.76, 3.76, 3.75, 3.75, 3.75, 3.75, 3.74, 3.74, 3.74, 3.74, 3.74},
    {37.09, 10.88, 7.50, 6.29, 5.67, 5.31, 5.06, 4.89, 4.76, 4.65, 4.57, 4.51, 4.45, 4.41, 4.37,
     4.33,  4.30,  4.28, 4.25, 4.23, 4.21, 4.20, 4.18, 4.17, 4.15, 4.14, 4.13, 4.12, 4.11, 4.10,
     4.09,  4.09,  4.08, 4.07, 4.07, 4.06, 4.05, 4.05, 4.04, 4.04, 4.03, 4.03, 4.03, 4.02, 4.02,
     4.01,  4.01,  4.01, 4.01, 4.00, 4.00, 4.00, 3.99, 3.99, 3.99, 3.99, 3.98, 3.98, 3.98, 3.98},
    {40.42, 11.74, 8.04, 6.71, 6.03, 5.63, 5.36, 5.17, 5.02, 4.91, 4.82, 4.75, 4.69, 4.64, 4.59,
     4.56,  4.52,  4.49, 4.47, 4.45, 4.42, 4.41, 4.39, 4.37, 4.36, 4.35, 4.33, 4.32, 4.31, 4.30,
     4.29,  4.28,  4.28, 4.27, 4.26, 4.25, 4.25, 4.24, 4.24, 4.23, 4.23, 4.22, 4.22, 4.21, 4.21,
     4.20,  4.20,  4.20, 4.19, 4.19, 4.19, 4.18, 4.18, 4.18, 4.18, 4.17, 4.17, 4.17, 4.17, 4.16},
    {43.13, 12.44, 8.48, 7.05, 6.33, 5.90, 5.61, 5.40, 5.24, 5.12, 5.03, 4.95, 4.88, 4.83, 4.78,
     4.74,  4.70,  4.67, 4.65, 4.62, 4.60, 4.58, 4.56, 4.54, 4.53, 4.51, 4.50, 4.49, 4.47, 4.46,
     4.45,  4.45,  4.44, 4.43, 4.42, 4.41, 4.41, 4.40, 4.39, 4.39, 4.38, 4.38, 4.37, 4.37, 4.36,
     4.36,  4.36,  4.35, 4.35, 4.34, 4.34, 4.34, 4.33, 4.33, 4.33, 4.32, 4.32, 4.32, 4.32, 4.31},
    {45.40, 13.03, 8.85, 7.35, 6.58, 6.12, 5.82, 5.60, 5.43, 5.30, 5.20, 5.12, 5.05, 4.99, 4.94,
     4.90,  4.86,  4.82, 4.79, 4.77, 4.74, 4.72, 4.70, 4.68, 4.67, 4.65, 4.64, 4.63, 4.61, 4.60,
     4.59,  4.58,  4.57, 4.56, 4.56, 4.55, 4.54, 4.53, 4.53, 4.52, 4.51, 4.51, 4.50, 4.50, 4.49,
     4.49,  4.49,  4.48, 4.48, 4.47, 4.47, 4.47, 4.46, 4.46, 4.46, 4.45, 4.45, 4.45, 4.44, 4.44},
    {47.34, 13.54, 9.18, 7.60, 6.80, 6.32, 6.00, 5.77, 5.60, 5.46, 5.35, 5.27, 5.19, 5.13, 5.08,
     5.03,  4.99,  4.96, 4.92, 4.90, 4.87, 4.85, 4.83, 4.81, 4.79, 4.77, 4.76, 4.74, 4.73, 4.72,
     4.71,  4.70,  4.69, 4.68, 4.67, 4.66, 4.66, 4.65, 4.64, 4.63, 4.63, 4.62, 4.62, 4.61, 4.61,
     4.60,  4.60,  4.59, 4.59, 4.58, 4.58, 4.58, 4.57, 4.57, 4.57, 4.56, 4.56, 4.56, 4.55, 4.55},
    {49.04, 13.99, 9.46, 7.83, 7.00, 6.49, 6.16, 5.92, 5.74, 5.60, 5.49, 5.40, 5.32, 5.25, 5.20,
     5.15,  5.11,  5.07, 5.04, 5.01, 4.98, 4.96, 4.94, 4.92, 4.90, 4.88, 4.86, 4.85, 4.84, 4.82,
     4.81,  4.80,  4.79, 4.78, 4.77, 4.76, 4.76, 4.75, 4.74, 4.73, 4.73, 4.72, 4.72, 4.71, 4.71,
     4.70,  4.70,  4.69, 4.69, 4.68, 4.68, 4.67, 4.67, 4.67, 4.66, 4.66, 4.66, 4.65, 4.65, 4.65},
};

// The range integrand's single correlation value 1/sqrt(2) with factor sqrt(2).
constexpr double kRangeLambda[1] = {1.0 / std::numbers::sqrt2};
constexpr double kRangeMu[1] = {std::numbers::sqrt2};
constexpr INT4 kRangeCount[1] = {1};

// True when the search used all its steps without reaching the root: the probability at the last
// estimate still misses the target by more than the search's tolerance.
bool unconverged(ComparisonIntegrand integrand, INT4 a2, const double* a3, const double* a4, const INT4* a5,
                 INT4 a6, double dfReal, double target, double root, INT4 status, INT4 iterations) {
    constexpr INT4 kSteps = 9;
    constexpr double kTolerance = 1E-4;
    if (status != CRITICAL_FIRST_START || iterations < kSteps)
        return false;
    const double p = mStudentizedProbability(integrand, a2, a3, a4, a5, a6, root, dfReal, -1.0);
    return !(std::fabs(p - target) <= kTolerance);
}

} // namespace

void mTukeyTableLookup(const INT4& df, const INT4& k, const double& alpha, double& value) {
    value = kMissingValue;
    if (std::fabs(alpha - 0.05) <= 1E-12 && k >= kTableGroupsFirst && k <= kTableGroupsLast && df >= 1 &&
        df <= kTableDfLast)
        value = kTukeyTable[k - kTableGroupsFirst][df - 1];
}

double mTukeyCriticalValue(const double& alpha, const INT4& k, const INT4& df) {
    if (k == 2)
        return std::numbers::sqrt2 * mTQuantileHill(alpha, df);
    double value = kMissingValue;
    mTukeyTableLookup(df, k, alpha, value);
    if (value < kMissingValue)
        return value;
    mInitCriticalValueConstants();
    const double target = 1.0 - alpha;
    const double dfReal = df;
    double upper = 0.0, lower = 0.0;
    mTukeyCriticalBracket(k, target, df, dfReal, upper, lower);
    double root = kMissingValue;
    INT4 status = 0, iterations = 0;
    mSolveCriticalValue(mRangeIntegrand, k, kRangeLambda, kRangeMu, kRangeCount, 1, dfReal, -1.0, target,
                        lower, upper, root, status, iterations);
    if (status == CRITICAL_NO_BRACKET) {
        mPutInternalError(kCriticalValuesModule, "459100");
        return kMissingValue;
    }
    if (unconverged(mRangeIntegrand, k, kRangeLambda, kRangeMu, kRangeCount, 1, dfReal, target, root, status,
                    iterations)) {
        mPutInternalError(kCriticalValuesModule, "459200");
        return kMissingValue;
    }
    return std::round(100.0 * std::numbers::sqrt2 * root) / 100.0;
}

double mTukeyUpperTail(const double& t, const INT4& k, const INT4& df) {
    mInitCriticalValueConstants();
    const double dfReal = df;
    return 1.0 - mStudentizedProbability(mRangeIntegrand, k, kRangeLambda, kRangeMu, kRangeCount, 1, t,
                                         dfReal, -1.0);
}

double mManyToOneCriticalValue(ComparisonIntegrand integrand, const double& x1, const double& x2,
                               const double& alpha, const INT4& k, const INT4& df,
                               const DistinctCorrelations& c, std::string_view label,
                               std::string_view unconvergedLabel) {
    const double target = 1.0 - alpha;
    const double dfReal = df;
    double root = kMissingValue;
    INT4 status = 0, iterations = 0;
    double lower = x1, upper = x2;
    mSolveCriticalValue(integrand, k, c.values.data(), c.factors.data(), c.counts.data(), c.m, dfReal, -1.0,
                        target, lower, upper, root, status, iterations);
    if (status == CRITICAL_NO_BRACKET) {
        mPutInternalError(kCriticalValuesModule, label);
        return kMissingValue;
    }
    if (unconverged(integrand, k, c.values.data(), c.factors.data(), c.counts.data(), c.m, dfReal, target,
                    root, status, iterations)) {
        mPutInternalError(kCriticalValuesModule, unconvergedLabel);
        return kMissingValue;
    }
    return root;
}

double mManyToOneUpperTail(ComparisonIntegrand integrand, const double& d, const INT4& k, const INT4& df,
                           const DistinctCorrelations& c) {
    mInitCriticalValueConstants();
    const double dfReal = df;
    return 1.0 - mStudentizedProbability(integrand, k, c.values.data(), c.factors.data(), c.counts.data(),
                                         c.m, d, dfReal, -1.0);
}
