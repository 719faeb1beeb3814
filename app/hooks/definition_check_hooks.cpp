#include "app/hooks/hook_groups.h"

#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_registry.h"
#include "data/manip/merge_command.h"
#include "doe/oadesign/oadesign_definition_checks.h"
#include "doe/optimizer/optimizer_definition_checks.h"
#include "doe/surface/rsregress_command.h"
#include "host/help/help_service.h"
#include "stats/power/power_definition_hooks.h"

void mInstallDefinitionCheckHooks() {
    // The callbacks that the definitions of the design, optimizer, merge and power commands name.
    mAddCDLCallbackRegistrar(mRegisterOADesignDefinitionChecks);
    mAddCDLCallbackRegistrar(mRegisterOptimizerDefinitionChecks);
    mAddCDLCallbackRegistrar(mRegisterPowerDefinitionHooks);
    mAddCDLCallbackRegistrar(mRegisterMergeDefinitionHooks);
    mAddCDLCallbackRegistrar(mRegisterRSRegressDefinitionChecks);
    // The help lists the subcommands of a command of the definition file from its definition.
    host::setHelpSubcommandSource([](std::string_view key) {
        std::vector<std::string> names;
        std::string word(key.substr(0, 4));
        word.resize(4, ' ');
        const CDLCommandDef* definition = nullptr;
        if (CDLCmndDef::mFindCommand(word.c_str(), definition) && definition != nullptr)
            for (const auto& entry : definition->subcommands)
                names.push_back(entry.first);
        return names;
    });
}
