// The linear-equation solver shared by the matrix inverse and the model-fitting routines: Crout
// LU decomposition with row equilibration and partial pivoting that estimates its own rounding
// error, forward and back substitution, and iterative refinement when the estimate says the
// requested accuracy is not reached. Matrices are n x n doubles stored column by column; the
// caller supplies the work area (n x n + 3n doubles) and nothing is allocated.
#pragma once
#include "base/types.h"

// Result codes.
enum : INT4 { SOLVE_OK = 0, SOLVE_INACCURATE = 34, SOLVE_SINGULAR = 43, SOLVE_NOT_CONVERGED = 44 };

// result := A^-1 (result is set to the identity and solved for); A is restored on return.
void mInvertMatrix(double* a, const INT4& n, double* result, const INT4& digits, double* work, INT4& code);
// Solves A X = B for the m columns of B (n x m), which receive the solutions. digits: correct
// decimal digits asked for (0: no accuracy test, every solution refined). Codes 43 and 44 also
// raise the error state of the message collector. A is restored on return.
void mSolveLinearSystems(double* a, const INT4& m, const INT4& n, double* b, const INT4& digits, double* work,
                         INT4& code);
// Factors lu (a copy of saved) in place; pivot(j) records the row exchanged with row j; estimate
// is the rounding-error estimate (when digits is not 0).
void mDecomposeLU(const double* saved, double* lu, const INT4& n, const INT4& digits, double* pivot,
                  double* scale, double& estimate, INT4& code);
// x := the solution of LU x = b (x may be b itself).
void mSubstituteLU(const double* lu, const double* b, const double* pivot, const INT4& n, double* x);
// Refines the solution x of saved x = b; residual is a work vector of n. code 44 when it does not
// converge in 50 steps (or x is zero).
void mRefineSolution(const double* saved, const double* b, const double* lu, const double* pivot,
                     const INT4& n, double* x, double* residual, INT4& code);
