#include "numeric/guarded.h"

#include "base/engine_limits.h"
#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kFuzz = 1.0 + 1.0E-12;

double limit() {
    return kGuardedExpLimit;
}

double fault(INT4 id, INT4 severity) {
    mQueueMessage(id, severity);
    return kMissingValue;
}

// x truncated toward zero as a 32-bit integer; out of range: the nearest one; NaN: 0.
INT4 truncateToInt(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<INT4>::max()))
        return std::numeric_limits<INT4>::max();
    if (x <= static_cast<double>(std::numeric_limits<INT4>::min()))
        return std::numeric_limits<INT4>::min();
    return static_cast<INT4>(x);
}

// e^x, 0 below the negated limit, and the missing value above the limit or for a value that
// is not a number (reported as out of bounds when `report`).
double guardedExp(double x, bool report) {
    if (std::isnan(x) || x > limit())
        return report ? fault(MSG_OUT_OF_BOUNDS, NOTE_MSG) : kMissingValue;
    if (x < -limit())
        return 0.0;
    return std::exp(x);
}

double guardedLog(double x, double (*log)(double)) {
    if (std::isnan(x))
        return fault(MSG_OUT_OF_BOUNDS, ERROR_MSG);
    if (x > 0.0)
        return log(x);
    if (x < 0.0)
        return fault(MSG_NEGATIVE_VALUE, ERROR_MSG);
    return fault(MSG_OUT_OF_BOUNDS, ERROR_MSG);
}

} // namespace

double mSafeExp(const double& x) {
    return guardedExp(x, true);
}

double mExpOrMissing(const double& x) {
    return guardedExp(x, false);
}

double mPowerOfTenOrMissing(const double& x) {
    const double bound = std::log10(std::exp(limit()));
    if (std::isnan(x) || x > bound)
        return kMissingValue;
    if (x < -bound)
        return 0.0;
    return std::pow(10.0, x);
}

double mSafePower(const double& x, const double& y) {
    if (std::isnan(x) || std::isnan(y))
        return fault(MSG_OUT_OF_BOUNDS, NOTE_MSG);
    if (x == 0.0)
        return y > 0.0 ? 0.0 : fault(MSG_OUT_OF_BOUNDS, NOTE_MSG);
    const double t = y * std::log(std::fabs(x));
    if (t > limit() || std::isnan(t))
        return fault(MSG_OUT_OF_BOUNDS, NOTE_MSG);
    if (t < -limit())
        return 0.0;
    if (x > 0.0)
        return std::pow(x, y);
    // A negative base needs an exponent within a relative 1.0E-12 of a whole number n.
    const double n = std::trunc(y * kFuzz);
    const bool integral = y >= 0.0 ? n * kFuzz >= y : n * kFuzz <= y;
    if (!integral)
        return fault(MSG_NEGATIVE_VALUE, NOTE_MSG);
    return std::pow(x, n);
}

double mSafeLn(const double& x) {
    return guardedLog(x, [](double v) { return std::log(v); });
}

double mLnOrMissing(const double& x) {
    return !std::isnan(x) && x > 0.0 ? std::log(x) : kMissingValue;
}

double mSafeLog10(const double& x) {
    return guardedLog(x, [](double v) { return std::log10(v); });
}

double mSafeSin(const double& x) {
    if (!std::isnan(x) && std::fabs(x) <= kSineBound)
        return std::sin(x);
    return fault(MSG_OUT_OF_BOUNDS, NOTE_MSG);
}

double mSafeSqrt(const double& x) {
    if (!std::isnan(x) && x >= 0.0)
        return std::sqrt(x);
    return fault(MSG_NEGATIVE_VALUE, NOTE_MSG);
}

INT4 mFloorToInt(const double& x) {
    const INT4 n = truncateToInt(x);
    if (!std::isnan(x) && x < 0.0 && n != x && n > std::numeric_limits<INT4>::min())
        return n - 1;
    return n;
}

INT4 mCeilToInt(const double& x) {
    const INT4 n = truncateToInt(x);
    if (!std::isnan(x) && x > 0.0 && n != x && n < std::numeric_limits<INT4>::max())
        return n + 1;
    return n;
}

INT4 mTruncateFuzzy(const double& x) {
    if (!std::isnan(x) && std::fabs(x) > kCellValueLimit)
        mPutInternalError("MATHUTIL", "235200");
    return truncateToInt(x * kFuzz);
}

double mScaleByPowerOfTen(const double& x, const INT4& n) {
    double v = x;
    // Once the value is 0, infinite or not a number, further steps cannot change it.
    if (n > 0) {
        for (INT4 i = 0; i < n && std::isfinite(v) && v != 0.0; ++i)
            v *= 10.0;
    } else {
        for (INT4 i = 0; i > n && std::isfinite(v) && v != 0.0; --i)
            v /= 10.0;
    }
    return v;
}
