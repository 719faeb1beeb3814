// The correlation or covariance matrix of worksheet columns over their complete rows, shared by
// principal components and factor analysis.
#pragma once
#include "base/types.h"

#include <vector>

enum : INT4 { MATRIX_CORRELATION = 1, MATRIX_COVARIANCE = 2 };

// Builds the means, the scales (square roots of the sums of squared deviations, correlation
// case only; 0 for covariance) and the p by p matrix (column by column) of the columns whose
// cell-store offsets plus 1 are `offsets` (p of them, n rows each; `columns` names them in
// messages). A row is complete when none of its p values is missing. `incomplete` receives the
// number of the other rows. Fewer than 2 complete rows, or (correlation) a column that is
// nearly zero or nearly constant, writes its error line and leaves an error counted.
void mComputeCorrelationMatrix(std::vector<double>& means, std::vector<double>& scales,
                               std::vector<double>& matrix, INT4& incomplete,
                               const std::vector<INT4>& offsets, const std::vector<INT4>& columns,
                               const INT4& n, const INT4& p, const INT4& choice);

// True when row i (from 1) has a missing value in any of the columns at `offsets`.
bool mRowHasMissing(const std::vector<INT4>& offsets, INT4 i);
