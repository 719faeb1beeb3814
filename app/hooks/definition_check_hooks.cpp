#include "app/hooks/hook_groups.h"

#include "command/cdl/cdl_callbacks.h"
#include "data/manip/merge_command.h"
#include "doe/oadesign/oadesign_definition_checks.h"
#include "doe/optimizer/optimizer_definition_checks.h"
#include "stats/power/power_definition_hooks.h"

void mInstallDefinitionCheckHooks() {
    // The callbacks that the definitions of the design, optimizer, merge and power commands name.
    mAddCDLCallbackRegistrar(mRegisterOADesignDefinitionChecks);
    mAddCDLCallbackRegistrar(mRegisterOptimizerDefinitionChecks);
    mAddCDLCallbackRegistrar(mRegisterPowerDefinitionHooks);
    mAddCDLCallbackRegistrar(mRegisterMergeDefinitionHooks);
}
