#include "stats/fitting/coefficient_tests.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"

#include <algorithm>
#include <cmath>

double mNormalTestP(double z) {
    return std::fabs(z) <= 1e-10 ? 1.0 : mChiSqUpperTail(1, z * z);
}

double mTTestP(double t, INT4 df) {
    return t >= kMissingValue ? kMissingValue : mFUpperTail(1, df, t * t);
}

double mStandardError(double variance) {
    return std::sqrt(std::max(variance, 0.0));
}

double mStandardErrorOrMissing(double variance) {
    return mIsMissingValue(variance) ? kMissingValue : mStandardError(variance);
}
