#include "stats/cluster/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/cluster/cluster_observations.h"
#include "stats/cluster/cluster_variables.h"
#include "stats/cluster/kmeans.h"

namespace {

// Numbers of the words of the special group.
enum : INT4 { CMD_CLUO = 30, CMD_CLUV = 31, CMD_KMEA = 32 };

template <void (*Routine)()> void run(INT4&) {
    Routine();
}

} // namespace

void mRegisterClusterCommands() {
    mRegisterCommand(GROUP_SPECIAL, CMD_CLUO, {run<mReadClusterObservations>, run<mRunClusterObservations>});
    mRegisterCommand(GROUP_SPECIAL, CMD_CLUV, {run<mReadClusterVariables>, run<mRunClusterVariables>});
    mRegisterCommand(GROUP_SPECIAL, CMD_KMEA, {run<mReadKMeans>, run<mRunKMeans>});
}
