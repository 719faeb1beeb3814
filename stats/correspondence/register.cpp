#include "stats/correspondence/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/correspondence/ca_command.h"
#include "stats/correspondence/mca_command.h"

namespace {

// Numbers of the words of the special group.
enum : INT4 { CMD_CA = 49, CMD_MCA = 50 };

template <void (*Routine)()> void run(INT4&) {
    Routine();
}

} // namespace

void mRegisterCorrespondenceCommands() {
    mRegisterCommand(GROUP_SPECIAL, CMD_CA, {run<mParseCA>, run<mExecCA>});
    mRegisterCommand(GROUP_SPECIAL, CMD_MCA, {run<mParseMCA>, run<mExecMCA>});
}
