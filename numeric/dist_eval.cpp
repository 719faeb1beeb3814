// Cumulative probabilities and densities of the continuous distributions of the distribution
// commands, and the chi-square and scaled gamma cumulative probabilities shared with the rest of
// the engine.
#include "numeric/dist_eval.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_kernels.h"
#include "numeric/guarded.h"
#include "numeric/missing_checks.h"
#include "numeric/special_functions.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kCdfModule = "CDF     ";
constexpr double kCdfEps = 1.0E-12;
constexpr double kCdfRootTwoPi = 2.5066282746310002;
constexpr double kExpArgLimit = 86.0; // beyond it the logistic and exponential are 0 or 1
constexpr double kAS63Accuracy = 1.0E-7;
// Steps of the AS 63 series after the binomial part: the published limit.
constexpr int kAS63TailSteps = 16000;
// Steps of the whole AS 63 series: its binomial part runs about q + (1 - x)(p + q) steps, which
// huge shapes would make unbounded in practice.
constexpr double kAS63TotalSteps = 1.0E7;
// Halvings of the lambda bisection: enough to reach the smallest double from 0.5.
constexpr int kLambdaSteps = 1100;
constexpr double kUnitRoundoff = 2.220446049250313e-16;

void noteOutOfBounds() {
    mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
}

INT4 commandCode() {
    return g_DistCommandState.commandCode;
}

// Location-scale families computed here: Cauchy, Laplace, exponential, extreme value (largest),
// logistic, continuous uniform.
void locationScaleCdfPdf(double z, double& result, double D, INT4 dist, bool cumulative) {
    switch (dist) {
    case DIST_CAUCHY:
        // below -1 as atan(-1/z)/pi, which keeps the digits of the lower tail
        if (cumulative)
            result =
                z < -1.0 ? std::atan(-1.0 / z) / std::numbers::pi : std::atan(z) / std::numbers::pi + 0.5;
        else
            result = 1.0 / (std::numbers::pi * D * (z * z + 1.0));
        return;
    case DIST_LAPLACE: {
        // a tail below the arithmetic's exponential range is still a double
        const double d = 0.5 * std::exp(-std::fabs(z));
        result = cumulative ? (z > 0.0 ? 1.0 - d : d) : d / D;
        return;
    }
    case DIST_EXPONENTIAL:
        if (cumulative)
            result = z <= 0.0 ? 0.0 : z >= kExpArgLimit ? 1.0 : -std::expm1(-z);
        else
            result = z < 0.0 ? 0.0 : std::exp(-z) / D;
        return;
    case DIST_EXTREME_VALUE: {
        // exp(-e^-z): far below the mode e^-z overflows and F is 0, as its true value rounds
        const double t = std::exp(-z);
        if (std::isinf(t)) {
            result = 0.0;
            return;
        }
        const double F = std::exp(-t);
        result = cumulative ? F : t * F / D;
        return;
    }
    case DIST_LOGISTIC: {
        // from e = e^-|z|, so that neither tail overflows or loses its digits
        const double e = std::exp(-std::fabs(z));
        if (cumulative)
            result = z <= 0.0 ? e / (1.0 + e) : 1.0 / (1.0 + e);
        else
            result = e / ((1.0 + e) * (1.0 + e) * D);
        return;
    }
    case DIST_UNIFORM:
        if (cumulative)
            result = z < 0.0 ? 0.0 : z > 1.0 ? 1.0 : z;
        else
            result = z >= 0.0 && z <= 1.0 ? 1.0 / D : 0.0;
        return;
    default:
        return;
    }
}

// Term (e - 1) ln v of a density's exponent, 0 when the exponent e is exactly 1.
double powerTerm(double e, double lnV) {
    return e == 1.0 ? 0.0 : (e - 1.0) * lnV;
}

void betaDensity(double x, double a, double b, INT4& once, INT4& stop, double& result) {
    if (once == 0) {
        const double la = mLogGammaOrMissing(a), lb = mLogGammaOrMissing(b), lab = mLogGammaOrMissing(a + b);
        if (mIsMissingOrAbove(la) || mIsMissingOrAbove(lb) || mIsMissingOrAbove(lab)) {
            stop = 1;
            g_DistCommandState.stopFlag = 1;
            return;
        }
        g_DistOnceValues.betaDensity = lab - la - lb;
    }
    if (x < 0.0 || x > 1.0) {
        result = 0.0;
        return;
    }
    if (x == 0.0 && a != 1.0) {
        result = a >= 1.0 ? 0.0 : kMissingValue;
        return;
    }
    if (x == 1.0 && b != 1.0) {
        result = b >= 1.0 ? 0.0 : kMissingValue;
        return;
    }
    const double lnX = x == 0.0 ? 0.0 : std::log(x);
    const double lnY = x == 1.0 ? 0.0 : std::log1p(-x);
    result = mSafeExp(powerTerm(a, lnX) + powerTerm(b, lnY) + g_DistOnceValues.betaDensity);
}

