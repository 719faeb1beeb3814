#include "app/hooks/hook_groups.h"

void mInstallDefinitionCheckHooks() {}
