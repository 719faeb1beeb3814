// The hypergeometric distribution: masses, cumulative probabilities and inverses of a whole
// vector of values. Masses come from the saddle-point form of three binomial masses (Loader),
// full relative precision where differences of ln Gamma values near 1E6 keep about 1E-10; each
// cumulative probability sums the smaller of its two tails directly, from the value outwards
// (the terms fall geometrically there), so that a probability near 1 keeps the digits of its
// complement.
#include "numeric/prob_helpers.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "numeric/missing_checks.h"
#include "numeric/numeric_helpers.h"
#include "numeric/special_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// P(X = x) for x inside the support: with p = n/N, C(M, x) C(N - M, n - x) / C(N, n) as the
// binomial masses b(x; M, p) b(n - x; N - M, p) / b(n; N, p).
double mass(double x, double N, double M, double n) {
    const double p = n / N, q = (N - n) / N;
    // in logarithms: a factor may underflow where the mass does not, or the mass itself to a
    // subnormal number that keeps what digits it can
    return std::exp(mLogBinomialMassRaw(x, M, p, q) + mLogBinomialMassRaw(n - x, N - M, p, q) -
                    mLogBinomialMassRaw(n, N, p, q));
}

// P(X <= x), or P(X > x) when upper, for any x. The tail away from the mean is summed from x
// outwards as P(x) (1 + the ratios P(x - k) / P(x)); the other as its complement.
double tail(double x, double N, double M, double n, bool upper) {
    double nr = M, nb = N - M;
    x = std::floor(x);
    if (x * N > n * nr) {
        // x above the mean: P(X <= x) = 1 - P(Y <= n - x - 1), Y drawing the other kind
        std::swap(nr, nb);
        x = n - x - 1.0;
        upper = !upper;
    }
    if (x < 0.0 || x < n - nb)
        return upper ? 1.0 : 0.0;
    if (x >= nr || x >= n)
        return upper ? 0.0 : 1.0;
    const double d = mass(x, N, nr, n);
    double sum = 0.0, term = 1.0;
    for (double k = x; k > 0.0 && term >= std::numeric_limits<double>::epsilon() * sum; k -= 1.0) {
        term *= k * (nb - n + k) / (n + 1.0 - k) / (nr + 1.0 - k);
        sum += term;
    }
    const double lower = d * (1.0 + sum);
    return upper ? 0.5 - lower + 0.5 : lower;
}

struct RangeTarget {
    INT4 N, M, n;
};

double lnMassAboveLimit(double x, void* data) {
    const auto& t = *static_cast<RangeTarget*>(data);
    return lnMass(static_cast<INT4>(std::trunc(x)), t.N, t.M, t.n) - kLowestLnMass;
}

} // namespace

double mHypergeometricPmf(INT4 x, INT4 N, INT4 M, INT4 n) {
    if (!validPopulation(N, M, n))
        return kMissingValue;
    if (x < supportLow(N, M, n) || x > std::min(n, M))
        return 0.0;
    return mass(x, N, M, n);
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
    const INT4 low = valid ? supportLow(N, M, n) : 0;
    for (INT4 i = 0; i < count; ++i) {
        const double v = values[i];
        if (!valid || mIsMissingMagnitude(v))
            results[i] = kMissingValue;
        else if (v < low)
            results[i] = 0.0;
        else if (v >= upper)
            results[i] = 1.0;
        else
            results[i] = tail(std::trunc(v), N, M, n, false);
    }
}

void mHypergeometricPdf(const double* values, INT4 count, INT4 N, INT4 M, INT4 n, double* results) {
    INT4 lower = 0, upper = 0;
    const bool valid = mHypergeometricRange(N, M, n, lower, upper);
    const INT4 low = valid ? supportLow(N, M, n) : 0;
    for (INT4 i = 0; i < count; ++i) {
        const double v = values[i];
        // the integer a value stands for, when it lies within x 1E-12 of one inside the support
        const double r = std::nearbyint(v);
        if (!valid || mIsMissingMagnitude(v))
            results[i] = kMissingValue;
        else if (!(std::fabs(v - r) <= kHypergeometricEps * std::fabs(v)) || r < low || r > upper)
            results[i] = 0.0;
        else
            results[i] = mass(r, N, M, n);
    }
}

void mHypergeometricInverse(const double* probs, INT4 count, INT4 N, INT4 M, INT4 n, double* values,
                            double* upperProbs, double* lowerProbs, bool bracket) {
    INT4 lower = 0, upper = 0;
    const bool valid = mHypergeometricRange(N, M, n, lower, upper);
    const INT4 low = valid ? supportLow(N, M, n) : 0;
    // A probability within this part of itself counts as reached: the tails are computed each
    // with its own rounding.
    constexpr double fuzz = 64.0 * std::numeric_limits<double>::epsilon();
    for (INT4 i = 0; i < count; ++i) {
        const double p = probs[i];
        if (!valid || !(p >= 0.0 && p <= 1.0)) {
            values[i] = kMissingValue;
            if (bracket) {
                upperProbs[i] = kMissingValue;
                lowerProbs[i] = kMissingValue;
            }
            continue;
        }
        // P(X <= x) >= p, judged on the tail that holds p: P(X > x) <= 1 - p above 1/2
        const double q = 1.0 - p;
        auto reached = [&](double x) {
            if (x >= upper)
                return true;
            return p <= 0.5 ? tail(x, N, M, n, false) >= p * (1.0 - fuzz)
                            : tail(x, N, M, n, true) <= q + fuzz * p;
        };
        // the smallest x in [low, upper] that reaches p, by bisection on the integers
        double lo = low - 1.0, hi = upper; // reached(hi) holds, reached(lo) does not
        if (reached(low))
            hi = low;
        while (hi - lo > 1.0) {
            const double mid = std::floor(lo + (hi - lo) / 2.0);
            if (reached(mid))
                hi = mid;
            else
                lo = mid;
        }
        values[i] = hi;
        if (bracket) {
            upperProbs[i] = hi >= upper ? 1.0 : tail(hi, N, M, n, false);
            lowerProbs[i] = hi <= low ? 0.0 : tail(hi - 1.0, N, M, n, false);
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
