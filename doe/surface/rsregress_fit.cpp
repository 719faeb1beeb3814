#include "doe/surface/rsregress_fit.h"

#include "base/missing_value.h"
#include "base/size_index.h"
#include "doe/surface/rsregress_points.h"
#include "numeric/givens.h"
#include "services/user_break.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Design rows up to this width are made in arrays on the stack.
constexpr INT4 kMaxRawColumns = 32;

// The triangular factor R (q x q, row-major) and the effects Z (q x m) of the rows, from the
// Givens decomposition of the response-surface commands, with the residual sum of squares of
// each response.
struct Givens {
    INT4 q = 0, m = 0;
    std::vector<double> R, Z, rss;
    Givens(INT4 columns, INT4 responses)
        : q(columns), m(responses), R(mSizeIndex(columns) * mSizeIndex(columns), 0.0),
          Z(mSizeIndex(columns) * mSizeIndex(responses), 0.0), rss(mSizeIndex(responses), 0.0) {}
    double& r(INT4 i, INT4 j) { return R[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(j)]; }
    double& z(INT4 i, INT4 j) { return Z[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)]; }
    double r(INT4 i, INT4 j) const { return R[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(j)]; }
    double z(INT4 i, INT4 j) const { return Z[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)]; }
};

// The scaling of the raw design: scaled row = A raw row over the active columns (row-major
// q x q), each term the product of its factors centred and scaled. False when a product expands
// into a column that is not in the model (the caller then fits the raw values as they are).
bool expand(const RsFitInput& in, const std::vector<INT4>& active, const std::vector<double>& means,
            const std::vector<double>& sds, std::vector<double>& A) {
    const INT4 q = static_cast<INT4>(active.size());
    A.assign(mSizeIndex(q) * mSizeIndex(q), 0.0);
    const auto find = [&](std::vector<INT4> mono) {
        std::sort(mono.begin(), mono.end());
        for (INT4 l = 0; l < q; ++l) {
            std::vector<INT4> other = in.monomials[mSizeIndex(active[mSizeIndex(l)])];
            std::sort(other.begin(), other.end());
            if (other == mono)
                return l;
        }
        return static_cast<INT4>(-1);
    };
    for (INT4 k = 0; k < q; ++k) {
        const std::vector<INT4>& mono = in.monomials[mSizeIndex(active[mSizeIndex(k)])];
        const bool isBlock = mono.size() == 1 && mono[0] < 0;
        if (mono.empty() || isBlock) {
            A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(k)] = 1.0;
            continue;
        }
        const INT4 d = static_cast<INT4>(mono.size());
        double scale = 1.0;
        for (INT4 f : mono)
            scale *= sds[mSizeIndex(f)];
        for (INT4 subset = 0; subset < (1 << d); ++subset) {
            std::vector<INT4> kept;
            double coefficient = 1.0 / scale;
            for (INT4 i = 0; i < d; ++i) {
                if (subset & (1 << i))
                    kept.push_back(mono[mSizeIndex(i)]);
                else
                    coefficient *= -means[mSizeIndex(mono[mSizeIndex(i)])];
            }
            if (coefficient == 0.0)
                continue;
            const INT4 l = find(kept);
            if (l < 0)
                return false;
            A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(l)] += coefficient;
        }
    }
    return true;
}

// Solves R' z = x (forward substitution, R the q x q upper-triangular factor) for `Lanes` rows side
// by side, so that the rows' chains of divisions overlap: x holds the rows column by column
// (value i of row l at x[i * ld + l]), z receives element k of row l at k * Lanes + l. Each row's
// sums run in the order of a single row's.
template <INT4 Lanes> void forwardRows(const Givens& g, const double* x, std::size_t ld, double* z) {
    for (INT4 i = 0; i < g.q; ++i) {
        double sum[Lanes];
        for (INT4 l = 0; l < Lanes; ++l)
            sum[l] = x[mSizeIndex(i) * ld + mSizeIndex(l)];
        for (INT4 k = 0; k < i; ++k) {
            const double rki = g.r(k, i);
            const double* zk = z + mSizeIndex(k) * Lanes;
            for (INT4 l = 0; l < Lanes; ++l)
                sum[l] -= rki * zk[l];
        }
        const double rii = g.r(i, i);
        double* zi = z + mSizeIndex(i) * Lanes;
        for (INT4 l = 0; l < Lanes; ++l)
            zi[l] = rii != 0.0 ? sum[l] / rii : 0.0;
    }
}

