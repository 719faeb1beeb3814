// Orthomax rotation of factor loadings by successive planar rotations of pairs of factors with
// Kaiser normalisation, the regression score coefficients, the order of the sorted table and
// the factor scores.
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/matrix_inverses.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/basic/basic_support.h"
#include "stats/multivariate/correlation_matrix.h"
#include "stats/multivariate/factor.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

namespace {

using FactorRotationVec = std::vector<double>;

constexpr double kThreshold = 0.00116;
constexpr double kS2 = 0.70710678;
// Sweeps of an orthomax rotation; the criterion settles in far fewer, so reaching the bound
// means the rotation does not converge.
constexpr INT4 kMaxSweeps = 1000;

// cos and sin of the rotation of one pair; false when the pair is not rotated.
bool pairAngle(double NUM, double DEN, double& cs, double& sn) {
    if (std::fabs(NUM) + std::fabs(DEN) <= 0.0)
        return false;
    double cos4 = 0.0, sin4 = 0.0;
    if (std::fabs(NUM) == std::fabs(DEN)) {
        cos4 = sin4 = kS2;
    } else if (std::fabs(NUM) > std::fabs(DEN)) {
        const double q = std::fabs(DEN / NUM);
        if (q < kThreshold) {
            cos4 = 0.0;
            sin4 = 1.0;
        } else {
            sin4 = 1.0 / std::sqrt(q * q + 1.0);
            cos4 = q * sin4;
        }
    } else {
        const double t = std::fabs(NUM / DEN);
        if (t < kThreshold) {
            if (DEN > 0.0)
                return false;
            cs = sn = kS2;
            return true;
        }
        cos4 = std::cos(std::atan(t));
        sin4 = std::sin(std::atan(t));
    }
    const double cos2 = std::sqrt((cos4 + 1.0) / 2.0);
    cs = std::sqrt((cos2 + 1.0) / 2.0);
    sn = sin4 / (4.0 * cs * cos2);
    if (DEN < 0.0) {
        const double c = (sn + cs) * kS2, s = (cs - sn) * kS2;
        cs = c;
        sn = s;
    }
    if (NUM < 0.0)
        sn = -sn;
    return true;
}

} // namespace

bool mRotateFactors(const FactorSettings& s, FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    const double gamma = s.rotation == ROTATE_EQUAMAX ? m / 2.0 : s.gamma;
    FactorRotationVec k(P, 0.0);
    r.Lr = r.L;
    for (std::size_t i = 0; i < P; ++i) {
        for (std::size_t f = 0; f < M; ++f)
            k[i] += r.L[i + f * P] * r.L[i + f * P];
        k[i] = std::sqrt(k[i]);
        if (k[i] != 0.0)
            for (std::size_t f = 0; f < M; ++f)
                r.Lr[i + f * P] /= k[i];
    }
    r.T.assign(M * M, 0.0);
    for (std::size_t f = 0; f < M; ++f)
        r.T[f + f * M] = 1.0;
    bool rotatedAny = true;
    INT4 sweeps = 0;
    while (rotatedAny && sweeps < kMaxSweeps) {
        ++sweeps;
        rotatedAny = false;
        for (std::size_t a = 0; a + 1 < M; ++a)
            for (std::size_t b = a + 1; b < M; ++b) {
                double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
                for (std::size_t i = 0; i < P; ++i) {
                    const double x = r.Lr[i + a * P], y = r.Lr[i + b * P];
                    const double u = x * x - y * y, w = 2.0 * x * y;
                    A += u;
                    B += w;
                    C += u * u - w * w;
                    D += 2.0 * u * w;
                }
                const double NUM = D - 2.0 * gamma * A * B / p;
                const double DEN = C - gamma * (A * A - B * B) / p;
                double cs = 1.0, sn = 0.0;
                if (!pairAngle(NUM, DEN, cs, sn))
                    continue;
                rotatedAny = true;
                for (std::size_t i = 0; i < P; ++i) {
                    const double x = r.Lr[i + a * P], y = r.Lr[i + b * P];
                    r.Lr[i + a * P] = cs * x + sn * y;
                    r.Lr[i + b * P] = cs * y - sn * x;
                }
                for (std::size_t i = 0; i < M; ++i) {
                    const double x = r.T[i + a * M], y = r.T[i + b * M];
                    r.T[i + a * M] = cs * x + sn * y;
                    r.T[i + b * M] = cs * y - sn * x;
                }
            }
    }
    if (rotatedAny) {
        mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_ROTATION_DID_NOT_CONVERGE_IN));
        mLinePutInteger(kMaxSweeps, 5);
        mLinePutText(" sweeps");
        mLineEnd();
        mLineEnd();
    }
    for (std::size_t i = 0; i < P; ++i)
        if (k[i] != 0.0)
            for (std::size_t f = 0; f < M; ++f)
                r.Lr[i + f * P] *= k[i];
    r.v.assign(M, 0.0);
    for (std::size_t f = 0; f < M; ++f)
        for (std::size_t i = 0; i < P; ++i)
            r.v[f] += r.Lr[i + f * P] * r.Lr[i + f * P];
    mOrderFactors(r.v, r.Lr, &r.T, p, m);
    INT4 negative = 0;
    for (std::size_t i = 0; i < P; ++i)
        negative += r.Lr[i] < 0.0 ? 1 : 0;
    if (negative > p / 2) {
        for (double& x : r.Lr)
            x = -x;
        for (double& x : r.T)
            x = -x;
    }
    r.rotated = true;
    return true;
}

