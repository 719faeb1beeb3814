#include "numeric/linear_solver.h"

#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::size_t cellIndex(INT4 i, INT4 j, INT4 n) { // (i, j) from 1, column by column
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i - 1);
}

} // namespace

void mDecomposeLU(const double* saved, double* a, const INT4& n, const INT4& digits, double* pivot,
                  double* scale, double& estimate, INT4& code) {
    (void)saved;
    code = SOLVE_OK;
    estimate = 0.0;
    double amax = 0.0;
    for (INT4 i = 1; i <= n; ++i) {
        double big = 0.0;
        for (INT4 j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a[cellIndex(i, j, n)]));
        if (big == 0.0) {
            code = SOLVE_SINGULAR;
            return;
        }
        scale[i - 1] = 1.0 / big;
        amax = std::max(amax, big);
    }
    double rho = 0.0;
    auto track = [&](double original, double result, long double magnitude) {
        if (digits == 0)
            return;
        const double q = original != 0.0 ? std::fabs(original) : amax;
        rho = std::max(rho, static_cast<double>((std::fabs(result) + magnitude) / q));
    };
    for (INT4 j = 1; j <= n; ++j) {
        for (INT4 i = 1; i < j; ++i) {
            const double original = a[cellIndex(i, j, n)];
            long double sum = original, mag = 0.0L;
            for (INT4 k = 1; k < i; ++k) {
                const long double t = static_cast<long double>(a[cellIndex(i, k, n)]) * a[cellIndex(k, j, n)];
                sum -= t;
                mag += std::fabs(t);
            }
            a[cellIndex(i, j, n)] = static_cast<double>(sum);
            track(original, a[cellIndex(i, j, n)], mag);
        }
        double big = 0.0;
        INT4 p = j;
        for (INT4 i = j; i <= n; ++i) {
            const double original = a[cellIndex(i, j, n)];
            long double sum = original, mag = 0.0L;
            for (INT4 k = 1; k < j; ++k) {
                const long double t = static_cast<long double>(a[cellIndex(i, k, n)]) * a[cellIndex(k, j, n)];
                sum -= t;
                mag += std::fabs(t);
            }
            a[cellIndex(i, j, n)] = static_cast<double>(sum);
            track(original, a[cellIndex(i, j, n)], mag);
            const double v = std::fabs(a[cellIndex(i, j, n)]) * scale[i - 1];
            if (v > big) {
                big = v;
                p = i;
            }
        }
        if (big <= n * 1E-12) {
            code = SOLVE_SINGULAR;
            return;
        }
        if (p != j) {
            for (INT4 k = 1; k <= n; ++k)
                std::swap(a[cellIndex(p, k, n)], a[cellIndex(j, k, n)]);
            scale[p - 1] = scale[j - 1];
        }
        pivot[j - 1] = p;
        const double d = a[cellIndex(j, j, n)];
        for (INT4 i = j + 1; i <= n; ++i)
            a[cellIndex(i, j, n)] /= d;
    }
    if (digits != 0) {
        estimate = (3.0 * n + 3.0) * rho;
        code = estimate * 1E-12 < std::pow(10.0, -digits) ? SOLVE_OK : SOLVE_INACCURATE;
    }
}

void mSubstituteLU(const double* lu, const double* b, const double* pivot, const INT4& n, double* x) {
    if (x != b)
        std::memmove(x, b, static_cast<std::size_t>(n) * sizeof(double));
    for (INT4 j = 1; j <= n; ++j) {
        const INT4 p = static_cast<INT4>(std::lround(pivot[j - 1]));
        if (p != j && p >= 1 && p <= n)
            std::swap(x[j - 1], x[p - 1]);
    }
    INT4 first = 1; // the leading zero part of the right-hand side is skipped
    while (first <= n && x[first - 1] == 0.0)
        ++first;
    for (INT4 i = first + 1; i <= n; ++i) {
        long double sum = x[i - 1];
        for (INT4 k = first; k < i; ++k)
            sum -= static_cast<long double>(lu[cellIndex(i, k, n)]) * x[k - 1];
        x[i - 1] = static_cast<double>(sum);
    }
    for (INT4 i = n; i >= 1; --i) {
        long double sum = x[i - 1];
        for (INT4 k = i + 1; k <= n; ++k)
            sum -= static_cast<long double>(lu[cellIndex(i, k, n)]) * x[k - 1];
        x[i - 1] = static_cast<double>(sum / lu[cellIndex(i, i, n)]);
    }
}

void mRefineSolution(const double* saved, const double* b, const double* lu, const double* pivot,
                     const INT4& n, double* x, double* residual, INT4& code) {
    double xnorm = 0.0;
    for (INT4 i = 0; i < n; ++i)
        xnorm = std::max(xnorm, std::fabs(x[i]));
    if (xnorm == 0.0) {
        code = SOLVE_NOT_CONVERGED;
        return;
    }
    for (INT4 iteration = 0; iteration < 50; ++iteration) {
        for (INT4 i = 1; i <= n; ++i) {
            long double sum = b[i - 1];
            for (INT4 k = 1; k <= n; ++k)
                sum -= static_cast<long double>(saved[cellIndex(i, k, n)]) * x[k - 1];
            residual[i - 1] = static_cast<double>(sum);
        }
        mSubstituteLU(lu, residual, pivot, n, residual);
        double dnorm = 0.0;
        for (INT4 i = 0; i < n; ++i) {
            x[i] += residual[i];
            dnorm = std::max(dnorm, std::fabs(residual[i]));
        }
        if (dnorm <= xnorm * 1E-12) {
            code = SOLVE_OK;
            return;
        }
    }
    code = SOLVE_NOT_CONVERGED;
}

void mSolveLinearSystems(double* a, const INT4& m, const INT4& n, double* b, const INT4& digits, double* work,
                         INT4& code) {
    code = SOLVE_OK;
    if (n < 1)
        return;
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    double *saved = work, *scale = work + nn, *pivot = scale + n, *x = pivot + n;
    std::memcpy(saved, a, nn * sizeof(double));
    double estimate = 0.0;
    mDecomposeLU(saved, a, n, digits, pivot, scale, estimate, code);
    if (code != SOLVE_SINGULAR) {
        const bool refine = code == SOLVE_INACCURATE || digits == 0;
        for (INT4 c = 0; c < m; ++c) {
            double* column = b + static_cast<std::size_t>(c) * static_cast<std::size_t>(n);
            mSubstituteLU(a, column, pivot, n, x);
            if (refine) {
                INT4 refined = SOLVE_OK;
                mRefineSolution(saved, column, a, pivot, n, x, scale, refined);
                if (refined == SOLVE_NOT_CONVERGED) {
                    code = refined;
                    break;
                }
            }
            std::memcpy(column, x, static_cast<std::size_t>(n) * sizeof(double));
        }
        if (code == SOLVE_INACCURATE)
            code = SOLVE_OK;
    }
    std::memcpy(a, saved, nn * sizeof(double));
    if (code == SOLVE_SINGULAR || code == SOLVE_NOT_CONVERGED)
        mQueueMessage(0, ERROR_MSG);
}

void mInvertMatrix(double* a, const INT4& n, double* result, const INT4& digits, double* work, INT4& code) {
    const std::size_t nn =
        static_cast<std::size_t>(std::max<INT4>(n, 0)) * static_cast<std::size_t>(std::max<INT4>(n, 0));
    std::fill(result, result + nn, 0.0);
    for (INT4 i = 1; i <= n; ++i)
        result[cellIndex(i, i, n)] = 1.0;
    mSolveLinearSystems(a, n, n, result, digits, work, code);
}
