#include "stats/reliability/probit_estimates.h"

#include "base/missing_value.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/probit_likelihood.h"

#include <cmath>

namespace {

// Element (i, j) from 1 of the packed upper-triangular matrix.
double packedAt(const std::vector<double>& packed, INT4 i, INT4 j) {
    if (i > j)
        std::swap(i, j);
    return packed[static_cast<std::size_t>(i + j * (j - 1) / 2 - 1)];
}

double backTransform(INT4 transform, double x) {
    if (mIsLifeMissing(x))
        return kMissingValue;
    if (transform == 1)
        return std::pow(10.0, x);
    if (transform == 2)
        return std::exp(x);
    return x;
}

} // namespace

ProbitGroupMoments mGroupInterceptMoments(const std::vector<double>& theta, const std::vector<double>& packed,
                                          INT4 levels, INT4 group) {
    ProbitGroupMoments m;
    const INT4 b = levels + 1; // position of beta from 1
    m.beta = theta[static_cast<std::size_t>(b - 1)];
    m.vBeta = packedAt(packed, b, b);
    m.a = theta[0];
    m.v = packedAt(packed, 1, 1);
    m.k = -packedAt(packed, 1, b);
    if (group >= 2) {
        const INT4 e = group; // e_g sits at position g
        m.a += theta[static_cast<std::size_t>(e - 1)];
        m.v += packedAt(packed, e, e) + 2.0 * packedAt(packed, 1, e);
        m.k -= packedAt(packed, e, b);
    }
    return m;
}

double mProbitLinkQuantile(INT4 link, double p) {
    if (!(p > 0.0 && p < 1.0))
        return kMissingValue;
    switch (link) {
    case PROBIT_LOGISTIC:
        return std::log(p / (1.0 - p));
    case PROBIT_NORMAL:
        return mStdNormalQuantile(p);
    case PROBIT_GOMPIT:
        return std::log(-std::log1p(-p));
    default:
        return kMissingValue;
    }
}

void mFiellerLimits(double num, double den, double z, double cov, double vNum, double vDen, double& lower,
                    double& upper) {
    lower = upper = kMissingValue;
    const double z2 = z * z;
    const double e = num * den - z2 * cov;
    const double g = den * den - z2 * vDen;
    const double d = e * e - (num * num - z2 * vNum) * g;
    if (d >= 0.0 && g > 0.0) {
        lower = (e - std::sqrt(d)) / g;
        upper = (e + std::sqrt(d)) / g;
    }
}

double mRatioSe(double x, double den, double vNum, double cov, double vDen) {
    const double v = (x * x * vDen + vNum - 2.0 * x * cov) / (den * den);
    return v >= 0.0 ? std::sqrt(v) : kMissingValue;
}

ProbitEstimate mProbitPercentile(INT4 link, INT4 transform, const ProbitGroupMoments& m, double p, double z,
                                 bool normal) {
    ProbitEstimate out{kMissingValue, kMissingValue, kMissingValue, kMissingValue};
    const double q = mProbitLinkQuantile(link, p);
    if (mIsLifeMissing(q) || m.beta == 0.0)
        return out;
    const double num = q - m.a;
    const double x = num / m.beta;
    const double se = mRatioSe(x, m.beta, m.v, m.k, m.vBeta);
    double lower = kMissingValue, upper = kMissingValue;
    if (normal) {
        if (!mIsLifeMissing(se)) {
            lower = x - z * se;
            upper = x + z * se;
        }
    } else {
        mFiellerLimits(num, m.beta, z, m.k, m.v, m.vBeta, lower, upper);
    }
    out.estimate = backTransform(transform, x);
    out.lower = backTransform(transform, lower);
    out.upper = backTransform(transform, upper);
    out.se = se;
    if (transform != 0 && !mIsLifeMissing(se))
        out.se = se * (transform == 1 ? std::log(10.0) : 1.0) * out.estimate;
    return out;
}

ProbitTolerance mToleranceDistribution(const ProbitGroupMoments& m) {
    const double b = m.beta, a = m.a;
    const double covAB = -m.k;
    ProbitTolerance t{};
    t.location = -a / b;
    t.scale = std::fabs(1.0 / b);
    const double vLocation =
        m.v / (b * b) + a * a * m.vBeta / std::pow(b, 4) - 2.0 * a * covAB / std::pow(b, 3);
    const double vScale = m.vBeta / std::pow(b, 4);
    t.seLocation = vLocation >= 0.0 ? std::sqrt(vLocation) : kMissingValue;
    t.seScale = std::sqrt(vScale);
    t.covariance = covAB / std::pow(b, 3) - a * m.vBeta / std::pow(b, 4);
    if (b < 0.0)
        t.covariance = -t.covariance;
    return t;
}

