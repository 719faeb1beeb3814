#include "stats/nonparametric/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "services/statement_state.h"
#include "stats/dist/dist_command.h"
#include "stats/nonparametric/friedman.h"
#include "stats/nonparametric/kruskal_wallis.h"
#include "stats/nonparametric/mann_whitney.h"
#include "stats/nonparametric/mood.h"
#include "stats/nonparametric/pairwise_slopes.h"
#include "stats/nonparametric/sample_rows.h"
#include "stats/nonparametric/sign_command.h"
#include "stats/nonparametric/wilcoxon.h"
#include "stats/tables/cross_tabulation.h"

namespace {

// Numbers of the words in the session-command table.
enum : INT4 {
    CMD_FRIE = 43,
    CMD_KRUS = 55,
    CMD_MANN = 61,
    CMD_MOOD = 63,
    CMD_SAMP = 102,
    CMD_SINT = 105,
    CMD_STES = 110,
    CMD_TABL = 116,
    CMD_WINT = 130,
    CMD_WSLO = 132,
    CMD_WTES = 133
};

template <void (*Routine)()> void run(INT4&) {
    Routine();
}

} // namespace

void mRegisterNonparametricCommands() {
    mRegisterCommand(GROUP_SESSION, CMD_FRIE, {run<mReadFriedman>, run<mExecFriedman>});
    mRegisterCommand(GROUP_SESSION, CMD_KRUS, {run<mRunKruskalWallis>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_MANN, {run<mReadMannWhitney>, run<mRunMannWhitney>});
    mRegisterCommand(GROUP_SESSION, CMD_MOOD, {run<mReadMood>, run<mExecMood>});
    mRegisterCommand(GROUP_SESSION, CMD_SAMP, {mReadSampleRowsCommand, run<mRunSample>});
    mRegisterCommand(GROUP_SESSION, CMD_SINT, {run<mReadSignCommand>, run<mRunSignCommand>});
    mRegisterCommand(GROUP_SESSION, CMD_STES, {run<mReadSignCommand>, run<mRunSignCommand>});
    mRegisterCommand(GROUP_SESSION, CMD_TABL, {run<mReadTableCommand>, run<mRunTableCommand>});
    mRegisterCommand(GROUP_SESSION, CMD_WINT, {run<mReadWilcoxon>, run<mRunWilcoxon>});
    mRegisterCommand(GROUP_SESSION, CMD_WSLO, {run<mRunPairwiseSlopes>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_WTES, {run<mReadWilcoxon>, run<mRunWilcoxon>});
}
