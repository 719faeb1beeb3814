// Vector and matrix kernels. The level-1 routines keep the reference routines' unrolling and
// accumulation order, so that results agree to the last bit with them and across commands.
#include "numeric/vecmat.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "numeric/linear_model.h"
#include "services/output_line.h"
#include "services/yield_loop.h"

#include <cmath>

namespace {

// Element (i, j) of a full column-major matrix with leading dimension ld (1-based).
inline double& at(double* a, INT4 ld, INT4 i, INT4 j) {
    return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
}
inline const double& at(const double* a, INT4 ld, INT4 i, INT4 j) {
    return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
}
// Element (i, j), i <= j, of a packed triangle (1-based).
inline double& packed(double* r, INT4 i, INT4 j) {
    return r[mPackedIndex(i, j) - 1];
}
inline double packed(const double* r, INT4 i, INT4 j) {
    return r[mPackedIndex(i, j) - 1];
}

} // namespace

void mAxpy(const INT4& n, const double& a, const double* x, const INT4& incx, double* y, const INT4& incy) {
    if (n <= 0 || a == 0.0)
        return;
    if (incx == 1 && incy == 1) {
        mAxpyUnit(n, a, x, y);
        return;
    }
    INT4 ix = incx < 0 ? (-n + 1) * incx : 0;
    INT4 iy = incy < 0 ? (-n + 1) * incy : 0;
    for (INT4 i = 0; i < n; ++i) {
        y[iy] = y[iy] + a * x[ix];
        ix += incx;
        iy += incy;
    }
}

void mAxpyUnit(const INT4& n, const double& a, const double* x, double* y) {
    if (n <= 0 || a == 0.0)
        return;
    const INT4 m = n % 4;
    for (INT4 i = 0; i < m; ++i)
        y[i] = y[i] + a * x[i];
    for (INT4 i = m; i < n; i += 4) {
        y[i] = y[i] + a * x[i];
        y[i + 1] = y[i + 1] + a * x[i + 1];
        y[i + 2] = y[i + 2] + a * x[i + 2];
        y[i + 3] = y[i + 3] + a * x[i + 3];
    }
}

void mScaleVector(const INT4& n, const double& a, double* x, const INT4& incx) {
    if (n <= 0 || incx <= 0)
        return;
    if (incx == 1) {
        mScaleVectorUnit(n, a, x);
        return;
    }
    const INT4 nincx = n * incx;
    for (INT4 i = 0; i < nincx; i += incx)
        x[i] = a * x[i];
}

void mScaleVectorUnit(const INT4& n, const double& a, double* x) {
    if (n <= 0)
        return;
    const INT4 m = n % 5;
    for (INT4 i = 0; i < m; ++i)
        x[i] = a * x[i];
    for (INT4 i = m; i < n; i += 5) {
        x[i] = a * x[i];
        x[i + 1] = a * x[i + 1];
        x[i + 2] = a * x[i + 2];
        x[i + 3] = a * x[i + 3];
        x[i + 4] = a * x[i + 4];
    }
}

double mDotProduct(const INT4& n, const double* x, const INT4& incx, const double* y, const INT4& incy) {
    double dtemp = 0.0;
    if (n <= 0)
        return 0.0;
    if (incx == 1 && incy == 1) {
        const INT4 m = n % 5;
        for (INT4 i = 0; i < m; ++i)
            dtemp = dtemp + x[i] * y[i];
        for (INT4 i = m; i < n; i += 5)
            dtemp = dtemp + x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] +
                    x[i + 4] * y[i + 4];
        return dtemp;
    }
    INT4 ix = incx < 0 ? (-n + 1) * incx : 0;
    INT4 iy = incy < 0 ? (-n + 1) * incy : 0;
    for (INT4 i = 0; i < n; ++i) {
        dtemp = dtemp + x[ix] * y[iy];
        ix += incx;
        iy += incy;
    }
    return dtemp;
}

INT4 mIndexOfMaxAbs(const INT4& n, const double* x, const INT4& incx) {
    if (n < 1 || incx <= 0)
        return 0;
    if (n == 1)
        return 1;
    INT4 best = 1;
    double dmax = std::fabs(x[0]);
    for (INT4 i = 2, ix = incx; i <= n; ++i, ix += incx) {
        if (std::fabs(x[ix]) > dmax) {
            best = i;
            dmax = std::fabs(x[ix]);
        }
    }
    return best;
}

