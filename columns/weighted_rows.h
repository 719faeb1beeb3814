// Least-squares factors built straight from worksheet columns in the cell store.
#pragma once
#include "base/types.h"

class CellStore;

// Builds the packed factor of a (weighted) least-squares fit straight from cell-store columns:
// response at yoff, weights at woff (when weighted is not 0), predictors at xoff(1..p-k0); with
// k0 = 1 the first design column is the constant. Rows with a missing value or a zero weight are
// skipped. A negative weight stops the accumulation: negativeWeightRow is set to its row (0
// otherwise) and the caller reports it. rho is set to 0 when negligible against the total. ld and
// ldr are not used.
void mAccumulateWeightedRows(const INT4& p, const INT4& k0, INT4& used, const INT4& n, const INT4& yoff,
                             const INT4& weighted, const INT4& woff, const INT4* xoff, const INT4& ld,
                             const INT4& nz, double& rho, double* r, const INT4& ldr, double* xrow, double* z,
                             double* c, double* s, const CellStore& store, INT4& negativeWeightRow);
