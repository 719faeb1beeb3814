// The hypergeometric distribution: masses, cumulative probabilities and inverses of a whole
// vector of values in one pass. The requested values go into an ordered map, and one walk of the
// mass recursion P(x + 1) = P(x) (n - x)(M - x) / ((x + 1)(x + N - M - n + 1)) from the lower end
// of the support fills it.
#include "numeric/prob_helpers.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "numeric/missing_checks.h"
#include "numeric/numeric_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace {

constexpr const char* kHypergeometricFile = "ProbUtil.cpp";
constexpr double kLowestLnMass = -709.0; // masses below exp(-709) count as 0
constexpr double kHypergeometricEps = 1.0E-12;

bool validPopulation(INT4 N, INT4 M, INT4 n) {
    return N > 0 && M >= 0 && M <= N && n >= 0 && n <= N;
}

// Lowest value of the support, max(0, M + n - N), formed without overflow.
INT4 supportLow(INT4 N, INT4 M, INT4 n) {
    return static_cast<INT4>(std::max<int64_t>(0, static_cast<int64_t>(M) + n - N));
}

// ln P(X = x) for x inside the support.
double lnMass(INT4 x, INT4 N, INT4 M, INT4 n) {
    return mLogChoose(N - M, n - x) + mLogChoose(M, x) - mLogChoose(N, n);
}

// P(X = x + 1) from P(X = x).
double nextMass(double px, double x, INT4 N, INT4 M, INT4 n) {
    return px * (n - x) * (M - x) / ((x + 1.0) * (x + static_cast<double>(N) - M - n + 1.0));
}

struct RangeTarget {
    INT4 N, M, n;
};

double lnMassAboveLimit(double x, void* data) {
    const auto& t = *static_cast<RangeTarget*>(data);
    return lnMass(static_cast<INT4>(std::trunc(x)), t.N, t.M, t.n) - kLowestLnMass;
}

// Walks the support from `lower` and stores at each key of `map` its mass (cumulative false) or
// P(X <= key) (cumulative true).
void fillMap(std::map<INT4, double>& map, INT4 lower, INT4 upper, INT4 N, INT4 M, INT4 n, bool cumulative) {
    double x = lower;
    double px = std::exp(lnMass(lower, N, M, n));
    double sum = px;
    for (auto& [key, prob] : map) {
        if (key < lower || key > upper) {
            mAssert("false", kHypergeometricFile, __LINE__);
            continue;
        }
        while (x < key) {
            px = nextMass(px, x, N, M, n);
            x += 1.0;
            sum += px;
        }
        prob = cumulative ? std::min(sum, 1.0) : px;
    }
}

} // namespace

double mHypergeometricPmf(INT4 x, INT4 N, INT4 M, INT4 n) {
    if (!validPopulation(N, M, n))
        return kMissingValue;
    if (x < supportLow(N, M, n) || x > std::min(n, M))
        return 0.0;
    return std::exp(lnMass(x, N, M, n));
}

bool mHypergeometricRange(INT4 N, INT4 M, INT4 n, INT4& lower, INT4& upper) {
    if (!validPopulation(N, M, n))
        return false;
    lower = supportLow(N, M, n);
    upper = std::min(n, M);
    if (lnMass(lower, N, M, n) >= kLowestLnMass)
        return true;
    // Raise the lower end to the first value whose mass reaches exp(-709), searched on the
    // logarithm of the mass, which stays well scaled where the mass itself underflows.
    const double mean = static_cast<double>(M) * n / N;
    if (!(mean > lower))
        return true;
    RangeTarget target{N, M, n};
    const double raised = mFindRoot(lower, mean, lnMassAboveLimit, &target, true, 0.0);
    if (!mIsMissingMagnitude(raised) && raised > lower && raised <= upper)
        lower = static_cast<INT4>(raised);
    return true;
}