double mEuclideanNorm(const INT4& n, const double* x, const INT4& incx) {
    // The classic four-phase form: small values are scaled by the largest seen, mid-range values
    // are summed directly, and large ones scaled again.
    constexpr double cutlo = 8.232E-11, cuthi = 1.304E19;
    if (n < 1 || incx <= 0)
        return 0.0;
    const INT4 nn = n * incx;
    double sum = 0.0, xmax = 0.0;
    enum Phase { START, ZEROS, SMALL, SCALED } phase = START;
    INT4 i = 0;
    while (i < nn) {
        const double v = x[i];
        const double av = std::fabs(v);
        if (phase == START) {
            if (av > cutlo)
                break; // mid-range from the first element
            phase = ZEROS;
            xmax = 0.0;
        }
        if (phase == ZEROS) {
            if (v == 0.0) {
                i += incx;
                continue;
            }
            if (av > cutlo)
                break;
            phase = SMALL;
            xmax = av;
            sum = sum + (v / xmax) * (v / xmax);
            i += incx;
            continue;
        }
        if (phase == SMALL && av > cutlo) {
            // leave the small phase: undo the scaling and go on with mid-range values
            sum = (sum * xmax) * xmax;
            break;
        }
        // small values, scaled by the largest so far
        if (av <= xmax) {
            sum = sum + (v / xmax) * (v / xmax);
        } else {
            sum = 1.0 + sum * ((xmax / v) * (xmax / v));
            xmax = av;
        }
        i += incx;
    }
    if (i >= nn)
        return xmax * std::sqrt(sum);
    // mid-range values
    const double hitest = cuthi / n;
    for (INT4 j = i; j < nn; j += incx) {
        if (std::fabs(x[j]) >= hitest) {
            // a large value: scale everything from here by the largest value
            i = j;
            sum = (sum / x[i]) / x[i];
            xmax = std::fabs(x[i]);
            sum = sum + (x[i] / xmax) * (x[i] / xmax);
            for (i += incx; i < nn; i += incx) {
                const double v = x[i];
                const double av = std::fabs(v);
                if (av <= xmax) {
                    sum = sum + (v / xmax) * (v / xmax);
                } else {
                    sum = 1.0 + sum * ((xmax / v) * (xmax / v));
                    xmax = av;
                }
            }
            return xmax * std::sqrt(sum);
        }
        sum = sum + x[j] * x[j];
    }
    return std::sqrt(sum);
}

void mCholeskyFactor(double* a, const INT4& lda, const INT4& n, INT4& info) {
    for (INT4 j = 1; j <= n; ++j) {
        info = j;
        double s = 0.0;
        for (INT4 k = 1; k <= j - 1; ++k) {
            double t = at(a, lda, k, j) - mDotProduct(k - 1, &at(a, lda, 1, k), 1, &at(a, lda, 1, j), 1);
            t = t / at(a, lda, k, k);
            at(a, lda, k, j) = t;
            s = s + t * t;
        }
        s = at(a, lda, j, j) - s;
        if (s <= 0.0) {
            mYieldLoop();
            return;
        }
        at(a, lda, j, j) = std::sqrt(s);
    }
    info = 0;
    mYieldLoop();
}

void mCholeskyDetInverse(double* a, const INT4& lda, const INT4& n, double* det, const INT4& job) {
    if (job / 10 != 0) {
        constexpr double s = 10.0;
        det[0] = 1.0;
        det[1] = 0.0;
        for (INT4 i = 1; i <= n; ++i) {
            det[0] = at(a, lda, i, i) * at(a, lda, i, i) * det[0];
            if (det[0] == 0.0)
                break;
            while (det[0] < 1.0) {
                det[0] = s * det[0];
                det[1] = det[1] - 1.0;
            }
            while (det[0] >= s) {
                det[0] = det[0] / s;
                det[1] = det[1] + 1.0;
            }
        }
    }
    if (job % 10 != 0) {
        // inverse of R
        for (INT4 k = 1; k <= n; ++k) {
            at(a, lda, k, k) = 1.0 / at(a, lda, k, k);
            const double t = -at(a, lda, k, k);
            mScaleVector(k - 1, t, &at(a, lda, 1, k), 1);
            for (INT4 j = k + 1; j <= n; ++j) {
                const double tj = at(a, lda, k, j);
                at(a, lda, k, j) = 0.0;
                mAxpy(k, tj, &at(a, lda, 1, k), 1, &at(a, lda, 1, j), 1);
            }
        }
        // R^-1 R^-T
        for (INT4 j = 1; j <= n; ++j) {
            for (INT4 k = 1; k <= j - 1; ++k) {
                const double t = at(a, lda, k, j);
                mAxpy(k, t, &at(a, lda, 1, j), 1, &at(a, lda, 1, k), 1);
            }
            const double t = at(a, lda, j, j);
            mScaleVector(j, t, &at(a, lda, 1, j), 1);
        }
    }
    mYieldLoop();
}

