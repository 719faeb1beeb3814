// Givens-rotation updates of triangular factors and the collinearity checks of model fitting.
// Fits never form X'X: the upper-triangular factor R of the design (X = QR) is built one
// observation at a time with plane rotations, the responses rotated along. Engine routines:
// arguments by reference, 1-based indices, packed R unless a routine says full storage.
#pragma once
#include "base/types.h"

#include <cstddef>

// Givens rotation of (a, b): on return a holds r and b holds z (the reconstruction value).
// roe is a when |a| > b (b with its sign), else b.
void mMakePlaneRotation(double& a, double& b, double& c, double& s);

// Folds one observation (x: n design values, y: m responses) into the augmented factor: packed
// R (n by n), Z (n by m, leading dimension n), and in mode 2 the packed m by m residual triangle
// S (rotations n+1..n+m stored in c and s), otherwise the m signed residual roots S(j). ld, lds
// and lc are not used.
void mAddRowToFactor(const INT4& mode, const double* x, const INT4& n, const double* y, const INT4& m,
                     double* r, const INT4& ld, double* z, double* s, const INT4& lds, double* c, double* sn,
                     const INT4& lc);

// Folds `rows` observations one after another as mAddRowToFactor does in mode 0 (x: n design
// values per row, row after row; y: m responses per row), with the same R, Z and S bit for bit.
// A few rows are folded in step, each one column behind the row before it, so that the chains of
// divisions and square roots of neighbouring rows overlap rather than wait for one another.
void mAddRowsToFactor(INT4 rows, const double* x, INT4 n, const double* y, INT4 m, double* r, double* z,
                      double* s);
// The same with design value j of row i at x[i * xRow + j * xColumn] (rows stored column by column
// when xRow is 1).
void mAddRowsToFactorStrided(INT4 rows, const double* x, std::ptrdiff_t xRow, std::ptrdiff_t xColumn, INT4 n,
                             const double* y, INT4 m, double* r, double* z, double* s);

// Single-response form: rotates x into the packed R (order p), y along into z, and accumulates
// the part of y not absorbed into the residual root rho.
void mAddObservationToFactor(double* r, const INT4& ld, const INT4& p, const double* x, double* z,
                             const double& y, double& rho, double* c, double* s);

// LINPACK DCHUD / DCHDD on a full-storage R (leading dimension ldr) with nz response columns in
// z (leading dimension ldz). The downdate returns info 0, -1 (the row cannot be removed: R, z and
// rho unchanged) or 1 (some rho could not be downdated and became -1).
void mCholeskyUpdate(double* r, const INT4& ldr, const INT4& p, const double* x, double* z, const INT4& ldz,
                     const INT4& nz, const double* y, double* rho, double* c, double* s);
void mCholeskyDowndate(double* r, const INT4& ldr, const INT4& p, const double* x, double* z, const INT4& ldz,
                       const INT4& nz, const double* y, double* rho, double* c, double* s, INT4& info);

// Circular shift of columns k..l of the packed factor R of order p, by m places, and
// re-triangularisation; job 1 shifts right (column l to position k), job 2 left (column k to
// position l). The rotations are applied to the first nz columns of z (leading dimension ldz);
// c and s (length p) return them and serve as scratch.
void mShiftFactorColumns(const INT4& job, const INT4& k, const INT4& l, const INT4& m, double* r,
                         const INT4& p, const INT4& ldz, double* z, const INT4& nz, double* c, double* s);

// Reads cell `cell` of the data that mAccumulateWeightedRowsFrom takes its rows from.
using RowCellReader = double (*)(const void* source, INT4 cell);

// Builds the packed factor of a (weighted) least-squares fit straight from columns of cells that
// `read` reads from `source`: row i of the response is cell yoff + i, of the weights woff + i
// (when weighted is not 0), of the predictors xoff(1..p-k0) + i; with k0 = 1 the first design
// column is the constant. Rows with a missing value or a zero weight are skipped. A negative
// weight stops the accumulation: negativeWeightRow is set to its row (0 otherwise) and the caller
// reports it. rho is set to 0 when negligible against the total.
void mAccumulateWeightedRowsFrom(const INT4& p, const INT4& k0, INT4& used, const INT4& n, const INT4& yoff,
                                 const INT4& weighted, const INT4& woff, const INT4* xoff, const INT4& nz,
                                 double& rho, double* r, double* xrow, double* z, double* c, double* s,
                                 RowCellReader read, const void* source, INT4& negativeWeightRow);

// Sum of squares of the hypothesis L'beta = c (L: p by q, leading dimension p, overwritten) for
// the packed factor R and coefficients b; S (ns = q(q+1)/2 elements) receives the factor of
// L'(R'R)^-1 L, w the differences L'b - c, row, cr and sr are scratch of length q.
void mLinearCombinationSS(const double* r, const INT4& ld, double* l, const INT4& p, const INT4& q,
                          const double* b, const INT4& ns, const INT4& subtract, const double* c, double& ss,
                          INT4& info, double* s, double* w, double* row, double* cr, double* sr);

// info 0 when every column of the packed S (order n) has S(j,j)^2 over its column sum of squares
// at or above the first fitting tolerance, else -2.
void mCheckFactorRank(const double* s, const INT4& ld, const INT4& n, INT4& info);

// Stages of mFindDependentColumns.
enum : INT4 { COLUMN_OK = 0, COLUMN_ALL_ZERO = 1, COLUMN_CONSTANT = 2, COLUMN_DEPENDENT = 3 };
// Flags per column: -1 not examined, 0 fine, 2 nearly constant, 3 highly correlated.
enum : INT4 { COLUMN_FLAG_NEARLY_CONSTANT = 2, COLUMN_FLAG_CORRELATED = 3 };

// Checks the columns k0+1..n of the packed factor R (k0 = 1: column 1 is the constant): col and
// stage name the first failing column from the last backwards (stage 0, col 0 when none fails);
// flags, dinv (diagonal of (R'R)^-1), work (n) and css (centred sums of squares) are filled.
void mFindDependentColumns(const INT4& k0, const INT4& n, const double* r, const INT4& ld,
                           const double& tolFirst, const double& tolSecond, const double& tolThird,
                           const double& tolFourth, INT4& col, INT4& stage, INT4* flags, double* dinv,
                           double* work, double* css);
