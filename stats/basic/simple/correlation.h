// Correlation: Pearson coefficients between every pair of columns, each pair over the rows of
// the row set where both are present, with two-sided P-values; printed as one sentence for two
// columns or a lower-triangular table for more, or stored in a matrix.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CmVariable;

// Prints the coefficients (and P-values) of the k x k matrix with the pair counts.
void mPrintCorrelations(const std::vector<CmVariable*>& columns, const std::vector<INT4>& counts,
                        const std::vector<double>& matrix, bool withPValues);

bool mExecCorrelation(CDLCommandBase* command);
