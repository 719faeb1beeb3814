// Factor extraction: the checks of the correlation or covariance matrix, principal-component
// loadings, loadings supplied in columns, and the maximum-likelihood fit (a Newton iteration over
// the logarithms of the unique variances with a line search, expected then exact second
// derivatives, and the Heywood computation for unique variances at their bound).
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/eigen_solver.h"
#include "numeric/givens.h"
#include "numeric/matrix_inverses.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/multivariate/factor.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using FactorExtractionVec = std::vector<double>;

// Symmetric eigen-analysis, ascending; false after the error line.
bool eigen(const FactorExtractionVec& A, INT4 p, FactorExtractionVec& values, FactorExtractionVec& vectors) {
    const auto P = static_cast<std::size_t>(p);
    values.assign(P, 0.0);
    vectors.assign(P * P, 0.0);
    FactorExtractionVec e(P);
    mTridiagonalize(p, p, A.data(), values.data(), e.data(), vectors.data());
    INT4 failed = 0;
    mTridiagonalQL(p, p, values.data(), e.data(), vectors.data(), failed);
    if (failed != 0) {
        mErrorLine(mStringText(MSG_COMPUTATION_OF_EIGENVALUES_IS_IMPOSSIBLE));
        return false;
    }
    return true;
}

void blankLine() {
    mLineEnd();
}

} // namespace

void mPutFactorRowName(const FactorSettings& s, INT4 i, INT4 width) {
    if (!s.variables.empty()) {
        mPutVariableNameField(s.variables[static_cast<std::size_t>(i - 1)], width);
        return;
    }
    mLinePutText("Var ");
    const INT4 digits = i < 10 ? 1 : i < 100 ? 2 : 3;
    mLinePutInteger(i, digits);
    mLineSkip(4 - digits);
}

void mOrderFactors(FactorExtractionVec& d, FactorExtractionVec& L, FactorExtractionVec* T, INT4 p, INT4 m) {
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    for (std::size_t f = 0; f + 1 < M; ++f)
        for (std::size_t g = f + 1; g < M; ++g)
            if (d[f] < d[g]) {
                std::swap(d[f], d[g]);
                for (std::size_t i = 0; i < P; ++i)
                    std::swap(L[i + f * P], L[i + g * P]);
                if (T != nullptr)
                    for (std::size_t i = 0; i < M; ++i)
                        std::swap((*T)[i + f * M], (*T)[i + g * M]);
            }
}

bool mCheckFactorMatrix(const FactorSettings& s, FactorResults& r) {
    const INT4 p = r.p;
    const auto P = static_cast<std::size_t>(p);
    FactorExtractionVec S = r.R;
    INT4 info = 0;
    mCholeskyFactor(S.data(), p, p, info);
    if (info != 0) {
        mErrorLine(s.matrixChoice == 1 ? "Correlation matrix is not positive definite"
                                       : "Covariance matrix is not positive definite");
        return false;
    }
    FactorExtractionVec packed;
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = 0; i <= j; ++i)
            packed.push_back(S[i + j * P]);
    std::vector<INT4> flags(P, -1);
    FactorExtractionVec dinv(P), work(P), css(P);
    INT4 column = 0, kind = 0;
    mFindDependentColumns(0, p, packed.data(), p, s.tolerances[0], s.tolerances[1], s.tolerances[2],
                          s.tolerances[3], column, kind, flags.data(), dinv.data(), work.data(), css.data());
    auto name = [&](INT4 j) {
        if (!s.variables.empty())
            mPutVariableNameField(s.variables[static_cast<std::size_t>(j - 1)]);
        else
            mLinePutInteger(j, 5);
    };
    if (column != 0) {
        mLineEnd();
        mLinePutText("* ERROR * Variable ");
        name(column);
        mLinePutText(kind == COLUMN_ALL_ZERO ? " is (essentially) zero"
                                             : " is highly correlated with other variables");
        mLineEndAsError();
        mLinePutText("          Calculations for factor analysis cannot be done");
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (s.level > 0)
        for (INT4 j = 1; j <= p; ++j)
            if (flags[static_cast<std::size_t>(j - 1)] == COLUMN_FLAG_CORRELATED) {
                mLinePutText("* WARNING *  Variable ");
                name(j);
                mLinePutText(" is highly correlated with other variables");
                mLineEnd();
                blankLine();
            }
    return true;
}

