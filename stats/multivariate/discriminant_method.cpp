// The numeric method of DISC: group means, the pooled and group covariance factors built one
// observation at a time with plane rotations, the collinearity checks, squared distances and
// posterior probabilities under the linear or the quadratic rule, leave-one-out classification
// by downdating a copy of the factor, distances between groups, the linear discriminant
// functions, the classification tables and the classification of test observations.
#include "messages/message_ids.h"
#include "numeric/givens.h"
#include "numeric/guarded.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/multivariate/discriminant.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <string>

namespace {

using Vec = std::vector<double>;

// Rotates rows into upper-triangular factors (order p), with the rotations' scratch kept.
struct Rotator {
    explicit Rotator(INT4 p) : p(p), c(static_cast<std::size_t>(p)), s(static_cast<std::size_t>(p)) {}
    void in(Vec& R, const double* v) {
        double z = 0.0, y = 0.0, rho = 0.0;
        mCholeskyUpdate(R.data(), p, p, v, &z, p, 0, &y, &rho, c.data(), s.data());
    }
    INT4 p;
    Vec c, s;
};

// Solves R'z = b in place as mTriangularSolve does (job 11), R of order p with no zero diagonal.
void solveTransposed(const double* R, INT4 p, double* b) {
    b[0] = b[0] / R[0];
    for (INT4 j = 2; j <= p; ++j) {
        const double* column = R + static_cast<std::ptrdiff_t>(j - 1) * p;
        // below five terms mDotProduct sums them one by one from 0, as here
        double dot = 0.0;
        if (j - 1 < 5)
            for (INT4 i = 0; i < j - 1; ++i)
                dot = dot + column[i] * b[i];
        else
            dot = mDotProduct(j - 1, column, 1, b, 1);
        b[j - 1] = b[j - 1] - dot;
        b[j - 1] = b[j - 1] / column[j - 1];
    }
}

bool hasZeroDiagonal(const Vec& R, INT4 p) {
    for (INT4 j = 0; j < p; ++j)
        if (R[static_cast<std::size_t>(j) * static_cast<std::size_t>(p + 1)] == 0.0)
            return true;
    return false;
}

// Removes the row v from R; false when the result would not be positive definite.
bool rotateOut(Vec& R, INT4 p, Vec& v) {
    Vec c(static_cast<std::size_t>(p)), s(static_cast<std::size_t>(p));
    double z = 0.0, y = 0.0, rho = 0.0;
    INT4 info = 0;
    mCholeskyDowndate(R.data(), p, p, v.data(), &z, p, 0, &y, &rho, c.data(), s.data(), info);
    return info != -1;
}

void scale(Vec& R, double a) {
    for (double& v : R)
        v *= a;
}

// z'z with R'z = d, summed in order; false (error line written) when R has a zero diagonal.
bool solvedLength(const Vec& R, INT4 p, Vec d, double& length) {
    INT4 info = 0;
    mTriangularSolve(R.data(), p, p, d.data(), 11, info);
    if (info != 0) {
        mErrorLine("Covariance matrix singular");
        return false;
    }
    length = 0.0;
    for (const double z : d)
        length += z * z;
    return true;
}

// The determinant of R'R.
double determinant(const Vec& R, INT4 p) {
    Vec W = R;
    double det[2] = {0.0, 0.0};
    mCholeskyDetInverse(W.data(), p, p, det, 10);
    return det[0] * std::pow(10.0, det[1]);
}

double priorTerm(const DiscriminantFit& f, const DiscriminantSettings& s, INT4 k) {
    const double prior = f.priors[static_cast<std::size_t>(k)];
    return !s.priors.empty() && prior > 0.0 ? 2.0 * mSafeLn(prior) : 0.0;
}

// The p products of the full covariance from a factor: S(i, j) = sum over l of R(l, i) R(l, j).
void crossProduct(const Vec& R, INT4 p, double* S) {
    const auto P = static_cast<std::size_t>(p);
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t j = 0; j < P; ++j) {
            double sum = 0.0;
            for (std::size_t l = 0; l < P; ++l)
                sum += R[l + i * P] * R[l + j * P];
            S[i + j * P] = sum;
        }
}

