#include "stats/anova/expected_mean_squares.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "messages/message_ids.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Element (i, j), from 1, of an n x n matrix kept column after column.
std::size_t el(INT4 i, INT4 j, INT4 n) {
    return mSizeIndex((j - 1) * n + (i - 1));
}

} // namespace

bool mInvertTriangular(std::vector<double>& a, INT4 n) {
    for (INT4 k = 1; k <= n; ++k) {
        if (a[el(k, k, n)] == 0.0) {
            mPutErrorLine(mStringText(MSG_CALCULATION_IS_IMPOSSIBLE));
            return false;
        }
        a[el(k, k, n)] = 1.0 / a[el(k, k, n)];
        const double scale = -a[el(k, k, n)];
        for (INT4 i = 1; i < k; ++i)
            a[el(i, k, n)] *= scale;
        for (INT4 j = k + 1; j <= n; ++j) {
            const double t = a[el(k, j, n)];
            a[el(k, j, n)] = 0.0;
            for (INT4 i = 1; i <= k; ++i)
                a[el(i, j, n)] += t * a[el(i, k, n)];
        }
    }
    return true;
}

bool mComputeExpectedMeanSquares(const BalancedDesign& d, const std::vector<INT4>& randomFactors,
                                 bool restricted, INT4 rows, const std::vector<double>& ms,
                                 const std::vector<INT4>& df, INT4 responses, ExpectedMeanSquares& e) {
    const INT4 nt = d.termCount(), nf = d.factorCount(), n = nt + 1;
    e = ExpectedMeanSquares{};
    e.order = n;
    e.random.assign(mSizeIndex(nt), false);
    for (INT4 f : randomFactors)
        for (INT4 t = 0; t < nt; ++t)
            if (mMaskHasFactor(d.full[mSizeIndex(t)], f))
                e.random[mSizeIndex(t)] = true;
    // A factor is fixed unless its main effect is random; a factor without a main effect of its
    // own counts as fixed.
    auto factorFixed = [&](INT4 f) {
        for (INT4 t = 0; t < nt; ++t)
            if (d.crossed[mSizeIndex(t)] == (1 << (f - 1)))
                return !e.random[mSizeIndex(t)];
        return true;
    };
    INT4 replicates = rows;
    for (INT4 f = 1; f <= nf; ++f)
        replicates /= d.levels[mSizeIndex(f - 1)];
    e.coef.assign(mSizeIndex(n * n), 0);
    for (INT4 i = 1; i <= nt; ++i) {
        const INT4 fi = d.full[mSizeIndex(i - 1)], ci = d.crossed[mSizeIndex(i - 1)];
        for (INT4 j = 1; j <= i; ++j) {
            const INT4 fj = d.full[mSizeIndex(j - 1)], cj = d.crossed[mSizeIndex(j - 1)];
            if (!mMaskWithin(fj, fi))
                continue;
            INT4 k = replicates;
            bool absent = false;
            for (INT4 f = 1; f <= nf; ++f) {
                if (restricted && factorFixed(f) && !mMaskHasFactor(cj, f) && mMaskHasFactor(ci, f) &&
                    mMaskHasFactor(fi, f)) {
                    absent = true;
                    break;
                }
                if (!mMaskHasFactor(fi, f))
                    k *= d.levels[mSizeIndex(f - 1)];
            }
            if (!absent)
                e.coef[el(i, j, n)] = e.random[mSizeIndex(i - 1)] ? -k : k;
        }
    }
    for (INT4 j = 1; j <= n; ++j)
        e.coef[el(n, j, n)] = -1;
    // M(j, i): the coefficient of component i in E(MS j); a fixed term's component is its own
    // quadratic form, with coefficient 1.
    std::vector<double> m(mSizeIndex(n * n), 0.0);
    for (INT4 i = 1; i <= n; ++i)
        for (INT4 j = 1; j <= n; ++j) {
            const INT4 c = e.coef[el(i, j, n)];
            if (c < 0)
                m[el(j, i, n)] = -c;
            else if (i == j)
                m[el(j, i, n)] = 1.0;
        }
    if (!mInvertTriangular(m, n))
        return false;
    e.inverse = m;
    auto meanSquare = [&](INT4 i, INT4 k) { return ms[mSizeIndex((i - 1) * responses + k)]; };
    e.component.assign(mSizeIndex(n * responses), 0.0);
    for (INT4 k = 0; k < responses; ++k)
        for (INT4 j = 1; j <= n; ++j) {
            double s = 0.0;
            for (INT4 i = 1; i <= n; ++i)
                s += m[el(j, i, n)] * meanSquare(i, k);
            e.component[mSizeIndex((j - 1) * responses + k)] = s;
        }
    e.weights.assign(mSizeIndex(n * n), 0.0);
    for (INT4 j = 1; j <= n; ++j)
        for (INT4 i = 1; i <= n; ++i) {
            double s = 0.0;
            for (INT4 l = 1; l <= n; ++l)
                if (l != j && e.coef[el(l, j, n)] < 0)
                    s += -e.coef[el(l, j, n)] * m[el(l, i, n)];
            e.weights[el(j, i, n)] = s;
        }
    e.denominator.assign(mSizeIndex(nt * responses), kMissingValue);
    e.denominatorDf.assign(mSizeIndex(nt * responses), kMissingValue);
    e.f.assign(mSizeIndex(nt * responses), kMissingValue);
    e.errorTerm.assign(mSizeIndex(nt), -1);
    for (INT4 k = 0; k < responses; ++k)
        for (INT4 j = 1; j <= nt; ++j) {
            std::vector<double> u(mSizeIndex(n), 0.0);
            double largest = 0.0;
            for (INT4 i = 1; i <= n; ++i) {
                u[mSizeIndex(i - 1)] = e.weights[el(j, i, n)] * meanSquare(i, k);
                largest = std::max(largest, std::fabs(u[mSizeIndex(i - 1)]));
            }
            const double tolerance = 1e-12 * largest;
            INT4 counted = 0, last = 0;
            double sum = 0.0, spread = 0.0;
            for (INT4 i = 1; i <= n; ++i) {
                const double v = u[mSizeIndex(i - 1)];
                if (std::fabs(v) > tolerance) {
                    ++counted;
                    last = i;
                }
                sum += v;
                if (v != 0.0)
                    spread += v * v / df[mSizeIndex(i - 1)];
            }
            const std::size_t cell = mSizeIndex((j - 1) * responses + k);
            if (mUsableDenominator(sum, largest)) {
                e.denominator[cell] = sum;
                e.f[cell] = meanSquare(j, k) / sum;
                if (counted == 1) {
                    e.errorTerm[mSizeIndex(j - 1)] = last;
                } else {
                    e.f[cell] = -e.f[cell];
                    e.errorTerm[mSizeIndex(j - 1)] = -1;
                    e.synthesized = true;
                }
            } else {
                e.errorTerm[mSizeIndex(j - 1)] = -1;
            }
            e.denominatorDf[cell] = spread > 0.0 ? sum * sum / spread : kMissingValue;
        }
    return true;
}