bool mExtractPCFactors(FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    FactorExtractionVec values, Z;
    if (!eigen(r.R, p, values, Z))
        return false;
    r.total = 0.0;
    for (double& v : values) {
        v = std::max(v, 0.0);
        r.total += v;
    }
    r.L.assign(P * M, 0.0);
    r.h.assign(P, 0.0);
    for (std::size_t f = 0; f < M; ++f) {
        const std::size_t c = P - f - 1;
        for (std::size_t i = 0; i < P; ++i) {
            r.L[i + f * P] = std::sqrt(values[c]) * Z[i + c * P];
            r.h[i] += r.L[i + f * P] * r.L[i + f * P];
        }
    }
    r.d.assign(values.rbegin(), values.rend());
    r.eigenvalues = r.d;
    r.eigenvectors.assign(P * P, 0.0);
    for (std::size_t f = 0; f < P; ++f)
        for (std::size_t i = 0; i < P; ++i)
            r.eigenvectors[i + f * P] = Z[i + (P - f - 1) * P];
    return true;
}

bool mReadSuppliedLoadings(const FactorSettings& s, FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    r.L.assign(P * M, 0.0);
    for (std::size_t f = 0; f < M; ++f) {
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, s.inputLoadings[f]);
        for (std::size_t i = 0; i < P; ++i) {
            const double v = g_CellStore.real(offset + static_cast<INT4>(i) + 1);
            if (v == kMissingValue) {
                mErrorLine(mStringText(MSG_LOADINGS_CANNOT_BE_MISSING_VALUES));
                return false;
            }
            r.L[i + f * P] = v;
        }
    }
    r.d.assign(M, 0.0);
    for (std::size_t f = 0; f < M; ++f)
        for (std::size_t i = 0; i < P; ++i)
            r.d[f] += r.L[i + f * P] * r.L[i + f * P];
    mOrderFactors(r.d, r.L, nullptr, p, m);
    r.h.assign(P, 0.0);
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t f = 0; f < M; ++f)
            r.h[i] += r.L[i + f * P] * r.L[i + f * P];
    return true;
}

namespace {

// The state of the maximum-likelihood fit.
struct MLFit {
    const FactorSettings* s = nullptr;
    INT4 p = 0, m = 0;
    FactorExtractionVec A;          // inverse of R
    FactorExtractionVec x, xOld, g; // logarithms of the unique variances, gradient
    FactorExtractionVec theta, w;   // eigenvalues (ascending) and eigenvectors of the last evaluation
    INT4 iteration = 0;
    double Fold = 1e10, lambda = 1.0, largestChange = 0.0;
    bool exact = false, go = true, halvingLimit = false;
    INT4 halvings = 0;
    double lower = 0.0, upper = 0.0;
};

bool evaluate(MLFit& f, double& F) {
    const auto P = static_cast<std::size_t>(f.p);
    FactorExtractionVec S(P * P);
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = 0; i < P; ++i)
            S[i + j * P] = f.A[i + j * P] * std::sqrt(std::exp(f.x[i])) * std::sqrt(std::exp(f.x[j]));
    if (!eigen(S, f.p, f.theta, f.w))
        return false;
    F = 0.0;
    f.g.assign(P, 0.0);
    for (std::size_t k = static_cast<std::size_t>(f.m); k < P; ++k) {
        F += std::log(f.theta[k]) + 1.0 / f.theta[k] - 1.0;
        for (std::size_t i = 0; i < P; ++i)
            f.g[i] += f.w[i + k * P] * f.w[i + k * P] * (1.0 - 1.0 / f.theta[k]);
    }
    return true;
}

void accept(MLFit& f, double F) {
    f.Fold = F;
    double length = 0.0;
    for (std::size_t i = 0; i < f.x.size(); ++i)
        length += (f.x[i] - f.xOld[i]) * (f.x[i] - f.xOld[i]);
    f.lambda = std::sqrt(length);
    f.xOld = f.x;
}

