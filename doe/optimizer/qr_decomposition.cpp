#include "doe/optimizer/qr_decomposition.h"

#include "base/assert.h"
#include "command/cdl/cdl_model.h"
#include "messages/message_ids.h"
#include "numeric/givens.h"
#include "numeric/linear_model.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

inline std::size_t packed(INT4 i, INT4 j) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * (j + 1) / 2;
}

inline std::size_t triangleSize(INT4 n) {
    return static_cast<std::size_t>(n) * (n + 1) / 2;
}

} // namespace

CmQRDecomposition::CmQRDecomposition() {
    mGetDefaultTolerances(&m_dTolFirst, &m_dTolSecond, &m_dTolThird, &m_dTolFourth);
}

void CmQRDecomposition::mMakeRotation(double& a, double& b, double& c, double& s) {
    mMakePlaneRotation(a, b, c, s);
}

void CmQRDecomposition::mResize(INT4 mode, INT4 m, INT4 p, std::vector<double>& R, std::vector<double>& S,
                                std::vector<double>& c, std::vector<double>& s, matrix& Z) {
    R.assign(triangleSize(p), 0.0);
    const INT4 rotations = mode == 1 ? p + m : p;
    S.assign(mode == 1 ? triangleSize(m) : static_cast<std::size_t>(m), 0.0);
    c.assign(static_cast<std::size_t>(rotations), 0.0);
    s.assign(static_cast<std::size_t>(rotations), 0.0);
    Z.resize(p, m, 0.0);
    for (INT4 i = 0; i < p; ++i) // resize keeps the elements of a matrix of the same shape
        for (INT4 j = 0; j < m; ++j)
            Z(i, j) = 0.0;
}

void CmQRDecomposition::mAddRow(INT4 mode, const std::vector<double>& x, const std::vector<double>& y,
                                std::vector<double>& R, matrix& Z, std::vector<double>& S,
                                std::vector<double>& c, std::vector<double>& s) {
    if (c.size() != s.size()) {
        mAssert("false", "QRDecomp", 582);
        return;
    }
    const INT4 p = static_cast<INT4>(x.size());
    const INT4 m = static_cast<INT4>(y.size());
    const std::size_t rotations = static_cast<std::size_t>(mode == 1 ? p + m : p);
    const std::size_t residuals = mode == 1 ? triangleSize(m) : static_cast<std::size_t>(m);
    if (!KSX_CHECK(R.size() >= triangleSize(p) && c.size() >= rotations && S.size() >= residuals &&
                   Z.rows() >= p && Z.columns() >= m))
        return;
    for (INT4 j = 0; j < p; ++j) {
        double v = x[j];
        for (INT4 k = 0; k < j; ++k) {
            double& rkj = R[packed(k, j)];
            const double t = c[k] * rkj + s[k] * v;
            v = c[k] * v - s[k] * rkj;
            rkj = t;
        }
        mMakeRotation(R[packed(j, j)], v, c[j], s[j]);
    }
    for (INT4 j = 0; j < m; ++j) {
        double v = y[j];
        for (INT4 k = 0; k < p; ++k) {
            double& zkj = Z(k, j);
            const double t = c[k] * zkj + s[k] * v;
            v = c[k] * v - s[k] * zkj;
            zkj = t;
        }
        if (mode == 1) {
            for (INT4 k = 0; k < j; ++k) {
                double& skj = S[packed(k, j)];
                const double t = c[p + k] * skj + s[p + k] * v;
                v = c[p + k] * v - s[p + k] * skj;
                skj = t;
            }
            mMakeRotation(S[packed(j, j)], v, c[p + j], s[p + j]);
        } else {
            double cj = 0.0, sj = 0.0;
            mMakeRotation(S[j], v, cj, sj);
        }
    }
    mYieldLoop();
}

