// Givens-rotation updates and collinearity checks. The row rotation below is the inner loop of
// every model fit; it is kept inline and allocation-free, and the accumulation from columns of
// cells runs it without calls per element of the factor.
#include "numeric/givens.h"

#include "base/missing_value.h"
#include "numeric/linear_model.h"
#include "numeric/vecmat.h"
#include "services/output_line.h"
#include "services/yield_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows accumulated between two passes of the message pump.
constexpr INT4 kRowsPerYield = 4096;

// Pairs whose magnitudes add up to less than the smallest normal double are rotated scaled up by
// this exact power of two: their quotients by their sum would keep only the few digits of
// subnormal numbers, and a cosine and sine that far off (1 and 1 for two equal subnormals) make a
// rotation that no longer keeps sums of squares. Such pairs stand in the factor where a column
// so far depends on the columns before it (rows sorted by their factor levels fold many rows of
// one level first).
constexpr double kTinyPairScale = 0x1p600;

// The rotation of mMakePlaneRotation without the reconstruction value: a becomes r.
[[gnu::always_inline]] inline void makeRotation(double& a, double b, double& c, double& s) {
    const double roe = std::fabs(a) > b ? a : b;
    double scale = std::fabs(a) + std::fabs(b);
    if (scale == 0.0) {
        c = 1.0;
        s = 0.0;
        a = 0.0;
        return;
    }
    double x = a, y = b;
    const bool tiny = scale < std::numeric_limits<double>::min();
    if (tiny) {
        x *= kTinyPairScale;
        y *= kTinyPairScale;
        scale *= kTinyPairScale;
    }
    const double as = x / scale;
    const double bs = y / scale;
    double r = scale * std::sqrt(as * as + bs * bs);
    if (roe < 0.0)
        r = -r;
    c = x / r;
    s = y / r;
    a = tiny ? r / kTinyPairScale : r;
}

// Applies the p stored rotations to (z(k), y) (rotation k's cosine and sine at c[k * stride] and
// s[k * stride]); returns the rotated y.
[[gnu::always_inline]] inline double applyRotations(INT4 p, double* z, double y, const double* c,
                                                    const double* s, std::ptrdiff_t stride = 1) {
    for (INT4 k = 0; k < p; ++k) {
        const double ck = c[k * stride], sk = s[k * stride];
        const double t = ck * z[k] + sk * y;
        y = ck * y - sk * z[k];
        z[k] = t;
    }
    return y;
}

// Rotates the design row x (p values) into the packed R, storing rotation j in c(j), s(j).
inline void rotateDesignRow(double* r, INT4 p, const double* x, double* c, double* s) {
    double* col = r;
    for (INT4 j = 0; j < p; ++j) {
        const double v = applyRotations(j, col, x[j], c, s);
        makeRotation(col[j], v, c[j], s[j]);
        col += j + 1;
    }
}

// rho := sqrt(rho^2 + y^2) without overflow.
inline void addToResidualRoot(double& rho, double y) {
    if (y == 0.0)
        return;
    const double ay = std::fabs(y);
    const double scale = ay + rho;
    rho = scale * std::sqrt((ay / scale) * (ay / scale) + (rho / scale) * (rho / scale));
}

inline void addObservation(double* r, INT4 p, const double* x, double* z, double y, double& rho, double* c,
                           double* s) {
    rotateDesignRow(r, p, x, c, s);
    y = applyRotations(p, z, y, c, s);
    if (rho < 0.0)
        mPutInternalError("LINUTIL ", "186400");
    addToResidualRoot(rho, y);
}

} // namespace

void mMakePlaneRotation(double& a, double& b, double& c, double& s) {
    const double aa = std::fabs(a);
    const double ab = std::fabs(b);
    makeRotation(a, b, c, s);
    double z = 1.0;
    if (aa > ab)
        z = s;
    else if (c != 0.0)
        z = 1.0 / c;
    b = z;
}