// The statistics of one observation from its leverage h, its residual e and fit f in scaled
// units, the standard deviation S of the residuals, the response's standard deviation sd and mean,
// the p columns and d residual degrees of freedom.
void observation(double h, double e, double f, double S, double sd, double mean, INT4 p, INT4 d,
                 bool deletion, RsFitResult::Observation& o) {
    const double Ss = S / sd; // in scaled units
    o.seFit = S * std::sqrt(h);
    const double Vv = Ss * Ss * (1 - h);
    double se = Vv > 1e-12 * Ss * Ss ? std::sqrt(Vv) : 0.0;
    const bool seMissing = se < 1e-12;
    o.leverage = (S <= 1e-12 && d == 0) ? kMissingValue : h;
    o.sResidual = seMissing ? kMissingValue : e / se;
    o.fit = sd * f + mean;
    o.residual = sd * e;
    o.tResidual = o.cookd = o.dfits = kMissingValue;
    const double t = o.sResidual;
    if (deletion && t != kMissingValue) {
        if (t * t >= d * (1 - 1e-10) || h >= 0.999) {
            const double sign = o.residual < 0 ? -1.0 : 1.0;
            o.tResidual = o.dfits = 10000.0 * sign;
            o.cookd = h >= 0.999 ? 10000.0 : t * t * (h / (1 - h)) / p;
        } else {
            const double ratio = (d - 1) / (d - t * t);
            o.tResidual = ratio > 0 ? t * std::sqrt(ratio) : 0.0;
            o.cookd = t * t * (h / (1 - h)) / p;
            o.dfits = std::sqrt(h / (1 - h)) * o.tResidual;
        }
    }
}

// Inverse of a small symmetric positive-definite matrix by Gauss-Jordan; false when singular.
bool invert(std::vector<double>& a, INT4 n) {
    std::vector<double> inv(mSizeIndex(n) * mSizeIndex(n), 0.0);
    for (INT4 i = 0; i < n; ++i)
        inv[mSizeIndex(i) * mSizeIndex(n) + mSizeIndex(i)] = 1.0;
    for (INT4 c = 0; c < n; ++c) {
        INT4 piv = c;
        for (INT4 r = c + 1; r < n; ++r)
            if (std::fabs(a[mSizeIndex(r) * mSizeIndex(n) + mSizeIndex(c)]) >
                std::fabs(a[mSizeIndex(piv) * mSizeIndex(n) + mSizeIndex(c)]))
                piv = r;
        if (a[mSizeIndex(piv) * mSizeIndex(n) + mSizeIndex(c)] == 0.0)
            return false;
        for (INT4 j = 0; j < n; ++j) {
            std::swap(a[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)],
                      a[mSizeIndex(piv) * mSizeIndex(n) + mSizeIndex(j)]);
            std::swap(inv[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)],
                      inv[mSizeIndex(piv) * mSizeIndex(n) + mSizeIndex(j)]);
        }
        const double d = a[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(c)];
        for (INT4 j = 0; j < n; ++j) {
            a[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)] /= d;
            inv[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)] /= d;
        }
        for (INT4 r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[mSizeIndex(r) * mSizeIndex(n) + mSizeIndex(c)];
            if (f == 0.0)
                continue;
            for (INT4 j = 0; j < n; ++j) {
                a[mSizeIndex(r) * mSizeIndex(n) + mSizeIndex(j)] -=
                    f * a[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)];
                inv[mSizeIndex(r) * mSizeIndex(n) + mSizeIndex(j)] -=
                    f * inv[mSizeIndex(c) * mSizeIndex(n) + mSizeIndex(j)];
            }
        }
    }
    a = inv;
    return true;
}

std::vector<INT4> activeColumns(const RsFitInput& in) {
    std::vector<INT4> active;
    for (INT4 c = 0; c < in.p; ++c)
        if (in.types[mSizeIndex(c)] != RS_DROPPED)
            active.push_back(c);
    return active;
}

// The scaling of the active columns and of the responses (their means and standard deviations).
// A scaled row is made from its raw row when it is needed rather than kept for every row.
struct Scaled {
    const RsFitInput* in = nullptr;
    std::vector<INT4> active;
    std::vector<double> A;
    INT4 q = 0, m = 0, n = 0;
    std::vector<double> yMean, ySd;
    // The nonzero entries of each row of A (from `start[k]` to `start[k + 1]`), in column order,
    // with the raw column each one takes: a finite raw row gives the same sums without the zeros.
    std::vector<std::size_t> start;
    std::vector<INT4> rawColumn;
    std::vector<double> weight;
    // Without kept rows, the factors of each raw column (from `first[c]` to `first[c + 1]`);
    // -1 stands for a factor the row has no setting of (rows(): the products mRsRawRow makes).
    std::vector<std::size_t> first;
    std::vector<INT4> factor;