void CmQRDecomposition::mFactorModelRows(INT4 mode, CDLModel& model, INT4 selector) {
    const INT4 rows = model.mGetFitRowCount();
    model.mBuildTermValueMaps();
    std::vector<double> R, S, c, s, x, y;
    matrix Z;
    bool sized = false;
    std::size_t p = 0, m = 0;
    for (INT4 i = 1; i <= rows; ++i) {
        if (!model.mGetDesignRow(selector, i, y, x))
            continue;
        if (!sized) {
            p = x.size();
            m = y.size();
            m_i4NumColDM = static_cast<INT4>(p);
            mResize(mode, static_cast<INT4>(m), static_cast<INT4>(p), R, S, c, s, Z);
            sized = true;
        } else if (!KSX_CHECK(x.size() == p && y.size() == m)) {
            continue;
        }
        mAddRow(mode, x, y, R, Z, S, c, s);
    }
    m_vdR = std::move(R);
    m_vdS = std::move(S);
    m_cmZ = std::move(Z);
}

void CmQRDecomposition::mFactorMatrixRows(INT4 mode, const matrix& X, const matrix& Y) {
    INT4 rows = X.rows();
    if (!KSX_CHECK(Y.rows() >= rows))
        rows = Y.rows();
    const INT4 p = X.columns();
    const INT4 m = Y.columns();
    std::vector<double> R, S, c, s;
    matrix Z;
    m_i4NumColDM = p;
    mResize(mode, m, p, R, S, c, s, Z);
    for (INT4 i = 0; i < rows; ++i)
        mAddRow(mode, X.mGetRow(i), Y.mGetRow(i), R, Z, S, c, s);
    m_vdR = std::move(R);
    m_vdS = std::move(S);
    m_cmZ = std::move(Z);
}

bool CmQRDecomposition::mSolveCoefficients(CDLModel& model, INT4 p, std::vector<double>& coef,
                                           std::vector<double>& diag) {
    model.mGetNumColsInDesignMatrix();
    const INT4 m = m_cmZ.columns();
    coef.assign(static_cast<std::size_t>(p) * m, 0.0);
    diag.assign(static_cast<std::size_t>(p) * m, 0.0);
    if (!KSX_CHECK(p >= 0 && m_vdR.size() >= triangleSize(p) && m_cmZ.rows() >= p))
        return false;
    bool solved = true;
    std::vector<double> v(static_cast<std::size_t>(p));
    for (INT4 j = 0; j < m && solved; ++j) {
        const INT4 block = j * p;
        for (INT4 i = 0; i < p; ++i)
            coef[block + i] = m_cmZ(i, j);
        int zeroPos = -1;
        mSolvePackedTriangularVec(0, m_vdR, p, coef, block, zeroPos);
        solved = zeroPos == -1;
        for (INT4 i = 0; i < p && solved; ++i) {
            v.assign(static_cast<std::size_t>(p), 0.0);
            v[i] = 1.0;
            mSolvePackedTriangularVec(1, m_vdR, p, v, 0, zeroPos);
            solved = zeroPos == -1;
            diag[block + i] = mDotProduct(p, v.data(), 1, v.data(), 1);
        }
    }
    if (!solved)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_CANNOT_SOLVE, 0, ERROR_MSG, {});
    mYieldLoop();
    return solved;
}

void CmQRDecomposition::mCoefficientStatistics(CDLModel& model, INT4 p, INT4 dfe, INT4 row,
                                               const std::vector<double>& T, const matrix& values,
                                               std::vector<double>& coef, std::vector<double>& se) {
    const INT4 m = m_cmZ.columns();
    const std::size_t total = static_cast<std::size_t>(p) * m;
    if (!KSX_CHECK(p >= 0 && m_vdR.size() >= triangleSize(p) && coef.size() >= total &&
                   T.size() >= triangleSize(p)))
        return;
    // U = R^-1, column by column from the last
    std::vector<double> u(triangleSize(p), 0.0);
    for (INT4 j = p - 1; j >= 0; --j) {
        u[packed(j, j)] = 1.0 / m_vdR[packed(j, j)];
        for (INT4 i = j - 1; i >= 0; --i) {
            double sum = 0.0;
            for (INT4 k = i + 1; k <= j; ++k)
                sum += m_vdR[packed(i, k)] * u[packed(k, j)];
            u[packed(i, j)] = -(1.0 / m_vdR[packed(i, i)]) * sum;
        }
    }
    if (dfe > 0 && KSX_CHECK(row >= 0 && row < values.rows() && values.columns() >= m)) {
        if (se.size() < total)
            se.resize(total, 0.0);
        for (INT4 i = 0; i < p; ++i) {
            double d = 0.0;
            for (INT4 k = i; k < p; ++k)
                d += u[packed(i, k)] * u[packed(i, k)];
            for (INT4 f = 0; f < m; ++f)
                se[f * p + i] = std::sqrt(d * values(row, f) / dfe);
        }
    }
    for (INT4 f = 0; f < m; ++f) {
        double* b = &coef[static_cast<std::size_t>(f) * p];
        const double sd = model.mGetResponseStdDev(f);
        for (INT4 i = 0; i < p; ++i)
            b[i] *= sd;
        if (p > 0)
            b[0] += model.mGetResponseMean(f);
        for (INT4 j = 0; j < p; ++j) {
            double sum = 0.0;
            for (INT4 k = j; k < p; ++k)
                sum += T[packed(j, k)] * b[k];
            b[j] = sum;
        }
    }
    mYieldLoop();
}