void mAddRowToFactor(const INT4& mode, const double* x, const INT4& n, const double* y, const INT4& m,
                     double* r, const INT4&, double* z, double* s, const INT4&, double* c, double* sn,
                     const INT4&) {
    rotateDesignRow(r, n, x, c, sn);
    for (INT4 j = 1; j <= m; ++j) {
        double v = applyRotations(n, z + static_cast<std::ptrdiff_t>(j - 1) * n, y[j - 1], c, sn);
        if (mode == 2) {
            double* col = s + (j - 1) * j / 2;
            for (INT4 k = 1; k < j; ++k) {
                const double t = c[n + k - 1] * col[k - 1] + sn[n + k - 1] * v;
                v = c[n + k - 1] * v - sn[n + k - 1] * col[k - 1];
                col[k - 1] = t;
            }
            makeRotation(col[j - 1], v, c[n + j - 1], sn[n + j - 1]);
        } else {
            double cj, sj;
            makeRotation(s[j - 1], v, cj, sj);
        }
    }
    mYieldLoop();
}

namespace {

// The fold of many rows runs as a pipeline: at step t, row i folds its column t - i (a response
// after the n design columns), so that every row in flight folds one column a step and a row
// leaves the pipeline each step. By step t row i - 1 has folded the columns row i folds, and this
// row has made its rotations 0..j-1 before column j; the rows of one step touch different
// columns. Every element of R, Z and S so receives the rows' rotations in the rows' order,
// computed as the single-row fold computes them.
//
// The rows in flight keep their rotations in a ring of `slots` places (one per column): rotation
// k of the row in place p has its cosine at c[k * slots + p] and its sine likewise in s. Two rows'
// rotations go into the two halves of a register by two loads, one for each row's store, so that
// each load takes its value from the store that wrote it.
struct Pipeline {
    const double* x; // value j of row i at x[i * xRow + j * xColumn]
    std::ptrdiff_t xRow, xColumn;
    const double* y;
    INT4 n, m;
    double *r, *z, *s;
    std::ptrdiff_t slots;
    double* cosines;
    double* sines;