    // The scaled design row (q values) of its raw row (in->p values, mRsRawRow).
    void x(const double* raw, double* row) const {
        bool finite = true;
        for (INT4 c : active)
            finite = finite && std::isfinite(raw[mSizeIndex(c)]);
        if (!finite) {
            for (INT4 k = 0; k < q; ++k) {
                double v = 0;
                for (INT4 l = 0; l < q; ++l)
                    v += A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(l)] *
                         raw[mSizeIndex(active[mSizeIndex(l)])];
                row[mSizeIndex(k)] = v;
            }
            return;
        }
        for (INT4 k = 0; k < q; ++k) {
            double v = 0;
            for (std::size_t e = start[mSizeIndex(k)]; e < start[mSizeIndex(k) + 1]; ++e)
                v += weight[e] * raw[mSizeIndex(rawColumn[e])];
            row[mSizeIndex(k)] = v;
        }
    }
    double y(INT4 r, INT4 j) const {
        return (in->y[mSizeIndex(r)][mSizeIndex(j)] - yMean[mSizeIndex(j)]) / ySd[mSizeIndex(j)];
    }
    // The raw rows from..from+count-1 column by column (raw[c * ld + i], in->p columns) and
    // their scaled design rows column by column too (x[k * ld + i], q columns), each value made
    // by the same operations in the same order as mRsRawRow and x() make it: rows made from the
    // settings are made a column at a time over all the rows, in loops the compiler runs on
    // several rows at once; kept design rows are made row by row.
    void rows(INT4 from, INT4 count, std::size_t ld, double* rawColumns, double* x) const;

    // Work space of rows() and of the observations' statistics, kept from one call to the next
    // (a fit runs on one thread).
    mutable std::vector<double> settingWork, finiteWork, rawWork, xWork, fitWork;
};

void Scaled::rows(INT4 from, INT4 count, std::size_t ld, double* rawColumns, double* xColumns) const {
    const std::size_t n = mSizeIndex(count);
    if (n == 0)
        return;
    double row[kMaxRawColumns], xRow[kMaxRawColumns];
    std::vector<double> wide, wideX;
    double* one = row;
    double* oneX = xRow;
    if (in->p > kMaxRawColumns || q > kMaxRawColumns) {
        wide.resize(mSizeIndex(std::max(in->p, q)));
        wideX.resize(wide.size());
        one = wide.data();
        oneX = wideX.data();
    }
    // the scaled row of row i's raw values `one`, made by x() and put in its columns
    const auto scaleOne = [&](std::size_t i) {
        x(one, oneX);
        for (INT4 k = 0; k < q; ++k)
            xColumns[mSizeIndex(k) * ld + i] = oneX[mSizeIndex(k)];
    };
    if (!in->x.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            mRsRawRow(*in, from + static_cast<INT4>(i), one);
            for (INT4 c = 0; c < in->p; ++c)
                rawColumns[mSizeIndex(c) * ld + i] = one[mSizeIndex(c)];
            scaleOne(i);
        }
        return;
    }
    // the settings a column each, then each raw column their product, as mRsRawRow multiplies
    // them (1 times the first factor is the factor itself)
    const std::size_t width = in->keys.width();
    const double* keys = in->keys[mSizeIndex(from)].data();
    settingWork.resize(std::max(settingWork.size(), width * n));
    for (std::size_t f = 0; f < width; ++f) {
        double* setting = settingWork.data() + f * n;
        for (std::size_t i = 0; i < n; ++i)
            setting[i] = keys[i * width + f];
    }
    for (INT4 c = 0; c < in->p; ++c) {
        double* column = rawColumns + mSizeIndex(c) * ld;
        const std::size_t begin = first[mSizeIndex(c)], end = first[mSizeIndex(c) + 1];
        for (std::size_t e = begin; e < end; ++e) {
            if (factor[e] < 0) {
                if (e == begin)
                    std::fill_n(column, n, 0.0);
                else
                    for (std::size_t i = 0; i < n; ++i)
                        column[i] *= 0.0;
                continue;
            }
            const double* setting = settingWork.data() + mSizeIndex(factor[e]) * n;
            if (e == begin)
                std::copy_n(setting, n, column);
            else
                for (std::size_t i = 0; i < n; ++i)
                    column[i] *= setting[i];
        }
        if (begin == end)
            std::fill_n(column, n, 1.0);
    }
    // the scaled columns from the nonzero entries of A
    for (INT4 k = 0; k < q; ++k) {
        double* sum = xColumns + mSizeIndex(k) * ld;
        std::fill_n(sum, n, 0.0);
        for (std::size_t e = start[mSizeIndex(k)]; e < start[mSizeIndex(k) + 1]; ++e) {
            const double w = weight[e];
            const double* column = rawColumns + mSizeIndex(rawColumn[e]) * ld;
            for (std::size_t i = 0; i < n; ++i)
                sum[i] += w * column[i];
        }
    }
    // Rows with a value that is not finite take every entry of A, as x() does: zero times each
    // active value, summed, is a zero for a finite row and not a number for any other.
    std::vector<double>& finite = finiteWork;
    finite.resize(std::max(finite.size(), n));
    std::fill_n(finite.begin(), n, 0.0);
    for (INT4 c : active) {
        const double* column = rawColumns + mSizeIndex(c) * ld;
        for (std::size_t i = 0; i < n; ++i)
            finite[i] += column[i] * 0.0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (finite[i] == 0.0)
            continue;
        for (INT4 c = 0; c < in->p; ++c)
            one[mSizeIndex(c)] = rawColumns[mSizeIndex(c) * ld + i];
        scaleOne(i);
    }
}