void mCholeskySolve(const double* a, const INT4& lda, const INT4& n, double* b) {
    for (INT4 k = 1; k <= n; ++k) {
        const double t = mDotProduct(k - 1, &at(a, lda, 1, k), 1, b, 1);
        b[k - 1] = (b[k - 1] - t) / at(a, lda, k, k);
    }
    for (INT4 kb = 1; kb <= n; ++kb) {
        const INT4 k = n + 1 - kb;
        b[k - 1] = b[k - 1] / at(a, lda, k, k);
        const double t = -b[k - 1];
        mAxpy(k - 1, t, &at(a, lda, 1, k), 1, b, 1);
    }
    mYieldLoop();
}

void mTriangularSolve(const double* t, const INT4& ldt, const INT4& n, double* b, const INT4& job,
                      INT4& info) {
    for (info = 1; info <= n; ++info) {
        if (at(t, ldt, info, info) == 0.0) {
            mYieldLoop();
            return;
        }
    }
    info = 0;
    const bool upper = job % 10 != 0;
    const bool transposed = (job % 100) / 10 != 0;
    if (!transposed && !upper) {
        b[0] = b[0] / at(t, ldt, 1, 1);
        for (INT4 j = 2; j <= n; ++j) {
            const double temp = -b[j - 2];
            mAxpy(n - j + 1, temp, &at(t, ldt, j, j - 1), 1, &b[j - 1], 1);
            b[j - 1] = b[j - 1] / at(t, ldt, j, j);
        }
    } else if (!transposed) {
        b[n - 1] = b[n - 1] / at(t, ldt, n, n);
        for (INT4 jj = 2; jj <= n; ++jj) {
            const INT4 j = n - jj + 1;
            const double temp = -b[j];
            mAxpy(j, temp, &at(t, ldt, 1, j + 1), 1, b, 1);
            b[j - 1] = b[j - 1] / at(t, ldt, j, j);
        }
    } else if (!upper) {
        b[n - 1] = b[n - 1] / at(t, ldt, n, n);
        for (INT4 jj = 2; jj <= n; ++jj) {
            const INT4 j = n - jj + 1;
            b[j - 1] = b[j - 1] - mDotProduct(jj - 1, &at(t, ldt, j + 1, j), 1, &b[j], 1);
            b[j - 1] = b[j - 1] / at(t, ldt, j, j);
        }
    } else {
        b[0] = b[0] / at(t, ldt, 1, 1);
        for (INT4 j = 2; j <= n; ++j) {
            b[j - 1] = b[j - 1] - mDotProduct(j - 1, &at(t, ldt, 1, j), 1, b, 1);
            b[j - 1] = b[j - 1] / at(t, ldt, j, j);
        }
    }
    mYieldLoop();
}

void mSolvePackedTriangular(const INT4& job, const double* r, const INT4&, const INT4& n, double* b,
                            INT4& info) {
    for (INT4 j = 1; j <= n; ++j) {
        if (packed(r, j, j) == 0.0) {
            info = j;
            mYieldLoop();
            return;
        }
    }
    info = 0;
    if (job == 1) {
        b[n - 1] = b[n - 1] / packed(r, n, n);
        for (INT4 j = n - 1; j >= 1; --j) {
            const double bj1 = b[j];
            const double* col = &r[mPackedIndex(1, j + 1) - 1];
            for (INT4 i = 1; i <= j; ++i)
                b[i - 1] = b[i - 1] - bj1 * col[i - 1];
            b[j - 1] = b[j - 1] / packed(r, j, j);
        }
    } else {
        for (INT4 j = 1; j <= n; ++j) {
            const double* col = &r[mPackedIndex(1, j) - 1];
            double s = b[j - 1];
            for (INT4 k = 1; k < j; ++k)
                s = s - col[k - 1] * b[k - 1];
            b[j - 1] = s / col[j - 1];
        }
    }
    mYieldLoop();
}

void mSolvePackedTriangularVec(int job, const std::vector<double>& r, int n, std::vector<double>& b,
                               int offset, int& zeroPos) {
    zeroPos = -1;
    for (int j = 0; j < n; ++j) {
        if (r[j * (j + 1) / 2 + j] == 0.0) {
            zeroPos = j;
            return;
        }
    }
    double* x = b.data() + offset;
    if (job == 0) {
        x[n - 1] = x[n - 1] / r[(n - 1) * n / 2 + n - 1];
        for (int j = n - 2; j >= 0; --j) {
            const double bj1 = x[j + 1];
            const double* col = &r[(j + 1) * (j + 2) / 2];
            for (int i = 0; i <= j; ++i)
                x[i] = x[i] - bj1 * col[i];
            x[j] = x[j] / r[j * (j + 1) / 2 + j];
        }
    } else if (job == 1) {
        for (int j = 0; j < n; ++j) {
            const double* col = &r[j * (j + 1) / 2];
            double s = x[j];
            for (int k = 0; k < j; ++k)
                s = s - col[k] * x[k];
            x[j] = s / col[j];
        }
    } else {
        mAssert("false", "LinearAlgebraUtil", 118);
    }
}

