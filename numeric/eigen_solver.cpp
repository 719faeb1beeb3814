#include "numeric/eigen_solver.h"

#include <cmath>

namespace {

double g_Eps = 1.0;

// Element (i, j) of a matrix with leading dimension nm, indices from 1.
struct Matrix {
    double* p;
    INT4 nm;
    double& operator()(INT4 i, INT4 j) const {
        return p[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nm) +
                 static_cast<std::size_t>(i - 1)];
    }
};

} // namespace

double mEigenMachinePrecision() {
    return g_Eps;
}

void mTridiagonalize(const INT4& nm, const INT4& n, const double* a, double* d, double* e, double* zp) {
    const Matrix z{zp, nm};
    const Matrix A{const_cast<double*>(a), nm};
    auto D = [&](INT4 i) -> double& { return d[i - 1]; };
    auto E = [&](INT4 i) -> double& { return e[i - 1]; };
    for (INT4 i = 1; i <= n; ++i)
        for (INT4 j = 1; j <= i; ++j)
            z(i, j) = A(i, j);
    for (INT4 i = n; i >= 2; --i) {
        const INT4 l = i - 1;
        double h = 0.0, scale = 0.0;
        if (l < 2) {
            E(i) = z(i, l);
        } else {
            for (INT4 k = 1; k <= l; ++k)
                scale += std::fabs(z(i, k));
            if (scale == 0.0) {
                E(i) = z(i, l);
            } else {
                for (INT4 k = 1; k <= l; ++k) {
                    z(i, k) /= scale;
                    h += z(i, k) * z(i, k);
                }
                double f = z(i, l);
                double g = -std::copysign(std::sqrt(h), f);
                E(i) = scale * g;
                h -= f * g;
                z(i, l) = f - g;
                f = 0.0;
                for (INT4 j = 1; j <= l; ++j) {
                    z(j, i) = z(i, j) / h;
                    g = 0.0;
                    for (INT4 k = 1; k <= j; ++k)
                        g += z(j, k) * z(i, k);
                    for (INT4 k = j + 1; k <= l; ++k)
                        g += z(k, j) * z(i, k);
                    E(j) = g / h;
                    f += E(j) * z(i, j);
                }
                const double hh = f / (h + h);
                for (INT4 j = 1; j <= l; ++j) {
                    f = z(i, j);
                    g = E(j) - hh * f;
                    E(j) = g;
                    for (INT4 k = 1; k <= j; ++k)
                        z(j, k) -= f * E(k) + g * z(i, k);
                }
            }
        }
        D(i) = h;
    }
    if (n >= 1) {
        D(1) = 0.0;
        E(1) = 0.0;
    }
    for (INT4 i = 1; i <= n; ++i) {
        const INT4 l = i - 1;
        if (D(i) != 0.0) {
            for (INT4 j = 1; j <= l; ++j) {
                double g = 0.0;
                for (INT4 k = 1; k <= l; ++k)
                    g += z(i, k) * z(k, j);
                for (INT4 k = 1; k <= l; ++k)
                    z(k, j) -= g * z(k, i);
            }
        }
        D(i) = z(i, i);
        z(i, i) = 1.0;
        for (INT4 j = 1; j <= l; ++j) {
            z(i, j) = 0.0;
            z(j, i) = 0.0;
        }
    }
}

void mTridiagonalQL(const INT4& nm, const INT4& n, double* d, double* e, double* zp, INT4& error) {
    const Matrix z{zp, nm};
    auto D = [&](INT4 i) -> double& { return d[i - 1]; };
    auto E = [&](INT4 i) -> double& { return e[i - 1]; };
    if (g_Eps == 1.0) {
        volatile double one = 1.0;
        double eps = 1.0;
        while (one + eps != one)
            eps /= 2.0;
        g_Eps = eps;
    }
    const double eps = g_Eps;
    error = 0;
    if (n <= 1)
        return;
    for (INT4 i = 2; i <= n; ++i)
        E(i - 1) = E(i);
    E(n) = 0.0;
    // Small values of the sweep are set to 0: the cosine and sine below eps, the diagonal and
    // the other intermediate values below eps times the matrix's size when that is below 1, so
    // that the matrix of data of tiny values (a covariance matrix of about 1e-13) keeps its small
    // eigenvalues as the same matrix in larger units does.
    double size = 0.0;
    for (INT4 i = 1; i <= n; ++i)
        size = std::fmax(size, std::fabs(D(i)) + std::fabs(E(i)));
    const double small = eps * std::fmin(1.0, size);
    double f = 0.0, b = 0.0;
    for (INT4 l = 1; l <= n; ++l) {
        INT4 j = 0;
        double h = eps * (std::fabs(D(l)) + std::fabs(E(l)));
        if (b < h)
            b = h;
        INT4 m = l;
        while (m < n && std::fabs(E(m)) > b)
            ++m;
        if (m > l) {
            do {
                if (j == 30) {
                    error = l;
                    return;
                }
                ++j;
                double g = D(l);
                double p = (D(l + 1) - g) / (2.0 * E(l));
                double r = std::sqrt(p * p + 1.0);
                if (p < 0)
                    r = -r;
                D(l) = E(l) / (p + r);
                h = g - D(l);
                for (INT4 i = l + 1; i <= n; ++i)
                    D(i) -= h;
                f += h;
                p = D(m);
                double c = 1.0, s = 0.0;
                for (INT4 i = m - 1; i >= l; --i) {
                    g = c * E(i);
                    h = c * p;
                    if (std::fabs(p) >= std::fabs(E(i))) {
                        c = E(i) / p;
                        r = std::sqrt(c * c + 1.0);
                        E(i + 1) = s * p * r;
                        s = c / r;
                        c = 1.0 / r;
                    } else {
                        c = p / E(i);
                        r = std::sqrt(c * c + 1.0);
                        E(i + 1) = s * E(i) * r;
                        s = 1.0 / r;
                        c *= s;
                    }
                    if (std::fabs(c) < eps)
                        c = 0.0;
                    if (std::fabs(D(i)) < small)
                        D(i) = 0.0;
                    if (std::fabs(s) < eps)
                        s = 0.0;
                    if (std::fabs(g) < small)
                        g = 0.0;
                    p = c * D(i) - s * g;
                    if (std::fabs(p) < small)
                        p = 0.0;
                    if (std::fabs(h) < small)
                        h = 0.0;
                    D(i + 1) = h + s * (c * g + s * D(i));
                    for (INT4 k = 1; k <= n; ++k) {
                        const double t = z(k, i + 1);
                        z(k, i + 1) = s * z(k, i) + c * t;
                        z(k, i) = c * z(k, i) - s * t;
                    }
                }
                E(l) = s * p;
                D(l) = c * p;
            } while (std::fabs(E(l)) > b);
        }
        D(l) += f;
    }
    for (INT4 i = 1; i < n; ++i) {
        INT4 k = i;
        double p = D(i);
        for (INT4 jj = i + 1; jj <= n; ++jj)
            if (D(jj) < p) {
                k = jj;
                p = D(jj);
            }
        if (k != i) {
            D(k) = D(i);
            D(i) = p;
            for (INT4 r = 1; r <= n; ++r) {
                const double t = z(r, i);
                z(r, i) = z(r, k);
                z(r, k) = t;
            }
        }
    }
}
