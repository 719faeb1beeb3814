#include "stats/reliability/life_distributions.h"

#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "numeric/dist_kernels.h"
#include "numeric/guarded.h"
#include "services/output_line.h"
#include "stats/reliability/life_utilities.h"

#include <cmath>
#include <numbers>

// The family functions follow their textbook forms; where a form loses digits by cancellation
// (1 - F in the upper tail, 1 - exp(-e^z) for small z, e^z overflowing) the same value is taken
// from a form that keeps them, so that far-out censored cases keep their probability.

namespace {

const double kLogRootTwoPi = std::log(std::sqrt(std::numbers::pi * 2.0));
const double kRootTwoPi = std::sqrt(std::numbers::pi * 2.0);
const double kLifeDistributionsLn10 = std::log(10.0);

// 1/max(x, 1e-12): exp(-floored log x).
double invFloored(double x) {
    return 1.0 / std::max(x, 1e-12);
}

double normalSurvival(double z) {
    return mNormalTail(z, 1);
}
double logisticSurvival(double z) {
    return mStdLogisticCdf(-z);
}
double evSurvival(double z) {
    return std::exp(-std::exp(std::min(z, 700.0)));
}

double survivalOf(INT4 family, double z) {
    switch (family) {
    case 0:
        return normalSurvival(z);
    case 1:
        return logisticSurvival(z);
    default:
        return evSurvival(z);
    }
}

// 0 normal, 1 logistic, 2 extreme value; -1 for another code.
INT4 familyIndex(INT4 distribution) {
    switch (distribution) {
    case LIFE_NORMAL:
    case LIFE_LOGNORMAL:
    case LIFE_LOGNORMAL10:
        return 0;
    case LIFE_LOGISTIC:
    case LIFE_LOGLOGISTIC:
        return 1;
    case LIFE_WEIBULL:
    case LIFE_EXTREME_VALUE:
    case LIFE_EXPONENTIAL:
    case LIFE_EXTREME_VALUE1:
        return 2;
    default:
        return -1;
    }
}

// F(z2) - F(z1) for z1 <= z2, from the survival function in the upper tail.
double probabilityBetween(INT4 family, const LifeFamily& f, double z1, double z2) {
    if (z1 > 0.0)
        return survivalOf(family, z1) - survivalOf(family, z2);
    return f.cdf(z2) - f.cdf(z1);
}

} // namespace

// Normal family.
double mStdNormalDensity(double z) {
    return mExpOrMissing(-0.5 * z * z) / kRootTwoPi;
}
double mStdNormalCdf(double z) {
    return mNormalCdf(z);
}
double mStdNormalLogDensity(double z) {
    return -0.5 * z * z - kLogRootTwoPi;
}
double mStdNormalLogCdf(double z) {
    return mGuardedLog(mNormalCdf(z));
}
double mStdNormalDensitySlope(double z) {
    return -z * mStdNormalDensity(z);
}
double mStdNormalScore(double z) {
    return z;
}
double mStdNormalScoreSlope(double) {
    return 1.0;
}
double mStdNormalHazard(double z) {
    return mStdNormalDensity(z) * invFloored(normalSurvival(z));
}
double mStdNormalHazardSlope(double z) {
    const double f = mStdNormalDensity(z), s = normalSurvival(z);
    const double inv = invFloored(s);
    return (f * f - z * f * s) * inv * inv;
}
double mStdNormalQuantile(double p) {
    return mNormalQuantileChecked(p);
}

// Logistic family.
double mStdLogisticDensity(double z) {
    const double e = mExpOrMissing(-std::fabs(z));
    return e / ((1.0 + e) * (1.0 + e));
}
double mStdLogisticCdf(double z) {
    if (z >= 0.0)
        return 1.0 / (1.0 + mExpOrMissing(-z));
    const double e = mExpOrMissing(z);
    return e / (1.0 + e);
}
double mStdLogisticLogDensity(double z) {
    const double a = std::fabs(z);
    return -a - 2.0 * std::log1p(mExpOrMissing(-a));
}
double mStdLogisticLogCdf(double z) {
    if (z >= 0.0)
        return -std::log1p(mExpOrMissing(-z));
    return z - std::log1p(mExpOrMissing(z));
}
double mStdLogisticDensitySlope(double z) {
    const double f = mStdLogisticDensity(z);
    return f - mStdLogisticCdf(z) * 2.0 * f;
}
double mStdLogisticScore(double z) {
    return 2.0 * mStdLogisticCdf(z) - 1.0;
}
double mStdLogisticScoreSlope(double z) {
    return 2.0 * mStdLogisticDensity(z);
}
double mStdLogisticHazard(double z) {
    return mStdLogisticCdf(z);
}
double mStdLogisticHazardSlope(double z) {
    return mStdLogisticDensity(z);
}
double mStdLogisticQuantile(double p) {
    return mGuardedLog(p / (1.0 - p));
}