void fDensity(double x, double df1, double df2, INT4& once, INT4& stop, double& result) {
    const double m = df1 / 2.0, n = df2 / 2.0;
    if (once == 0) {
        const double lm = mLogGammaOrMissing(m), ln = mLogGammaOrMissing(n), lmn = mLogGammaOrMissing(m + n);
        if (mIsMissingOrAbove(lm) || mIsMissingOrAbove(ln) || mIsMissingOrAbove(lmn)) {
            stop = 1;
            g_DistCommandState.stopFlag = 1;
            return;
        }
        g_DistOnceValues.fDensity = lmn - lm - ln + m * (std::log(m) - std::log(n));
    }
    if (x <= 0.0) {
        result = 0.0;
        return;
    }
    result =
        mSafeExp(g_DistOnceValues.fDensity + powerTerm(m, std::log(x)) - (m + n) * std::log1p(m * x / n));
}

// The routine of distribution g_DistCommandState.distribution for command code `code`.
void evaluate(double z, double& result, double A, double B, double E, double D, INT4& once, INT4 code) {
    const INT4 dist = g_DistCommandState.distribution;
    switch (dist) {
    case DIST_BETA:
    case DIST_F:
        mBetaFDistribution(z, code, dist, A, B, E, once, result, g_DistCommandState.stopFlag);
        return;
    case DIST_CHI_SQUARE:
    case DIST_GAMMA:
        mGammaChiSqCdfPdf(z, result, A, D, E);
        return;
    case DIST_LAMBDA:
        mLambdaCdfPdf(z, result, A, D);
        return;
    case DIST_LOGNORMAL:
    case DIST_NORMAL:
    case DIST_WEIBULL:
        mNormalFamilyCdfPdf(z, result, A, B, D);
        return;
    case DIST_STUDENT:
    case DIST_T:
        mTDistribution(z, result, code, g_DistCommandState.stopFlag, A, E, D, once);
        return;
    default:
        locationScaleCdfPdf(z, result, D, dist, code == DIST_CUMULATIVE);
        return;
    }
}

} // namespace

void mContinuousCdfPdf(const double& z, double& result, const double& A, const double& B, const double& E,
                       const double& D, INT4& once) {
    const INT4 code = commandCode();
    if ((code != DIST_CUMULATIVE && code != DIST_DENSITY) || std::isnan(z))
        return;
    evaluate(z, result, A, B, E, D, once, code);
    // parameters the commands refuse beforehand (a scale of 0, infinite shapes) can leave 0/0
    if (std::isnan(result))
        result = kMissingValue;
}

void mBetaFDistribution(const double& x, const INT4& mode, const INT4& code, const double& A, const double& B,
                        const double& E, INT4& once, double& result, INT4& stop) {
    result = kMissingValue;
    stop = 0;
    if (std::isnan(x))
        return;
    if (code == DIST_BETA) {
        if (mode == DIST_DENSITY) {
            betaDensity(x, A, B, once, stop, result);
            return;
        }
        if (once == 0) {
            const double la = mLogGammaOrMissing(A), lb = mLogGammaOrMissing(B),
                         lab = mLogGammaOrMissing(A + B);
            if (mIsMissingOrAbove(la) || mIsMissingOrAbove(lb) || mIsMissingOrAbove(lab)) {
                stop = 1;
                g_DistCommandState.stopFlag = 1;
                return;
            }
            g_DistOnceValues.betaLnB = la + lb - lab;
        }
        if (x <= 0.0) {
            result = 0.0;
        } else if (x >= 1.0) {
            result = 1.0;
        } else {
            // the incomplete beta ratio to full double precision (AS 63 stops at 1E-7)
            double w = 0.0, w1 = 0.0;
            INT4 ierr = 0;
            mIncompleteBetaRatio(A, B, x, 1.0 - x, w, w1, ierr);
            if (ierr == 0)
                result = w;
            else
                noteOutOfBounds();
        }
        return;
    }
    if (code == DIST_F) {
        if (mode == DIST_DENSITY)
            fDensity(x, A, B, once, stop, result);
        else
            result = mNoncentralFCdf(x, A, B, E);
    }
}