// The fit function at x with the line search; false after an error.
bool evaluateStep(MLFit& f) {
    enum { NONE, EXTRAPOLATED, BACK } state = NONE;
    double best = f.Fold;
    bool halved = false;
    INT4 nearEqual = 0;
    f.halvings = 0;
    f.halvingLimit = false;
    // The halvings approach the accepted point, where the function value stops changing; the
    // bound only guards against a function that never settles.
    for (INT4 trial = 0; trial < 2000; ++trial) {
        double F = 0.0;
        if (!evaluate(f, F))
            return false;
        if (std::fabs(f.Fold - F) < 1e-6) {
            f.go = false;
            return true;
        }
        if (F > f.Fold) {
            if (state == EXTRAPOLATED) {
                for (std::size_t i = 0; i < f.x.size(); ++i)
                    f.x[i] = (f.x[i] + 0.5 * f.xOld[i]) / 1.5;
                state = BACK;
                continue;
            }
            ++f.halvings;
            if (f.s->level == 3 && f.halvings > 25) {
                f.halvingLimit = true;
                mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_CONVERGENCE_IN_HALVING_STEP));
                mLineEnd();
                mLineEnd();
                return true;
            }
            for (std::size_t i = 0; i < f.x.size(); ++i)
                f.x[i] = (f.x[i] + f.xOld[i]) / 2.0;
            halved = true;
            continue;
        }
        if (state == BACK || halved || f.iteration == 1) {
            accept(f, F);
            return true;
        }
        if (F < best) {
            if (state == EXTRAPOLATED && nearEqual == 2 && std::fabs(best - F) < 1e-6) {
                nearEqual = 3;
                accept(f, F);
                return true;
            }
            if (std::fabs(best - F) < 1e-6)
                ++nearEqual;
            best = F;
            for (std::size_t i = 0; i < f.x.size(); ++i)
                f.x[i] = 1.5 * f.x[i] - 0.5 * f.xOld[i];
            state = EXTRAPOLATED;
            continue;
        }
        for (std::size_t i = 0; i < f.x.size(); ++i)
            f.x[i] = (f.x[i] + 0.5 * f.xOld[i]) / 1.5;
        state = BACK;
    }
    f.go = false;
    return true;
}

void newtonStep(MLFit& f) {
    const FactorSettings& s = *f.s;
    const auto P = static_cast<std::size_t>(f.p), M = static_cast<std::size_t>(f.m);
    FactorExtractionVec H(P * P, 0.0);
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t j = 0; j < P; ++j) {
            double sum = 0.0;
            for (std::size_t k = M; k < P; ++k) {
                const double wk = f.w[i + k * P] * f.w[j + k * P];
                if (!f.exact) {
                    sum += wk;
                    continue;
                }
                double inner = i == j ? static_cast<double>(M) : 0.0;
                for (std::size_t l = 0; l < M; ++l)
                    inner += (f.theta[k] + f.theta[l] - 2.0) / (f.theta[k] - f.theta[l]) * f.w[i + l * P] *
                             f.w[j + l * P];
                sum += wk * inner;
            }
            H[i + j * P] = f.exact ? sum - (i == j ? f.g[i] : 0.0) : sum * sum;
        }
    for (std::size_t i = 0; i < P; ++i)
        if (H[i + i * P] < s.diagonalFloor)
            for (std::size_t j = 0; j < P; ++j)
                if (j != i)
                    H[i + j * P] = 0.0;
    if (mModifiedCholesky(H.data(), f.p, f.p) > 0 && s.level == 3) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_SECOND_DERIVATIVE_MATRIX_WAS_FIXED));
        mLineEnd();
        mLineEnd();
    }
    FactorExtractionVec step = f.g;
    mCholeskySolve(H.data(), f.p, f.p, step.data());
    double norm = 0.0;
    for (const double v : step)
        norm += v * v;
    norm = std::sqrt(norm);
    const double length = f.halvingLimit ? f.lambda : norm;
    f.largestChange = 0.0;
    bool large = false, moving = false;
    for (std::size_t i = 0; i < P; ++i) {
        const double u = norm > 0.0 ? step[i] / norm : 0.0;
        const double change = std::fabs(length * u);
        double x = f.xOld[i] - length * u;
        if (x > f.lower && change > s.bound)
            moving = true;
        if (x < f.lower)
            x = f.lower;
        else if (x > f.upper)
            x = f.upper;
        else {
            f.largestChange = std::max(f.largestChange, change);
            large = large || change >= s.switchLimit;
        }
        f.x[i] = x;
    }
    if (!large)
        f.exact = true;
    if (f.exact)
        f.go = moving;
}

