// Probability helpers of the continuous distributions: normal, t, F and chi-square probabilities,
// P values by alternative, critical values, and the noncentral forms with their inverses (root
// searches on the tail that holds the probability).
#include "numeric/prob_helpers.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "numeric/dist_kernels.h"
#include "numeric/missing_checks.h"
#include "numeric/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kContinuousFile = "ProbUtil.cpp";
constexpr double kNoncentralityLimit = 4.294E9;
constexpr double kSearchLimit = 1.0E30;

// Reports a broken argument contract with its text and this line; the caller goes on.
#define CHECK_CONTINUOUS_ARG(holds, text)                                                                    \
    do {                                                                                                     \
        if (!(holds))                                                                                        \
            mAssert(text, kContinuousFile, __LINE__);                                                        \
    } while (0)

bool checkAlternative(INT4 alternative) {
    if (alternative < -1) {
        mAssert("i4Alternative >= -1", kContinuousFile, __LINE__);
        return false;
    }
    if (alternative > 1) {
        mAssert("i4Alternative <= +1", kContinuousFile, __LINE__);
        return false;
    }
    return true;
}

struct Target {
    double df1, df2, noncentrality;
};

// The tails of the t, each to its own digits: the upper tail at t is the lower one at -t of the
// opposite noncentrality.
double noncentralTTail(double x, bool upper, void* data) {
    const auto& t = *static_cast<Target*>(data);
    INT4 fault = 0;
    const double c = upper ? mNoncentralTCdf(-x, t.df1, -t.noncentrality, fault)
                           : mNoncentralTCdf(x, t.df1, t.noncentrality, fault);
    return fault != 0 || mIsMissingOrAbove(c) ? kMissingValue : c;
}

// The tails of the F: the incomplete beta ratio and its complement, or their Poisson mixtures.
double noncentralFTail(double x, bool upper, void* data) {
    const auto& t = *static_cast<Target*>(data);
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    return mNoncentralFTail(x, t.df1, t.df2, t.noncentrality, upper);
}

// The tails of the chi-square: the gamma ratios P and Q, or their Poisson mixtures.
double noncentralChiSqTail(double x, bool upper, void* data) {
    const auto& t = *static_cast<Target*>(data);
    const double c = mNoncentralChiSqTail(x, t.df1, t.noncentrality, upper);
    // 2 is the error value of the central path's gamma ratio
    return mIsMissingOrAbove(c) || c == 2.0 ? kMissingValue : c;
}

} // namespace

double mNormalCdfC(double x, double mu, double sigma) {
    CHECK_CONTINUOUS_ARG(sigma > 0.0, "dSigma > 0.0");
    if (mIsMissingOrAbove(x) || mIsMissingOrAbove(mu) || mIsMissingOrAbove(sigma))
        return kMissingValue;
    return mNormalCdfScaled(x, mu, sigma);
}

double mNormalPValue(double z, INT4 alternative) {
    if (!checkAlternative(alternative) || mIsMissingOrAbove(std::fabs(z)))
        return kMissingValue;
    if (alternative == -1)
        return mNormalCdf(z);
    if (alternative == 1)
        return 1.0 - mNormalCdf(z);
    return 2.0 * (1.0 - mNormalCdf(std::fabs(z)));
}

double mNormalCriticalValue(double alpha, bool oneSided) {
    if (mIsMissingOrAbove(alpha))
        return kMissingValue;
    const double prob = oneSided ? 1.0 - alpha : 1.0 - alpha / 2.0;
    CHECK_CONTINUOUS_ARG(prob > 0.0, "dProb > 0.0");
    CHECK_CONTINUOUS_ARG(prob < 1.0, "dProb < 1.0");
    return mNormalQuantileChecked(prob);
}

double mNoncentralTCdfC(double t, double df, double noncentrality) {
    CHECK_CONTINUOUS_ARG(df > 0.0, "dDF > 0.0");
    if (mIsMissingOrAbove(t) || mIsMissingOrAbove(df) || mIsMissingOrAbove(std::fabs(noncentrality)) ||
        std::fabs(noncentrality) > std::sqrt(kNoncentralityLimit))
        return kMissingValue;
    INT4 fault = 0;
    const double c = mNoncentralTCdf(t, df, noncentrality, fault);
    return fault != 0 ? kMissingValue : std::clamp(c, 0.0, 1.0); // AS 66's 2E-8 may carry it outside
}

double mTCriticalValue(double alpha, INT4 df, bool oneSided) {
    CHECK_CONTINUOUS_ARG(alpha > 0.0, "dProb > 0.0");
    CHECK_CONTINUOUS_ARG(alpha < 1.0, "dProb < 1.0");
    CHECK_CONTINUOUS_ARG(df > 0, "i4DF > 0");
    if (mIsMissingOrAbove(alpha))
        return kMissingValue;
    double result;
    mTQuantile(alpha, df, oneSided ? 1 : 2, result);
    return result;
}

double mStudentTPValue(double t, double df, INT4 alternative) {
    CHECK_CONTINUOUS_ARG(df > 0.0, "dDF > 0.0");
    if (!checkAlternative(alternative) || mIsMissingOrAbove(t) || mIsMissingOrAbove(df))
        return kMissingValue;
    double result = kMissingValue;
    mStudentTProbability(t, df, alternative, result);
    return result;
}

