#include "stats/reliability/life_percentiles.h"

#include "base/missing_value.h"
#include "numeric/dist_kernels.h"
#include "numeric/guarded.h"
#include "services/output_line.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/probit_estimates.h"

#include <cmath>

namespace {

const double kLifePercentilesLn10 = std::log(10.0);

bool lifePercentilesMissing(double x) {
    return mIsLifeMissing(std::fabs(x));
}

bool naturalLog(INT4 code) {
    return code == LIFE_LOGNORMAL || code == LIFE_LOGLOGISTIC || code == LIFE_WEIBULL ||
           code == LIFE_EXPONENTIAL;
}

// The gradient: the design row followed by `scaleTerm` when the model has a scale.
std::vector<double> gradient(INT4 k, const std::vector<double>& x, double scaleTerm) {
    std::vector<double> g(x);
    if (k == 1)
        g.push_back(scaleTerm);
    return g;
}

} // namespace

double mLinearPredictor(INT4 k, const std::vector<double>& x, const std::vector<double>& theta) {
    double mu = 0.0;
    const std::size_t p = theta.size() - static_cast<std::size_t>(k);
    for (std::size_t j = 0; j < p && j < x.size(); ++j)
        mu += x[j] * theta[j];
    return mu;
}

double mTimeToModelScale(INT4 distribution, double t) {
    if (naturalLog(distribution))
        return mSafeLn(t);
    if (distribution == LIFE_LOGNORMAL10)
        return mSafeLog10(t);
    return t;
}

double mStdQuantileByCode(INT4 distribution, double p) {
    const LifeFamily* f = mLifeFamily(distribution);
    if (f == nullptr) {
        mPutInternalError("LUTILITY", "332700");
        return kMissingValue;
    }
    return f->quantile(p);
}

double mStdSurvivalByCode(INT4 distribution, double z) {
    const LifeFamily* f = mLifeFamily(distribution);
    if (f == nullptr) {
        mPutInternalError("LUTILITY", "334450");
        return kMissingValue;
    }
    // the upper tail directly, so that small survival probabilities keep their digits
    if (f->cdf == mStdNormalCdf)
        return mNormalTail(z, 1);
    if (f->cdf == mStdLogisticCdf)
        return mStdLogisticCdf(-z);
    const double e = mExpOrMissing(z);
    return lifePercentilesMissing(e) ? 0.0 : std::exp(-e);
}

double mLifePercentile(INT4 distribution, double mu, double sigma, double p) {
    const double q = mStdQuantileByCode(distribution, p);
    if (lifePercentilesMissing(q) || lifePercentilesMissing(mu))
        return kMissingValue;
    const double y = mScaleParameterCount(distribution) == 1 ? mu + sigma * q : mu + q;
    if (naturalLog(distribution))
        return mExpOrMissing(y);
    if (distribution == LIFE_LOGNORMAL10)
        return mPowerOfTenOrMissing(y);
    return y;
}

double mQuadraticForm(const std::vector<double>& g, const std::vector<double>& V) {
    const INT4 n = static_cast<INT4>(g.size());
    double v = 0.0;
    for (INT4 j = 1; j <= n; ++j)
        for (INT4 i = 1; i <= n; ++i) {
            const std::size_t at = mPackedAt(std::min(i, j), std::max(i, j));
            if (at < V.size())
                v += g[i - 1] * V[at] * g[j - 1];
        }
    return v;
}

void mLifePercentileLimits(INT4 distribution, double z, double tp, double seY, double& lower, double& upper) {
    lower = upper = kMissingValue;
    if (lifePercentilesMissing(tp) || lifePercentilesMissing(seY))
        return;
    if (naturalLog(distribution)) {
        if (tp > 0.0) {
            lower = mExpOrMissing(std::log(tp) - z * seY);
            upper = mExpOrMissing(std::log(tp) + z * seY);
        }
    } else if (distribution == LIFE_LOGNORMAL10) {
        if (tp > 0.0) {
            lower = mPowerOfTenOrMissing(std::log10(tp) - z * seY);
            upper = mPowerOfTenOrMissing(std::log10(tp) + z * seY);
        }
    } else {
        lower = tp - z * seY;
        upper = tp + z * seY;
    }
}

void mLifeSurvivalLimits(INT4 distribution, double z, double zHat, double se, double& lower, double& upper) {
    lower = upper = kMissingValue;
    if (lifePercentilesMissing(zHat) || lifePercentilesMissing(se))
        return;
    lower = mStdSurvivalByCode(distribution, zHat + z * se);
    upper = mStdSurvivalByCode(distribution, zHat - z * se);
}

