// QR decomposition for class code (the response-surface regression and the response optimizer):
// the packed upper-triangular factor R of a design matrix and the rotated responses Z, built by
// Givens rotations one observation at a time; coefficients, the diagonal of (X'X)^-1, standard
// errors, the collinearity checks of the design columns and circular column shifts. The
// algorithms are those of the linear-model kernel (numeric/givens.h) in 0-based form: packed
// element (i, j), i <= j, at i + j(j+1)/2.
#pragma once
#include "base/types.h"
#include "doe/optimizer/matrix.h"

#include <vector>

class CDLModel;

class CmQRDecomposition {
public:
    CmQRDecomposition();
    virtual ~CmQRDecomposition() = default;

    // Builds R, S and Z from the rows the model uses (coded with `selector`); mode 1 keeps the
    // packed residual triangle of the responses in S (multivariate mode), otherwise one signed
    // residual root per response. The new factor replaces the old one, also when no row is used.
    void mFactorModelRows(INT4 mode, CDLModel& model, INT4 selector);
    // The same from the rows of X (design) and Y (responses).
    void mFactorMatrixRows(INT4 mode, const matrix& X, const matrix& Y);

    // Sizes and zeroes the storage of a factor of p design columns and m responses.
    static void mResize(INT4 mode, INT4 m, INT4 p, std::vector<double>& R, std::vector<double>& S,
                        std::vector<double>& c, std::vector<double>& s, matrix& Z);
    // Folds one observation into R, Z and S; rotation k of the design part is kept in c(k), s(k),
    // in mode 1 that of response j in c(p+j), s(p+j).
    static void mAddRow(INT4 mode, const std::vector<double>& x, const std::vector<double>& y,
                        std::vector<double>& R, matrix& Z, std::vector<double>& S, std::vector<double>& c,
                        std::vector<double>& s);
    // The plane rotation of (a, b): a becomes r, b the reconstruction value z.
    static void mMakeRotation(double& a, double& b, double& c, double& s);

    // Solves R b = z for each response into block j (elements j*p .. j*p+p-1) of coef, and puts
    // the diagonal of (X'X)^-1 into each block of diag. A zero diagonal element of R queues
    // message 484 with severity 4 and gives false.
    bool mSolveCoefficients(CDLModel& model, INT4 p, std::vector<double>& coef, std::vector<double>& diag);
    // Standard errors sqrt(d_i E_f / dfe) with E_f = values(row, f) (when dfe > 0); then puts
    // each block of coef on its response's scale (times its standard deviation, the constant
    // plus its mean) and multiplies it by the packed upper-triangular T.
    void mCoefficientStatistics(CDLModel& model, INT4 p, INT4 dfe, INT4 row, const std::vector<double>& T,
                                const matrix& values, std::vector<double>& coef, std::vector<double>& se);
    // The collinearity check of the first n columns, from the last down (the first is not
    // examined when hasConstant is 1): col the failing column (from 0) or -1, stage 0 (none),
    // 1 all zero, 2 constant, 3 dependent; flags (n entries) -1 not examined, 0 fine, 2 nearly
    // constant, 3 highly correlated.
    void mCheckColumns(INT4 hasConstant, INT4& col, INT4& stage, std::vector<INT4>& flags, INT4 n);
    // Circular shift of columns k..l (from 0) by m places with re-triangularisation; job 1 moves
    // column l to position k, job 2 column k to position l. Z is rotated along.
    void mShiftColumns(INT4 job, INT4 k, INT4 l, INT4 m);
    // T := R S^-1 for the packed upper-triangular S of order p.
    void mRelativeFactor(const std::vector<double>& S, INT4 p, std::vector<double>& T);

    const std::vector<double>& mGetR() const { return m_vdR; }
    const std::vector<double>& mGetS() const { return m_vdS; }
    const matrix& mGetZ() const { return m_cmZ; }

    INT4 m_i4NumColDM = -1; // design columns p; -1 until a factor has been built

private:
    std::vector<double> m_vdR;
    std::vector<double> m_vdS;
    matrix m_cmZ;
    double m_dTolFirst = 0.0, m_dTolSecond = 0.0, m_dTolThird = 0.0, m_dTolFourth = 0.0;
};
