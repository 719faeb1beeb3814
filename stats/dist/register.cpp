#include "stats/dist/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/dist/dist_command.h"

namespace {

// Numbers of the four words in the session-command table.
enum : INT4 { CMD_CDF = 12, CMD_INVCDF = 51, CMD_PDF = 88, CMD_RANDOM = 91 };

} // namespace

void mRegisterDistributionCommands() {
    const CommandRoutines routines{mReadDistributionCommand, mExecuteDistributionCommand};
    for (const INT4 number : {CMD_CDF, CMD_INVCDF, CMD_PDF, CMD_RANDOM})
        mRegisterCommand(GROUP_SESSION, number, routines);
}
