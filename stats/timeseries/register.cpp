#include "stats/timeseries/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/timeseries/arima_command.h"
#include "stats/timeseries/correlation.h"
#include "stats/timeseries/lag_difference.h"

namespace {

// Numbers of the words in the session-command table.
enum : INT4 { CMD_ACF = 1, CMD_ARIM = 6, CMD_CCF = 11, CMD_DIFF = 30, CMD_LAG = 56, CMD_PACF = 83 };

template <void (*Routine)()> void run(INT4&) {
    Routine();
}

} // namespace

void mRegisterTimeSeriesCommands() {
    mRegisterCommand(GROUP_SESSION, CMD_ACF, {run<mExecAcf>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_ARIM, {run<mParseArima>, run<mExecArima>});
    mRegisterCommand(GROUP_SESSION, CMD_PACF, {run<mExecAcf>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_CCF, {run<mExecCcf>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_LAG, {run<mExecLag>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_DIFF, {run<mExecDiff>, nullptr});
}