Scaled scale(const RsFitInput& in) {
    Scaled s;
    s.in = &in;
    s.active = activeColumns(in);
    const INT4 q = static_cast<INT4>(s.active.size());
    if (!expand(in, s.active, in.factorMeans, in.factorSds, s.A)) {
        std::vector<double> zero(in.factorMeans.size(), 0.0), one(in.factorSds.size(), 1.0);
        expand(in, s.active, zero, one, s.A);
    }
    s.start.push_back(0);
    for (INT4 k = 0; k < q; ++k) {
        for (INT4 l = 0; l < q; ++l)
            if (s.A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(l)] != 0.0) {
                s.rawColumn.push_back(s.active[mSizeIndex(l)]);
                s.weight.push_back(s.A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(l)]);
            }
        s.start.push_back(s.weight.size());
    }
    const std::size_t width = in.keys.empty() ? 0 : in.keys.width();
    s.first.push_back(0);
    for (INT4 c = 0; c < in.p; ++c) {
        for (INT4 f : in.monomials[mSizeIndex(c)])
            s.factor.push_back(f >= 0 && mSizeIndex(f) < width ? f : -1);
        s.first.push_back(s.factor.size());
    }
    const INT4 m = in.y.empty() ? 0 : static_cast<INT4>(in.y.front().size());
    const double N = static_cast<double>(in.y.size());
    s.yMean.assign(mSizeIndex(m), 0.0);
    s.ySd.assign(mSizeIndex(m), 1.0);
    for (INT4 j = 0; j < m; ++j) {
        double sum = 0;
        for (const auto& row : in.y)
            sum += row[mSizeIndex(j)];
        const double mean = N > 0 ? sum / N : 0.0;
        double ss = 0;
        for (const auto& row : in.y)
            ss += (row[mSizeIndex(j)] - mean) * (row[mSizeIndex(j)] - mean);
        const double sd = N > 1 ? std::sqrt(ss / (N - 1)) : 0.0;
        s.yMean[mSizeIndex(j)] = mean;
        s.ySd[mSizeIndex(j)] = sd > 1e-12 ? sd : 1.0;
    }
    s.q = q;
    s.m = m;
    s.n = static_cast<INT4>(in.y.size());
    return s;
}

// The Givens factor of the scaled rows, folded one row at a time (Z held column by column).
Givens factor(const Scaled& s) {
    const INT4 q = s.q, m = s.m;
    std::vector<double> R(mSizeIndex(q) * (mSizeIndex(q) + 1) / 2, 0.0),
        Z(mSizeIndex(q) * mSizeIndex(m), 0.0), S(mSizeIndex(m), 0.0);
    // the rows made and folded a block at a time
    constexpr INT4 kBlock = 256;
    std::vector<double> x(mSizeIndex(kBlock) * mSizeIndex(q)), y(mSizeIndex(kBlock) * mSizeIndex(m)),
        raw(mSizeIndex(kBlock) * mSizeIndex(s.in->p));
    for (INT4 first = 0; first < s.n; first += kBlock) {
        const INT4 rows = std::min(kBlock, s.n - first);
        mBreakPoint(int64_t{rows} * q * (q + m));
        s.rows(first, rows, kBlock, raw.data(), x.data());
        for (INT4 i = 0; i < rows; ++i)
            for (INT4 j = 0; j < m; ++j)
                y[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)] = s.y(first + i, j);
        mAddRowsToFactorStrided(rows, x.data(), 1, kBlock, q, y.data(), m, R.data(), Z.data(), S.data());
    }
    Givens g(q, m);
    for (INT4 j = 0; j < q; ++j)
        for (INT4 i = 0; i <= j; ++i)
            g.r(i, j) = R[mSizeIndex(i) + mSizeIndex(j) * (mSizeIndex(j) + 1) / 2];
    for (INT4 i = 0; i < q; ++i)
        for (INT4 j = 0; j < m; ++j)
            g.z(i, j) = Z[mSizeIndex(i) + mSizeIndex(j) * mSizeIndex(q)];
    for (INT4 j = 0; j < m; ++j)
        g.rss[mSizeIndex(j)] = S[mSizeIndex(j)] * S[mSizeIndex(j)];
    return g;
}

} // namespace

void mRsRawRow(const RsFitInput& in, INT4 r, double* row) {
    if (!in.x.empty()) {
        const RsRows::Row x = in.x[mSizeIndex(r)];
        for (INT4 c = 0; c < in.p; ++c)
            row[mSizeIndex(c)] = mSizeIndex(c) < x.size() ? x[mSizeIndex(c)] : 0.0;
        return;
    }
    const RsRows::Row key = in.keys[mSizeIndex(r)];
    for (INT4 c = 0; c < in.p; ++c) {
        double product = 1.0;
        for (INT4 f : in.monomials[mSizeIndex(c)])
            product *= f >= 0 && mSizeIndex(f) < key.size() ? key[mSizeIndex(f)] : 0.0;
        row[mSizeIndex(c)] = product;
    }
}

