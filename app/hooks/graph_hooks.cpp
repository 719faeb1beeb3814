#include "app/hooks/hook_groups.h"
#include "graph/graph_steps.h"

void mInstallGraphHooks() {
    mInstallGraphRecordSteps();
}