// Newton steps from the accepted point until the function value stops falling, the second
// derivatives taken by central differences of the gradient: the iteration above stops once the
// function changes by less than 1e-6, which leaves the unique variances short of the optimum by
// up to about 1e-3.
bool polish(MLFit& f) {
    const auto P = static_cast<std::size_t>(f.p);
    for (INT4 k = 0; k < 50; ++k) {
        f.x = f.xOld;
        double F0 = 0.0;
        if (!evaluate(f, F0))
            return false;
        const FactorExtractionVec g0 = f.g;
        FactorExtractionVec H(P * P, 0.0);
        constexpr double kStep = 1e-5;
        for (std::size_t j = 0; j < P; ++j) {
            double unused = 0.0;
            f.x = f.xOld;
            f.x[j] += kStep;
            if (!evaluate(f, unused))
                return false;
            const FactorExtractionVec up = f.g;
            f.x[j] -= 2.0 * kStep;
            if (!evaluate(f, unused))
                return false;
            for (std::size_t i = 0; i < P; ++i)
                H[i + j * P] = (up[i] - f.g[i]) / (2.0 * kStep);
        }
        for (std::size_t j = 0; j < P; ++j)
            for (std::size_t i = 0; i < j; ++i)
                H[i + j * P] = H[j + i * P] = 0.5 * (H[i + j * P] + H[j + i * P]);
        mModifiedCholesky(H.data(), f.p, f.p);
        FactorExtractionVec step = g0;
        mCholeskySolve(H.data(), f.p, f.p, step.data());
        for (std::size_t i = 0; i < P; ++i)
            f.x[i] = std::clamp(f.xOld[i] - step[i], f.lower, f.upper);
        double F1 = 0.0;
        for (INT4 halvings = 0;; ++halvings) {
            if (!evaluate(f, F1))
                return false;
            if (F1 < F0 || halvings == 30)
                break;
            for (std::size_t i = 0; i < P; ++i)
                f.x[i] = (f.x[i] + f.xOld[i]) / 2.0;
        }
        if (!(F1 < F0))
            break;
        f.xOld = f.x;
        f.Fold = F1;
        if (F0 - F1 <= 1E-15 * std::max(1.0, std::fabs(F0)))
            break;
    }
    f.x = f.xOld;
    double F = 0.0;
    return evaluate(f, F);
}

} // namespace