// The tests of one factor for constant and collinear predictors; false after the fatal block.
bool checkCollinearity(const DiscriminantFit& f, const Vec& R, INT4 group, INT4 observation) {
    const INT4 p = f.p;
    const auto P = static_cast<std::size_t>(p);
    Vec packed;
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = 0; i <= j; ++i)
            packed.push_back(R[i + j * P]);
    std::vector<INT4> flags(P, -1);
    Vec dinv(P), work(P), css(P);
    INT4 column = 0, kind = 0;
    mFindDependentColumns(0, p, packed.data(), p, 1e-4, 1e-2, 0.0, 0.0, column, kind, flags.data(),
                          dinv.data(), work.data(), css.data());
    auto block = [&](INT4 j, INT4 code) {
        if (group == 0 && observation == 0) {
            mLinePutText("After subtracting group means, ");
            if (code != COLUMN_ALL_ZERO)
                mLineEnd();
        } else if (observation != 0) {
            mLinePutText(group == 0 ? "After subtracting group means and removing observation"
                                    : "After removing observation");
            mLinePutInteger(observation, 5);
            mLinePutText(", ");
            mLineEnd();
        }
        mPutVariableNameField(g_DiscriminantSettings.predictors[static_cast<std::size_t>(j - 1)]);
        mLinePutText(code == COLUMN_ALL_ZERO ? "is essentially constant"
                                             : "is highly correlated with other predictors");
        if (group > 0) {
            mLinePutText(" in group ");
            mLinePutString(8, mGroupLabel(f, group));
        }
        mLineEnd();
    };
    if (column != 0) {
        mErrorLine(" ");
        block(column, kind);
        mLinePutText("Calculations for discriminant analysis cannot be done.");
        mLineEnd();
        return false;
    }
    for (INT4 j = 1; j <= p; ++j)
        if (flags[static_cast<std::size_t>(j - 1)] == COLUMN_FLAG_CORRELATED)
            block(j, COLUMN_DEPENDENT);
    return true;
}

// x_i - v into d, for the row i and the vector v (p values).
void deviationInto(const DiscriminantFit& f, INT4 i, const double* v, double* d) {
    for (INT4 j = 0; j < f.p; ++j)
        d[j] = g_CellStore.real(f.offsets[static_cast<std::size_t>(j)] + i) - v[j];
}

Vec deviation(const DiscriminantFit& f, INT4 i, const double* v) {
    Vec d(static_cast<std::size_t>(f.p));
    deviationInto(f, i, v, d.data());
    return d;
}

// x_i less the mean of its group k without row i.
Vec deviationWithout(const DiscriminantFit& f, INT4 i, INT4 k) {
    const auto nk = static_cast<double>(f.counts[static_cast<std::size_t>(k - 1)]);
    const double* mean = &f.means[static_cast<std::size_t>((k - 1) * f.p)];
    Vec d(static_cast<std::size_t>(f.p));
    for (INT4 j = 0; j < f.p; ++j) {
        const double x = f.x(i, j);
        d[static_cast<std::size_t>(j)] = x - (nk * mean[j] - x) / (nk - 1.0);
    }
    return d;
}

} // namespace

double DiscriminantFit::x(INT4 i, INT4 j) const {
    return g_CellStore.real(offsets[static_cast<std::size_t>(j)] + i);
}

INT4 mPosteriorProbabilities(const double* D, double* P, INT4 g) {
    double smallest = 1e30;
    INT4 best = 0;
    for (INT4 k = 0; k < g; ++k)
        if (D[k] < smallest) {
            smallest = D[k];
            best = k + 1;
        }
    double sum = 0.0;
    for (INT4 k = 0; k < g; ++k) {
        const double t = D[k] - smallest;
        P[k] = t <= 40.0 ? mSafeExp(-0.5 * t) : 0.0;
        sum += P[k];
    }
    if (sum > 1e-12)
        for (INT4 k = 0; k < g; ++k)
            P[k] /= sum;
    return best;
}

