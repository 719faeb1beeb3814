#include "stats/anova/register_anova.h"

#include "command/dispatcher.h"
#include "host/exports/exports.h"
#include "stats/anova/balanced_anova.h"
#include "stats/anova/nested_anova.h"
#include "stats/anova/oneway.h"
#include "stats/anova/twoway.h"
#include "stats/glm/glm_reader.h"

namespace {

constexpr INT4 kSessionGroup = 2;
enum : INT4 {
    CMD_ANCOVA = 3,
    CMD_ANOVA = 4,
    CMD_AOVONEWAY = 5,
    CMD_GLM = 44,
    CMD_ONEWAY = 80,
    CMD_TWOWAY = 124
};

} // namespace

void mRegisterAnovaCommands() {
    // The name under which the command table finds the executor of NEST.
    host::registerExport("mExecNestedAnova", reinterpret_cast<host::ExportedFunction>(&mExecNestedAnova));
    mRegisterCommand(kSessionGroup, CMD_ANCOVA, {mReadAncovaCommand, mRunAncova});
    mRegisterCommand(kSessionGroup, CMD_ANOVA, {mReadAnovaCommand, mRunAnova});
    mRegisterCommand(kSessionGroup, CMD_AOVONEWAY, {mRunOneWayUnstacked, nullptr});
    mRegisterCommand(kSessionGroup, CMD_ONEWAY, {mReadOneWayCommand, mRunOneWayAnova});
    mRegisterCommand(kSessionGroup, CMD_GLM, {mReadGlmCommand, mExecGlm});
    mRegisterCommand(kSessionGroup, CMD_TWOWAY, {mReadTwoWayCommand, mRunTwoWayAnova});
}