// Smallest extreme value family.
double mStdEvDensity(double z) {
    const double e = mExpOrMissing(z);
    return mIsLifeMissing(e) ? 0.0 : std::exp(z - e);
}
double mStdEvCdf(double z) {
    const double e = mExpOrMissing(z);
    return mIsLifeMissing(e) ? 1.0 : -std::expm1(-e);
}
double mStdEvLogDensity(double z) {
    const double e = mExpOrMissing(z);
    return mIsLifeMissing(e) ? kMissingValue : z - e;
}
double mStdEvLogCdf(double z) {
    return mGuardedLog(mStdEvCdf(z));
}
double mStdEvDensitySlope(double z) {
    const double e = mExpOrMissing(z);
    return mIsLifeMissing(e) ? 0.0 : (1.0 - e) * std::exp(z - e);
}
double mStdEvScore(double z) {
    const double e = mExpOrMissing(z);
    return mIsLifeMissing(e) ? kMissingValue : e - 1.0;
}
double mStdEvScoreSlope(double z) {
    return mExpOrMissing(z);
}
double mStdEvHazard(double z) {
    return mExpOrMissing(z);
}
double mStdEvHazardSlope(double z) {
    return mExpOrMissing(z);
}
double mStdEvQuantile(double p) {
    return mGuardedLog(-mGuardedLog(1.0 - p));
}

const LifeFamily* mLifeFamily(INT4 distribution) {
    static const LifeFamily families[3] = {
        {mStdNormalDensity, mStdNormalCdf, mStdNormalLogDensity, mStdNormalLogCdf, mStdNormalDensitySlope,
         mStdNormalScore, mStdNormalScoreSlope, mStdNormalHazard, mStdNormalHazardSlope, mStdNormalQuantile},
        {mStdLogisticDensity, mStdLogisticCdf, mStdLogisticLogDensity, mStdLogisticLogCdf,
         mStdLogisticDensitySlope, mStdLogisticScore, mStdLogisticScoreSlope, mStdLogisticHazard,
         mStdLogisticHazardSlope, mStdLogisticQuantile},
        {mStdEvDensity, mStdEvCdf, mStdEvLogDensity, mStdEvLogCdf, mStdEvDensitySlope, mStdEvScore,
         mStdEvScoreSlope, mStdEvHazard, mStdEvHazardSlope, mStdEvQuantile},
    };
    const INT4 f = familyIndex(distribution);
    return f < 0 ? nullptr : &families[f];
}

void mLifeDesignRowTransform(const LifeAccelDesign& accel, std::vector<double>& row) {
    if (accel.a > 0)
        row[accel.a] = mAccelTransform(accel.codes[0], row[accel.a]);
    if (accel.b > 0)
        row[accel.b] = mAccelTransform(accel.codes[1], row[accel.b]);
    if (accel.c > 0) {
        if (accel.k == 0)
            row[accel.c] = row[accel.a] * row[accel.b];
        else
            for (INT4 j = 0; j <= accel.k - 2; ++j)
                row[accel.c + j] = row[accel.q + j] * row[accel.a];
    }
}

bool mLifeLogLikelihood(const LifeFitData& data, INT4 distribution, INT4 scaleFlag,
                        const std::vector<double>& theta, double& L) {
    L = 0.0;
    const LifeFamily* family = mLifeFamily(distribution);
    if (family == nullptr) {
        mPutInternalError("LIFEMLEU", "145100");
        L = kMissingValue;
        return false;
    }
    const INT4 fi = familyIndex(distribution);
    const INT4 n = static_cast<INT4>(theta.size());
    const INT4 p = n - scaleFlag;
    const double sigma = scaleFlag == 1 ? theta[n - 1] : 1.0;
    if (scaleFlag == 1 && sigma <= 0.0) {
        L = kMissingValue;
        return false;
    }
    for (double t : theta)
        if (std::fabs(t) >= kMissingValue) {
            L = kMissingValue;
            return false;
        }
    // the log of the scale and of the time turn the density of the model scale into that of
    // the times
    double logScale = 0.0;
    if (scaleFlag == 1)
        logScale = std::log(distribution == LIFE_LOGNORMAL10 ? sigma * kLifeDistributionsLn10 : sigma);
    const bool logTimes = mIsLogLocationScale(distribution);
    const double timeFactor = distribution == LIFE_LOGNORMAL10 ? kLifeDistributionsLn10 : 1.0;

    double sum = 0.0;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        const LifeCase& c = data.cases[i];
        double mu = 0.0;
        for (INT4 j = 0; j < p; ++j)
            mu += data.x(i, j) * theta[j];
        const double z1 = (c.start - mu) / sigma;
        const double z2 = (c.end - mu) / sigma;
        double a;
        switch (c.kind) {
        case LIFE_EXACT:
            a = family->logDensity(z1) - logScale - (logTimes ? c.start * timeFactor : 0.0);
            if (mIsLifeMissing(std::fabs(a))) {
                L = kMissingValue;
                return false;
            }
            break;
        case LIFE_LEFT:
            a = mLnOrMissing(family->cdf(z2));
            break;
        case LIFE_RIGHT:
            a = mLnOrMissing(survivalOf(fi, z1));
            break;
        case LIFE_INTERVAL:
            a = mLnOrMissing(probabilityBetween(fi, *family, z1, z2));
            break;
        default:
            mPutInternalError("LIFEMLEU", "170300");
            L = kMissingValue;
            return false;
        }
        if (std::fabs(a) >= kMissingValue) {
            L = kMissingValue;
            return false;
        }
        sum += c.count * a;
    }
    L = sum;
    return true;
}

