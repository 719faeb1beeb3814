// Quantiles of the continuous distributions of the distribution commands: closed forms for the
// location-scale families, root searches on the tail that holds p for beta, gamma, F, t and
// chi-square, and the standard normal quantile of AS 241.
#include "numeric/dist_eval.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_kernels.h"
#include "numeric/guarded.h"
#include "numeric/missing_checks.h"
#include "numeric/numeric_helpers.h"
#include "numeric/prob_helpers.h"
#include "numeric/special_functions.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kQuantileEps = 1.0E-12;
void note(INT4 id) {
    mQueueMessage(id, NOTE_MSG);
}

// ln p through the guarded logarithm, M passing through.
double safeLn(double v) {
    return mIsMissingOrAbove(v) ? kMissingValue : mSafeLn(v);
}

double lambdaQuantile(double p, double lambda) {
    if (p == 0.5)
        return 0.0;
    if (std::fabs(lambda) <= kQuantileEps) {
        const double a = safeLn(p), b = safeLn(1.0 - p);
        return mIsMissingOrAbove(a) || mIsMissingOrAbove(b) ? kMissingValue : a - b;
    }
    if (std::fabs(lambda - 1.0) <= kQuantileEps)
        return 2.0 * p - 1.0;
    if (std::fabs(lambda - 2.0) <= kQuantileEps)
        return p - 0.5;
    const double a = mSafePower(p, lambda), b = mSafePower(1.0 - p, lambda);
    return mIsMissingOrAbove(a) || mIsMissingOrAbove(b) ? kMissingValue : (a - b) / lambda;
}

struct Shapes {
    double a, b;
};

// I_x(a, b) or its complement, both to full precision.
double betaTail(double x, bool upper, void* data) {
    const auto& s = *static_cast<Shapes*>(data);
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    if (x >= 1.0)
        return upper ? 0.0 : 1.0;
    double w = 0.0, w1 = 0.0;
    INT4 ierr = 0;
    mIncompleteBetaRatio(s.a, s.b, x, 1.0 - x, w, w1, ierr);
    if (ierr != 0)
        return kMissingValue;
    return upper ? w1 : w;
}

// P(a, x) or Q(a, x).
double gammaTail(double x, bool upper, void* data) {
    const auto& s = *static_cast<Shapes*>(data);
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    double P = 0.0, Q = 0.0;
    mIncompleteGammaPair(s.a, x, P, Q, 0);
    if (P == 2.0)
        return kMissingValue;
    return upper ? Q : P;
}

// Beta quantile on the tail that holds p (note 26 and M when the search fails).
double betaQuantile(double p, double a, double b) {
    if (std::fabs(a - 1.0) <= kQuantileEps && std::fabs(b - 1.0) <= kQuantileEps)
        return p;
    if (std::fabs(a - 1.0) <= kQuantileEps && std::fabs(b - 2.0) <= kQuantileEps)
        return 1.0 - std::sqrt(1.0 - p);
    if (std::fabs(a - 2.0) <= kQuantileEps && std::fabs(b - 1.0) <= kQuantileEps)
        return std::sqrt(p);
    if (p <= 0.0)
        return 0.0;
    if (p >= 1.0)
        return 1.0;
    Shapes shapes{a, b};
    return mTailQuantile(p, betaTail, &shapes, 0.0, 1.0, a / (a + b));
}

} // namespace

void mContinuousQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                         INT4& once) {
    if (std::isnan(p))
        return;
    switch (g_DistCommandState.distribution) {
    case DIST_CAUCHY:
        // tan(pi (p - 0.5)), written as -1/tan(pi p) or 1/tan(pi (1 - p)) so that the tails keep
        // their digits (p - 0.5 would round them away)
        if (std::fabs(p - 0.5) < kQuantileEps)
            result = 0.0;
        else
            result = p < 0.5 ? -1.0 / std::tan(std::numbers::pi * p)
                             : 1.0 / std::tan(std::numbers::pi * (1.0 - p));
        return;
    case DIST_LAPLACE:
        if (p > 0.0 && p < 1.0)
            result = p == 0.5 ? 0.0 : p < 0.5 ? std::log(2.0 * p) : -std::log(2.0 * (1.0 - p));
        return;
    case DIST_EXPONENTIAL:
        if (p < 1.0)
            result = -std::log1p(-p);
        else
            note(MSG_OUT_OF_BOUNDS);
        return;
    case DIST_EXTREME_VALUE:
        // -ln(-ln p), the inner logarithm as log1p near p = 1
        if (p > 0.0 && p < 1.0)
            result = -std::log(p < 0.5 ? -std::log(p) : -std::log1p(-(1.0 - p)));
        return;
    case DIST_LAMBDA:
        result = lambdaQuantile(p, A);
        return;
    case DIST_LOGISTIC:
        // ln(p / (1 - p)) from the tail that holds p
        if (p > 0.0 && p < 1.0)
            result = p <= 0.5 ? std::log(p) - std::log1p(-p) : std::log1p(-(1.0 - p)) - std::log(1.0 - p);
        return;
    case DIST_UNIFORM:
        result = p;
        return;
    case DIST_BETA:
    case DIST_F:
    case DIST_STUDENT:
    case DIST_T:
        mBetaFTQuantile(p, result, A, B, E, once);
        return;
    case DIST_CHI_SQUARE:
    case DIST_GAMMA:
    case DIST_LOGNORMAL:
    case DIST_NORMAL:
    case DIST_WEIBULL:
        mGammaNormalQuantile(p, result, A, B, E, once);
        return;
    default:
        return;
    }
}

void mBetaFTQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                     INT4& once) {
    switch (g_DistCommandState.distribution) {
    case DIST_STUDENT:
    case DIST_T:
        mNoncentralTInverseRef(p, A, E, result);
        if (mIsMissingOrAbove(result))
            note(MSG_OUT_OF_BOUNDS);
        return;
    case DIST_F:
        mNoncentralFInverseRef(p, A, B, E, result);
        return;
    case DIST_BETA:
        break;
    default:
        return;
    }
    if (once == 0) {
        const double la = mLogGammaOrMissing(A), lb = mLogGammaOrMissing(B), lab = mLogGammaOrMissing(A + B);
        if (mIsMissingOrAbove(la) || mIsMissingOrAbove(lb) || mIsMissingOrAbove(lab)) {
            g_DistCommandState.stopFlag = 1;
            return;
        }
        g_DistOnceValues.quantileA = A;
        g_DistOnceValues.quantileB = B;
        g_DistOnceValues.quantileLnB = la + lb - lab;
        if (A < 0.5)
            note(MSG_ILL_CONDITIONED);
        if (B < 0.5)
            note(MSG_ILL_CONDITIONED);
        if (A / B < 0.01 || A / B > 100.0)
            note(MSG_ILL_CONDITIONED);
        once = 1;
    }
    if (std::isnan(p))
        return;
    result = betaQuantile(p, g_DistOnceValues.quantileA, g_DistOnceValues.quantileB);
}

void mGammaNormalQuantile(const double& p, double& result, const double& A, const double& B, const double& E,
                          INT4&) {
    if (std::isnan(p))
        return;
    switch (g_DistCommandState.distribution) {
    case DIST_CHI_SQUARE:
        if (p == 0.0)
            result = 0.0;
        else
            mNoncentralChiSqInverseRef(p, A, E, result);
        return;
    case DIST_GAMMA: {
        const double lg = mLogGammaOrMissing(A);
        if (mIsMissingOrAbove(lg)) {
            g_DistCommandState.stopFlag = 1;
            return;
        }
        mGammaQuantile(A, lg, p, result);
        return;
    }
    case DIST_LOGNORMAL: {
        if (p == 0.0) {
            result = 0.0;
            return;
        }
        double z;
        mNormalQuantile(p, z);
        if (mIsMissingOrAbove(z))
            return;
        const double v = mSafeExp(A + B * z);
        if (!mIsMissingOrAbove(v))
            result = v;
        return;
    }
    case DIST_NORMAL:
        mNormalQuantile(p, result);
        return;
    case DIST_WEIBULL: {
        if (!(p >= 0.0 && p < 1.0)) {
            note(MSG_OUT_OF_BOUNDS);
            return;
        }
        const double v = mSafePower(-std::log1p(-p), 1.0 / A);
        if (!mIsMissingOrAbove(v))
            result = v;
        return;
    }
    default:
        return;
    }
}

