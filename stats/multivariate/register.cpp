#include "stats/multivariate/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/multivariate/discriminant.h"
#include "stats/multivariate/factor.h"
#include "stats/multivariate/pca.h"
#include "worksheet/cell_store.h"

namespace {

// Numbers of the words in the session-command table.
// NAST is a second word of the factor analysis command: same reader, same executor.
enum : INT4 { CMD_DISC = 31, CMD_FACT = 41, CMD_NAST = 67, CMD_PCA = 87 };

template <INT4 (*Routine)(CellStore&)> void run(INT4&) {
    Routine(g_CellStore);
}

} // namespace

void mRegisterMultivariateCommands() {
    mRegisterCommand(GROUP_SESSION, CMD_DISC, {run<mReadDiscriminant>, run<mRunDiscriminant>});
    mRegisterCommand(GROUP_SESSION, CMD_FACT, {run<mReadFactor>, run<mRunFactor>});
    mRegisterCommand(GROUP_SESSION, CMD_NAST, {run<mReadFactor>, run<mRunFactor>});
    mRegisterCommand(GROUP_SESSION, CMD_PCA, {run<mReadPCA>, run<mRunPCA>});
}
