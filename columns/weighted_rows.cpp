#include "columns/weighted_rows.h"

#include "numeric/givens.h"
#include "worksheet/cell_store.h"

namespace {

double readStoreCell(const void* source, INT4 cell) {
    return static_cast<const CellStore*>(source)->real(cell);
}

} // namespace

void mAccumulateWeightedRows(const INT4& p, const INT4& k0, INT4& used, const INT4& n, const INT4& yoff,
                             const INT4& weighted, const INT4& woff, const INT4* xoff, const INT4&,
                             const INT4& nz, double& rho, double* r, const INT4&, double* xrow, double* z,
                             double* c, double* s, const CellStore& store, INT4& negativeWeightRow) {
    mAccumulateWeightedRowsFrom(p, k0, used, n, yoff, weighted, woff, xoff, nz, rho, r, xrow, z, c, s,
                                readStoreCell, &store, negativeWeightRow);
}