bool mComputeGroupStatistics(DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g, p = f.p;
    const auto G = static_cast<std::size_t>(g), P = static_cast<std::size_t>(p);
    f.priors.assign(G, 1.0 / g);
    if (!s.priors.empty()) {
        double sum = 0.0;
        for (std::size_t k = 0; k < G; ++k) {
            if (!(s.priors[k] > 0.0)) {
                mErrorLine("Priors must be positive");
                return false;
            }
            sum += s.priors[k];
        }
        if (sum < 0.9999 || sum > 1.0001) {
            mLinePutText("* NOTE * Priors will be normalized to sum to one");
            mLineEnd();
        }
        if (sum <= 1e-6) {
            mErrorLine("Sum of priors is zero");
            return false;
        }
        for (std::size_t k = 0; k < G; ++k)
            f.priors[k] = s.priors[k] / sum;
    }
    f.mean.assign(P, 0.0);
    f.means.assign(P * G, 0.0);
    for (INT4 i = 1; i <= f.n; ++i) {
        const INT4 k = f.group[static_cast<std::size_t>(i - 1)];
        if (k == 0)
            continue;
        for (INT4 j = 0; j < p; ++j) {
            const double x = f.x(i, j);
            f.means[static_cast<std::size_t>(j + (k - 1) * p)] += x;
            f.mean[static_cast<std::size_t>(j)] += x;
        }
    }
    for (std::size_t k = 0; k < G; ++k)
        for (std::size_t j = 0; j < P; ++j)
            f.means[j + k * P] /= f.counts[k];
    for (double& v : f.mean)
        v /= f.N;
    f.Fk.assign(P * P * G, 0.0);
    f.Sk.assign(P * P * G, 0.0);
    // Each row is rotated into its group's factor and into the pooled one, in the order of the
    // rows. The groups' factors serve the quadratic rule and the groups' covariances (BRIEF 3 and
    // up) alone: the linear rule at a lower level leaves them at 0.
    const bool groupFactors = s.method == DISC_QUADRATIC || s.level >= 3;
    std::vector<Vec> groupFactor(G, Vec(P * P, 0.0));
    f.F.assign(P * P, 0.0);
    Rotator rotator(p);
    Vec d(P);
    for (INT4 i = 1; i <= f.n; ++i) {
        const INT4 k = f.group[static_cast<std::size_t>(i - 1)];
        if (k == 0)
            continue;
        deviationInto(f, i, &f.means[static_cast<std::size_t>((k - 1) * p)], d.data());
        if (groupFactors)
            rotator.in(groupFactor[static_cast<std::size_t>(k - 1)], d.data());
        rotator.in(f.F, d.data());
    }
    for (INT4 k = 1; k <= g && groupFactors; ++k) {
        Vec& W = groupFactor[static_cast<std::size_t>(k - 1)];
        scale(W, 1.0 / std::sqrt(f.counts[static_cast<std::size_t>(k - 1)] - 1.0));
        if (s.method == DISC_QUADRATIC && !checkCollinearity(f, W, k, 0))
            return false;
        std::copy(W.begin(), W.end(), f.Fk.begin() + static_cast<std::ptrdiff_t>((k - 1) * P * P));
        crossProduct(W, p, &f.Sk[static_cast<std::size_t>(k - 1) * P * P]);
    }
    scale(f.F, 1.0 / std::sqrt(static_cast<double>(f.N - g)));
    if (!checkCollinearity(f, f.F, 0, 0))
        return false;
    f.S.assign(P * P, 0.0);
    crossProduct(f.F, p, f.S.data());
    return mGetErrorCount() == 0;
}

