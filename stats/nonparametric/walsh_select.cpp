#include "stats/nonparametric/walsh_select.h"

#include "services/number_format.h"
#include "services/output_line.h"

#include <algorithm>
#include <cstdint>

WalshRows::WalshRows(INT4 count)
    : n(count), L(static_cast<std::size_t>(count) + 1), R(L.size()), P(L.size()), Q(L.size()) {
    reset();
}

void WalshRows::reset() {
    for (INT4 i = 1; i <= n; ++i) {
        L[static_cast<std::size_t>(i)] = i;
        R[static_cast<std::size_t>(i)] = 0;
    }
}

double WalshRows::keepFromLastBand() {
    double excluded = 0.0;
    for (INT4 i = 1; i <= n; ++i) {
        R[static_cast<std::size_t>(i)] = P[static_cast<std::size_t>(i)];
        L[static_cast<std::size_t>(i)] = i;
        excluded += P[static_cast<std::size_t>(i)];
    }
    return excluded;
}

double mMedianOfThree(double a, double b, double c) {
    const double lo = std::min(a, c), hi = std::max(a, c);
    return std::clamp(b, lo, hi);
}

void mCountWalshSums(const double* x, INT4 n, double t2, WalshRows& rows, bool wantGreater, double k,
                     double nrem, WalshCounts& counts, double tol) {
    const double lo = t2 - tol, hi = t2 + tol;
    auto at = [](std::vector<INT4>& v, INT4 i) -> INT4& { return v[static_cast<std::size_t>(i)]; };
    // Below the band: b is the largest column j (of all n) with x(i) + x(j) < lo; it does not
    // grow as i grows.
    INT4 b = n;
    double less = 0.0;
    for (INT4 i = 1; i <= n; ++i) {
        while (b > 0 && x[i] + x[b] >= lo)
            --b;
        at(rows.P, i) = std::clamp(b, at(rows.R, i), at(rows.L, i));
        less += at(rows.P, i) - at(rows.R, i);
    }
    counts.less = less;
    if (!wantGreater && less >= k)
        return;
    // Not above the band: the largest column j with x(i) + x(j) <= hi; it does not shrink as i
    // falls.
    b = 0;
    double greater = 0.0;
    for (INT4 i = n; i >= 1; --i) {
        while (b < n && x[i] + x[b + 1] <= hi)
            ++b;
        at(rows.Q, i) = std::clamp(b, at(rows.P, i), std::max(at(rows.P, i), at(rows.L, i)));
        greater += at(rows.L, i) - at(rows.Q, i);
    }
    counts.greater = greater;
    counts.equal = nrem - less - greater;
}

double mWeightedMedian(std::vector<double> values, std::vector<INT4> weights, double target) {
    const std::size_t m0 = values.size();
    double pivot = values.empty() ? 0.0 : values.front();
    for (std::size_t pass = 0; pass < m0 && !values.empty(); ++pass) {
        const std::size_t m = values.size();
        pivot = mMedianOfThree(values.front(), values[(m + 1) / 2 - 1], values.back());
        std::vector<double> below, above;
        std::vector<INT4> wBelow, wAbove;
        double wl = 0.0, we = 0.0;
        for (std::size_t i = 0; i < m; ++i) {
            if (values[i] < pivot) {
                below.push_back(values[i]);
                wBelow.push_back(weights[i]);
                wl += weights[i];
            } else if (values[i] == pivot) {
                we += weights[i];
            } else {
                above.push_back(values[i]);
                wAbove.push_back(weights[i]);
            }
        }
        if (target <= wl) {
            values.swap(below);
            weights.swap(wBelow);
            continue;
        }
        target -= wl;
        if (target <= we)
            return pivot;
        target -= we;
        values.swap(above);
        weights.swap(wAbove);
    }
    mPutInternalError("NONPARM", "396800");
    return pivot;
}

bool mSelectWalshAverage(const double* x, INT4 n, double& k, double& nrem, WalshRows& rows, double trial,
                         double& result, double tol) {
    double t2 = 2.0 * trial;
    const INT4 m = n % 2 == 1 ? (n + 1) / 2 : n + 1;
    // (the most passes the search can need, counted in 64 bits: n * m overflows an int from
    // about 46,000 values on)
    const int64_t passes = static_cast<int64_t>(n) * m;
    std::vector<double> medians(static_cast<std::size_t>(n));
    std::vector<INT4> weights(static_cast<std::size_t>(n));
    for (int64_t pass = 0; pass < passes; ++pass) {
        WalshCounts c;
        mCountWalshSums(x, n, t2, rows, false, k, nrem, c, tol);
        if (k <= c.less) {
            rows.L = rows.P;
            nrem = c.less;
        } else {
            k -= c.less;
            if (k <= c.equal) {
                result = t2 / 2.0;
                return true;
            }
            k -= c.equal;
            rows.R = rows.Q;
            nrem = c.greater;
        }
        for (INT4 i = 1; i <= n; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            const INT4 size = rows.L[u] - rows.R[u];
            weights[u - 1] = std::max(size, 0);
            medians[u - 1] = size > 0 ? x[i] + x[rows.R[u] + (size + 1) / 2] : 2.0 * x[i];
        }
        const double target = static_cast<double>(static_cast<long long>((nrem + 1.0) / 2.0));
        t2 = mWeightedMedian(medians, weights, target);
    }
    mPutInternalError("NONPARM", "357200");
    return false;
}