bool mFitMLFactors(const FactorSettings& s, FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    MLFit f;
    f.s = &s;
    f.p = p;
    f.m = m;
    r.total = 0.0;
    for (std::size_t i = 0; i < P; ++i)
        r.total += r.R[i + i * P];
    f.A = mSymmetricInverse(r.R, p);
    f.x.assign(P, 0.0);
    const INT4 priorOffset = s.priorColumn > 0 ? mGetVarOffsetByRef(COLUMN_VARIABLE, s.priorColumn) : 0;
    for (std::size_t i = 0; i < P; ++i) {
        const double unique = s.priorColumn > 0
                                  ? 1.0 - g_CellStore.real(priorOffset + static_cast<INT4>(i) + 1)
                                  : 1.0 / f.A[i + i * P];
        f.x[i] = std::log(unique);
    }
    f.xOld = f.x;
    f.lower = std::log(s.bound);
    f.upper = std::log(1.0 - s.bound);
    if (s.level == 3) {
        mLinePutText("Iteration for maximum likelihood");
        mLineEnd();
        mLineEnd();
        mLinePutText("                                 Max change in log");
        mLineEnd();
        mLinePutText(" Iteration      Function value   (unique variance)         Step halvings");
        mLineEnd();
    }
    bool limitReached = false;
    for (;;) {
        ++f.iteration;
        if (!evaluateStep(f))
            return false;
        if (s.level == 3) {
            mLinePutInteger(f.iteration, 8);
            mLineSkip(2);
            mLinePutFixed(f.Fold, 20, 5);
            mLineSkip(3);
            mLinePutFixed(f.largestChange, 17, 5);
            mLineSkip(5);
            mLinePutInteger(f.halvings, 12);
            if (f.exact)
                mLinePutText("    *");
            mLineEnd();
        }
        if (f.iteration >= s.iterations) {
            if (s.level > 0) {
                mLineEnd();
                mLinePutText("*** WARNING *** No convergence in");
                mLinePutInteger(s.iterations, 4);
                mLinePutText(" steps");
                mLineEnd();
                mLinePutText("                Results from last iteration");
                mLineEnd();
                mLineEnd();
            }
            f.go = false;
            limitReached = true;
        }
        if (!f.go)
            break;
        newtonStep(f);
    }
    if (s.level == 3)
        mLineEnd();
    if (!limitReached && !polish(f))
        return false;
    FactorExtractionVec psi(P);
    bool heywood = false;
    for (std::size_t i = 0; i < P; ++i) {
        psi[i] = std::exp(f.x[i]);
        if (psi[i] <= s.bound + 0.0001) {
            psi[i] = 0.0;
            heywood = true;
        }
    }
    r.L.assign(P * M, 0.0);
    FactorExtractionVec theta, Z;
    if (!heywood) {
        FactorExtractionVec S(P * P);
        for (std::size_t j = 0; j < P; ++j)
            for (std::size_t i = 0; i < P; ++i)
                S[i + j * P] = f.A[i + j * P] * std::sqrt(psi[i]) * std::sqrt(psi[j]);
        if (!eigen(S, p, theta, Z))
            return false;
        for (std::size_t k = 0; k < M; ++k) {
            const double t = std::min(theta[k], 1.0);
            for (std::size_t i = 0; i < P; ++i)
                r.L[i + k * P] = std::sqrt(1.0 / t - 1.0) * Z[i + k * P] * std::sqrt(psi[i]);
        }
    } else {
        if (s.level > 0) {
            mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_HEYWOOD_CASE));
            mLineEnd();
            mLineEnd();
        }
        FactorExtractionVec U = f.A;
        mModifiedCholesky(U.data(), p, p);
        for (std::size_t j = 0; j < P; ++j)
            for (std::size_t i = j + 1; i < P; ++i)
                U[i + j * P] = 0.0;
        FactorExtractionVec S(P * P);
        for (std::size_t i = 0; i < P; ++i)
            for (std::size_t j = 0; j < P; ++j) {
                double sum = i == j ? 1.0 : 0.0;
                for (std::size_t k = std::max(i, j); k < P; ++k)
                    sum -= psi[k] * U[i + k * P] * U[j + k * P];
                S[i + j * P] = sum;
            }
        if (!eigen(S, p, theta, Z))
            return false;
        FactorExtractionVec V = U;
        mInvertUpperTriangular(V.data(), p);
        for (std::size_t k = 0; k < M; ++k) {
            const std::size_t c = P - k - 1;
            const double root = std::sqrt(std::max(theta[c], 0.0));
            for (std::size_t i = 0; i < P; ++i) {
                double sum = 0.0;
                for (std::size_t l = 0; l < P; ++l)
                    sum += V[i + l * P] * Z[l + c * P];
                r.L[i + k * P] = root * sum;
            }
        }
    }
    r.d.assign(P, 0.0);
    for (std::size_t k = 0; k < M; ++k)
        for (std::size_t i = 0; i < P; ++i)
            r.d[k] += r.L[i + k * P] * r.L[i + k * P];
    mOrderFactors(r.d, r.L, nullptr, p, m);
    INT4 negative = 0;
    for (std::size_t i = 0; i < P; ++i)
        negative += r.L[i] < 0.0 ? 1 : 0;
    if (negative > p / 2)
        for (double& v : r.L)
            v = -v;
    r.h.assign(P, 0.0);
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t k = 0; k < M; ++k)
            r.h[i] += r.L[i + k * P] * r.L[i + k * P];
    return true;
}