void mLifeScoreInformation(const LifeFitData& data, INT4 distribution, INT4 scaleFlag, bool lastFixed,
                           double c, const std::vector<double>& theta, std::vector<double>& g,
                           std::vector<double>& info) {
    const INT4 n = static_cast<INT4>(theta.size());
    g.assign(n, 0.0);
    info.assign(static_cast<std::size_t>(n) * (n + 1) / 2, 0.0);
    const LifeFamily* family = mLifeFamily(distribution);
    if (family == nullptr) {
        mPutInternalError("LIFEMLEU", "154700");
        return;
    }
    const INT4 fi = familyIndex(distribution);
    const INT4 p = n - scaleFlag;
    const double sigma = scaleFlag == 1 ? theta[n - 1] : 1.0;
    std::vector<double> x(p);
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        const LifeCase& cs = data.cases[i];
        const double w = cs.count;
        double mu = 0.0;
        for (INT4 j = 0; j < p; ++j) {
            x[j] = data.x(i, j);
            mu += x[j] * theta[j];
        }
        const double z1 = (cs.start - mu) / sigma;
        const double z2 = (cs.end - mu) / sigma;
        double u = 0.0, d = 0.0, z = 0.0, gScale = 0.0, e1 = 0.0, e2 = 0.0;
        switch (cs.kind) {
        case LIFE_EXACT:
            u = family->score(z1);
            d = family->scoreSlope(z1);
            z = z1;
            gScale = u * z - 1.0;
            break;
        case LIFE_LEFT: {
            const double f = family->density(z2), F = family->cdf(z2);
            const double R = invFloored(F);
            u = -f * R;
            d = (f * f - F * family->densitySlope(z2)) * R * R;
            z = z2;
            gScale = u * z;
            break;
        }
        case LIFE_RIGHT:
            u = family->hazard(z1);
            d = family->hazardSlope(z1);
            z = z1;
            gScale = u * z;
            break;
        case LIFE_INTERVAL: {
            const double f1 = family->density(z1), f2 = family->density(z2);
            const double s1 = family->densitySlope(z1), s2 = family->densitySlope(z2);
            const double diff = probabilityBetween(fi, *family, z1, z2);
            const double Q = invFloored(diff);
            const double Q2 = Q * Q;
            u = (f1 - f2) * Q;
            d = (diff * (s1 - s2) + (f2 - f1) * (f2 - f1)) * Q2;
            gScale = (z1 * f1 - z2 * f2) * Q;
            e1 = (-diff * (z2 * s2 - z1 * s1) + (f2 - f1) * (z2 * f2 - z1 * f1)) * Q2;
            e2 = (-diff * (z2 * z2 * s2 - z1 * z1 * s1) + (z2 * f2 - z1 * f1) * (z2 * f2 - z1 * f1)) * Q2;
            break;
        }
        default:
            mPutInternalError("LIFEMLEU", "183700");
            return;
        }
        for (INT4 j = 0; j < p; ++j)
            g[j] += w * u * x[j];
        for (INT4 k = 1; k <= p; ++k)
            for (INT4 j = 1; j <= k; ++j)
                info[mPackedAt(j, k)] += w * x[j - 1] * x[k - 1] * d;
        if (scaleFlag == 1) {
            g[n - 1] += w * gScale;
            const bool interval = cs.kind == LIFE_INTERVAL;
            for (INT4 j = 1; j <= p; ++j)
                info[mPackedAt(j, n)] += interval ? w * x[j - 1] * e1 : w * z * x[j - 1] * d;
            info[mPackedAt(n, n)] += interval ? w * e2 : w * z * z * d;
            if (cs.kind == LIFE_EXACT)
                info[mPackedAt(n, n)] += w;
        }
    }
    if (scaleFlag == 1) {
        for (double& v : g)
            v /= sigma;
        for (double& v : info)
            v /= sigma * sigma;
        for (INT4 j = 1; j <= p; ++j)
            info[mPackedAt(j, n)] += g[j - 1] / sigma;
        info[mPackedAt(n, n)] += 2.0 * g[n - 1] / sigma;
    }
    if (!lastFixed && scaleFlag == 1 && std::fabs(c) > 1e-12) {
        g[n - 1] -= c * g[0];
        const double i1n = info[mPackedAt(1, n)];
        info[mPackedAt(n, n)] += -2.0 * c * i1n + c * c * info[mPackedAt(1, 1)];
        for (INT4 j = 1; j <= n - 1; ++j)
            info[mPackedAt(j, n)] -= c * info[mPackedAt(1, j)];
    }
}
