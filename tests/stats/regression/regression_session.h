// Fixture of the regression command tests: a session in process with the regression commands.
#pragma once
#include "commands/command_registration.h"
#include "stats/regression/regress.h"
#include "support/command_session.h"

namespace ksxtest {

class RegressionSessionTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterRegressionCommands(); }
};

} // namespace ksxtest
