#include "app/hooks/hook_groups.h"

#include "app/app_shell.h"
#include "files/workspace/workspace.h"
#include "services/run_state.h"
#include "session/history.h"

void mInstallShellHooks() {
    // The command feed waits for input in the application's message loop.
    mSetInputWaitLoop(mWaitInMessageLoop);
    // The history list keeps the open project's saved state.
    mSetProjectSavedStateHooks({
        [] { return g_pWorkSpace != nullptr && g_pWorkSpace->mIsSaved(); },
        [] {
            if (g_pWorkSpace != nullptr)
                g_pWorkSpace->mSetSavedState(false);
        },
    });
}