    double xAt(std::ptrdiff_t row, INT4 j) const { return x[row * xRow + j * xColumn]; }
    std::ptrdiff_t slot(std::ptrdiff_t row) const { return row % slots; }
    double* column(INT4 j) const { return r + static_cast<std::ptrdiff_t>(j) * (j + 1) / 2; }
    // rotation k of the row in place p
    std::ptrdiff_t at(INT4 k, std::ptrdiff_t p) const { return k * slots + p; }
};

// Row `row` folds its column j: a design column into R, or a response (j >= n) into Z and its
// residual root, as the single-row fold does.
[[gnu::always_inline]] inline void foldOne(const Pipeline& f, std::ptrdiff_t row, INT4 j) {
    const INT4 n = f.n;
    const std::ptrdiff_t p = f.slot(row);
    const double* c = f.cosines + p;
    const double* sn = f.sines + p;
    if (j < n) {
        double* col = f.column(j);
        const double v = applyRotations(j, col, f.xAt(row, j), c, sn, f.slots);
        makeRotation(col[j], v, f.cosines[f.at(j, p)], f.sines[f.at(j, p)]);
        return;
    }
    const INT4 response = j - n;
    const double v = applyRotations(n, f.z + static_cast<std::ptrdiff_t>(response) * n,
                                    f.y[row * f.m + response], c, sn, f.slots);
    double cj, sj;
    makeRotation(f.s[response], v, cj, sj);
}

#if defined(__SSE2__)

// Two rows one after the other folding design columns j and j - 1 side by side, the first row's
// values in the low half.
struct RowPair {
    INT4 j;
    std::ptrdiff_t pA, pB; // the rows' places
    double* colA;          // column j, and column j - 1
    double* colB;
    __m128d v;
};

[[gnu::always_inline]] inline RowPair startPair(const Pipeline& f, std::ptrdiff_t row, INT4 j) {
    double* colA = f.column(j);
    return RowPair{j,    f.slot(row), f.slot(row + 1),
                   colA, colA - j,    _mm_set_pd(f.xAt(row + 1, j - 1), f.xAt(row, j))};
}

// Rotation k of both rows applied to their values and to element k of their columns, each row's
// operations those of foldOne.
[[gnu::always_inline]] inline void rotatePair(const Pipeline& f, RowPair& q, INT4 k) {
    const __m128d ck = _mm_loadh_pd(_mm_load_sd(f.cosines + f.at(k, q.pA)), f.cosines + f.at(k, q.pB));
    const __m128d sk = _mm_loadh_pd(_mm_load_sd(f.sines + f.at(k, q.pA)), f.sines + f.at(k, q.pB));
    const __m128d col = _mm_loadh_pd(_mm_load_sd(q.colA + k), q.colB + k);
    const __m128d t = _mm_add_pd(_mm_mul_pd(ck, col), _mm_mul_pd(sk, q.v));
    q.v = _mm_sub_pd(_mm_mul_pd(ck, q.v), _mm_mul_pd(sk, col));
    _mm_storel_pd(q.colA + k, t);
    _mm_storeh_pd(q.colB + k, t);
}

// The first row's last rotation before its own, j - 1 (the second row has no rotation j - 1).
[[gnu::always_inline]] inline void rotateFirstOfPair(const Pipeline& f, RowPair& q) {
    const INT4 k = q.j - 1;
    const double ck = f.cosines[f.at(k, q.pA)], sk = f.sines[f.at(k, q.pA)];
    const double v = _mm_cvtsd_f64(q.v), col = q.colA[k];
    const double t = ck * col + sk * v;
    q.v = _mm_move_sd(q.v, _mm_set_sd(ck * v - sk * col));
    q.colA[k] = t;
}

// Both rows' own rotations (j and j - 1), as makeRotation makes each.
[[gnu::always_inline]] inline void finishPair(const Pipeline& f, RowPair& q) {
    const INT4 j = q.j;
    const std::ptrdiff_t pA = q.pA, pB = q.pB;
    double* aA = q.colA + j;
    double* aB = q.colB + j - 1;
    double* cA = f.cosines + f.at(j, pA);
    double* sA = f.sines + f.at(j, pA);
    double* cB = f.cosines + f.at(j - 1, pB);
    double* sB = f.sines + f.at(j - 1, pB);
    const __m128d a = _mm_loadh_pd(_mm_load_sd(aA), aB), b = q.v;
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d sign = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(0x8000000000000000ULL)));
    const __m128d zero = _mm_setzero_pd();
    const __m128d absA = _mm_and_pd(a, magnitude);
    const __m128d scale = _mm_add_pd(absA, _mm_and_pd(b, magnitude));
    // a pair at zero or below the normal range: the scalar rotation, which scales the latter
    if (_mm_movemask_pd(_mm_cmplt_pd(scale, _mm_set1_pd(std::numeric_limits<double>::min()))) != 0) {
        makeRotation(*aA, _mm_cvtsd_f64(b), *cA, *sA);
        makeRotation(*aB, _mm_cvtsd_f64(_mm_unpackhi_pd(b, b)), *cB, *sB);
    } else {
        const __m128d bigA = _mm_cmpgt_pd(absA, b);
        const __m128d roe = _mm_or_pd(_mm_and_pd(bigA, a), _mm_andnot_pd(bigA, b));
        const __m128d as = _mm_div_pd(a, scale), bs = _mm_div_pd(b, scale);
        __m128d rr = _mm_mul_pd(scale, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(as, as), _mm_mul_pd(bs, bs))));
        rr = _mm_xor_pd(rr, _mm_and_pd(_mm_cmplt_pd(roe, zero), sign));
        const __m128d c = _mm_div_pd(a, rr), s = _mm_div_pd(b, rr);
        _mm_storel_pd(cA, c);
        _mm_storeh_pd(cB, c);
        _mm_storel_pd(sA, s);
        _mm_storeh_pd(sB, s);
        _mm_storel_pd(aA, rr);
        _mm_storeh_pd(aB, rr);
    }
}

// Two pairs folded with their chains interleaved: the first at columns j and j - 1, the second
// two columns further down (j - 2 and j - 3).
[[gnu::always_inline]] inline void foldTwoPairs(const Pipeline& f, RowPair& a, RowPair& b) {
    const INT4 common = b.j - 1;
    for (INT4 k = 0; k < common; ++k) {
        rotatePair(f, a, k);
        rotatePair(f, b, k);
    }
    rotatePair(f, a, common);
    rotateFirstOfPair(f, b);
    rotatePair(f, a, common + 1);
    rotateFirstOfPair(f, a);
    finishPair(f, a);
    finishPair(f, b);
}

[[gnu::always_inline]] inline void foldPair(const Pipeline& f, RowPair& a) {
    for (INT4 k = 0; k < a.j - 1; ++k)
        rotatePair(f, a, k);
    rotateFirstOfPair(f, a);
    finishPair(f, a);
}

#endif

