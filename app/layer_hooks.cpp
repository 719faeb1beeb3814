#include "app/layer_hooks.h"

#include "app/hooks/hook_groups.h"

void mInstallLayerHooks() {
    mInstallServiceHooks();
    mInstallWorksheetListeners();
    mInstallShellHooks();
    mInstallDefinitionCheckHooks();
    mInstallMacroHooks();
    mInstallGraphHooks();
    mInstallRsRegressHooks();
}
