#include "numeric/dist_front_ends.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_eval.h"
#include "numeric/dist_kernels.h"
#include "numeric/guarded.h"
#include "numeric/missing_checks.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFrontEndModule = "MATHUTIL";
constexpr double kFrontEndRootTwoPi = 2.5066282746310002;

// The probability of a mode from the cumulative probability c; false for an unknown mode.
bool probabilityByMode(double c, INT4 mode, double& result) {
    switch (mode) {
    case -1:
        result = c;
        return true;
    case 0:
        result = 2.0 * std::min(c, 1.0 - c);
        return true;
    case 1:
        result = 1.0 - c;
        return true;
    default:
        return false;
    }
}

} // namespace

void mTQuantile(const double& p, const INT4& df, const INT4& mode, double& result) {
    if (!(p > 0.0 && p < 1.0) || df <= 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        result = 0.0;
        return;
    }
    switch (mode) {
    case 1:
        result = p <= 0.5 ? mTQuantileHill(2.0 * p, df) : -mTQuantileHill(2.0 * (1.0 - p), df);
        return;
    case 2:
        result = mTQuantileHill(p, df);
        return;
    default:
        mPutInternalError(kFrontEndModule, "070200");
        return;
    }
}

double mTQuantileFromCdf(const double& p, const INT4& df) {
    if (!(p > 0.0 && p < 1.0) || df < 1)
        return kMissingValue;
    if (p < 0.5)
        return -mTQuantileHill(2.0 * p, df);
    if (p == 0.5)
        return 0.0;
    return mTQuantileHill(2.0 * (1.0 - p), df);
}

void mStudentTProbability(const double& t, const double& df, const INT4& mode, double& result) {
    if (!(df > 0.0))
        mPutInternalError(kFrontEndModule, "487600");
    double c;
    INT4 stop = 0, once = 0;
    mTDistribution(t, c, DIST_CUMULATIVE, stop, df, 0.0, 1.0, once);
    if (stop != 0)
        mPutInternalError(kFrontEndModule, "488800");
    if (mIsMissingOrAbove(c)) {
        mPutInternalError(kFrontEndModule, "489000");
        if (mode >= -1 && mode <= 1)
            result = kMissingValue;
        return;
    }
    if (!probabilityByMode(c, mode, result))
        mPutInternalError(kFrontEndModule, "491000");
}

void mNormalProbability(const double& z, const INT4& mode, double& result) {
    if (mode < -1 || mode > 1) {
        mPutInternalError(kFrontEndModule, "560800");
        return;
    }
    if (mIsMissingOrAbove(std::fabs(z))) {
        result = kMissingValue;
        return;
    }
    probabilityByMode(mNormalTail(z, 0), mode, result);
}

double mNormalCdf(const double& x) {
    if (std::isnan(x))
        return kMissingValue;
    return mNormalTail(x, 0);
}

double mNormalCdfScaled(const double& x, const double& mean, const double& sd) {
    const double z = (x - mean) / sd;
    if (std::isnan(z)) {
        mPutInternalError(kFrontEndModule, "175800");
        return kMissingValue;
    }
    return mNormalTail(z, 0);
}

double mNormalDensity(const double& x, const double& mean, const double& sd) {
    if (!(sd > 0.0)) {
        mPutInternalError(kFrontEndModule, "169400");
        return kMissingValue;
    }
    const double z = (x - mean) / sd;
    const double e = mSafeExp(-z * z / 2.0);
    if (mIsMissingOrAbove(e)) {
        mPutInternalError(kFrontEndModule, "169400");
        return kMissingValue;
    }
    return e / (kFrontEndRootTwoPi * sd);
}

double mNormalQuantileChecked(const double& p) {
    if (!(p > 0.0 && p < 1.0)) {
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return kMissingValue;
    }
    double z;
    mNormalQuantile(p, z);
    if (mIsMissingOrAbove(std::fabs(z)))
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
    return z;
}

double mFUpperTail(const INT4& df1, const INT4& df2, const double& f) {
    if (mIsMissingOrAbove(f))
        return kMissingValue;
    const double c = mNoncentralFCdf(f, df1, df2, 0.0);
    return mIsMissingOrAbove(c) ? kMissingValue : 1.0 - c;
}

double mFProbability(const double& x, const double& df1, const double& df2) {
    return mFCdfNoncentral(x, df1, df2, 0.0);
}

double mFCdfNoncentral(const double& x, const double& df1, const double& df2, const double& noncentrality) {
    if (!(df1 > 0.0))
        mPutInternalError(kFrontEndModule, "566800");
    if (!(df2 > 0.0))
        mPutInternalError(kFrontEndModule, "567000");
    double result;
    INT4 once = 0, stop = 0;
    mBetaFDistribution(x, DIST_CUMULATIVE, DIST_F, df1, df2, noncentrality, once, result, stop);
    return result;
}

double mChiSqUpperTail(const INT4& df, const double& x) {
    const double c = mChiSquareCdf(x, df, 0.0);
    return mIsMissingOrAbove(c) ? c : 1.0 - c;
}