// Step t of the pipeline over rows 0..rows-1: the responses row by row, then the design columns
// of the rows after them, two rows to an instruction and two pairs of rows at a time.
void foldStep(const Pipeline& f, INT4 rows, INT4 t) {
    const INT4 width = f.n + f.m;
    const INT4 lo = std::max(0, t - width + 1), hi = std::min(rows, t + 1);
    const INT4 design = std::min(hi, std::max(lo, t - f.n + 1)); // the first row of a design column
    for (INT4 i = lo; i < design; ++i)
        foldOne(f, i, t - i);
#if defined(__SSE2__)
    INT4 i = design;
    for (; i + 3 < hi; i += 4) {
        RowPair a = startPair(f, i, t - i), b = startPair(f, i + 2, t - i - 2);
        foldTwoPairs(f, a, b);
    }
    if (i + 1 < hi) {
        RowPair a = startPair(f, i, t - i);
        foldPair(f, a);
        i += 2;
    }
    if (i < hi)
        foldOne(f, i, t - i);
#else
    for (INT4 i = design; i < hi; ++i)
        foldOne(f, i, t - i);
#endif
}

} // namespace

void mAddRowsToFactor(INT4 rows, const double* x, INT4 n, const double* y, INT4 m, double* r, double* z,
                      double* s) {
    mAddRowsToFactorStrided(rows, x, n, 1, n, y, m, r, z, s);
}

void mAddRowsToFactorStrided(INT4 rows, const double* x, std::ptrdiff_t xRow, std::ptrdiff_t xColumn, INT4 n,
                             const double* y, INT4 m, double* r, double* z, double* s) {
    if (rows <= 0 || n + m <= 0)
        return;
    const INT4 width = n + m;
    const std::ptrdiff_t slots = width;
    std::vector<double> cosines(static_cast<std::size_t>(slots) * static_cast<std::size_t>(std::max(n, 1))),
        sines(cosines.size());
    const Pipeline f{x, xRow, xColumn, y, n, m, r, z, s, slots, cosines.data(), sines.data()};
    for (INT4 t = 0; t < rows + width - 1; ++t) {
        foldStep(f, rows, t);
        if (t % kRowsPerYield == kRowsPerYield - 1)
            mYieldLoop();
    }
    mYieldLoop();
}

void mAddObservationToFactor(double* r, const INT4&, const INT4& p, const double* x, double* z,
                             const double& y, double& rho, double* c, double* s) {
    addObservation(r, p, x, z, y, rho, c, s);
    mYieldLoop();
}

void mCholeskyUpdate(double* r, const INT4& ldr, const INT4& p, const double* x, double* z, const INT4& ldz,
                     const INT4& nz, const double* y, double* rho, double* c, double* s) {
    auto R = [&](INT4 i, INT4 j) -> double& { return r[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ldr]; };
    auto Z = [&](INT4 i, INT4 j) -> double& { return z[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ldz]; };
    for (INT4 j = 1; j <= p; ++j) {
        double xj = x[j - 1];
        for (INT4 i = 1; i <= j - 1; ++i) {
            const double t = c[i - 1] * R(i, j) + s[i - 1] * xj;
            xj = c[i - 1] * xj - s[i - 1] * R(i, j);
            R(i, j) = t;
        }
        mMakePlaneRotation(R(j, j), xj, c[j - 1], s[j - 1]);
    }
    for (INT4 j = 1; j <= nz; ++j) {
        double zeta = y[j - 1];
        for (INT4 i = 1; i <= p; ++i) {
            const double t = c[i - 1] * Z(i, j) + s[i - 1] * zeta;
            zeta = c[i - 1] * zeta - s[i - 1] * Z(i, j);
            Z(i, j) = t;
        }
        if (rho[j - 1] >= 0.0)
            addToResidualRoot(rho[j - 1], zeta);
    }
    mYieldLoop();
}