void mRsModelKind(const std::vector<INT4>& types, bool blocked, INT4& kind, INT4& rows) {
    kind = 0;
    for (INT4 t : types) {
        if (t == RS_SQUARE)
            kind |= 1;
        if (t == RS_INTERACTION)
            kind |= 2;
    }
    rows = (kind == 0 ? 1 : kind == 1 ? 3 : kind == 2 ? 2 : 3) + (blocked ? 1 : 0);
}

struct RsDesignFactor::Parts {
    const RsFitInput& in;
    Scaled s;
    Givens g;
    explicit Parts(const RsFitInput& input) : in(input), s(scale(input)), g(factor(s)) {}
};

RsDesignFactor::RsDesignFactor(const RsFitInput& in) : m_parts(std::make_unique<Parts>(in)) {}

RsDesignFactor::~RsDesignFactor() = default;

RsEstimability mRsCheckEstimability(const RsFitInput& in) {
    return RsDesignFactor(in).mEstimability();
}

bool mRsFit(const RsFitInput& in, bool deletion, RsFitResult& out) {
    return RsDesignFactor(in).mFit(deletion, out);
}

RsEstimability RsDesignFactor::mEstimability() const {
    const RsFitInput& in = m_parts->in;
    const Scaled& s = m_parts->s;
    const Givens& g = m_parts->g;
    RsEstimability result;
    const INT4 q = g.q;
    for (INT4 j = q - 1; j >= 1; --j) {
        double T = 0;
        for (INT4 i = 1; i <= j; ++i)
            T += g.r(i, j) * g.r(i, j);
        const double R0 = g.r(0, j) * g.r(0, j);
        const double all = T + R0;
        if (!(all > 1e-30) || !(T / all > in.constantTolerance)) {
            result.column = s.active[mSizeIndex(j)];
            result.kind = all > 1e-30 ? 2 : 1;
            return result;
        }
        if (!(g.r(j, j) * g.r(j, j) / T > in.collinearityTolerance)) {
            result.column = s.active[mSizeIndex(j)];
            result.kind = 3;
            return result;
        }
    }
    return result;
}

