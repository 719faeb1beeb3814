// Probability helpers of the binomial and Poisson distributions, their inverses (integer root
// searches over the cumulative functions) and the binomial test's P value; the random helpers of
// the design dialogs.
#include "numeric/prob_helpers.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "numeric/missing_checks.h"
#include "numeric/numeric_helpers.h"
#include "services/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kDiscreteFile = "ProbUtil.cpp";
constexpr double kPoissonSearchLimit = 2.147E9;

#define CHECK_DISCRETE_ARG(holds, text)                                                                      \
    do {                                                                                                     \
        if (!(holds))                                                                                        \
            mAssert(text, kDiscreteFile, __LINE__);                                                          \
    } while (0)

// A success probability with which values can be formed: 0 <= p <= 1.
bool usableP(double p) {
    return p >= 0.0 && p <= 1.0;
}

void checkBinomial(INT4 n, double p) {
    CHECK_DISCRETE_ARG(n > 0, "i4N > 0");
    CHECK_DISCRETE_ARG(p > 0.0, "dP > 0.0");
    CHECK_DISCRETE_ARG(p < 1.0, "dP < 1.0");
}

// P(X <= k) of the binomial, arguments already checked.
double binomialLower(double k, INT4 n, double p) {
    if (k < 0.0)
        return 0.0;
    if (k >= n)
        return 1.0;
    return mIncompleteBetaC(p, k + 1.0, n - k, true);
}

struct BinomialTarget {
    INT4 n;
    double p, prob;
};

double binomialCdfMinusProb(double x, void* data) {
    const auto& t = *static_cast<BinomialTarget*>(data);
    const double c = binomialLower(std::trunc(x), t.n, t.p);
    return mIsMissingOrAbove(c) ? kMissingValue : c - t.prob;
}

struct RatioTarget {
    INT4 n;
    double p, g0;
};

double ratioMinusG0(double x, void* data) {
    const auto& t = *static_cast<RatioTarget*>(data);
    return mBinomialLogLikelihoodRatio(t.n, static_cast<INT4>(std::trunc(x)), t.p) - t.g0;
}

struct PoissonTarget {
    double mu, prob;
};

double poissonCdfMinusProb(double x, void* data) {
    const auto& t = *static_cast<PoissonTarget*>(data);
    const double c = mPoissonCdf(static_cast<INT4>(std::trunc(x)), t.mu);
    return mIsMissingOrAbove(c) ? kMissingValue : c - t.prob;
}

} // namespace

double mBinomialCdf(INT4 k, INT4 n, double p, bool upper) {
    checkBinomial(n, p);
    if (!usableP(p) || n < 0)
        return kMissingValue;
    const double pp = upper ? 1.0 - p : p;
    const double e = upper ? static_cast<double>(n) - k : static_cast<double>(k);
    return binomialLower(e, n, pp);
}

double mBinomialPmf(INT4 k, INT4 n, double p) {
    checkBinomial(n, p);
    if (!usableP(p) || n < 0)
        return kMissingValue;
    if (k < 0 || k > n)
        return 0.0;
    if (p == 0.0)
        return k == 0 ? 1.0 : 0.0;
    if (p == 1.0)
        return k == n ? 1.0 : 0.0;
    return std::exp(k * std::log(p) + (static_cast<double>(n) - k) * std::log1p(-p) + mLogChoose(n, k));
}

double mBinomialInverse(double prob, INT4 n, double p) {
    checkBinomial(n, p);
    CHECK_DISCRETE_ARG(prob >= 0.0, "dProb >= 0.0");
    CHECK_DISCRETE_ARG(prob <= 1.0, "dProb <= 1.0");
    if (!usableP(p) || n < 0 || mIsMissingOrAbove(prob) || !(prob >= 0.0))
        return kMissingValue;
    if (prob <= binomialLower(0.0, n, p))
        return 0.0;
    if (prob == 1.0)
        return n;
    BinomialTarget target{n, p, prob};
    return mFindRoot(0.0, n, binomialCdfMinusProb, &target, true, 0.0);
}

double mBinomialLogLikelihoodRatio(INT4 n, INT4 k, double p) {
    const double phat = static_cast<double>(k) / n;
    double g = 0.0;
    if (k > 0)
        g += k * std::log(phat / p);
    if (k < n)
        g += (static_cast<double>(n) - k) * std::log((1.0 - phat) / (1.0 - p));
    return g;
}