void mIncompleteBetaAS63(const double& p, const double& q, const double& x, const double& lnBeta,
                         double& result) {
    result = kMissingValue;
    if (!(p >= kCdfEps) || !(q >= kCdfEps) || std::isnan(x) || mIsMissingOrAbove(std::fabs(lnBeta))) {
        noteOutOfBounds();
        return;
    }
    if (x <= 0.0) {
        result = 0.0;
        return;
    }
    if (x >= 1.0) {
        result = 1.0;
        return;
    }
    double psq = p + q;
    double cx = 1.0 - x;
    double xx, pp, qq;
    const bool swapped = p < psq * x;
    if (swapped) {
        xx = cx;
        cx = x;
        pp = q;
        qq = p;
    } else {
        xx = x;
        pp = p;
        qq = q;
    }
    double term = 1.0, ai = 1.0, sum = 1.0;
    double ns = std::trunc(qq + cx * psq);
    double rx = xx / cx;
    double temp = qq - ai;
    if (ns == 0.0)
        rx = xx;
    int tailSteps = 0;
    for (double steps = 0.0;; steps += 1.0) {
        if (steps > kAS63TotalSteps) {
            noteOutOfBounds();
            return;
        }
        term = term * temp * rx / (pp + ai);
        sum = sum + term;
        const double t = std::fabs(term);
        if (t <= kAS63Accuracy && t <= kAS63Accuracy * sum)
            break;
        ai = ai + 1.0;
        ns = ns - 1.0;
        if (ns >= 0.0) {
            temp = qq - ai;
            if (ns == 0.0)
                rx = xx;
        } else {
            if (++tailSteps > kAS63TailSteps) {
                noteOutOfBounds();
                return;
            }
            temp = psq;
            psq = psq + 1.0;
        }
    }
    const double value = sum * std::exp(pp * std::log(xx) + (qq - 1.0) * std::log(cx) - lnBeta) / pp;
    if (!std::isfinite(value)) {
        noteOutOfBounds();
        return;
    }
    result = swapped ? 1.0 - value : value;
}

void mGammaChiSqCdfPdf(const double& z, double& result, const double& A, const double& D, const double& E) {
    if (std::isnan(z))
        return;
    const bool chiSquare = g_DistCommandState.distribution == DIST_CHI_SQUARE;
    if (z <= 0.0) {
        result = 0.0;
        return;
    }
    if (commandCode() == DIST_DENSITY) {
        const double k = chiSquare ? A / 2.0 : A;
        const double y = chiSquare ? z / 2.0 : z;
        const double lg = mLogGammaOrMissing(k);
        if (mIsMissingOrAbove(lg))
            return;
        const double f = mSafeExp(-lg - y + powerTerm(k, std::log(y)));
        if (mIsMissingOrAbove(f))
            return;
        result = chiSquare ? f / D / 2.0 : f / D;
        return;
    }
    result = chiSquare ? mChiSquareCdf(z, A, E) : mGammaCdfScaled(z, A, 1.0);
}

void mLambdaCdfPdf(const double& z, double& result, const double& lambda, const double& D) {
    if (result != kMissingValue || std::isnan(z) || std::isnan(lambda))
        return;
    const bool cumulative = commandCode() == DIST_CUMULATIVE;
    if (cumulative && std::fabs(z) < kCdfEps) {
        result = 0.5;
        return;
    }
    if (std::fabs(lambda) <= kCdfEps) {
        if (std::fabs(z) > kExpArgLimit) {
            result = cumulative ? (z <= 0.0 ? 0.0 : 1.0) : 0.0;
        } else {
            const double e = std::exp(-z);
            result = cumulative ? 1.0 / (1.0 + e) : e / ((1.0 + e) * (1.0 + e) * D);
        }
        return;
    }
    if (lambda > 0.0) {
        const double bound = 1.0 / lambda;
        if (z <= -bound) {
            result = 0.0;
            return;
        }
        if (z >= bound) {
            result = cumulative ? 1.0 : 0.0;
            return;
        }
        if (std::fabs(lambda - 1.0) <= kCdfEps) {
            result = cumulative ? (z + 1.0) / 2.0 : 0.5 / D;
            return;
        }
        if (std::fabs(lambda - 2.0) <= kCdfEps) {
            result = cumulative ? z + 0.5 : 1.0 / D;
            return;
        }
    }
    // Bisection for u with Q(u) = (u^lambda - (1 - u)^lambda)/lambda = z; Q increases in u. It
    // ends when Q(u) meets z, or when the bracket is as narrow as u can be told apart, which in
    // the far tails takes far more halvings than the 50 that place u within 1E-15 absolutely.
    double lo = 0.0, hi = 1.0, u = 0.5;
    bool found = false;
    for (int step = 0; step < kLambdaSteps; ++step) {
        if (std::fabs(1.0 - u) < kCdfEps) {
            found = true;
            break;
        }
        const double a = mSafePower(u, lambda);
        const double b = mSafePower(1.0 - u, lambda);
        if (mIsMissingOrAbove(a) || mIsMissingOrAbove(b))
            return;
        const double d = z - (a - b) / lambda;
        if (std::fabs(d) <= kCdfEps || std::fabs(d / z) <= kCdfEps || hi - lo <= kUnitRoundoff * u) {
            found = true;
            break;
        }
        if (d < 0.0)
            hi = u;
        else
            lo = u;
        u = (lo + hi) / 2.0;
        if (u == 0.0) {
            found = true;
            break;
        }
    }
    if (!found) {
        noteOutOfBounds();
        return;
    }
    if (cumulative) {
        result = u;
        return;
    }
    const double a = mSafePower(u, lambda - 1.0);
    const double b = mSafePower(1.0 - u, lambda - 1.0);
    if (mIsMissingOrAbove(a) || mIsMissingOrAbove(b))
        return;
    result = 1.0 / (D * (a + b));
}