double mNoncentralTInverse(double p, double df, double noncentrality) {
    CHECK_CONTINUOUS_ARG(df > 0.0, "dDF > 0.0");
    CHECK_CONTINUOUS_ARG(p > 0.0, "dProb > 0.0");
    CHECK_CONTINUOUS_ARG(p < 1.0, "dProb < 1.0");
    if (mIsMissingOrAbove(p) || mIsMissingOrAbove(df) ||
        !(std::fabs(noncentrality) <= std::sqrt(kNoncentralityLimit)) || !(p > 0.0 && p < 1.0))
        return kMissingValue;
    // The central t is symmetric about 0, its median; the two tails are computed each with its
    // own digits, a rounding apart, and the search would land that far beside it.
    if (noncentrality == 0.0 && p == 0.5)
        return 0.0;
    Target target{df, 0.0, noncentrality};
    return mTailQuantile(p, noncentralTTail, &target, -kSearchLimit, kSearchLimit, noncentrality);
}

double mNoncentralFCdfC(double x, double df1, double df2, double noncentrality) {
    CHECK_CONTINUOUS_ARG(df1 > 0.0, "dDFNum > 0.0");
    CHECK_CONTINUOUS_ARG(df2 > 0.0, "dDFDenom > 0.0");
    CHECK_CONTINUOUS_ARG(noncentrality >= 0.0, "dNoncentrality >= 0.0");
    if (mIsMissingOrAbove(x) || mIsMissingOrAbove(df1) || mIsMissingOrAbove(df2) ||
        !(noncentrality <= kNoncentralityLimit))
        return kMissingValue;
    if (x <= 0.0)
        return 0.0;
    return mFCdfNoncentral(x, df1, df2, noncentrality);
}

double mFCriticalValue(double alpha, INT4 df1, INT4 df2) {
    return mNoncentralFInverse(1.0 - alpha, df1, df2, 0.0);
}

double mNoncentralFInverse(double p, double df1, double df2, double noncentrality) {
    CHECK_CONTINUOUS_ARG(df1 > 0.0, "dDFNum > 0.0");
    CHECK_CONTINUOUS_ARG(df2 > 0.0, "dDFDenom > 0.0");
    CHECK_CONTINUOUS_ARG(noncentrality >= 0.0, "dNoncentrality >= 0.0");
    if (p == 0.0)
        return 0.0;
    CHECK_CONTINUOUS_ARG(p > 0.0, "dProb > 0.0");
    CHECK_CONTINUOUS_ARG(p < 1.0, "dProb < 1.0");
    if (mIsMissingOrAbove(p) || mIsMissingOrAbove(df1) || mIsMissingOrAbove(df2) ||
        !(noncentrality <= kNoncentralityLimit) || !(p > 0.0 && p < 1.0))
        return kMissingValue;
    Target target{df1, df2, noncentrality};
    return mTailQuantile(p, noncentralFTail, &target, 0.0, kSearchLimit, 1.0);
}

double mFPValue(double x, INT4 df1, INT4 df2, INT4 alternative) {
    CHECK_CONTINUOUS_ARG(df1 > 0, "i4DFNum > 0");
    CHECK_CONTINUOUS_ARG(df2 > 0, "i4DFDenom > 0");
    CHECK_CONTINUOUS_ARG(x >= 0.0, "dX >= 0.0");
    if (mIsMissingOrAbove(x))
        return kMissingValue;
    if (alternative < -1 || alternative > 1) {
        mAssert("false", kContinuousFile, __LINE__);
        return kMissingValue;
    }
    if (x == 0.0)
        return alternative == -1 ? 0.0 : 1.0;
    const double c = mNoncentralFCdfC(x, df1, df2, 0.0);
    if (mIsMissingOrAbove(c))
        return kMissingValue;
    if (alternative == -1)
        return c;
    if (alternative == 1)
        return 1.0 - c;
    return 2.0 * std::min(c, 1.0 - c);
}

double mChiSquareUpperTailC(double x, double df) {
    CHECK_CONTINUOUS_ARG(x >= 0.0, "dX >= 0.0");
    CHECK_CONTINUOUS_ARG(df > 0.0, "dDF > 0.0");
    if (mIsMissingOrAbove(x) || mIsMissingOrAbove(df))
        return kMissingValue;
    if (x == 0.0)
        return 1.0;
    return mIncompleteGammaC(x / 2.0, df / 2.0, true);
}

double mNoncentralChiSqInverse(double p, double df, double noncentrality) {
    CHECK_CONTINUOUS_ARG(df > 0.0, "dDF > 0.0");
    CHECK_CONTINUOUS_ARG(noncentrality >= 0.0, "dNoncentrality >= 0.0");
    CHECK_CONTINUOUS_ARG(p > 0.0, "dProb > 0.0");
    CHECK_CONTINUOUS_ARG(p < 1.0, "dProb < 1.0");
    if (mIsMissingOrAbove(p) || mIsMissingOrAbove(df) || !(noncentrality <= kNoncentralityLimit) ||
        !(p > 0.0 && p < 1.0))
        return kMissingValue;
    Target target{df, 0.0, noncentrality};
    return mTailQuantile(p, noncentralChiSqTail, &target, 0.0, kSearchLimit, df + noncentrality);
}

void mNoncentralTInverseRef(const double& p, const double& df, const double& noncentrality, double& result) {
    result = mNoncentralTInverse(p, df, noncentrality);
}

void mNoncentralFInverseRef(const double& p, const double& df1, const double& df2,
                            const double& noncentrality, double& result) {
    result = mNoncentralFInverse(p, df1, df2, noncentrality);
}

void mNoncentralChiSqInverseRef(const double& p, const double& df, const double& noncentrality,
                                double& result) {
    result = mNoncentralChiSqInverse(p, df, noncentrality);
}

#undef CHECK_CONTINUOUS_ARG