bool mClassifyLinear(DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g, p = f.p, n = f.n;
    const auto G = static_cast<std::size_t>(g), P = static_cast<std::size_t>(p);
    Vec W = f.F;
    f.D.assign(G * static_cast<std::size_t>(n), 0.0);
    f.P.assign(G * static_cast<std::size_t>(n), 0.0);
    f.predicted.assign(static_cast<std::size_t>(n), 0);
    // The squared distances of each row as solvedLength gives them, the factor's diagonal
    // checked once and the solves made in place.
    Vec prior(G), d(P);
    for (INT4 k = 0; k < g; ++k)
        prior[static_cast<std::size_t>(k)] = priorTerm(f, s, k);
    const bool singular = hasZeroDiagonal(W, p);
    for (INT4 i = 1; i <= n; ++i) {
        if (f.group[static_cast<std::size_t>(i - 1)] == 0)
            continue;
        if (singular) {
            mErrorLine("Covariance matrix singular");
            return false;
        }
        double* D = &f.D[static_cast<std::size_t>(i - 1) * G];
        for (INT4 k = 0; k < g; ++k) {
            deviationInto(f, i, &f.means[static_cast<std::size_t>(k * p)], d.data());
            solveTransposed(W.data(), p, d.data());
            double length = 0.0;
            for (const double z : d)
                length += z * z;
            D[k] = length - prior[static_cast<std::size_t>(k)];
        }
        f.predicted[static_cast<std::size_t>(i - 1)] =
            mPosteriorProbabilities(D, &f.P[static_cast<std::size_t>(i - 1) * G], g);
    }
    if (s.xval) {
        f.Dx.assign(G * static_cast<std::size_t>(n), 0.0);
        f.Px.assign(G * static_cast<std::size_t>(n), 0.0);
        f.xpredicted.assign(static_cast<std::size_t>(n), 0);
        const double root = std::sqrt(static_cast<double>(f.N - g));
        scale(W, root);
        for (INT4 i = 1; i <= n; ++i) {
            const INT4 k = f.group[static_cast<std::size_t>(i - 1)];
            if (k == 0)
                continue;
            const auto nk = static_cast<double>(f.counts[static_cast<std::size_t>(k - 1)]);
            Vec L = W;
            Vec v = deviation(f, i, &f.means[static_cast<std::size_t>((k - 1) * p)]);
            scale(v, std::sqrt(nk / (nk - 1.0)));
            if (!rotateOut(L, p, v)) {
                mErrorLine("Cross-validation cannot be done");
                return false;
            }
            if (!checkCollinearity(f, L, 0, i))
                return false;
            scale(L, 1.0 / std::sqrt(static_cast<double>(f.N - g - 1)));
            double* D = &f.Dx[static_cast<std::size_t>(i - 1) * G];
            for (INT4 m = 1; m <= g; ++m) {
                const Vec d = m == k ? deviationWithout(f, i, k)
                                     : deviation(f, i, &f.means[static_cast<std::size_t>((m - 1) * p)]);
                if (!solvedLength(L, p, d, D[m - 1]))
                    return false;
                D[m - 1] -= priorTerm(f, s, m - 1);
            }
            f.xpredicted[static_cast<std::size_t>(i - 1)] =
                mPosteriorProbabilities(D, &f.Px[static_cast<std::size_t>(i - 1) * G], g);
        }
        scale(W, 1.0 / root);
    }
    f.distances.assign(G * G, 0.0);
    for (std::size_t a = 0; a < G; ++a)
        for (std::size_t b = 0; b < G; ++b) {
            Vec d(P);
            for (std::size_t j = 0; j < P; ++j)
                d[j] = f.means[j + a * P] - f.means[j + b * P];
            double& e = f.distances[a + b * G];
            if (!solvedLength(W, p, d, e))
                return false;
            e -= priorTerm(f, s, static_cast<INT4>(a));
        }
    f.functions.assign((P + 1) * G, 0.0);
    for (std::size_t k = 0; k < G; ++k) {
        double length = 0.0;
        if (!solvedLength(W, p,
                          Vec(f.means.begin() + static_cast<std::ptrdiff_t>(k * P),
                              f.means.begin() + static_cast<std::ptrdiff_t>((k + 1) * P)),
                          length))
            return false;
        f.functions[P + k * (P + 1)] = -0.5 * length + 0.5 * priorTerm(f, s, static_cast<INT4>(k));
    }
    Vec inverse = W;
    double det[2] = {0.0, 0.0};
    mCholeskyDetInverse(inverse.data(), p, p, det, 1);
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t l = j + 1; l < P; ++l)
            inverse[l + j * P] = inverse[j + l * P];
    for (std::size_t k = 0; k < G; ++k)
        for (std::size_t j = 0; j < P; ++j) {
            double sum = 0.0;
            for (std::size_t l = 0; l < P; ++l)
                sum += inverse[j + l * P] * f.means[l + k * P];
            f.functions[j + k * (P + 1)] = sum;
        }
    return mGetErrorCount() == 0;
}