namespace {

// The solution of the scaled least squares problem: R^-1, V = R^-1 R^-T and the coefficients
// bs = R^-1 z of each response.
struct RsSolution {
    std::vector<double> Rinv, V;
    std::vector<std::vector<double>> bs;
};

RsSolution rsSolution(const Givens& g) {
    const INT4 q = g.q, m = g.m;
    RsSolution sol;
    std::vector<double>& Rinv = sol.Rinv;
    Rinv.assign(mSizeIndex(q) * mSizeIndex(q), 0.0);
    for (INT4 j = q - 1; j >= 0; --j) {
        Rinv[mSizeIndex(j) * mSizeIndex(q) + mSizeIndex(j)] = 1.0 / g.r(j, j);
        for (INT4 i = j - 1; i >= 0; --i) {
            double sum = 0;
            for (INT4 k = i + 1; k <= j; ++k)
                sum += g.r(i, k) * Rinv[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(j)];
            Rinv[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(j)] = -sum / g.r(i, i);
        }
    }
    std::vector<double>& V = sol.V;
    V.assign(mSizeIndex(q) * mSizeIndex(q), 0.0);
    for (INT4 i = 0; i < q; ++i)
        for (INT4 j = 0; j < q; ++j) {
            double sum = 0;
            for (INT4 k = std::max(i, j); k < q; ++k)
                sum += Rinv[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(k)] *
                       Rinv[mSizeIndex(j) * mSizeIndex(q) + mSizeIndex(k)];
            V[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(j)] = sum;
        }
    sol.bs.assign(mSizeIndex(m), std::vector<double>(mSizeIndex(q), 0.0));
    for (INT4 r = 0; r < m; ++r)
        for (INT4 i = 0; i < q; ++i) {
            double sum = 0;
            for (INT4 k = i; k < q; ++k)
                sum += Rinv[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(k)] * g.z(k, r);
            sol.bs[mSizeIndex(r)][mSizeIndex(i)] = sum;
        }
    return sol;
}

// The degrees of freedom and sequential sums of squares of the regression rows (b 1 when the
// model has blocks); answers the regression row of each column.
std::vector<INT4> rsSequentialSums(const RsFitInput& in, const Scaled& s, const Givens& g, INT4 b,
                                   RsFitResult& out) {
    const INT4 q = g.q, m = g.m, n = out.rows, N = out.N;
    out.df.assign(mSizeIndex(n) + 4, 0);
    out.seqSS.assign(mSizeIndex(n) + 4, std::vector<double>(mSizeIndex(m), 0.0));
    out.adjSS = out.seqSS;
    out.adjMS = out.seqSS;
    INT4 residualDf = N - 1;
    std::vector<INT4> rowOf(mSizeIndex(q), -1);
    for (INT4 j = 1; j < q; ++j) {
        const INT4 t = in.types[mSizeIndex(s.active[mSizeIndex(j)])];
        const INT4 row = t == RS_LEAD ? 0 : t == RS_LINEAR ? b : t == RS_SQUARE ? b + 1 : n - 1;
        rowOf[mSizeIndex(j)] = row;
        out.df[mSizeIndex(row)] += 1;
        --residualDf;
        for (INT4 r = 0; r < m; ++r)
            out.seqSS[mSizeIndex(row)][mSizeIndex(r)] += g.z(j, r) * g.z(j, r);
    }
    out.residualDf = residualDf;
    out.df[mSizeIndex(n)] = residualDf;
    out.df[mSizeIndex(n) + 3] = N - 1;
    return rowOf;
}

// The residual, lack of fit, pure error and total rows: pure error over the rows whose factor
// values and block agree.
void rsPureError(const RsFitInput& in, const Scaled& s, const Givens& g, RsFitResult& out) {
    const INT4 m = g.m, n = out.rows, N = out.N, residualDf = out.residualDf;
    std::vector<INT4> point;
    const INT4 points = mRsDesignPoints(in.keys, point);
    const INT4 pureDf = N - points;
    out.df[mSizeIndex(n) + 2] = pureDf;
    out.df[mSizeIndex(n) + 1] = residualDf - pureDf;
    // only the points of two rows or more hold pure error: they are numbered apart, in point order
    std::vector<INT4> repeatedOf(mSizeIndex(points), 0);
    for (INT4 i = 0; i < s.n; ++i)
        ++repeatedOf[mSizeIndex(point[mSizeIndex(i)])];
    INT4 repeated = 0;
    for (INT4& k : repeatedOf)
        k = k > 1 ? repeated++ : -1;
    for (INT4 r = 0; r < m; ++r) {
        std::vector<double> cnt(mSizeIndex(repeated), 0.0), sum(mSizeIndex(repeated), 0.0),
            sq(mSizeIndex(repeated), 0.0);
        for (INT4 i = 0; i < s.n; ++i) {
            mBreakPoint();
            const INT4 k = repeatedOf[mSizeIndex(point[mSizeIndex(i)])];
            if (k < 0)
                continue;
            const double v = s.y(i, r);
            cnt[mSizeIndex(k)] += 1;
            sum[mSizeIndex(k)] += v;
            sq[mSizeIndex(k)] += v * v;
        }
        double pe = 0;
        for (std::size_t f = 0; f < mSizeIndex(repeated); ++f)
            pe += sq[f] - sum[f] * sum[f] / cnt[f];
        if (std::fabs(pe) < 1e-12)
            pe = 0.0;
        double residual = g.rss[mSizeIndex(r)];
        double total = residual;
        for (INT4 row = 0; row < n; ++row)
            total += out.seqSS[mSizeIndex(row)][mSizeIndex(r)];
        if (residual < total * 1e-24)
            residual = 0.0;
        out.seqSS[mSizeIndex(n)][mSizeIndex(r)] = residual;
        out.seqSS[mSizeIndex(n) + 2][mSizeIndex(r)] = pe;
        out.seqSS[mSizeIndex(n) + 1][mSizeIndex(r)] = residual - pe;
        out.seqSS[mSizeIndex(n) + 3][mSizeIndex(r)] = total;
    }
}

// The adjusted sums of squares, b_G' (V_GG)^-1 b_G for the columns of each regression row, and
// every sum of squares and mean square in the responses' units.
void rsAdjustedSums(const Scaled& s, const Givens& g, const RsSolution& sol, const std::vector<INT4>& rowOf,
                    RsFitResult& out) {
    const INT4 q = g.q, m = g.m, n = out.rows;
    for (INT4 row = 0; row < n; ++row) {
        std::vector<INT4> cols;
        for (INT4 j = 1; j < q; ++j)
            if (rowOf[mSizeIndex(j)] == row)
                cols.push_back(j);
        const INT4 k = static_cast<INT4>(cols.size());
        if (k == 0)
            continue;
        std::vector<double> W(mSizeIndex(k) * mSizeIndex(k));
        for (INT4 a = 0; a < k; ++a)
            for (INT4 c = 0; c < k; ++c)
                W[mSizeIndex(a) * mSizeIndex(k) + mSizeIndex(c)] =
                    sol.V[mSizeIndex(cols[mSizeIndex(a)]) * mSizeIndex(q) + mSizeIndex(cols[mSizeIndex(c)])];
        const bool ok = invert(W, k);
        for (INT4 r = 0; r < m; ++r) {
            double ss = 0;
            if (ok)
                for (INT4 a = 0; a < k; ++a)
                    for (INT4 c = 0; c < k; ++c)
                        ss += sol.bs[mSizeIndex(r)][mSizeIndex(cols[mSizeIndex(a)])] *
                              W[mSizeIndex(a) * mSizeIndex(k) + mSizeIndex(c)] *
                              sol.bs[mSizeIndex(r)][mSizeIndex(cols[mSizeIndex(c)])];
            out.adjSS[mSizeIndex(row)][mSizeIndex(r)] = ss;
        }
    }
    for (INT4 row = n; row < n + 4; ++row)
        for (INT4 r = 0; r < m; ++r)
            out.adjSS[mSizeIndex(row)][mSizeIndex(r)] = out.seqSS[mSizeIndex(row)][mSizeIndex(r)];
    for (INT4 row = 0; row < n + 4; ++row)
        for (INT4 r = 0; r < m; ++r) {
            const double v2 = s.ySd[mSizeIndex(r)] * s.ySd[mSizeIndex(r)];
            out.seqSS[mSizeIndex(row)][mSizeIndex(r)] *= v2;
            out.adjSS[mSizeIndex(row)][mSizeIndex(r)] *= v2;
            out.adjMS[mSizeIndex(row)][mSizeIndex(r)] =
                out.df[mSizeIndex(row)] > 0
                    ? out.adjSS[mSizeIndex(row)][mSizeIndex(r)] / out.df[mSizeIndex(row)]
                    : 0.0;
        }
}

// The model summary: S, R-Sq and R-Sq(adj) of each response.
void rsModelSummary(INT4 m, RsFitResult& out) {
    const INT4 n = out.rows, N = out.N, residualDf = out.residualDf;
    out.S.assign(mSizeIndex(m), kMissingValue);
    out.rSq.assign(mSizeIndex(m), kMissingValue);
    out.rSqAdj.assign(mSizeIndex(m), kMissingValue);
    for (INT4 r = 0; r < m; ++r) {
        const double rss = out.seqSS[mSizeIndex(n)][mSizeIndex(r)],
                     tss = out.seqSS[mSizeIndex(n) + 3][mSizeIndex(r)];
        if (residualDf > 0)
            out.S[mSizeIndex(r)] = std::sqrt(rss / residualDf);
        if (tss > 0) {
            out.rSq[mSizeIndex(r)] = 100.0 * (1.0 - rss / tss);
            const double s2 = residualDf > 0 ? rss / residualDf : 0.0;
            const double adj = 100.0 * (1.0 - s2 / (tss / (N - 1)));
            out.rSqAdj[mSizeIndex(r)] = adj > 0 ? adj : 0.0;
        }
    }
}

// The coefficients in raw units, b = sd A' bs (+ mean on the constant), and their standard errors
// from the covariance likewise.
void rsRawCoefficients(const RsFitInput& in, const Scaled& s, const Givens& g, const RsSolution& sol,
                       RsFitResult& out) {
    const INT4 q = g.q, m = g.m, residualDf = out.residualDf;
    out.coef.assign(mSizeIndex(m), std::vector<double>(mSizeIndex(in.p), 0.0));
    out.se.assign(mSizeIndex(m), std::vector<double>(mSizeIndex(in.p), kMissingValue));
    std::vector<double> AtV(mSizeIndex(q) * mSizeIndex(q), 0.0); // A' V
    for (INT4 i = 0; i < q; ++i)
        for (INT4 j = 0; j < q; ++j) {
            double sum = 0;
            for (INT4 k = 0; k < q; ++k)
                sum += s.A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(i)] *
                       sol.V[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(j)];
            AtV[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(j)] = sum;
        }
    for (INT4 r = 0; r < m; ++r) {
        const double rssScaled = g.rss[mSizeIndex(r)];
        for (INT4 i = 0; i < q; ++i) {
            double v = 0;
            for (INT4 k = 0; k < q; ++k)
                v +=
                    s.A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(i)] * sol.bs[mSizeIndex(r)][mSizeIndex(k)];
            v *= s.ySd[mSizeIndex(r)];
            if (i == 0)
                v += s.yMean[mSizeIndex(r)];
            out.coef[mSizeIndex(r)][mSizeIndex(s.active[mSizeIndex(i)])] = v;
            if (residualDf > 0) {
                double d = 0;
                for (INT4 k = 0; k < q; ++k)
                    d += AtV[mSizeIndex(i) * mSizeIndex(q) + mSizeIndex(k)] *
                         s.A[mSizeIndex(k) * mSizeIndex(q) + mSizeIndex(i)];
                out.se[mSizeIndex(r)][mSizeIndex(s.active[mSizeIndex(i)])] =
                    s.ySd[mSizeIndex(r)] * std::sqrt(std::max(d, 0.0) * rssScaled / residualDf);
            }
        }
    }
}

} // namespace