void mCholeskyDowndate(double* r, const INT4& ldr, const INT4& p, const double* x, double* z, const INT4& ldz,
                       const INT4& nz, const double* y, double* rho, double* c, double* s, INT4& info) {
    auto R = [&](INT4 i, INT4 j) -> double& { return r[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ldr]; };
    auto Z = [&](INT4 i, INT4 j) -> double& { return z[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ldz]; };
    info = 0;
    // solve R'a = x, a in s
    s[0] = x[0] / R(1, 1);
    for (INT4 j = 2; j <= p; ++j) {
        s[j - 1] = x[j - 1] - mDotProduct(j - 1, &R(1, j), 1, s, 1);
        s[j - 1] = s[j - 1] / R(j, j);
    }
    double norm = mEuclideanNorm(p, s, 1);
    if (!(norm < 1.0)) {
        info = -1;
        mYieldLoop();
        return;
    }
    double alpha = std::sqrt(1.0 - norm * norm);
    // the rotations, from the last element to the first
    for (INT4 ii = 1; ii <= p; ++ii) {
        const INT4 i = p - ii + 1;
        const double scale = alpha + std::fabs(s[i - 1]);
        const double a = alpha / scale;
        const double b = s[i - 1] / scale;
        norm = std::sqrt(a * a + b * b);
        c[i - 1] = a / norm;
        s[i - 1] = b / norm;
        alpha = scale * norm;
    }
    for (INT4 j = 1; j <= p; ++j) {
        double xx = 0.0;
        for (INT4 ii = 1; ii <= j; ++ii) {
            const INT4 i = j - ii + 1;
            const double t = c[i - 1] * xx + s[i - 1] * R(i, j);
            R(i, j) = c[i - 1] * R(i, j) - s[i - 1] * xx;
            xx = t;
        }
    }
    for (INT4 j = 1; j <= nz; ++j) {
        double zeta = y[j - 1];
        for (INT4 i = 1; i <= p; ++i) {
            Z(i, j) = (Z(i, j) - s[i - 1] * zeta) / c[i - 1];
            zeta = c[i - 1] * zeta - s[i - 1] * Z(i, j);
        }
        const double azeta = std::fabs(zeta);
        if (azeta > rho[j - 1]) {
            info = 1;
            rho[j - 1] = -1.0;
        } else if (rho[j - 1] > 0.0) {
            // a root of 0 with nothing to remove stays 0 (the ratio below would be 0/0)
            rho[j - 1] = rho[j - 1] * std::sqrt(1.0 - (azeta / rho[j - 1]) * (azeta / rho[j - 1]));
        }
    }
    mYieldLoop();
}

void mShiftFactorColumns(const INT4& job, const INT4& k, const INT4& l, const INT4& m, double* r,
                         const INT4& p, const INT4& ldz, double* z, const INT4& nz, double* c, double* s) {
    auto R = [&](INT4 i, INT4 j) -> double& { return r[i + j * (j - 1) / 2 - 1]; };
    auto Z = [&](INT4 i, INT4 j) -> double& { return z[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ldz]; };
    const INT4 width = l - k + 1;
    INT4 count = std::min(m, width - m);
    INT4 direction = job;
    if (count != m)
        direction = 3 - job; // m shifts one way equal width - m shifts the other
    if (k < 1 || l > p || k >= l)
        count = 0;
    const INT4 km1 = k - 1, kp1 = k + 1, lmk = l - k, lm1 = l - 1;
    for (INT4 shift = 0; shift < count; ++shift) {
        if (direction == 1) {
            // right circular shift: column l moves to position k
            for (INT4 i = 1; i <= l; ++i)
                s[i - 1] = R(l - i + 1, l);
            for (INT4 jj = k; jj <= lm1; ++jj) {
                const INT4 j = lm1 - jj + k;
                for (INT4 i = 1; i <= j; ++i)
                    R(i, j + 1) = R(i, j);
                R(j + 1, j + 1) = 0.0;
            }
            for (INT4 i = 1; i <= km1; ++i)
                R(i, k) = s[l - i];
            double t = s[0];
            for (INT4 i = 1; i <= lmk; ++i) {
                mMakePlaneRotation(s[i], t, c[i - 1], s[i - 1]);
                t = s[i];
            }
            R(k, k) = t;
            for (INT4 j = kp1; j <= p; ++j) {
                const INT4 il = std::max(1, l - j + 1);
                for (INT4 ii = il; ii <= lmk; ++ii) {
                    const INT4 i = l - ii;
                    const double tt = c[ii - 1] * R(i, j) + s[ii - 1] * R(i + 1, j);
                    R(i + 1, j) = c[ii - 1] * R(i + 1, j) - s[ii - 1] * R(i, j);
                    R(i, j) = tt;
                }
            }
            for (INT4 j = 1; j <= nz; ++j) {
                for (INT4 ii = 1; ii <= lmk; ++ii) {
                    const INT4 i = l - ii;
                    const double tt = c[ii - 1] * Z(i, j) + s[ii - 1] * Z(i + 1, j);
                    Z(i + 1, j) = c[ii - 1] * Z(i + 1, j) - s[ii - 1] * Z(i, j);
                    Z(i, j) = tt;
                }
            }
        } else {
            // left circular shift: column k moves to position l
            for (INT4 i = 1; i <= k; ++i)
                s[lmk + i - 1] = R(i, k);
            for (INT4 j = k; j <= lm1; ++j) {
                for (INT4 i = 1; i <= j; ++i)
                    R(i, j) = R(i, j + 1);
                s[j - km1 - 1] = R(j + 1, j + 1);
            }
            for (INT4 i = 1; i <= k; ++i)
                R(i, l) = s[lmk + i - 1];
            for (INT4 i = kp1; i <= l; ++i)
                R(i, l) = 0.0;
            for (INT4 j = k; j <= p; ++j) {
                if (j != k) {
                    const INT4 iu = std::min(j - 1, l - 1);
                    for (INT4 i = k; i <= iu; ++i) {
                        const INT4 ii = i - k + 1;
                        const double tt = c[ii - 1] * R(i, j) + s[ii - 1] * R(i + 1, j);
                        R(i + 1, j) = c[ii - 1] * R(i + 1, j) - s[ii - 1] * R(i, j);
                        R(i, j) = tt;
                    }
                }
                if (j < l) {
                    const INT4 jj = j - k + 1;
                    double t = s[jj - 1];
                    mMakePlaneRotation(R(j, j), t, c[jj - 1], s[jj - 1]);
                }
            }
            for (INT4 j = 1; j <= nz; ++j) {
                for (INT4 i = k; i <= lm1; ++i) {
                    const INT4 ii = i - k + 1;
                    const double tt = c[ii - 1] * Z(i, j) + s[ii - 1] * Z(i + 1, j);
                    Z(i + 1, j) = c[ii - 1] * Z(i + 1, j) - s[ii - 1] * Z(i, j);
                    Z(i, j) = tt;
                }
            }
        }
    }
    mYieldLoop();
}

