// The symmetric eigen solver shared by every eigen-analysis of the engine: Householder reduction
// to tridiagonal form with the transformations accumulated, then the QL method with implicit
// shifts, eigenvalues returned in ascending order. Matrices are stored column by column with
// leading dimension nm (element (i, j) at (j - 1) nm + i - 1 of the array, indices from 1). Both
// routines work in place and allocate nothing. The sign of each eigenvector is whatever the
// procedure produces.
#pragma once
#include "base/types.h"

// Reduces the symmetric matrix a (only its lower triangle is read; a may be the same storage as
// z) to tridiagonal form: diagonal in d, subdiagonal in e(2..n) with e(1) = 0, the orthogonal
// transformation in z.
void mTridiagonalize(const INT4& nm, const INT4& n, const double* a, double* d, double* e, double* z);
// Eigenvalues (ascending, in d) and eigenvectors (columns of z) of the tridiagonal matrix d, e;
// z holds the transformation of mTridiagonalize (or the identity). error := 0, or the index l of
// the eigenvalue that did not converge in 30 iterations (values 1..l-1 final, not ordered).
void mTridiagonalQL(const INT4& nm, const INT4& n, double* d, double* e, double* z, INT4& error);
// The machine precision the QL routine uses (2^-53 after its first call); tests.
double mEigenMachinePrecision();