void mNormalFamilyCdfPdf(const double& z, double& result, const double& A, const double& B, const double& D) {
    if (std::isnan(z))
        return;
    const bool cumulative = commandCode() == DIST_CUMULATIVE;
    switch (g_DistCommandState.distribution) {
    case DIST_WEIBULL: {
        if (z <= 0.0) {
            result = 0.0;
            return;
        }
        const double w = mSafePower(z, A);
        if (cumulative) {
            result = mIsMissingOrAbove(w) ? 1.0 : -std::expm1(-w);
            return;
        }
        if (mIsMissingOrAbove(w) || w > kExpArgLimit) {
            result = 0.0;
            return;
        }
        const double zPower = mSafePower(z, A - 1.0);
        if (mIsMissingOrAbove(zPower))
            return;
        result = A * zPower * std::exp(-w) / D;
        return;
    }
    case DIST_NORMAL:
        result = cumulative ? mNormalTailExact(z, 0) : std::exp(-z * z / 2.0) / (kCdfRootTwoPi * D);
        return;
    case DIST_LOGNORMAL: {
        if (z <= 0.0) {
            result = 0.0;
            return;
        }
        const double w = (std::log(z) - A) / B;
        if (std::isnan(w))
            return;
        result = cumulative ? mNormalTailExact(w, 0) : std::exp(-w * w / 2.0) / (kCdfRootTwoPi * B * z);
        return;
    }
    default:
        return;
    }
}

void mTDistribution(const double& t, double& result, const INT4& mode, INT4& stop, const double& df,
                    const double& delta, const double& D, INT4& once) {
    result = kMissingValue;
    if (mode != DIST_DENSITY) {
        INT4 fault = 0;
        const double c = mNoncentralTCdf(t, df, delta, fault);
        if (fault != 0 || mIsMissingOrAbove(c))
            noteOutOfBounds();
        else
            result = std::clamp(c, 0.0, 1.0); // the normal tail's 2E-8 may carry it just outside
        return;
    }
    once = 1;
    const double g1 = mLogGammaOrMissing((df + 1.0) / 2.0);
    const double g2 = mLogGammaOrMissing(df / 2.0);
    if (mIsMissingOrAbove(g1) || mIsMissingOrAbove(g2)) {
        stop = 1;
        return;
    }
    const double c = mSafeExp(g1 - g2 - std::log(std::sqrt(df * std::numbers::pi)));
    if (mIsMissingOrAbove(c)) {
        stop = 1;
        return;
    }
    if (std::isnan(t))
        return;
    const double power = mSafePower(t * t / df + 1.0, -(df + 1.0) / 2.0);
    if (mIsMissingOrAbove(power))
        return;
    result = c * power / D;
}

double mChiSquareCdf(const double& x, const double& df, const double& nc) {
    if (!(df > 0.0))
        mPutInternalError(kCdfModule, "751800");
    if (nc < 0.0)
        mPutInternalError(kCdfModule, "752000");
    if (mIsMissingOrAbove(x) || !(df > 0.0) || std::isnan(nc))
        return kMissingValue;
    if (x <= 0.0)
        return 0.0;
    const double c = mNoncentralChiSqCdf(x, df, nc < 0.0 ? 0.0 : nc);
    return c == 2.0 ? kMissingValue : c; // 2: the gamma ratio's error value
}

double mGammaCdfScaled(const double& x, const double& a, const double& b) {
    if (!(a > 0.0))
        mPutInternalError(kCdfModule, "757600");
    if (!(b > 0.0))
        mPutInternalError(kCdfModule, "757800");
    if (mIsMissingOrAbove(x) || !(a > 0.0) || !(b > 0.0))
        return kMissingValue;
    if (x <= 0.0)
        return 0.0;
    const double c = mGammaCdf(x / b, a);
    return c == 2.0 ? kMissingValue : c; // 2: the gamma ratio's error value
}