namespace {

// The cumulative probability of the link at eta; missing stays missing.
double linkCdf(INT4 link, double eta) {
    if (mIsLifeMissing(eta))
        return kMissingValue;
    switch (link) {
    case PROBIT_LOGISTIC:
        return mStdLogisticCdf(eta);
    case PROBIT_GOMPIT: {
        const double e = std::exp(std::min(eta, 700.0));
        return -std::expm1(-e);
    }
    default:
        return mStdNormalCdf(eta);
    }
}

// The stress on the scale of the model: log10 for transform 1, ln for 2; missing when a log
// is asked of a value that is not positive.
double toModelScale(INT4 transform, double s) {
    if (mIsLifeMissing(s))
        return kMissingValue;
    if (transform != 0 && !(s > 0.0))
        return kMissingValue;
    return transform == 1 ? std::log10(s) : transform == 2 ? std::log(s) : s;
}

// Limits of the ratio num / den by Fieller's theorem or, when `normal`, x -/+ z se.
void ratioLimits(double num, double den, double z, double vNum, double cov, double vDen, bool normal,
                 double& lower, double& upper) {
    lower = upper = kMissingValue;
    if (normal) {
        const double x = num / den;
        const double se = mRatioSe(x, den, vNum, cov, vDen);
        if (!mIsLifeMissing(se) && std::fabs(x) < kMissingValue) {
            lower = x - z * se;
            upper = x + z * se;
        }
        return;
    }
    mFiellerLimits(num, den, z, cov, vNum, vDen, lower, upper);
}

} // namespace

ProbitProbability mProbitResponseAt(INT4 link, INT4 transform, const ProbitGroupMoments& m, double rate,
                                    double s, double z, bool normal) {
    ProbitProbability out{kMissingValue, kMissingValue, kMissingValue};
    const double x = toModelScale(transform, s);
    if (mIsLifeMissing(x) || m.beta == 0.0)
        return out;
    double lo = kMissingValue, hi = kMissingValue;
    ratioLimits(m.beta * x, m.beta, z, m.v, m.k, m.vBeta, normal, lo, hi);
    const double C = rate;
    auto respond = [&](double end) {
        if (mIsLifeMissing(end))
            return kMissingValue;
        const double F = linkCdf(link, m.a + m.beta * end);
        return mIsLifeMissing(F) ? kMissingValue : C + (1.0 - C) * F;
    };
    out.p = respond(x);
    double a = respond(lo), b = respond(hi);
    if (!mIsLifeMissing(a) && !mIsLifeMissing(b)) {
        if (a > b)
            std::swap(a, b);
        out.lower = std::max(a, 0.0);
        out.upper = std::min(b, 1.0);
    }
    return out;
}

ProbitProbability mProbitSurvivalAt(INT4 link, INT4 transform, const ProbitGroupMoments& m, double rate,
                                    double s, double z, bool normal) {
    const ProbitProbability r = mProbitResponseAt(link, transform, m, rate, s, z, normal);
    ProbitProbability out{kMissingValue, kMissingValue, kMissingValue};
    if (!mIsLifeMissing(r.p))
        out.p = 1.0 - r.p;
    if (!mIsLifeMissing(r.lower) && !mIsLifeMissing(r.upper)) {
        out.lower = 1.0 - r.upper;
        out.upper = 1.0 - r.lower;
    }
    return out;
}

std::vector<ProbitPotency> mRelativePotencies(const std::vector<double>& theta,
                                              const std::vector<double>& packed, INT4 levels, INT4 transform,
                                              double z, bool normal) {
    std::vector<ProbitPotency> out;
    const INT4 b = levels + 1;
    const double beta = theta[static_cast<std::size_t>(b - 1)];
    const double vBeta = packedAt(packed, b, b);
    // e_i at position i for i >= 2; e_1 = 0
    auto effect = [&](INT4 i) { return i == 1 ? 0.0 : theta[static_cast<std::size_t>(i - 1)]; };
    auto cov = [&](INT4 i, INT4 j) { return i == 1 || j == 1 ? 0.0 : packedAt(packed, i, j); };
    auto covBeta = [&](INT4 i) { return i == 1 ? 0.0 : packedAt(packed, i, b); };
    for (INT4 i = 1; i < levels; ++i)
        for (INT4 j = i + 1; j <= levels; ++j) {
            ProbitPotency r{i, j, kMissingValue, kMissingValue, kMissingValue};
            const double num = effect(i) - effect(j);
            const double vNum = cov(i, i) + cov(j, j) - 2.0 * cov(i, j);
            const double c = covBeta(i) - covBeta(j);
            if (beta != 0.0) {
                double lower = kMissingValue, upper = kMissingValue;
                ratioLimits(num, beta, z, vNum, c, vBeta, normal, lower, upper);
                r.potency = backTransform(transform, num / beta);
                r.lower = backTransform(transform, lower);
                r.upper = backTransform(transform, upper);
            }
            out.push_back(r);
        }
    return out;
}
