#include "stats/reliability/life_utilities.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_problem_set.h"

#include <algorithm>
#include <cmath>

INT4 mChooseDecimals(double x, INT4 digits) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, digits, integerDigits, decimals);
    if (std::fabs(x) > 1.0)
        return std::min<INT4>(decimals, 4);
    // Beyond 5 leading zeros the value keeps all its significant digits. Up to them it takes 4
    // significant digits, at most 6 decimals, but never fewer than 3 significant digits: six
    // decimals would show 2.4E-06 as 0.000002 and 1.6E-06 as 0.000002 too.
    const INT4 zeros = decimals - digits;
    if (zeros <= 5)
        return std::min<INT4>(zeros + 4, std::max<INT4>(6, zeros + 3));
    return decimals;
}

namespace {
constexpr double kKelvin = 273.16;
constexpr double kArrhenius = 11604.83; // 1 / Boltzmann's constant in eV per kelvin
} // namespace

double mAccelTransform(INT4 code, double x) {
    switch (code) {
    case ACCEL_LINEAR:
        return x;
    case ACCEL_LOG10:
        return mSafeLog10(x);
    case ACCEL_LN:
        return mSafeLn(x);
    case ACCEL_ARRHENIUS:
        return kArrhenius / (x + kKelvin);
    case ACCEL_INVERSE_TEMPERATURE:
        return 1.0 / (x + kKelvin);
    default:
        mPutInternalError("LUTILITY", "079300");
        return kMissingValue;
    }
}

double mAccelInverse(INT4 code, double y) {
    switch (code) {
    case ACCEL_LINEAR:
        return y;
    case ACCEL_LOG10:
        return mPowerOfTenOrMissing(y);
    case ACCEL_LN:
        return mExpOrMissing(y);
    case ACCEL_ARRHENIUS:
        return kArrhenius / y - kKelvin;
    case ACCEL_INVERSE_TEMPERATURE:
        return 1.0 / y - kKelvin;
    default:
        mPutInternalError("LUTILITY", "081050");
        return kMissingValue;
    }
}

INT4 mScaleParameterCount(INT4 distribution) {
    return distribution == LIFE_EXPONENTIAL || distribution == LIFE_EXTREME_VALUE1 ? 0 : 1;
}

bool mIsHistoricalRun(INT4 startCount, INT4 iterationLimit) {
    return startCount > 0 && iterationLimit == 0;
}

INT4 mTailCount(INT4 side) {
    return side == LIFE_TWO_SIDED ? 2 : 1;
}

std::vector<double> mDefaultPercents() {
    std::vector<double> p;
    for (int i = 1; i <= 9; ++i)
        p.push_back(i / 100.0);
    for (int i = 1; i <= 9; ++i)
        p.push_back(i / 10.0);
    for (int i = 91; i <= 99; ++i)
        p.push_back(i / 100.0);
    return p;
}

double mTransformForPlotScale(INT4 distribution, INT4 direction, double value) {
    const bool natural =
        distribution == LIFE_LOGNORMAL || distribution == LIFE_LOGLOGISTIC || distribution == LIFE_WEIBULL;
    if (direction == 1) {
        if (natural)
            return mSafeLn(value);
        if (distribution == LIFE_LOGNORMAL10)
            return mSafeLog10(value);
        return value;
    }
    if (natural)
        return mExpOrMissing(value);
    if (distribution == LIFE_LOGNORMAL10)
        return mPowerOfTenOrMissing(value);
    return value;
}

double mRangeTolerance(double minimum, double maximum) {
    return 1e-12 * 0.01 * std::max(-minimum, maximum);
}

double mArrayTolerance(const std::vector<double>& values) {
    double lo = kMissingValue, hi = -kMissingValue;
    bool any = false;
    for (double v : values)
        if (!mIsLifeMissing(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            any = true;
        }
    return any ? mRangeTolerance(lo, hi) : 0.0;
}

double mGuardedLog(double x) {
    if (x < 0.0) {
        mQueueMessage(MSG_NEGATIVE_VALUE, ERROR_MSG);
        return kMissingValue;
    }
    return std::log(std::max(x, 1e-12));
}

double mPositiveOrMissing(bool flag, double x) {
    return flag && x <= 0.0 ? kMissingValue : x;
}

double mRatioOrMissing(double a, double b) {
    return b == 0.0 ? kMissingValue : a / b;
}

bool mAnyMissing(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return mIsLifeMissing(v); });
}
