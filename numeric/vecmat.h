// Vector and matrix kernels of the linear-model module: level-1 vector operations, Cholesky
// factorisation with its determinant, inverse and solve, triangular solves, and routines on
// packed upper-triangular storage. Engine routines: arguments by reference, 1-based indices
// (array pointers address element 1), full matrices column by column with a leading dimension,
// packed triangles column by column (element (i, j), i <= j, at position i + j(j-1)/2). Nothing
// allocates; work vectors come from the caller.
#pragma once
#include "base/types.h"

#include <vector>

// Level-1 operations, with the argument order, loop unrolling and accumulation order of the
// reference routines (DAXPY, DSCAL, DDOT, IDAMAX, DNRM2).
void mAxpy(const INT4& n, const double& a, const double* x, const INT4& incx, double* y, const INT4& incy);
void mAxpyUnit(const INT4& n, const double& a, const double* x, double* y);
void mScaleVector(const INT4& n, const double& a, double* x, const INT4& incx);
void mScaleVectorUnit(const INT4& n, const double& a, double* x);
double mDotProduct(const INT4& n, const double* x, const INT4& incx, const double* y, const INT4& incy);
INT4 mIndexOfMaxAbs(const INT4& n, const double* x, const INT4& incx);
double mEuclideanNorm(const INT4& n, const double* x, const INT4& incx);

// Dense factorisations in full storage (LINPACK DPOFA, DPODI, DPOSL, DTRSL).
// Upper-triangular R with A = R'R in the upper triangle of a; info 0 or the order of the first
// leading minor that is not positive definite.
void mCholeskyFactor(double* a, const INT4& lda, const INT4& n, INT4& info);
// From R: job tens digit non-zero gives det(A) = det[0] * 10^det[1]; units digit non-zero
// replaces the upper triangle of a by that of A^-1.
void mCholeskyDetInverse(double* a, const INT4& lda, const INT4& n, double* det, const INT4& job);
// Solves A x = b with the factor R; b is overwritten by x.
void mCholeskySolve(const double* a, const INT4& lda, const INT4& n, double* b);
// job 00: T x = b, T lower; 01: T upper; 10: T' x = b, T lower; 11: T' x = b, T upper. info is
// the index of the first zero diagonal element (nothing is solved), else 0.
void mTriangularSolve(const double* t, const INT4& ldt, const INT4& n, double* b, const INT4& job,
                      INT4& info);

// Packed upper-triangular routines.
// job 1 solves R x = b, any other job R'x = b; info is the first column with a zero diagonal
// (nothing solved) or 0. ld is not used.
void mSolvePackedTriangular(const INT4& job, const double* r, const INT4& ld, const INT4& n, double* b,
                            INT4& info);
// Class-code twin, 0-based: job 0 solves R x = b, job 1 R'x = b on b[offset .. offset+n-1];
// zeroPos is the 0-based index of the first zero diagonal element or -1.
void mSolvePackedTriangularVec(int job, const std::vector<double>& r, int n, std::vector<double>& b,
                               int offset, int& zeroPos);
// Solves A x = b with the packed factor R of A = R'R; b is overwritten.
void mPackedCholeskySolve(const double* r, const INT4& n, const INT4& ld, double* b);
// Replaces the packed factor R by the upper triangle of (R'R)^-1.
void mPackedCrossInverse(double* r, const INT4& ld, const INT4& n);
// Replaces the packed factor R by U = R^-1 and fills the full n by n array c (leading
// dimension n) with U U' = (R'R)^-1.
void mPackedFactorToCovariance(double* r, const INT4& ld, const INT4& n, double* c);
// Continues the Cholesky factorisation of the packed symmetric a whose columns 1..k1-1 are
// factored, through column k2; info 0, or the failing column with its pivot.
void mCholeskyPackedColumns(const INT4& k1, double* a, const INT4& k2, const INT4& ld, INT4& info,
                            double& pivot);

// Small reductions.
// Sum of x_i y_i over the pairs where neither is the missing value.
double mDotSkipMissing(const INT4& n, const double* x, const double* y);
void mEuclideanDistance(const INT4& n, const double* x, const double* y, double& d);
// (1 - a/b) * 100 for a residual a and a total b; the missing value for b <= 0 or a at or above
// the missing value; results below 1E-12 are 0.
double mRSqPercent(const double& a, const double& b);
