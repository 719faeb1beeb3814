// Inverses of small dense matrices that the model fits use: the modified Cholesky factor of a
// symmetric matrix and the inverse through it (factor analysis), and the Gauss-Jordan inverse
// with complete pivoting that reports the rank (ARIMA's final estimates).
#pragma once
#include "base/types.h"

#include <vector>

// Gill-Murray-Wright modified Cholesky of the upper triangle of the n by n matrix a; returns
// the number of pivots changed.
INT4 mModifiedCholesky(double* a, INT4 lda, INT4 n);
void mInvertUpperTriangular(double* a, INT4 n);
// The inverse of the p by p symmetric positive matrix R through its modified Cholesky factor, as
// a full matrix.
std::vector<double> mSymmetricInverse(const std::vector<double>& R, INT4 p);
// In-place inverse of the n x n matrix a (row-major) by Gauss-Jordan elimination with complete
// pivoting; returns the rank (n when the inverse exists).
INT4 mGaussJordanInverse(INT4 n, std::vector<double>& a, double tolerance);
// mGaussJordanInverse of the symmetric matrix a scaled to a unit diagonal (zero diagonal entries
// are left unscaled), the inverse scaled back: the rank no longer depends on the parameters'
// units.
INT4 mInverseOfScaledMatrix(INT4 n, std::vector<double>& a, double tolerance);
