// The numeric method of DISC: group means, the pooled and group covariance factors built one
// observation at a time with plane rotations, the collinearity checks, squared distances and
// posterior probabilities under the linear or the quadratic rule, leave-one-out classification
// by downdating a copy of the factor, distances between groups, the linear discriminant
// functions, the classification tables and the classification of test observations.
#include "base/resource_text.h"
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

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Vec = std::vector<double>;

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
        mErrorLine(mStringText(MSG_COVARIANCE_MATRIX_SINGULAR));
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

// Rows are read a block at a time, each predictor's cells of the block as one copy.
constexpr INT4 kBlockRows = 1024;

// Predictor j of rows first..first+count-1 at x[j * kBlockRows + r], r from 0.
void readBlock(const DiscriminantFit& f, INT4 first, INT4 count, double* x) {
    for (INT4 j = 0; j < f.p; ++j)
        g_CellStore.copyReals(f.offsets[static_cast<std::size_t>(j)] + first, count,
                              x + static_cast<std::ptrdiff_t>(j) * kBlockRows);
}

// The squared lengths z'z with R'z = x_r - mean for the rows r < count of a block (x and z:
// value j of row r at [j * kBlockRows + r]; dot is scratch), the rows side by side: each row's
// solve that of mTriangularSolve (job 11, its dot products summed one by one from 0, as
// mDotProduct sums them) and its squares summed in order.
void blockLengths(const double* R, INT4 p, const double* mean, const double* x, INT4 count, double* z,
                  double* dot, double* length) {
    for (INT4 j = 0; j < p; ++j) {
        const double* column = R + static_cast<std::ptrdiff_t>(j) * p;
        const double* xj = x + static_cast<std::ptrdiff_t>(j) * kBlockRows;
        double* zj = z + static_cast<std::ptrdiff_t>(j) * kBlockRows;
        const double m = mean[j];
        for (INT4 r = 0; r < count; ++r)
            zj[r] = xj[r] - m;
        if (j > 0) {
            for (INT4 r = 0; r < count; ++r)
                dot[r] = 0.0;
            for (INT4 i = 0; i < j; ++i) {
                const double c = column[i];
                const double* zi = z + static_cast<std::ptrdiff_t>(i) * kBlockRows;
                for (INT4 r = 0; r < count; ++r)
                    dot[r] = dot[r] + c * zi[r];
            }
            for (INT4 r = 0; r < count; ++r)
                zj[r] = zj[r] - dot[r];
        }
        const double diagonal = column[j];
        for (INT4 r = 0; r < count; ++r)
            zj[r] = zj[r] / diagonal;
    }
    for (INT4 r = 0; r < count; ++r)
        length[r] = 0.0;
    for (INT4 j = 0; j < p; ++j) {
        const double* zj = z + static_cast<std::ptrdiff_t>(j) * kBlockRows;
        for (INT4 r = 0; r < count; ++r)
            length[r] = length[r] + zj[r] * zj[r];
    }
}

// The group (from 1) of the smallest of the g distances; 0 when none is below 1E30.
INT4 nearestGroup(const double* D, INT4 g) {
    double smallest = 1e30;
    INT4 best = 0;
    for (INT4 k = 0; k < g; ++k)
        if (D[k] < smallest) {
            smallest = D[k];
            best = k + 1;
        }
    return best;
}

// The upper triangle of the packed factor R (order p) into the full-storage S, column by column.
void unpack(const Vec& R, INT4 p, Vec& S) {
    const auto P = static_cast<std::size_t>(p);
    S.assign(P * P, 0.0);
    for (std::size_t j = 0; j < P; ++j)
        for (std::size_t i = 0; i <= j; ++i)
            S[i + j * P] = R[j * (j + 1) / 2 + i];
}

} // namespace

double DiscriminantFit::x(INT4 i, INT4 j) const {
    return g_CellStore.real(offsets[static_cast<std::size_t>(j)] + i);
}

