#include "numeric/linear_model.h"

#include "services/output_line.h"

namespace {
// Initialised storage of the module: the values are not computed.
constexpr FitTolerances kDefaultTolerances{};
} // namespace

FitTolerances g_FitTolerances{};

void mResetFitTolerances() {
    g_FitTolerances = kDefaultTolerances;
}

void mGetMachineTolerances(double& dependent, double& correlated, double& constant, double& nearlyConstant) {
    dependent = kDefaultTolerances.dependent;
    correlated = kDefaultTolerances.correlated;
    constant = kDefaultTolerances.constant;
    nearlyConstant = kDefaultTolerances.nearlyConstant;
}

void mGetDefaultTolerances(double* dependent, double* correlated, double* constant, double* nearlyConstant) {
    mGetMachineTolerances(*dependent, *correlated, *constant, *nearlyConstant);
}

INT4 mPackedIndex(const INT4& i, const INT4& j) {
    if (i > j)
        mPutInternalError("LINUTIL ", "086376");
    return i + j * (j - 1) / 2;
}