double mBinomialPValue(INT4 k, INT4 n, double p, INT4 alternative) {
    checkBinomial(n, p);
    if (alternative < -1) {
        mAssert("i4Alternative >= -1", kDiscreteFile, __LINE__);
        return kMissingValue;
    }
    if (alternative > 1) {
        mAssert("i4Alternative <= +1", kDiscreteFile, __LINE__);
        return kMissingValue;
    }
    if (!(p > 0.0 && p < 1.0) || n <= 0)
        return kMissingValue;
    if (alternative == -1)
        return mBinomialCdf(k, n, p, false);
    if (alternative == 1)
        return mBinomialCdf(k, n, p, true);
    if (mAreNearlyEqual(p, 0.5, 0.0)) {
        if (k == n / 2)
            return 1.0;
        // The smaller tail count, min(k, n - k), always fits when n > 0; n - k alone need not.
        const auto smaller = static_cast<INT4>(std::min<int64_t>(k, int64_t{n} - k));
        return std::min(1.0, 2.0 * mBinomialCdf(smaller, n, p, false));
    }
    const double phat = static_cast<double>(k) / n;
    if (mAreNearlyEqual(phat, p, 0.0))
        return 1.0;
    const double g0 = mBinomialLogLikelihoodRatio(n, k, p);
    // Mirror an upper-tail observation so that k' lies below the mean n p'.
    const bool mirror = phat > p;
    const double pp = mirror ? 1.0 - p : p;
    const INT4 kk = mirror ? n - k : k;
    // C: the first count from trunc(n p') on whose likelihood ratio reaches g0.
    double c;
    if (mBinomialLogLikelihoodRatio(n, n, pp) < g0) {
        c = static_cast<double>(n) + 1.0;
    } else {
        RatioTarget target{n, pp, g0};
        c = mFindRoot(std::trunc(n * pp), n, ratioMinusG0, &target, true, g0);
        if (mIsMissingOrAbove(c))
            return kMissingValue;
    }
    if (c == kk)
        return 1.0;
    const double upper = c > n ? 0.0 : mBinomialCdf(static_cast<INT4>(c), n, pp, true);
    return std::min(1.0, mBinomialCdf(kk, n, pp, false) + upper);
}

double mPoissonCdf(INT4 k, double mu) {
    if (k < 0)
        return 0.0;
    return mChiSquareUpperTailC(2.0 * mu, 2.0 * (static_cast<double>(k) + 1.0));
}

double mPoissonInverse(double prob, double mu) {
    CHECK_DISCRETE_ARG(mu > 0.0, "dMu > 0.0");
    CHECK_DISCRETE_ARG(prob > 0.0, "dProb > 0.0");
    CHECK_DISCRETE_ARG(prob < 1.0, "dProb < 1.0");
    if (mIsMissingOrAbove(prob) || mIsMissingOrAbove(mu) || !(mu >= 0.0) || !(prob >= 0.0))
        return kMissingValue;
    if (prob <= mPoissonCdf(0, mu))
        return 0.0;
    PoissonTarget target{mu, prob};
    return mFindRoot(0.0, kPoissonSearchLimit, poissonCdfMinusProb, &target, true, 0.0);
}

double mBinomialInverseRef(const double& prob, const INT4& n, const double& p, double& result) {
    result = mBinomialInverse(prob, n, p);
    return result;
}

void mBinomialCdfRef(const INT4& k, const INT4& n, const double& p, double& result) {
    result = mBinomialCdf(k, n, p, false);
}

void mBinomialPmfRef(const INT4& k, const INT4& n, const double& p, double& result) {
    result = mBinomialPmf(k, n, p);
}

void mPoissonCdfRef(const INT4& k, const double& mu, double& result) {
    result = mPoissonCdf(k, mu);
}

double mPoissonInverseRef(const double& prob, const double& mu, double& result) {
    result = mPoissonInverse(prob, mu);
    return result;
}

double mExchangeRandomBase(double base) {
    double previous;
    mGetRandomBase(previous);
    mSetRandomBase(base);
    return previous;
}

void mFillUniform(INT4 count, double* values) {
    INT4 unused = 0;
    for (INT4 i = 0; i < count; ++i)
        values[i] = mRandomUniform(unused);
}

#undef CHECK_DISCRETE_ARG
