// Hierarchical clustering of variables: columns are joined by a distance derived from their
// correlations (1 - r or 1 - |r|), or the objects of a given distance matrix are joined.
#pragma once
#include "base/types.h"

#include <vector>

void mReadClusterVariables();
void mRunClusterVariables();
// The distances 1 - r (or 1 - |r| when `absolute`) between the columns over the rows where none
// is missing, in packed order. False after the error lines of a nearly constant column.
bool mComputeCorrelationDistances(const std::vector<INT4>& columns, INT4 n, bool absolute,
                                  std::vector<double>& D);
