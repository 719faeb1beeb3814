#include "stats/basic/simple/simple_math.h"

#include "numeric/prob_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>

namespace simple {

namespace {
constexpr double M = kMissingValue;

bool missing(double v) {
    return !(v < M) || std::isnan(v);
}

// The F point with P(F <= f) = p.
double fQuantile(double p, double df1, double df2) {
    return mNoncentralFInverse(p, df1, df2, 0.0);
}
} // namespace

SampleSummary mSummarize(const std::vector<double>& values) {
    SampleSummary s;
    s.n = static_cast<INT4>(values.size());
    if (s.n == 0) {
        s.mean = s.stdDev = M;
        return s;
    }
    double sum = 0.0;
    for (double v : values)
        sum += v;
    s.mean = sum / s.n;
    if (s.n < 2) {
        s.stdDev = M;
        return s;
    }
    double ss = 0.0;
    for (double v : values)
        ss += (v - s.mean) * (v - s.mean);
    s.stdDev = std::sqrt(ss / (s.n - 1));
    return s;
}

double mNormalCritical(double confidence, INT4 alternative) {
    return mNormalCriticalValue(1.0 - confidence, alternative != 0);
}

double mTCritical(double confidence, INT4 alternative, INT4 df) {
    if (df < 1)
        return M;
    return mTCriticalValue(1.0 - confidence, df, alternative != 0);
}

double mNormalPValueFor(double z, INT4 alternative) {
    return missing(z) ? M : mNormalPValue(z, alternative);
}

double mTPValueFor(double t, double df, INT4 alternative) {
    return missing(t) || !(df > 0.0) ? M : mStudentTPValue(t, df, alternative);
}

Interval mSymmetricInterval(double estimate, double critical, double standardError) {
    if (missing(estimate) || missing(critical) || missing(standardError))
        return {M, M};
    return {estimate - critical * standardError, estimate + critical * standardError};
}

TwoSampleT mTwoSampleT(const SampleSummary& a, const SampleSummary& b, bool pooled, double testDifference,
                       double confidence, INT4 alternative) {
    TwoSampleT r;
    const double v1 = a.stdDev * a.stdDev / a.n, v2 = b.stdDev * b.stdDev / b.n;
    r.difference = a.mean - b.mean;
    if (pooled) {
        const double sp2 =
            ((a.n - 1) * a.stdDev * a.stdDev + (b.n - 1) * b.stdDev * b.stdDev) / (a.n + b.n - 2);
        r.pooledStdDev = std::sqrt(sp2);
        r.standardError = std::sqrt(sp2 * (1.0 / a.n + 1.0 / b.n));
        r.df = a.n + b.n - 2;
    } else {
        r.standardError = std::sqrt(v1 + v2);
        const double df = (v1 + v2) * (v1 + v2) / (v1 * v1 / (a.n - 1) + v2 * v2 / (b.n - 1)) + 5e-12;
        r.df = static_cast<INT4>(std::trunc(df));
    }
    r.t = r.standardError > 0.0 ? (r.difference - testDifference) / r.standardError : M;
    r.bounds = mSymmetricInterval(r.difference, mTCritical(confidence, alternative, r.df), r.standardError);
    r.pValue = mTPValueFor(r.t, r.df, alternative);
    return r;
}

PairedT mPairedT(const std::vector<double>& x, const std::vector<double>& y, double testMean,
                 double confidence, INT4 alternative) {
    std::vector<double> xs, ys, ds;
    const std::size_t rows = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < rows; ++i) {
        if (missing(x[i]) || missing(y[i]))
            continue;
        xs.push_back(x[i]);
        ys.push_back(y[i]);
        ds.push_back(x[i] - y[i]);
    }
    PairedT r;
    r.first = mSummarize(xs);
    r.second = mSummarize(ys);
    r.difference = mSummarize(ds);
    const INT4 n = r.difference.n;
    if (n < 2) {
        r.standardError = r.t = r.pValue = M;
        r.bounds = {M, M};
        return r;
    }
    r.standardError = r.difference.stdDev / std::sqrt(static_cast<double>(n));
    r.t = r.standardError > 0.0 ? (r.difference.mean - testMean) / r.standardError : M;
    r.pValue = mTPValueFor(r.t, n - 1, alternative);
    r.bounds =
        mSymmetricInterval(r.difference.mean, mTCritical(confidence, alternative, n - 1), r.standardError);
    return r;
}

