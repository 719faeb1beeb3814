#include "stats/correspondence/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/correspondence/ca_command.h"

namespace {

// Numbers of the words of the special group.
enum : INT4 { CMD_CA = 49 };

template <void (*Routine)()> void run(INT4&) {
    Routine();
}

} // namespace

void mRegisterCorrespondenceCommands() {
    mRegisterCommand(GROUP_SPECIAL, CMD_CA, {run<mParseCA>, run<mExecCA>});
}