INT4 mPosteriorProbabilities(const double* D, double* P, INT4 g) {
    const INT4 best = nearestGroup(D, g);
    const double smallest = best == 0 ? 1e30 : D[best - 1];
    double sum = 0.0;
    for (INT4 k = 0; k < g; ++k) {
        const double t = D[k] - smallest;
        // e^-0 is 1 exactly: the nearest group's term needs no exponential
        P[k] = t == 0.0 ? 1.0 : t <= 40.0 ? mSafeExp(-0.5 * t) : 0.0;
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
                mErrorLine(mStringText(MSG_PRIORS_MUST_BE_POSITIVE));
                return false;
            }
            sum += s.priors[k];
        }
        if (sum < 0.9999 || sum > 1.0001) {
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_PRIORS_WILL_BE_NORMALIZED_TO_SUM_TO_ONE));
            mLineEnd();
        }
        if (sum <= 1e-6) {
            mErrorLine(mStringText(MSG_SUM_OF_PRIORS_IS_ZERO));
            return false;
        }
        for (std::size_t k = 0; k < G; ++k)
            f.priors[k] = s.priors[k] / sum;
    }
    f.mean.assign(P, 0.0);
    f.means.assign(P * G, 0.0);
    Vec x(P * kBlockRows);
    for (INT4 first = 1; first <= f.n; first += kBlockRows) {
        const INT4 count = std::min(kBlockRows, f.n - first + 1);
        readBlock(f, first, count, x.data());
        for (INT4 r = 0; r < count; ++r) {
            const INT4 k = f.group[static_cast<std::size_t>(first - 1 + r)];
            if (k == 0)
                continue;
            for (INT4 j = 0; j < p; ++j) {
                const double v = x[static_cast<std::size_t>(j * kBlockRows + r)];
                f.means[static_cast<std::size_t>(j + (k - 1) * p)] += v;
                f.mean[static_cast<std::size_t>(j)] += v;
            }
        }
    }
    for (std::size_t k = 0; k < G; ++k)
        for (std::size_t j = 0; j < P; ++j)
            f.means[j + k * P] /= f.counts[k];
    for (double& v : f.mean)
        v /= f.N;
    f.Fk.assign(P * P * G, 0.0);
    f.Sk.assign(P * P * G, 0.0);
    // Each row's deviation from its group mean is rotated into its group's factor and into the
    // pooled one, in the order of the rows: a block's rows at a time, the rotations of neighbouring
    // rows overlapping (mAddRowsToFactor, into packed factors), each element of a factor receiving
    // the rows' rotations in their order as a row at a time gives them. The groups' factors serve
    // the quadratic rule and the groups' covariances (BRIEF 3 and up) alone: the linear rule at a
    // lower level leaves them at 0.
    const bool groupFactors = s.method == DISC_QUADRATIC || s.level >= 3;
    const std::size_t packed = P * (P + 1) / 2;
    std::vector<Vec> groupPacked(groupFactors ? G : 0, Vec(packed, 0.0));
    Vec pooledPacked(packed, 0.0);
    // deviations row after row: the pooled factor's, then each group's
    std::vector<Vec> deviations(1 + groupPacked.size(), Vec(P * kBlockRows));
    std::vector<INT4> rows(deviations.size());
    for (INT4 first = 1; first <= f.n; first += kBlockRows) {
        const INT4 count = std::min(kBlockRows, f.n - first + 1);
        readBlock(f, first, count, x.data());
        std::fill(rows.begin(), rows.end(), 0);
        for (INT4 r = 0; r < count; ++r) {
            const INT4 k = f.group[static_cast<std::size_t>(first - 1 + r)];
            if (k == 0)
                continue;
            const double* mean = &f.means[static_cast<std::size_t>((k - 1) * p)];
            double* pooled = &deviations[0][static_cast<std::size_t>(rows[0]++) * P];
            for (std::size_t j = 0; j < P; ++j)
                pooled[j] = x[j * kBlockRows + static_cast<std::size_t>(r)] - mean[j];
            if (groupFactors) {
                const auto K = static_cast<std::size_t>(k);
                std::copy(pooled, pooled + P, &deviations[K][static_cast<std::size_t>(rows[K]++) * P]);
            }
        }
        mAddRowsToFactor(rows[0], deviations[0].data(), p, nullptr, 0, pooledPacked.data(), nullptr, nullptr);
        for (std::size_t k = 0; k < groupPacked.size(); ++k)
            mAddRowsToFactor(rows[k + 1], deviations[k + 1].data(), p, nullptr, 0, groupPacked[k].data(),
                             nullptr, nullptr);
    }
    unpack(pooledPacked, p, f.F);
    for (INT4 k = 1; k <= g && groupFactors; ++k) {
        Vec W;
        unpack(groupPacked[static_cast<std::size_t>(k - 1)], p, W);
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
    // The rows' distances and probabilities are kept for the list of observations (BRIEF 2 and
    // up); below it each row's distances serve its predicted group alone.
    const bool keep = s.level >= 2;
    f.D.assign(keep ? G * static_cast<std::size_t>(n) : 0, 0.0);
    f.P.assign(keep ? G * static_cast<std::size_t>(n) : 0, 0.0);
    f.predicted.assign(static_cast<std::size_t>(n), 0);
    // The squared distances of each row as solvedLength gives them, the factor's diagonal
    // checked once, the solves of a block's rows side by side.
    Vec prior(G);
    for (INT4 k = 0; k < g; ++k)
        prior[static_cast<std::size_t>(k)] = priorTerm(f, s, k);
    if (f.N > 0 && hasZeroDiagonal(W, p)) {
        mErrorLine(mStringText(MSG_COVARIANCE_MATRIX_SINGULAR));
        return false;
    }
    const auto B = static_cast<std::size_t>(kBlockRows);
    Vec x(P * B), z(P * B), dot(B), lengths(G * B), row(G);
    for (INT4 first = 1; first <= n; first += kBlockRows) {
        const INT4 count = std::min(kBlockRows, n - first + 1);
        readBlock(f, first, count, x.data());
        for (std::size_t k = 0; k < G; ++k)
            blockLengths(W.data(), p, &f.means[k * P], x.data(), count, z.data(), dot.data(),
                         &lengths[k * B]);
        for (INT4 r = 0; r < count; ++r) {
            const auto I = static_cast<std::size_t>(first - 1 + r);
            if (f.group[I] == 0)
                continue;
            double* D = keep ? &f.D[I * G] : row.data();
            for (std::size_t k = 0; k < G; ++k)
                D[k] = lengths[k * B + static_cast<std::size_t>(r)] - prior[k];
            f.predicted[I] = keep ? mPosteriorProbabilities(D, &f.P[I * G], g) : nearestGroup(D, g);
        }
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
                mErrorLine(mStringText(MSG_CROSS_VALIDATION_CANNOT_BE_DONE));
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
                    mErrorLine(mStringText(MSG_CROSS_VALIDATION_CANNOT_BE_DONE));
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
        // a row put into its own group counts 0 off and on the diagonal: no branch on it
        for (INT4 i = 0; i < f.n; ++i) {
            const INT4 a = f.group[static_cast<std::size_t>(i)], b = predicted[static_cast<std::size_t>(i)];
            if (a == 0)
                continue;
            const INT4 wrong = a != b ? 1 : 0;
            T[static_cast<std::size_t>(a - 1) * (G + 1)] -= wrong;
            T[static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(b - 1) * G] += wrong;
        }
    };
    count(f.T, f.predicted);
    if (s.xval)
        count(f.Tx, f.xpredicted);
}