Interval mExactProportionBounds(INT4 x, INT4 n, double confidence, INT4 alternative) {
    Interval b{M, M};
    if (n < 1 || x < 0 || x > n)
        return b;
    // At x = 0 (x = n) the lower (upper) bound is 0 (1) only for a two-sided interval: a
    // one-sided bound there has no exact value and is missing.
    if (x == 0) {
        b.lower = alternative == 0 ? 0.0 : M;
    } else {
        const double q = alternative != 0 || x == n ? confidence : (1.0 + confidence) / 2.0;
        const double df1 = 2.0 * x, df2 = 2.0 * (n - x + 1);
        const double f = fQuantile(1.0 - q, df1, df2);
        b.lower = missing(f) ? M : df1 * f / (df1 * f + df2);
    }
    if (x == n) {
        b.upper = alternative == 0 ? 1.0 : M;
    } else {
        const double r = alternative != 0 || x == 0 ? 1.0 - confidence : (1.0 - confidence) / 2.0;
        const double df1 = 2.0 * x + 2.0, df2 = 2.0 * (n - x);
        const double f = fQuantile(1.0 - r, df1, df2);
        b.upper = missing(f) ? M : df1 * f / (df1 * f + df2);
    }
    return b;
}

Interval mNormalProportionBounds(INT4 x, INT4 n, double confidence, INT4 alternative) {
    if (n < 1)
        return {M, M};
    const double p = static_cast<double>(x) / n;
    const double se = std::sqrt(p * (1.0 - p) / n);
    if (!(se > 0.0))
        return {M, M};
    const double z = mNormalCritical(confidence, alternative);
    return {std::max(p - z * se, 0.0), std::min(p + z * se, 1.0)};
}

double mBinomialExactPValue(INT4 x, INT4 n, double p0, INT4 alternative) {
    return n < 1 ? M : mBinomialPValue(x, n, p0, alternative);
}

bool mIsSmallSample(INT4 n, double p) {
    return !(n * p >= 5.0 && n * (1.0 - p) >= 5.0);
}

TwoProportions mTwoProportions(INT4 x1, INT4 n1, INT4 x2, INT4 n2, double testDifference, bool pooled,
                               double confidence, INT4 alternative) {
    TwoProportions r;
    r.p1 = static_cast<double>(x1) / n1;
    r.p2 = static_cast<double>(x2) / n2;
    r.difference = r.p1 - r.p2;
    double se = std::sqrt(r.p1 * (1.0 - r.p1) / n1 + r.p2 * (1.0 - r.p2) / n2);
    if (se > 0.0) {
        const double z = mNormalCritical(confidence, alternative);
        r.bounds = {std::max(r.difference - z * se, -1.0), std::min(r.difference + z * se, 1.0)};
    } else {
        r.bounds = {M, M};
    }
    if (pooled && testDifference == 0.0) {
        const double p = static_cast<double>(x1 + x2) / (n1 + n2);
        se = std::sqrt(p * (1.0 - p) * (1.0 / n1 + 1.0 / n2));
    }
    r.pooledRefused = pooled && testDifference != 0.0;
    r.z = se > 0.0 ? (r.difference - testDifference) / se : M;
    r.pValue = mNormalPValueFor(r.z, alternative);
    return r;
}

VarianceRatio mVarianceRatio(const SampleSummary& a, const SampleSummary& b, INT4 alternative) {
    VarianceRatio r{a.stdDev, b.stdDev, M, M};
    if (a.n < 2 || b.n < 2 || missing(a.stdDev) || missing(b.stdDev) || !(b.stdDev > 0.0))
        return r;
    r.f = (a.stdDev / b.stdDev) * (a.stdDev / b.stdDev);
    r.pValue = mFPValue(r.f, a.n - 1, b.n - 1, alternative);
    return r;
}

namespace {

// The sums of one pair's deviations over the rows where both are present.
struct PairSums {
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    INT4 n = 0;
    void add(double dx, double dy) {
        sx += dx;
        sy += dy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        ++n;
    }
};

Correlation correlationOf(const PairSums& s) {
    Correlation c;
    c.r = M;
    c.n = s.n;
    if (c.n < 2)
        return c;
    const double qxx = s.sxx - s.sx * s.sx / c.n, qyy = s.syy - s.sy * s.sy / c.n;
    if (qxx > 0.0 && qyy > 0.0)
        c.r = (s.sxy - s.sx * s.sy / c.n) / (std::sqrt(qxx) * std::sqrt(qyy));
    else
        c.noSpread = true;
    return c;
}

} // namespace

