// The model lists that the checks of the optimizer and model-merge commands build while a
// command is read, and that the optimizers and the merge commands then use: the union of the
// factor (or mixture component) columns and of the covariate (or process-variable) columns of
// all models named, sorted ascending; the mixture amount column; the common mixture total; the
// highest factorial order. MROptimize empties the two column lists after each run.
#pragma once
#include "base/types.h"

#include <vector>

extern std::vector<INT4> g_vi4FactorColumns;
extern std::vector<INT4> g_vi4CovariateColumns;
extern INT4 g_i4AmountColumn;
extern double g_dMixtureTotal;
extern INT4 g_i4MaxOrder;

const std::vector<INT4>& mGetFactorColumnList();
const std::vector<INT4>& mGetCovariateColumnList();
