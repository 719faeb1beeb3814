// Registration of the regression commands with the dispatcher.
#include "command/dispatcher.h"
#include "host/exports/exports.h"
#include "stats/regression/best_subsets.h"
#include "stats/regression/logistic.h"
#include "stats/regression/mixture_residual_graphs.h"
#include "stats/regression/rank_regression.h"
#include "stats/regression/regress.h"
#include "stats/regression/stepwise.h"
#include "stats/reliability/life_regression.h"

namespace {

constexpr INT4 kSessionGroup = 2;
constexpr INT4 kSpecialGroup = 7;
enum : INT4 { CMD_BREG = 9, CMD_REGRESS = 94, CMD_RREG = 99, CMD_STEP = 109 };
enum : INT4 { SPC_BLOG = 41, SPC_OLOG = 47, SPC_NLOG = 48, SPC_LREG = 66, SPC_PROBIT = 61 };

} // namespace

void mRegisterRegressionCommands() {
    // Found by name by the mixture regression of the designed-experiments layer.
    host::registerExport("mDrawMixtureResidualGraphs",
                         reinterpret_cast<host::ExportedFunction>(&mDrawMixtureResidualGraphs));
    mRegisterCommand(kSessionGroup, CMD_REGRESS, {mReadRegressCommand, mExecRegress});
    mRegisterCommand(kSessionGroup, CMD_BREG, {mReadBestSubsetsCommand, mExecBestSubsets});
    mRegisterCommand(kSessionGroup, CMD_STEP, {mRunStepwiseCommand, nullptr});
    mRegisterCommand(kSessionGroup, CMD_RREG, {mRankRegressReadCommand, mRankRegressExecute});
    mRegisterCommand(kSpecialGroup, SPC_BLOG, {mReadBinaryLogistic, mExecLogistic});
    mRegisterCommand(kSpecialGroup, SPC_OLOG, {mReadOrdinalLogistic, mExecLogistic});
    mRegisterCommand(kSpecialGroup, SPC_NLOG, {mReadNominalLogistic, mExecLogistic});
    mRegisterCommand(kSpecialGroup, SPC_PROBIT, {mReadProbitCommand, mExecLogistic});
    mRegisterCommand(kSpecialGroup, SPC_LREG, {mReadLifeRegression, mLifeRegression});
}
