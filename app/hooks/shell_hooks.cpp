#include "app/hooks/hook_groups.h"

#include "files/workspace/workspace.h"
#include "session/history.h"

void mInstallShellHooks() {
    // The history list keeps the open project's saved state.
    mSetProjectSavedStateHooks({
        [] { return g_pWorkSpace != nullptr && g_pWorkSpace->mIsSaved(); },
        [] {
            if (g_pWorkSpace != nullptr)
                g_pWorkSpace->mSetSavedState(false);
        },
    });
}