void mNormalQuantile(const double& p, double& result) {
    constexpr double a0 = 3.3871328727963666080e0, a1 = 1.3314166789178437745e+2,
                     a2 = 1.9715909503065514427e+3, a3 = 1.3731693765509461125e+4,
                     a4 = 4.5921953931549871457e+4, a5 = 6.7265770927008700853e+4,
                     a6 = 3.3430575583588128105e+4, a7 = 2.5090809287301226727e+3;
    constexpr double b1 = 4.2313330701600911252e+1, b2 = 6.8718700749205790830e+2,
                     b3 = 5.3941960214247511077e+3, b4 = 2.1213794301586595867e+4,
                     b5 = 3.9307895800092710610e+4, b6 = 2.8729085735721942674e+4,
                     b7 = 5.2264952788528545610e+3;
    constexpr double c0 = 1.42343711074968357734e0, c1 = 4.63033784615654529590e0,
                     c2 = 5.76949722146069140550e0, c3 = 3.64784832476320460504e0,
                     c4 = 1.27045825245236838258e0, c5 = 2.41780725177450611770e-1,
                     c6 = 2.27238449892691845833e-2, c7 = 7.74545014278341407640e-4;
    constexpr double d1 = 2.05319162663775882187e0, d2 = 1.67638483018380384940e0,
                     d3 = 6.89767334985100004550e-1, d4 = 1.48103976427480074590e-1,
                     d5 = 1.51986665636164571966e-2, d6 = 5.47593808499534494600e-4,
                     d7 = 1.05075007164441684324e-9;
    constexpr double e0 = 6.65790464350110377720e0, e1 = 5.46378491116411436990e0,
                     e2 = 1.78482653991729133580e0, e3 = 2.96560571828504891230e-1,
                     e4 = 2.65321895265761230930e-2, e5 = 1.24266094738807843860e-3,
                     e6 = 2.71155556874348757815e-5, e7 = 2.01033439929228813265e-7;
    constexpr double f1 = 5.99832206555887937690e-1, f2 = 1.36929880922735805310e-1,
                     f3 = 1.48753612908506148525e-2, f4 = 7.86869131145613259100e-4,
                     f5 = 1.84631831751005468180e-5, f6 = 1.42151175831644588870e-7,
                     f7 = 2.04426310338993978564e-15;
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        result = q * (((((((a7 * r + a6) * r + a5) * r + a4) * r + a3) * r + a2) * r + a1) * r + a0) /
                 (((((((b7 * r + b6) * r + b5) * r + b4) * r + b3) * r + b2) * r + b1) * r + 1.0);
        return;
    }
    double r = q < 0.0 ? p : 1.0 - p;
    if (!(r > 0.0)) {
        result = kMissingValue;
        return;
    }
    r = std::sqrt(-std::log(r));
    double z;
    if (r <= 5.0) {
        r -= 1.6;
        z = (((((((c7 * r + c6) * r + c5) * r + c4) * r + c3) * r + c2) * r + c1) * r + c0) /
            (((((((d7 * r + d6) * r + d5) * r + d4) * r + d3) * r + d2) * r + d1) * r + 1.0);
    } else {
        r -= 5.0;
        z = (((((((e7 * r + e6) * r + e5) * r + e4) * r + e3) * r + e2) * r + e1) * r + e0) /
            (((((((f7 * r + f6) * r + f5) * r + f4) * r + f3) * r + f2) * r + f1) * r + 1.0);
    }
    result = q < 0.0 ? -z : z;
}

void mGammaQuantile(const double& a, const double& lnGammaA, const double& p, double& result) {
    if (p == 0.0) {
        result = 0.0;
        return;
    }
    result = kMissingValue;
    if (!(p > 0.0) || !(p < 1.0) || !(a >= kQuantileEps) || mIsMissingOrAbove(std::fabs(lnGammaA))) {
        note(MSG_OUT_OF_BOUNDS);
        return;
    }
    // the log of (p Gamma(a + 1))^(1/a), about the log of a lower quantile: out of the range of
    // doubles, the quantile is too
    const double e = (std::log(p) + std::log(a) + lnGammaA) / a;
    if (!(std::fabs(e) <= 709.0)) {
        note(MSG_OUT_OF_BOUNDS);
        return;
    }
    // Solved on the tail that holds p: P(a, x) = p, or Q(a, x) = 1 - p above the median, whose
    // digits a far upper quantile needs; from the mean, or from g = (p Gamma(a + 1))^(1/a), which
    // lies below the quantile, when that is above the mean.
    const double g = std::exp(e);
    Shapes shapes{a, 0.0};
    const double x = mTailQuantile(p, gammaTail, &shapes, 0.0, HUGE_VAL, std::max(a, g));
    if (!mIsMissingOrAbove(x))
        result = x;
}