TestDenominator mComputeTestDenominator(const std::vector<INT4>& numerator, const std::vector<INT4>& terms,
                                        const std::vector<double>& coefs, bool withError, double errorCoef,
                                        const std::vector<double>& ms, const std::vector<INT4>& df,
                                        INT4 responses) {
    TestDenominator t;
    const INT4 errorBlock = static_cast<INT4>(df.size()) - 1; // from 1: terms, then the error
    t.denominator.assign(mSizeIndex(responses), 0.0);
    t.df.assign(mSizeIndex(responses), 0);
    t.f.assign(numerator.size() * mSizeIndex(responses), kMissingValue);
    for (INT4 k = 0; k < responses; ++k) {
        double sum = 0.0, spread = 0.0, largest = 0.0;
        auto add = [&](INT4 block, double c) {
            const double v = c * ms[mSizeIndex((block - 1) * responses + k)];
            largest = std::max(largest, std::fabs(v));
            sum += v;
            spread += v * v / df[mSizeIndex(block - 1)];
        };
        for (std::size_t i = 0; i < terms.size(); ++i)
            add(terms[i], coefs[i]);
        if (withError)
            add(errorBlock, errorCoef);
        t.denominator[mSizeIndex(k)] = sum;
        if (spread > 0.0 && (spread >= 1e-12 || spread > 1e-20 * largest * largest) &&
            (std::fabs(sum) >= 1e-6 || mUsableDenominator(std::fabs(sum), largest))) {
            t.df[mSizeIndex(k)] = static_cast<INT4>(std::lround(sum * sum / spread));
            for (std::size_t i = 0; i < numerator.size(); ++i)
                t.f[i * mSizeIndex(responses) + mSizeIndex(k)] =
                    ms[mSizeIndex((numerator[i] - 1) * responses + k)] / sum;
        }
    }
    return t;
}
