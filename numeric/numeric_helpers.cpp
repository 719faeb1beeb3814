#include "numeric/numeric_helpers.h"

#include "base/assert.h"
#include "base/engine_limits.h"
#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_kernels.h"
#include "numeric/missing_checks.h"
#include "numeric/special_functions.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr const char* kHelpersFile = "MathUtilC.cpp";
constexpr double kIntegerLimit = 2.147E9;
// Secant steps of one search. The Illinois halving shrinks a bracket by at least a constant
// factor every few steps, so even [-1E30, 1E30] narrows to full precision in a few hundred.
constexpr int kMaxRootSteps = 2000;

double rootFailure() {
    mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
    return kMissingValue;
}

bool sameSign(double a, double b) {
    return (a < 0.0 && b < 0.0) || (a > 0.0 && b > 0.0);
}

// The first integer j in (lo, hi] with f(j) on the side of fR (same sign or 0), where f(lo) is on
// the other side. Binary search: f is a step function of the integer part of its argument.
double firstIntegerOnRightSide(double lo, double fR, RootFunction f, void* data) {
    double hi = lo + 1.0;
    double fh = f(hi, data);
    if (mIsMissingMagnitude(fh))
        return rootFailure();
    // Widen until hi is on fR's side; doubling keeps this logarithmic in the distance.
    double step = 1.0;
    while (fh * fR < 0.0) {
        lo = hi;
        step *= 2.0;
        if (step > 1.0E18)
            return rootFailure();
        hi = lo + step;
        fh = f(hi, data);
        if (mIsMissingMagnitude(fh))
            return rootFailure();
    }
    while (hi - lo > 1.0) {
        const double mid = std::floor(lo + (hi - lo) / 2.0);
        const double fm = f(mid, data);
        if (mIsMissingMagnitude(fm))
            return rootFailure();
        if (fm * fR < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

struct TailTarget {
    TailFunction tail;
    void* data;
    bool upper;
    double target;
};

// P(X <= x) - p, or 1 - p - P(X > x): increasing in x. Not a number when the tail fails.
double tailGap(const TailTarget& t, double x) {
    const double v = t.tail(x, t.upper, t.data);
    if (mIsMissingMagnitude(v) || std::isnan(v))
        return std::numeric_limits<double>::quiet_NaN();
    return t.upper ? t.target - v : v - t.target;
}

// The root x = s y, 0 < y <= highest, of the gap above, with s = +1 or -1 and the gap at 0 below 0
// (s = +1) or above it (s = -1) already known; M when it lies beyond highest, below the smallest
// double, or a value fails.
double halfLineRoot(const TailTarget& t, double sign, double highest, double start) {
    constexpr int kMaxSteps = 4000;
    // h(y) = g(sign y), increasing in y when sign is +1; for sign -1 it is decreasing, so its
    // negative is used
    auto h = [&](double y) { return sign * tailGap(t, sign * y); };
    double lo = 0.0, hi = 0.0, hlo = 0.0, hhi = 0.0;
    double y = std::min(start, highest);
    double hy = h(y);
    if (std::isnan(hy))
        return rootFailure();
    if (hy == 0.0)
        return sign * y;
    int steps = 0;
    if (hy < 0.0) {
        lo = y;
        hlo = hy;
        for (;;) {
            if (lo >= highest || ++steps > kMaxSteps)
                return rootFailure();
            hi = std::min(lo * 4.0, highest);
            hhi = h(hi);
            if (std::isnan(hhi))
                return rootFailure();
            if (hhi >= 0.0)
                break;
            lo = hi;
            hlo = hhi;
        }
    } else {
        hi = y;
        hhi = hy;
        for (;;) {
            lo = hi / 4.0;
            if (lo == 0.0)
                return rootFailure(); // below the smallest double
            hlo = h(lo);
            if (std::isnan(hlo))
                return rootFailure();
            if (hlo <= 0.0)
                break;
            hi = lo;
            hhi = hlo;
        }
    }
    if (hlo == 0.0)
        return sign * lo;
    if (hhi == 0.0)
        return sign * hi;
    // geometric halving while the ends are more than a factor 2 apart
    while (hi > 2.0 * lo) {
        const double mid = std::sqrt(lo) * std::sqrt(hi);
        const double hm = h(mid);
        if (std::isnan(hm))
            return rootFailure();
        if (hm == 0.0)
            return sign * mid;
        if (hm < 0.0) {
            lo = mid;
            hlo = hm;
        } else {
            hi = mid;
            hhi = hm;
        }
    }
    // secant steps with the Illinois halving; a bisection after two steps that did not halve the
    // bracket
    int side = 0, slow = 0;
    for (steps = 0; steps < kMaxSteps; ++steps) {
        const double width = hi - lo;
        if (width <= 2.0 * std::numeric_limits<double>::epsilon() * hi)
            break;
        double x = slow >= 2 ? lo + width / 2.0 : lo - hlo * width / (hhi - hlo);
        if (!(x > lo && x < hi))
            x = lo + width / 2.0;
        if (x <= lo || x >= hi)
            break;
        const double hx = h(x);
        if (std::isnan(hx))
            return rootFailure();
        if (hx == 0.0)
            return sign * x;
        if (hx < 0.0) {
            lo = x;
            hlo = hx;
            if (side == -1)
                hhi /= 2.0;
            side = -1;
        } else {
            hi = x;
            hhi = hx;
            if (side == 1)
                hlo /= 2.0;
            side = 1;
        }
        slow = hi - lo > width / 2.0 ? slow + 1 : 0;
    }
    // the end nearer the root by the values of h
    return sign * (-hlo <= hhi ? lo : hi);
}

} // namespace

double mTailQuantile(double p, TailFunction tail, void* data, double lowest, double highest, double start) {
    if (!(p > 0.0 && p < 1.0) || !(highest > 0.0) || !(lowest <= 0.0))
        return rootFailure();
    TailTarget t{tail, data, p > 0.5, p > 0.5 ? 1.0 - p : p};
    if (lowest == 0.0)
        return halfLineRoot(t, 1.0, highest, start > 0.0 ? start : 1.0);
    const double g0 = tailGap(t, 0.0);
    if (std::isnan(g0))
        return rootFailure();
    if (g0 == 0.0)
        return 0.0;
    if (g0 < 0.0)
        return halfLineRoot(t, 1.0, highest, start > 0.0 ? start : 1.0);
    return halfLineRoot(t, -1.0, -lowest, start < 0.0 ? -start : 1.0);
}

bool mAreNearlyEqual(double a, double b, double dMagnitude) {
    if (!(dMagnitude >= 0.0))
        mAssert("dMagnitude >= 0.0", kHelpersFile, 59);
    const double eps = kEngineTolerance;
    const double t = dMagnitude == 0.0 ? 1.0E-30 : eps * dMagnitude * 0.01;
    return std::fabs(a - b) <= eps * std::max(std::fabs(a), std::fabs(b)) + t;
}

INT4 mAreNearlyEqualRef(const double& a, const double& b, const double& dMagnitude) {
    return mAreNearlyEqual(a, b, dMagnitude) ? 1 : 0;
}

bool mIsWithinTolerance(double x, double a, double r, double t) {
    const double d = std::fabs(x - a);
    return d <= r * std::fabs(x) || d <= t;
}

double mFindRoot(double xL, double xR, RootFunction f, void* data, bool bInteger, double dTol) {
    if (!(xL < xR))
        mAssert("dXL < dXR", kHelpersFile, 162);
    if (std::isnan(xL) || std::isnan(xR))
        return rootFailure();
    const double ftol = std::max(1.0E-30, 1.0E-13 * std::fabs(dTol));
    const double xtol = bInteger ? 2.0 : 1.0E-30;
    double fL = f(xL, data);
    double fR = f(xR, data);
    if (mIsMissingMagnitude(fL) || mIsMissingMagnitude(fR))
        return rootFailure();

    double x;
    if ((fL < 0.0 && fR > 0.0) || (fL > 0.0 && fR < 0.0)) {
        for (int step = 0;; ++step) {
            if (step == kMaxRootSteps)
                return rootFailure();
            x = xL - fL * (xR - xL) / (fR - fL);
            const double fx = f(x, data);
            if (mIsMissingMagnitude(fx))
                return rootFailure();
            const double width = xR - xL;
            if (std::fabs(fx) <= ftol || width < xtol || width < 1.0E-13 * std::max(-xL, xR))
                break;
            if (sameSign(fx, fL)) {
                xL = x;
                fL = fx;
                fR /= 2.0;
            } else if (sameSign(fx, fR)) {
                xR = x;
                fR = fx;
                fL /= 2.0;
            } else {
                mAssert("false", kHelpersFile, 242);
                return rootFailure();
            }
        }
    } else if (std::fabs(fL) <= ftol) {
        x = xL;
        xR = xL;
        fR = fL;
    } else if (std::fabs(fR) <= ftol) {
        x = xR;
        xL = xR;
        fL = fR;
    } else {
        return rootFailure();
    }

    if (!bInteger)
        return x;
    const double j = std::floor(xL);
    if (fL * fR < 0.0)
        return firstIntegerOnRightSide(j, fR, f, data);
    return j;
}

double mIncompleteBetaC(double x, double a, double b, bool bUpper) {
    if (!(a >= 0.0))
        mAssert("dA >= 0.0", kHelpersFile, 276);
    if (!(b >= 0.0))
        mAssert("dB >= 0.0", kHelpersFile, 277);
    if (!(a + b > 0.0))
        mAssert("dA + dB > 0.0", kHelpersFile, 278);
    if (std::isnan(x))
        return kMissingValue;
    if (x <= 0.0)
        return bUpper ? 1.0 : 0.0;
    if (x >= 1.0)
        return bUpper ? 0.0 : 1.0;
    double w, w1;
    INT4 ierr;
    mIncompleteBetaRatio(a, b, x, 1.0 - x, w, w1, ierr);
    if (ierr != 0) {
        mAssert("i4ReturnCode == 0", kHelpersFile, 294);
        return kMissingValue;
    }
    return bUpper ? w1 : w;
}

double mIncompleteGammaC(double x, double a, bool bUpper) {
    if (!(x >= 0.0))
        mAssert("dX >= 0.0", kHelpersFile, 314);
    if (!(a > 0.0))
        mAssert("dP > 0.0", kHelpersFile, 315);
    double p, q;
    mIncompleteGammaPair(a, x, p, q, 0);
    if (p == 2.0) {
        mAssert("dInteg != 2.0", kHelpersFile, 319);
        return kMissingValue;
    }
    return bUpper ? q : p;
}

double mLogGammaC(double x) {
    if (!(x > 0.0)) {
        mAssert("dX > 0.0", kHelpersFile, 336);
        return kMissingValue;
    }
    if (std::isinf(x))
        return x;
    return mLogGamma(x);
}

double mTransferSign(double a, double b) {
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

double mRound(double x) {
    return std::floor(x + 0.5);
}
double mRoundRef(const double& x) {
    return mRound(x);
}
double mFloorRef(const double& x) {
    return std::floor(x);
}
double mCeilRef(const double& x) {
    return std::ceil(x);
}

INT4 mChoose(INT4 i4N, INT4 i4K) {
    bool valid = true;
    if (!(i4N >= 0))
        valid = mAssert("i4N >= 0", kHelpersFile, 405);
    if (!(i4K >= 0))
        valid = mAssert("i4K >= 0", kHelpersFile, 406);
    if (!(i4K <= i4N))
        valid = mAssert("i4K <= i4N", kHelpersFile, 407);
    if (!valid)
        return 0;
    const double lnC = mLogChoose(i4N, i4K);
    if (mIsMissingMagnitude(lnC))
        return 0;
    const double c = std::exp(lnC);
    return c > kIntegerLimit ? 0 : static_cast<INT4>(mRound(c));
}

INT4 mChooseRef(const INT4& i4N, const INT4& i4K) {
    return mChoose(i4N, i4K);
}

double mLogChoose(INT4 i4N, INT4 i4K) {
    bool valid = true;
    if (!(i4N >= 0))
        valid = mAssert("i4N >= 0", kHelpersFile, 431);
    if (!(i4K >= 0))
        valid = mAssert("i4K >= 0", kHelpersFile, 432);
    if (!(i4K <= i4N))
        valid = mAssert("i4K <= i4N", kHelpersFile, 433);
    if (!valid)
        return kMissingValue;
    if (i4N == 0)
        return 0.0;
    const double n = i4N, k = i4K;
    return mLogGammaC(n + 1.0) - mLogGammaC(k + 1.0) - mLogGammaC(n - k + 1.0);
}

INT4 mFactorialC(INT4 i4N) {
    if (!(i4N >= 0)) {
        mAssert("i4N >= 0", kHelpersFile, 462);
        return 0;
    }
    const double f = std::exp(mLogGammaC(i4N + 1.0));
    return f > kIntegerLimit ? 0 : static_cast<INT4>(mRound(f));
}
