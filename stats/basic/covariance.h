// COVA: the covariance matrix of columns over pairwise complete admitted rows, printed as a
// lower triangle or stored in a matrix.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mParseCovariance(CellStore& store);
INT4 mPrintCovariances(CellStore& store);
// cov of the pairs (a_i, b_i) of rows where both are present and `admitted` is not 0, with the
// deviations taken from the given means; the missing value for fewer than two pairs.
double mPairwiseCovariance(const double* a, const double* b, const unsigned char* admitted, INT4 n, double meanA,
                           double meanB);