void CmQRDecomposition::mCheckColumns(INT4 hasConstant, INT4& col, INT4& stage, std::vector<INT4>& flags,
                                      INT4 n) {
    col = -1;
    stage = COLUMN_OK;
    flags.assign(static_cast<std::size_t>(n > 0 ? n : 0), -1);
    if (!(m_i4NumColDM > 0)) {
        mAssert("m_i4NumColDM > 0", "QRDecomp", 880);
        return;
    }
    if (!KSX_CHECK(n <= m_i4NumColDM && m_vdR.size() >= triangleSize(m_i4NumColDM)) || n <= 0)
        return;
    std::vector<double> dinv(n), work(n), css(n);
    INT4 column = 0;
    mFindDependentColumns(hasConstant == 1 ? 1 : 0, n, m_vdR.data(), n, m_dTolFirst, m_dTolSecond,
                          m_dTolThird, m_dTolFourth, column, stage, flags.data(), dinv.data(), work.data(),
                          css.data());
    col = column - 1;
    for (INT4 j = 0; j < n; ++j)
        if (!(dinv[j] >= 0.0) && flags[j] != -1)
            mAssert("dTot >= 0", "QRDecomp", 901);
}

void CmQRDecomposition::mShiftColumns(INT4 job, INT4 k, INT4 l, INT4 m) {
    const INT4 p = m_i4NumColDM;
    if (!KSX_CHECK(p > 0 && m_vdR.size() >= triangleSize(p) && m_cmZ.rows() >= p))
        return;
    // the kernel rotates Z stored column by column
    const INT4 nz = m_cmZ.columns();
    std::vector<double> z(static_cast<std::size_t>(p) * nz);
    for (INT4 j = 0; j < nz; ++j)
        for (INT4 i = 0; i < p; ++i)
            z[i + static_cast<std::size_t>(j) * p] = m_cmZ(i, j);
    std::vector<double> c(p), s(p);
    mShiftFactorColumns(job, k + 1, l + 1, m, m_vdR.data(), p, p, z.data(), nz, c.data(), s.data());
    for (INT4 j = 0; j < nz; ++j)
        for (INT4 i = 0; i < p; ++i)
            m_cmZ(i, j) = z[i + static_cast<std::size_t>(j) * p];
}

void CmQRDecomposition::mRelativeFactor(const std::vector<double>& S, INT4 p, std::vector<double>& T) {
    T.assign(triangleSize(p), 0.0);
    if (!KSX_CHECK(p >= 0 && S.size() >= triangleSize(p) && m_vdR.size() >= triangleSize(p)))
        return;
    std::vector<double> row(static_cast<std::size_t>(p));
    for (INT4 j = 0; j < p; ++j) {
        row.assign(static_cast<std::size_t>(p), 0.0);
        for (INT4 k = j; k < p; ++k)
            row[k] = m_vdR[packed(j, k)];
        int zeroPos = -1;
        mSolvePackedTriangularVec(1, S, p, row, 0, zeroPos);
        if (zeroPos != -1) {
            mAssert("i4ExactZeroPos == -1", "QRDecomp", 1308);
            continue;
        }
        for (INT4 k = 0; k < j; ++k)
            if (row[k] != 0.0)
                mAssert("vdTemp[j] == dZero", "QRDecomp", 1313);
        for (INT4 k = j; k < p; ++k)
            T[packed(j, k)] = row[k];
    }
    mYieldLoop();
}