void mPackedCholeskySolve(const double* r, const INT4& n, const INT4&, double* b) {
    // R'y = b
    for (INT4 k = 1; k <= n; ++k) {
        const double* col = &r[mPackedIndex(1, k) - 1];
        const double t = mDotProduct(k - 1, col, 1, b, 1);
        b[k - 1] = (b[k - 1] - t) / col[k - 1];
    }
    // R x = y
    for (INT4 k = n; k >= 1; --k) {
        const double* col = &r[mPackedIndex(1, k) - 1];
        b[k - 1] = b[k - 1] / col[k - 1];
        const double t = -b[k - 1];
        mAxpy(k - 1, t, col, 1, b, 1);
    }
    mYieldLoop();
}

void mPackedCrossInverse(double* r, const INT4&, const INT4& n) {
    // R^-1 in place
    for (INT4 k = 1; k <= n; ++k) {
        const INT4 kk = mPackedIndex(k, k);
        const INT4 k1 = mPackedIndex(1, k);
        r[kk - 1] = 1.0 / r[kk - 1];
        const double t = -r[kk - 1];
        mScaleVectorUnit(k - 1, t, &r[k1 - 1]);
        for (INT4 j = k + 1; j <= n; ++j) {
            const INT4 kj = mPackedIndex(k, j);
            const INT4 j1 = mPackedIndex(1, j);
            const double tj = r[kj - 1];
            r[kj - 1] = 0.0;
            mAxpyUnit(k, tj, &r[k1 - 1], &r[j1 - 1]);
        }
    }
    // R^-1 R^-T
    for (INT4 j = 1; j <= n; ++j) {
        const INT4 j1 = mPackedIndex(1, j);
        for (INT4 k = 1; k <= j - 1; ++k) {
            const INT4 k1 = mPackedIndex(1, k);
            const double t = r[mPackedIndex(k, j) - 1];
            mAxpyUnit(k, t, &r[j1 - 1], &r[k1 - 1]);
        }
        const double t = r[mPackedIndex(j, j) - 1];
        mScaleVectorUnit(j, t, &r[j1 - 1]);
    }
    mYieldLoop();
}

void mPackedFactorToCovariance(double* r, const INT4&, const INT4& n, double* c) {
    // U = R^-1, columns from the last to the first
    for (INT4 j = n; j >= 1; --j) {
        packed(r, j, j) = 1.0 / packed(r, j, j);
        for (INT4 i = j - 1; i >= 1; --i) {
            double s = 0.0;
            for (INT4 k = i + 1; k <= j; ++k)
                s = s + packed(r, i, k) * packed(r, k, j);
            packed(r, i, j) = -(1.0 / packed(r, i, i)) * s;
        }
    }
    // both triangles of U U'
    for (INT4 i = 1; i <= n; ++i) {
        for (INT4 j = i; j <= n; ++j) {
            double s = 0.0;
            for (INT4 k = j; k <= n; ++k)
                s = s + packed(r, i, k) * packed(r, j, k);
            at(c, n, i, j) = s;
            at(c, n, j, i) = s;
        }
    }
}

void mCholeskyPackedColumns(const INT4& k1, double* a, const INT4& k2, const INT4&, INT4& info,
                            double& pivot) {
    for (INT4 j = k1; j <= k2; ++j) {
        info = j;
        double s = 0.0;
        for (INT4 i = 1; i < j; ++i) {
            if (i >= k1) {
                const double dot =
                    mDotProduct(i - 1, &a[mPackedIndex(1, i) - 1], 1, &a[mPackedIndex(1, j) - 1], 1);
                packed(a, i, j) = (packed(a, i, j) - dot) / packed(a, i, i);
            }
            s = s + packed(a, i, j) * packed(a, i, j);
        }
        pivot = packed(a, j, j) - s;
        if (pivot <= 0.0) {
            mYieldLoop();
            return;
        }
        packed(a, j, j) = std::sqrt(pivot);
    }
    info = 0;
    mYieldLoop();
}

double mDotSkipMissing(const INT4& n, const double* x, const double* y) {
    const double missing = kMissingValue;
    double s = 0.0;
    for (INT4 i = 0; i < n; ++i) {
        if (x[i] != missing && y[i] != missing)
            s = s + x[i] * y[i];
    }
    return s;
}

void mEuclideanDistance(const INT4& n, const double* x, const double* y, double& d) {
    double s = 0.0;
    for (INT4 i = 0; i < n; ++i)
        s = s + (x[i] - y[i]) * (x[i] - y[i]);
    d = std::sqrt(s);
}

double mRSqPercent(const double& a, const double& b) {
    const double missing = kMissingValue;
    if (b <= 0.0 || a >= missing)
        return missing;
    const double r = (1.0 - a / b) * 100.0;
    return r < 1E-12 ? 0.0 : r;
}