bool RsDesignFactor::mFit(bool deletion, RsFitResult& out, bool observations) const {
    const RsFitInput& in = m_parts->in;
    const Scaled& s = m_parts->s;
    const Givens& g = m_parts->g;
    const INT4 q = g.q, m = g.m;
    const INT4 N = static_cast<INT4>(in.y.size());
    bool blocked = false;
    for (INT4 c = 1; c < in.p; ++c)
        blocked = blocked || in.types[mSizeIndex(c)] == RS_LEAD;
    out = RsFitResult();
    out.blocked = blocked;
    out.N = N;
    mRsModelKind(in.types, blocked, out.modelKind, out.rows);
    const INT4 b = blocked ? 1 : 0;
    for (INT4 i = 0; i < q; ++i)
        if (g.r(i, i) == 0.0)
            return false;
    const RsSolution sol = rsSolution(g);
    const std::vector<INT4> rowOf = rsSequentialSums(in, s, g, b, out);
    rsPureError(in, s, g, out);
    rsAdjustedSums(s, g, sol, rowOf, out);
    rsModelSummary(m, out);
    rsRawCoefficients(in, s, g, sol, out);
    out.observations.assign(mSizeIndex(m), {});
    if (observations)
        for (INT4 r = 0; r < m; ++r) {
            out.observations[mSizeIndex(r)].resize(mSizeIndex(N));
            mObservations(out, deletion, r, 0, N, out.observations[mSizeIndex(r)].data());
        }
    return true;
}

