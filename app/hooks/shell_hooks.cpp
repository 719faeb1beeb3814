#include "app/hooks/hook_groups.h"

#include "app/app_shell.h"
#include "app/preference_pages.h"
#include "command/session_loop.h"
#include "files/workspace/workspace.h"
#include "services/run_state.h"
#include "session/history.h"

void mInstallShellHooks() {
    // The command feed waits for input in the application's message loop.
    mSetInputWaitLoop(mWaitInMessageLoop);
    // The session loop makes the preferences effective, and reads them again at RESTART.
    mSetPreferenceMessageHook([](INT4 message) { mPrefRootCallback(message, mGetPrefStore(), nullptr); });
    // The history list keeps the open project's saved state.
    mSetProjectSavedStateHooks({
        [] { return g_pWorkSpace != nullptr && g_pWorkSpace->mIsSaved(); },
        [] {
            if (g_pWorkSpace != nullptr)
                g_pWorkSpace->mSetSavedState(false);
        },
    });
}
