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

} // namespace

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