void mHypergeometricCdf(const double* values, INT4 count, INT4 N, INT4 M, INT4 n, double* results) {
    INT4 lower = 0, upper = 0;
    const bool valid = mHypergeometricRange(N, M, n, lower, upper);
    std::map<INT4, double> mapProb;
    if (valid)
        for (INT4 i = 0; i < count; ++i)
            if (values[i] >= lower && values[i] < upper)
                mapProb.emplace(static_cast<INT4>(std::trunc(values[i])), 0.0);
    if (!mapProb.empty())
        fillMap(mapProb, lower, upper, N, M, n, true);
    for (INT4 i = 0; i < count; ++i) {
        const double v = values[i];
        if (!valid || mIsMissingMagnitude(v)) {
            results[i] = kMissingValue;
        } else if (v < lower) {
            results[i] = 0.0;
        } else if (v >= upper) {
            results[i] = 1.0;
        } else {
            const auto map_iter = mapProb.find(static_cast<INT4>(std::trunc(v)));
            if (map_iter != mapProb.end()) {
                results[i] = map_iter->second;
            } else {
                mAssert("map_iter != mapProb.end()", kHypergeometricFile, __LINE__);
                results[i] = kMissingValue;
            }
        }
    }
}

void mHypergeometricPdf(const double* values, INT4 count, INT4 N, INT4 M, INT4 n, double* results) {
    INT4 lower = 0, upper = 0;
    const bool valid = mHypergeometricRange(N, M, n, lower, upper);
    // The integer a value stands for, when it lies within x 1E-12 of one inside the support.
    auto keyOf = [&](double v, INT4& key) {
        const double r = std::nearbyint(v);
        if (!(std::fabs(v - r) <= kHypergeometricEps * std::fabs(v)) || r < lower || r > upper)
            return false;
        key = static_cast<INT4>(r);
        return true;
    };
    std::map<INT4, double> mapProb;
    INT4 key = 0;
    if (valid)
        for (INT4 i = 0; i < count; ++i)
            if (!mIsMissingMagnitude(values[i]) && keyOf(values[i], key))
                mapProb.emplace(key, 0.0);
    if (!mapProb.empty())
        fillMap(mapProb, lower, upper, N, M, n, false);
    for (INT4 i = 0; i < count; ++i) {
        const double v = values[i];
        if (!valid || mIsMissingMagnitude(v))
            results[i] = kMissingValue;
        else if (!keyOf(v, key))
            results[i] = 0.0;
        else
            results[i] = mapProb[key];
    }
}

void mHypergeometricInverse(const double* probs, INT4 count, INT4 N, INT4 M, INT4 n, double* values,
                            double* upperProbs, double* lowerProbs, bool bracket) {
    INT4 lower = 0, upper = 0;
    const bool valid = mHypergeometricRange(N, M, n, lower, upper);
    std::multimap<double, INT4> order;
    for (INT4 i = 0; i < count; ++i) {
        const double p = probs[i];
        if (valid && p >= 0.0 && p <= 1.0) {
            order.emplace(p, i);
        } else {
            values[i] = kMissingValue;
            if (bracket) {
                upperProbs[i] = kMissingValue;
                lowerProbs[i] = kMissingValue;
            }
        }
    }
    if (order.empty())
        return;
    double x = lower;
    double px = std::exp(lnMass(lower, N, M, n));
    double sum = px;
    double sumBefore = 0.0; // P(X <= x - 1); 0 at the lower end
    for (const auto& [p, i] : order) {
        while (sum < p) {
            sumBefore = sum;
            px = nextMass(px, x, N, M, n);
            x += 1.0;
            sum = x >= upper ? 1.0 : sum + px;
        }
        values[i] = x;
        if (bracket) {
            upperProbs[i] = std::min(sum, 1.0);
            lowerProbs[i] = sumBefore;
        }
    }
}

void mHypergeometricCdfRef(const double* values, const INT4& count, const INT4& N, const INT4& M,
                           const INT4& n, double* results) {
    mHypergeometricCdf(values, count, N, M, n, results);
}

void mHypergeometricPdfRef(const double* values, const INT4& count, const INT4& N, const INT4& M,
                           const INT4& n, double* results) {
    mHypergeometricPdf(values, count, N, M, n, results);
}

void mHypergeometricInverseRef(const double* probs, const INT4& count, const INT4& N, const INT4& M,
                               const INT4& n, double* values, double* upperProbs, double* lowerProbs,
                               const INT4& bracket) {
    mHypergeometricInverse(probs, count, N, M, n, values, upperProbs, lowerProbs, bracket != 0);
}