Correlation mCorrelation(const std::vector<double>& x, const std::vector<double>& y, double meanX,
                         double meanY) {
    Correlation c;
    c.r = M;
    if (missing(meanX) || missing(meanY))
        return c;
    PairSums s;
    const std::size_t rows = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < rows; ++i) {
        if (missing(x[i]) || missing(y[i]))
            continue;
        s.add(x[i] - meanX, y[i] - meanY);
    }
    return correlationOf(s);
}

std::vector<Correlation> mCorrelationPairs(const std::vector<std::vector<double>>& columns,
                                           const std::vector<double>& means) {
    return mCorrelationPairs(std::vector<std::span<const double>>(columns.begin(), columns.end()), means,
                             false);
}

std::vector<Correlation> mCorrelationPairs(const std::vector<std::span<const double>>& columns,
                                           const std::vector<double>& means, bool worksheetCells) {
    const std::size_t k = columns.size();
    const std::size_t pairCount = k > 1 ? k * (k - 1) / 2 : 0;
    std::vector<PairSums> sums(pairCount);
    std::vector<Correlation> result(pairCount);
    std::vector<char> active(pairCount, 0);
    std::size_t rows = 0;
    for (std::size_t c = 0; c < k; ++c)
        rows = std::max(rows, columns[c].size());
    for (std::size_t i = 0, p = 0; i < k; ++i)
        for (std::size_t j = 0; j < i; ++j, ++p)
            active[p] = !missing(means[i]) && !missing(means[j]) ? 1 : 0;
    // A block of rows of every column stays in the cache while all pairs take it: the
    // deviations from the means and where values are missing.
    constexpr std::size_t kBlock = 1024;
    std::vector<double> deviations(k * kBlock);
    std::vector<char> absent(k * kBlock);
    std::vector<std::size_t> held(k);
    std::vector<char> anyAbsent(k);
    for (std::size_t first = 0; first < rows; first += kBlock) {
        const std::size_t length = std::min(kBlock, rows - first);
        for (std::size_t c = 0; c < k; ++c) {
            const std::span<const double>& x = columns[c];
            held[c] = x.size() > first ? std::min(length, x.size() - first) : 0;
            double* d = deviations.data() + c * kBlock;
            char* a = absent.data() + c * kBlock;
            char any = 0;
            for (std::size_t r = 0; r < held[c]; ++r) {
                const double v = x[first + r];
                d[r] = v - means[c];
                a[r] = missing(v) || (worksheetCells && mIsMissingNumber(v)) ? 1 : 0;
                any |= a[r];
            }
            anyAbsent[c] = any;
        }
        for (std::size_t i = 0, p = 0; i < k; ++i) {
            for (std::size_t j = 0; j < i; ++j, ++p) {
                if (!active[p])
                    continue;
                const std::size_t n = std::min(held[i], held[j]);
                const double* dx = deviations.data() + i * kBlock;
                const double* dy = deviations.data() + j * kBlock;
                PairSums s = sums[p];
                if (!anyAbsent[i] && !anyAbsent[j]) {
                    for (std::size_t r = 0; r < n; ++r)
                        s.add(dx[r], dy[r]);
                } else {
                    const char* ax = absent.data() + i * kBlock;
                    const char* ay = absent.data() + j * kBlock;
                    for (std::size_t r = 0; r < n; ++r)
                        if (!ax[r] && !ay[r])
                            s.add(dx[r], dy[r]);
                }
                sums[p] = s;
            }
        }
    }
    for (std::size_t p = 0; p < pairCount; ++p)
        if (active[p])
            result[p] = correlationOf(sums[p]);
        else
            result[p].r = M;
    return result;
}

double mCorrelationPValue(double r, INT4 n) {
    if (missing(r) || std::fabs(r) >= 1.0 - 1e-12 || n - 2 < 1)
        return M;
    const double t = r * std::sqrt(static_cast<double>(n - 2)) / std::sqrt(1.0 - r * r);
    return mStudentTPValue(t, n - 2, 0);
}

} // namespace simple