bool mClassifyQuadratic(DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g, p = f.p, n = f.n;
    const auto G = static_cast<std::size_t>(g), P = static_cast<std::size_t>(p);
    f.D.assign(G * static_cast<std::size_t>(n), 0.0);
    f.P.assign(G * static_cast<std::size_t>(n), 0.0);
    f.predicted.assign(static_cast<std::size_t>(n), 0);
    if (s.xval) {
        f.Dx.assign(G * static_cast<std::size_t>(n), 0.0);
        f.Px.assign(G * static_cast<std::size_t>(n), 0.0);
        f.xpredicted.assign(static_cast<std::size_t>(n), 0);
    }
    f.distances.assign(G * G, 0.0);
    for (INT4 m = 1; m <= g; ++m) {
        const std::size_t M = static_cast<std::size_t>(m - 1);
        Vec W(f.Fk.begin() + static_cast<std::ptrdiff_t>(M * P * P),
              f.Fk.begin() + static_cast<std::ptrdiff_t>((M + 1) * P * P));
        const double lnDet = mSafeLn(determinant(W, p));
        if (mGetErrorCount() > 0)
            return false;
        const double* mean = &f.means[M * P];
        for (INT4 i = 1; i <= n; ++i) {
            if (f.group[static_cast<std::size_t>(i - 1)] == 0)
                continue;
            double& D = f.D[M + static_cast<std::size_t>(i - 1) * G];
            if (!solvedLength(W, p, deviation(f, i, mean), D))
                return false;
            D += lnDet - priorTerm(f, s, m - 1);
        }
        if (s.xval) {
            const auto nm = static_cast<double>(f.counts[M]);
            scale(W, std::sqrt(nm - 1.0));
            for (INT4 i = 1; i <= n; ++i) {
                const INT4 k = f.group[static_cast<std::size_t>(i - 1)];
                if (k == 0)
                    continue;
                double& D = f.Dx[M + static_cast<std::size_t>(i - 1) * G];
                if (k != m) {
                    D = f.D[M + static_cast<std::size_t>(i - 1) * G];
                    continue;
                }
                Vec L = W;
                Vec v = deviation(f, i, mean);
                scale(v, std::sqrt(nm / (nm - 1.0)));
                if (!rotateOut(L, p, v)) {
                    mErrorLine("Cross-validation cannot be done");
                    return false;
                }
                if (!checkCollinearity(f, L, m, i))
                    return false;
                scale(L, 1.0 / std::sqrt(nm - 2.0));
                const double lnDetWithout = mSafeLn(determinant(L, p));
                if (mGetErrorCount() > 0)
                    return false;
                if (!solvedLength(L, p, deviationWithout(f, i, m), D))
                    return false;
                D += lnDetWithout - priorTerm(f, s, m - 1);
            }
            scale(W, 1.0 / std::sqrt(nm - 1.0));
        }
        for (std::size_t l = 0; l < G; ++l) {
            Vec d(P);
            for (std::size_t j = 0; j < P; ++j)
                d[j] = mean[j] - f.means[j + l * P];
            double& e = f.distances[M + l * G];
            if (!solvedLength(W, p, d, e))
                return false;
            e += lnDet - priorTerm(f, s, m - 1);
        }
    }
    for (INT4 i = 1; i <= n; ++i) {
        if (f.group[static_cast<std::size_t>(i - 1)] == 0)
            continue;
        const std::size_t at = static_cast<std::size_t>(i - 1) * G;
        f.predicted[static_cast<std::size_t>(i - 1)] = mPosteriorProbabilities(&f.D[at], &f.P[at], g);
        if (s.xval)
            f.xpredicted[static_cast<std::size_t>(i - 1)] = mPosteriorProbabilities(&f.Dx[at], &f.Px[at], g);
    }
    return true;
}

void mCountClassifications(DiscriminantFit& f, const DiscriminantSettings& s) {
    const auto G = static_cast<std::size_t>(f.g);
    auto count = [&](std::vector<INT4>& T, const std::vector<INT4>& predicted) {
        T.assign(G * G, 0);
        for (std::size_t a = 0; a < G; ++a)
            T[a + a * G] = f.counts[a];
        for (INT4 i = 0; i < f.n; ++i) {
            const INT4 a = f.group[static_cast<std::size_t>(i)], b = predicted[static_cast<std::size_t>(i)];
            if (a == 0 || a == b)
                continue;
            --T[static_cast<std::size_t>(a - 1) * (G + 1)];
            ++T[static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(b - 1) * G];
        }
    };
    count(f.T, f.predicted);
    if (s.xval)
        count(f.Tx, f.xpredicted);
}
