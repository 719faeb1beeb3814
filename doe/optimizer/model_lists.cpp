#include "doe/optimizer/model_lists.h"
#include "base/missing_value.h"

std::vector<INT4> g_vi4FactorColumns;
std::vector<INT4> g_vi4CovariateColumns;
INT4 g_i4AmountColumn = 0;
double g_dMixtureTotal = kMissingValue;
INT4 g_i4MaxOrder = 0;

const std::vector<INT4>& mGetFactorColumnList() {
    return g_vi4FactorColumns;
}

const std::vector<INT4>& mGetCovariateColumnList() {
    return g_vi4CovariateColumns;
}
