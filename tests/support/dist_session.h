// Fixture of the distribution command tests: a session in process with the distribution commands.
#pragma once
#include "commands/command_registration.h"
#include "support/command_session.h"

namespace ksxtest {

class DistSessionTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDistributionCommands(); }
};

} // namespace ksxtest
