#include "app/hooks/hook_groups.h"
#include "graph/graph_file_commands.h"
#include "graph/graph_steps.h"

void mInstallGraphHooks() {
    mInstallGraphRecordSteps();
    mInstallGraphFileSteps();
}