void mAccumulateWeightedRowsFrom(const INT4& p, const INT4& k0, INT4& used, const INT4& n, const INT4& yoff,
                                 const INT4& weighted, const INT4& woff, const INT4* xoff, const INT4& nz,
                                 double& rho, double* r, double* xrow, double* z, double* c, double* s,
                                 RowCellReader read, const void* source, INT4& negativeWeightRow) {
    const double missing = kMissingValue;
    rho = 0.0;
    std::fill(z, z + p, 0.0);
    std::fill(r, r + static_cast<std::ptrdiff_t>(p) * (p + 1) / 2, 0.0);
    used = 0;
    negativeWeightRow = 0;
    INT4 skipped = 0;
    const INT4 npred = p - k0;
    if (k0 == 1)
        xrow[0] = 1.0;
    double* pred = xrow + k0;
    for (INT4 i = 1; i <= n; ++i) {
        double y = read(source, yoff + i);
        bool skip = y == missing;
        for (INT4 k = 0; k < npred; ++k) {
            const double v = read(source, xoff[k] + i);
            pred[k] = v;
            skip = skip || v == missing;
        }
        double w = 1.0;
        if (weighted != 0) {
            w = read(source, woff + i);
            skip = skip || w == missing || w == 0.0;
        }
        if (skip) {
            ++skipped;
            continue;
        }
        if (w < 0.0) {
            negativeWeightRow = i;
            mYieldLoop();
            return;
        }
        if (weighted != 0) {
            const double root = std::sqrt(w);
            y *= root;
            if (k0 == 1)
                xrow[0] = root;
            for (INT4 k = 0; k < npred; ++k)
                pred[k] *= root;
        }
        ++used;
        addObservation(r, p, xrow, z, y, rho, c, s);
        if (used % kRowsPerYield == 0)
            mYieldLoop();
    }
    if (used + skipped != n)
        mPutInternalError("LINUTIL ", "198800");
    double total = rho * rho;
    for (INT4 k = 0; k < nz; ++k)
        total += z[k] * z[k];
    if (rho * rho <= (1E-12 * 1E-12) * total)
        rho = 0.0;
    mYieldLoop();
}