void RsDesignFactor::mObservations(const RsFitResult& fit, bool deletion, INT4 response, INT4 first,
                                   INT4 count, RsFitResult::Observation* o) const {
    // The rows' leverages a few rows at a time, whose solutions of R'z = x run side by side (each
    // row's operations those of a single row), then their statistics.
    const RsFitInput& in = m_parts->in;
    const Scaled& s = m_parts->s;
    const Givens& g = m_parts->g;
    const INT4 q = g.q, p = in.p, d = fit.residualDf;
    const double S = d > 0 ? fit.S[mSizeIndex(response)] : 0.0;
    const double sd = s.ySd[mSizeIndex(response)], mean = s.yMean[mSizeIndex(response)];
    const std::vector<double>& coef = fit.coef[mSizeIndex(response)];
    constexpr INT4 kLanes = 8;
    // the rows made a chunk at a time, a whole number of lane groups (the last one padded with
    // zero rows)
    constexpr INT4 kChunk = 512;
    static_assert(kChunk % kLanes == 0);
    std::vector<double>&rawColumns = s.rawWork, &xColumns = s.xWork, &fitSums = s.fitWork;
    rawColumns.resize(mSizeIndex(kChunk) * mSizeIndex(p));
    xColumns.resize(mSizeIndex(kChunk) * mSizeIndex(q));
    fitSums.resize(mSizeIndex(kChunk));
    double z[kMaxRawColumns * kLanes], h[kLanes];
    std::vector<double> wideZ;
    double* zRows = z;
    if (q > kMaxRawColumns) {
        wideZ.resize(mSizeIndex(kLanes) * mSizeIndex(q));
        zRows = wideZ.data();
    }
    for (INT4 chunkFirst = 0; chunkFirst < count; chunkFirst += kChunk) {
        const INT4 rows = std::min(kChunk, count - chunkFirst);
        const std::size_t n = mSizeIndex(rows);
        const INT4 padded = (rows + kLanes - 1) / kLanes * kLanes;
        const std::size_t ld = mSizeIndex(padded);
        s.rows(first + chunkFirst, rows, ld, rawColumns.data(), xColumns.data());
        for (INT4 k = 0; k < q; ++k)
            std::fill(xColumns.begin() + static_cast<std::ptrdiff_t>(mSizeIndex(k) * ld + n),
                      xColumns.begin() + static_cast<std::ptrdiff_t>(mSizeIndex(k + 1) * ld), 0.0);
        // the fits in raw units, each a sum over the active columns in their order
        std::fill_n(fitSums.begin(), n, 0.0);
        for (INT4 c : s.active) {
            const double b = coef[mSizeIndex(c)];
            const double* column = rawColumns.data() + mSizeIndex(c) * ld;
            for (std::size_t i = 0; i < n; ++i)
                fitSums[i] += column[i] * b;
        }
        for (INT4 done = 0; done < rows; done += kLanes) {
            const INT4 lanes = std::min(kLanes, rows - done);
            mBreakPoint(int64_t{lanes} * (int64_t{q} * q + p));
            forwardRows<kLanes>(g, xColumns.data() + mSizeIndex(done), ld, zRows);
            for (INT4 l = 0; l < kLanes; ++l)
                h[l] = 0;
            for (INT4 k = 0; k < q; ++k)
                for (INT4 l = 0; l < kLanes; ++l)
                    h[l] += zRows[mSizeIndex(k) * kLanes + mSizeIndex(l)] *
                            zRows[mSizeIndex(k) * kLanes + mSizeIndex(l)];
            for (INT4 l = 0; l < lanes; ++l) {
                const INT4 i = first + chunkFirst + done + l;
                const double f = (fitSums[mSizeIndex(done + l)] - mean) / sd;
                const double e = s.y(i, response) - f;
                RsFitResult::Observation& out = o[mSizeIndex(chunkFirst + done + l)];
                out = RsFitResult::Observation{};
                observation(h[l] < 0 ? 0.0 : h[l], e, f, S, sd, mean, q, d, deletion, out);
            }
        }
    }
}
