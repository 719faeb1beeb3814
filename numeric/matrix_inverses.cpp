#include "numeric/matrix_inverses.h"

#include "numeric/vecmat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

std::vector<double> mSymmetricInverse(const std::vector<double>& R, INT4 p) {
    const auto P = static_cast<std::size_t>(p);
    std::vector<double> A = R;
    mModifiedCholesky(A.data(), p, p);
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = j + 1; i < P; ++i)
            A[i + j * P] = 0.0;
    double det[2] = {0.0, 0.0};
    mCholeskyDetInverse(A.data(), p, p, det, 1);
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = j + 1; i < P; ++i)
            A[i + j * P] = A[j + i * P];
    return A;
}

INT4 mModifiedCholesky(double* a, INT4 lda, INT4 n) {
    auto at = [&](INT4 i, INT4 j) -> double& { return a[(i - 1) + static_cast<std::size_t>(j - 1) * lda]; };
    const double epsilon = std::ldexp(1.0, -30), tau = std::ldexp(1.0, -20);
    const double nu = std::max(1.0, std::sqrt(static_cast<double>(n) * n - 1.0));
    double gamma = 0.0, xi = 0.0, norm = 0.0;
    for (INT4 i = 1; i <= n; ++i) {
        gamma = std::max(gamma, std::fabs(at(i, i)));
        double row = 0.0;
        for (INT4 j = 1; j <= n; ++j) {
            const double v = std::fabs(at(std::min(i, j), std::max(i, j)));
            row += v;
            if (j > i)
                xi = std::max(xi, v);
        }
        norm = std::max(norm, row);
    }
    // The floor tau is for matrices of about unit size; a smaller matrix (the covariance matrix
    // of data of tiny values) has it scaled down with the matrix, so that its diagonal is not
    // raised to 2^-20 and its inverse does not depend on the data's units.
    const double floor = norm > 0.0 ? tau * std::min(1.0, norm) : tau;
    const double beta2 = std::max({gamma, xi / nu, floor});
    const double delta = std::max(norm * epsilon, floor);
    INT4 changed = 0;
    for (INT4 j = 1; j <= n; ++j) {
        for (INT4 k = j; k <= n; ++k) {
            double c = at(j, k);
            for (INT4 i = 1; i < j; ++i)
                c -= at(i, j) * at(i, k);
            at(j, k) = c;
        }
        double theta2 = 0.0;
        for (INT4 k = j + 1; k <= n; ++k)
            theta2 = std::max(theta2, at(j, k) * at(j, k));
        const double d = std::max({std::fabs(at(j, j)), theta2 / beta2, delta});
        if (at(j, j) < d)
            ++changed;
        at(j, j) = std::sqrt(d);
        for (INT4 k = j + 1; k <= n; ++k)
            at(j, k) /= at(j, j);
    }
    return changed;
}

void mInvertUpperTriangular(double* a, INT4 n) {
    auto at = [&](INT4 i, INT4 j) -> double& { return a[(i - 1) + static_cast<std::size_t>(j - 1) * n]; };
    for (INT4 j = 1; j <= n; ++j) {
        if (at(j, j) == 0.0)
            return;
        at(j, j) = 1.0 / at(j, j);
        const double minus = -at(j, j);
        mScaleVector(j - 1, minus, &at(1, j), 1);
        for (INT4 k = j + 1; k <= n; ++k) {
            const double t = at(j, k);
            at(j, k) = 0.0;
            mAxpy(j, t, &at(1, j), 1, &at(1, k), 1);
        }
    }
}

INT4 mInverseOfScaledMatrix(INT4 n, std::vector<double>& a, double tolerance) {
    // The parameters' derivatives differ in size by the scale of the series (an AR coefficient
    // against a constant in the series' units), so the relative pivot test is made on the
    // matrix with a unit diagonal: a series in thousands is then estimated as the same series
    // in units is, where the unscaled test took the constant for a dependent parameter.
    std::vector<double> scale(static_cast<std::size_t>(n), 1.0);
    for (INT4 i = 0; i < n; ++i) {
        const double diagonal = a[static_cast<std::size_t>(i * n + i)];
        if (diagonal > 0.0 && std::isfinite(diagonal))
            scale[static_cast<std::size_t>(i)] = 1.0 / std::sqrt(diagonal);
    }
    auto rescale = [&] {
        for (INT4 i = 0; i < n; ++i)
            for (INT4 j = 0; j < n; ++j)
                a[static_cast<std::size_t>(i * n + j)] *=
                    scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
    };
    rescale();
    const INT4 rank = mGaussJordanInverse(n, a, tolerance);
    if (rank == n)
        rescale();
    return rank;
}

INT4 mGaussJordanInverse(INT4 n, std::vector<double>& a, double tolerance) {
    auto A = [&](INT4 i, INT4 j) -> double& { return a[static_cast<std::size_t>(i * n + j)]; };
    std::vector<INT4> rowOf(static_cast<std::size_t>(n)), colOf(static_cast<std::size_t>(n));
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    double threshold = -1.0;
    for (INT4 step = 0; step < n; ++step) {
        double big = -1.0;
        INT4 pr = -1, pc = -1;
        for (INT4 i = 0; i < n; ++i) {
            if (used[static_cast<std::size_t>(i)])
                continue;
            for (INT4 j = 0; j < n; ++j) {
                if (used[static_cast<std::size_t>(j)])
                    continue;
                if (std::fabs(A(i, j)) > big) {
                    big = std::fabs(A(i, j));
                    pr = i;
                    pc = j;
                }
            }
        }
        if (step == 0)
            threshold = big * tolerance;
        if (!(big > threshold) || big == 0.0)
            return step;
        used[static_cast<std::size_t>(pc)] = true;
        if (pr != pc)
            for (INT4 j = 0; j < n; ++j)
                std::swap(A(pr, j), A(pc, j));
        rowOf[static_cast<std::size_t>(step)] = pr;
        colOf[static_cast<std::size_t>(step)] = pc;
        const double pivot = A(pc, pc);
        A(pc, pc) = 1.0;
        for (INT4 j = 0; j < n; ++j)
            A(pc, j) /= pivot;
        for (INT4 i = 0; i < n; ++i) {
            if (i == pc)
                continue;
            const double f = A(i, pc);
            A(i, pc) = 0.0;
            for (INT4 j = 0; j < n; ++j)
                A(i, j) -= A(pc, j) * f;
        }
    }
    for (INT4 step = n - 1; step >= 0; --step) {
        const INT4 r = rowOf[static_cast<std::size_t>(step)], c = colOf[static_cast<std::size_t>(step)];
        if (r != c)
            for (INT4 i = 0; i < n; ++i)
                std::swap(A(i, r), A(i, c));
    }
    return n;
}