LifeEstimate mEvaluatePercentile(const LifeFittedModel& model, const std::vector<double>& x, double p,
                                 double z) {
    LifeEstimate r;
    for (double v : x)
        if (lifePercentilesMissing(v))
            return r;
    const INT4 code = model.distribution;
    const INT4 k = mScaleParameterCount(code);
    const double mu = mLinearPredictor(k, x, model.theta);
    const double sigma = k == 1 ? model.theta.back() : 1.0;
    const double tp = mLifePercentile(code, mu, sigma, p);
    if (model.lowerBoundOnly) {
        r.lower = tp;
        return r;
    }
    r.estimate = tp;
    const double v =
        std::max(mQuadraticForm(gradient(k, x, mStdQuantileByCode(code, p)), model.covariance), 0.0);
    const double seY = std::sqrt(v);
    if (!lifePercentilesMissing(tp)) {
        if (naturalLog(code))
            r.se = seY * tp;
        else if (code == LIFE_LOGNORMAL10)
            r.se = seY * tp * kLifePercentilesLn10;
        else
            r.se = seY;
    }
    mLifePercentileLimits(code, z, tp, seY, r.lower, r.upper);
    return r;
}

LifeEstimate mEvaluatePercentileLimits(const LifeFittedModel& model, double p, double z,
                                       const LifeFiducialTerms* fiducial) {
    LifeEstimate r = mEvaluatePercentile(model, {1.0}, p, z);
    if (fiducial == nullptr || model.lowerBoundOnly)
        return r;
    r.lower = r.upper = kMissingValue;
    if (lifePercentilesMissing(r.estimate))
        return r;
    const INT4 code = model.distribution;
    const double y = mTransformForPlotScale(code, 1, r.estimate);
    if (lifePercentilesMissing(y))
        return r;
    double lower = kMissingValue, upper = kMissingValue;
    mFiellerLimits(y * fiducial->factor, fiducial->factor, z, fiducial->v12, fiducial->v11, fiducial->v22,
                   lower, upper);
    if (!lifePercentilesMissing(lower) && !lifePercentilesMissing(upper)) {
        r.lower = mTransformForPlotScale(code, 0, lower);
        r.upper = mTransformForPlotScale(code, 0, upper);
    }
    return r;
}

LifeEstimate mEvaluateSurvival(const LifeFittedModel& model, const std::vector<double>& x, double t,
                               double z) {
    LifeEstimate r;
    for (double v : x)
        if (lifePercentilesMissing(v))
            return r;
    if (lifePercentilesMissing(t))
        return r;
    const INT4 code = model.distribution;
    const INT4 k = mScaleParameterCount(code);
    const double mu = mLinearPredictor(k, x, model.theta);
    const double sigma = k == 1 ? model.theta.back() : 1.0;
    const double y = mTimeToModelScale(code, t);
    if (lifePercentilesMissing(y))
        return r;
    const double zHat = k == 1 ? (y - mu) / sigma : y - mu;
    const double s = mStdSurvivalByCode(code, zHat);
    if (model.lowerBoundOnly) {
        r.lower = s;
        return r;
    }
    r.estimate = s;
    double v = mQuadraticForm(gradient(k, x, zHat), model.covariance);
    if (k == 1)
        v /= sigma * sigma;
    const double se = mSafeSqrt(v);
    r.se = se;
    mLifeSurvivalLimits(code, z, zHat, se, r.lower, r.upper);
    return r;
}

double mLifeDensityAtTime(const LifeFittedModel& model, const std::vector<double>& x, double t) {
    const INT4 code = model.distribution;
    const LifeFamily* f = mLifeFamily(code);
    if (f == nullptr) {
        mPutInternalError("LUTILITY", "068650");
        return kMissingValue;
    }
    const INT4 k = mScaleParameterCount(code);
    const double mu = mLinearPredictor(k, x, model.theta);
    const double sigma = k == 1 ? model.theta.back() : 1.0;
    const double y = mTimeToModelScale(code, t);
    double d = f->density(k == 1 ? (y - mu) / sigma : y - mu);
    if (mIsLogLocationScale(code))
        d /= std::max(t, kLifeSmallestTime);
    if (k == 1)
        d /= sigma;
    if (code == LIFE_LOGNORMAL10)
        d /= kLifePercentilesLn10;
    return d;
}

double mLifeCdfAtTime(const LifeFittedModel& model, const std::vector<double>& x, double t) {
    const INT4 code = model.distribution;
    const INT4 k = mScaleParameterCount(code);
    const double mu = mLinearPredictor(k, x, model.theta);
    const double sigma = k == 1 ? model.theta.back() : 1.0;
    const double y = mTimeToModelScale(code, t);
    return 1.0 - mStdSurvivalByCode(code, k == 1 ? (y - mu) / sigma : y - mu);
}
