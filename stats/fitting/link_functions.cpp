#include "stats/fitting/link_functions.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "stats/fitting/fit_services.h"

#include <cmath>
#include <numbers>

double mLogisticProbability(INT4 link, double eta) {
    double p = kMissingValue;
    switch (link) {
    case LINK_NORMIT:
        p = mNormalCdf(eta);
        break;
    case LINK_GOMPIT: {
        const double e = mExpOrMissing(eta);
        p = mIsMissingValue(e) ? 1.0 : 1.0 - mExpOrMissing(-e);
        break;
    }
    default: {
        const double e = mExpOrMissing(-eta);
        p = mIsMissingValue(e) ? 0.0 : 1.0 / (1.0 + e);
        break;
    }
    }
    mClampProbability(p);
    return p;
}

double mLogisticDensity(INT4 link, double eta) {
    switch (link) {
    case LINK_NORMIT:
        return std::exp(-0.5 * eta * eta) / std::sqrt(2.0 * std::numbers::pi);
    case LINK_GOMPIT: {
        const double e = mExpOrMissing(eta);
        if (mIsMissingValue(e))
            return 0.0;
        return e * mExpOrMissing(-e);
    }
    default: {
        const double e = mExpOrMissing(-eta);
        if (mIsMissingValue(e))
            return 0.0;
        const double p = 1.0 / (1.0 + e);
        return p * (1.0 - p);
    }
    }
}

double mLinkQuantile(INT4 link, double p) {
    if (link == LINK_NORMIT)
        return mNormalQuantileChecked(p);
    if (link == LINK_GOMPIT)
        return mSafeLn(-mSafeLn(1.0 - p));
    return mSafeLn(p / (1.0 - p));
}