void mComputeFactorCoefficients(const FactorSettings& s, FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p), M = static_cast<std::size_t>(m);
    const FactorRotationVec& load = r.rotated ? r.Lr : r.L;
    r.haveB = false;
    if (r.haveR) {
        const FactorRotationVec S = mSymmetricInverse(r.R, p);
        r.B.assign(P * M, 0.0);
        for (std::size_t f = 0; f < M; ++f)
            for (std::size_t i = 0; i < P; ++i) {
                double sum = 0.0;
                for (std::size_t j = 0; j < P; ++j)
                    sum += S[i + j * P] * load[j + f * P];
                if (s.matrixChoice == 2)
                    sum *= std::sqrt(r.R[i + i * P]);
                r.B[i + f * P] = sum;
            }
        r.haveB = true;
    }
    r.order.clear();
    for (INT4 i = 1; i <= p; ++i)
        r.order.push_back(i);
    if (s.sortThreshold == -1.0)
        return;
    const double t = s.sortThreshold;
    auto L = [&](INT4 i, INT4 f) {
        return std::fabs(load[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(f - 1) * P]);
    };
    auto largerLater = [&](INT4 i, INT4 f) {
        for (INT4 g = f + 1; g <= m; ++g)
            if (L(i, g) > L(i, f))
                return true;
        return false;
    };
    INT4 q = 1, f = 1;
    while (q <= p && f <= m) {
        bool larger = false, placed = false;
        for (INT4 row = q; row <= p; ++row) {
            const INT4 c = r.order[static_cast<std::size_t>(row - 1)];
            const INT4 o = r.order[static_cast<std::size_t>(q - 1)];
            if (L(c, f) > L(o, f)) {
                larger = true;
                if (L(c, f) > t && !largerLater(c, f)) {
                    std::swap(r.order[static_cast<std::size_t>(row - 1)],
                              r.order[static_cast<std::size_t>(q - 1)]);
                    placed = true;
                }
            }
        }
        const INT4 o = r.order[static_cast<std::size_t>(q - 1)];
        if (placed || (!largerLater(o, f) && !larger && L(o, f) > t))
            ++q;
        else
            ++f;
    }
}

bool mComputeFactorScores(const FactorSettings& s, FactorResults& r) {
    if (r.n <= 1 || s.variables.empty()) {
        if (s.level > 0) {
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_NO_ORIGINAL_DATA_FACTOR_SCORES_CANNOT));
            mLineEnd();
            mLineEnd();
        }
        return true;
    }
    const auto P = static_cast<std::size_t>(r.p);
    const auto n = static_cast<std::size_t>(r.n);
    std::vector<INT4> offsets;
    for (const INT4 off : r.offsets)
        offsets.push_back(off + 1);
    for (std::size_t f = 0; f < s.scores.size(); ++f) {
        FactorRotationVec scores(n, kMissingValue);
        for (std::size_t row = 0; row < n; ++row) {
            if (mRowHasMissing(offsets, static_cast<INT4>(row + 1)))
                continue;
            double sum = 0.0;
            for (std::size_t j = 0; j < P; ++j)
                sum += (g_CellStore.real(r.offsets[j] + static_cast<INT4>(row) + 1) - r.means[j]) *
                       r.B[j + f * P] / r.scales[j];
            scores[row] = sum;
        }
        if (!mStoreColumn(s.scores[f], scores.data(), r.n))
            return false;
    }
    return true;
}