void mLinearCombinationSS(const double* r, const INT4& ld, double* l, const INT4& p, const INT4& q,
                          const double* b, const INT4& ns, const INT4& subtract, const double* c, double& ss,
                          INT4& info, double* s, double* w, double* row, double* cr, double* sr) {
    std::fill(s, s + ns, 0.0);
    for (INT4 j = 1; j <= q; ++j) {
        double* lj = l + static_cast<std::ptrdiff_t>(j - 1) * p;
        w[j - 1] = mDotProduct(p, lj, 1, b, 1);
        if (subtract == 1)
            w[j - 1] = w[j - 1] - c[j - 1];
        INT4 solveInfo;
        mSolvePackedTriangular(2, r, ld, p, lj, solveInfo);
    }
    for (INT4 i = 1; i <= p; ++i) {
        for (INT4 j = 1; j <= q; ++j)
            row[j - 1] = l[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * p];
        rotateDesignRow(s, q, row, cr, sr);
    }
    mCheckFactorRank(s, q, q, info);
    ss = 0.0;
    if (info == 0) {
        INT4 solveInfo;
        mSolvePackedTriangular(2, s, q, q, w, solveInfo);
        for (INT4 j = 0; j < q; ++j)
            ss += w[j] * w[j];
    }
}

void mCheckFactorRank(const double* s, const INT4&, const INT4& n, INT4& info) {
    info = -2;
    const double* col = s;
    for (INT4 j = 1; j <= n; ++j) {
        double cs = 0.0;
        for (INT4 i = 0; i < j; ++i)
            cs += col[i] * col[i];
        const double d = col[j - 1];
        if (cs == 0.0 || d * d / cs < g_FitTolerances.dependent) {
            mYieldLoop();
            return;
        }
        col += j;
    }
    info = 0;
    mYieldLoop();
}

void mFindDependentColumns(const INT4& k0, const INT4& n, const double* r, const INT4&,
                           const double& tolFirst, const double& tolSecond, const double& tolThird,
                           const double& tolFourth, INT4& col, INT4& stage, INT4* flags, double* dinv,
                           double* work, double* css) {
    auto R = [&](INT4 i, INT4 j) { return r[i + j * (j - 1) / 2 - 1]; };
    for (INT4 j = 0; j < n; ++j)
        flags[j] = -1;
    for (INT4 j = n; j >= k0 + 1; --j) {
        col = j;
        flags[j - 1] = 0;
        double centred = 0.0;
        for (INT4 i = k0 + 1; i <= j; ++i)
            centred += R(i, j) * R(i, j);
        css[j - 1] = centred;
        const double raw = k0 == 1 ? centred + R(1, j) * R(1, j) : centred;
        stage = COLUMN_ALL_ZERO;
        if (raw <= kZeroColumnSumOfSquares) {
            mYieldLoop();
            return;
        }
        if (k0 == 1) {
            stage = COLUMN_CONSTANT;
            if (centred / raw <= tolThird) {
                mYieldLoop();
                return;
            }
            if (centred / raw <= tolFourth)
                flags[j - 1] = COLUMN_FLAG_NEARLY_CONSTANT;
        }
        stage = COLUMN_DEPENDENT;
        if (R(j, j) * R(j, j) / centred <= tolFirst) {
            mYieldLoop();
            return;
        }
    }
    // diagonal of (R'R)^-1: squared lengths of the rows of R^-1 (row j solves R'u = e_j)
    for (INT4 j = 1; j <= n; ++j) {
        double sum = 0.0;
        for (INT4 k = 1; k < j; ++k)
            work[k - 1] = 0.0;
        work[j - 1] = 1.0 / R(j, j);
        sum = work[j - 1] * work[j - 1];
        for (INT4 k = j + 1; k <= n; ++k) {
            double t = 0.0;
            for (INT4 i = j; i < k; ++i)
                t += R(i, k) * work[i - 1];
            work[k - 1] = -t / R(k, k);
            sum += work[k - 1] * work[k - 1];
        }
        dinv[j - 1] = sum;
        if (sum < 0.0)
            mPutInternalError("LINUTIL ", "068400");
    }
    stage = COLUMN_DEPENDENT;
    for (INT4 j = n; j >= k0 + 1; --j) {
        col = j;
        const double v = 1.0 / (css[j - 1] * dinv[j - 1]);
        if (v <= tolFirst) {
            mYieldLoop();
            return;
        }
        if (v <= tolSecond)
            flags[j - 1] = COLUMN_FLAG_CORRELATED;
    }
    col = 0;
    stage = COLUMN_OK;
    mYieldLoop();
}
