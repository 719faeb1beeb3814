// The shell's reset puts back every piece of session state the shell keeps, wherever it lives.
#include "app/session/app_shell.h"
#include "services/run_state.h"
#include "session/session_prefs.h"

#include <gtest/gtest.h>

namespace {

TEST(AppShellReset, PutsPreferencesFlagsAndScriptedWaitBack) {
    SessionPrefs& prefs = mGetSessionPrefs();
    prefs.lines = 2000;
    prefs.overflowAction = 0x01;
    prefs.commandsEnabled = true;
    prefs.enterSubmits = false;
    prefs.outputReadOnly = true;
    mBusyFlag(1);
    mPostCloseRequest();
    int scriptedCalls = 0;
    mSetInputWaitPump([&scriptedCalls] { ++scriptedCalls; });

    mResetAppShell();
    const SessionPrefs defaults;
    EXPECT_EQ(prefs.lines, defaults.lines);
    EXPECT_EQ(prefs.overflowAction, defaults.overflowAction);
    EXPECT_EQ(prefs.commandsEnabled, defaults.commandsEnabled);
    EXPECT_EQ(prefs.enterSubmits, defaults.enterSubmits);
    EXPECT_EQ(prefs.outputReadOnly, defaults.outputReadOnly);
    EXPECT_EQ(mBusyFlag(2), 0);
    EXPECT_FALSE(mIsCloseRequested());
    // The scripted wait is gone: a pending command keeps the installed loop from waiting.
    mBusyFlag(1);
    mInputWaitPump();
    EXPECT_EQ(scriptedCalls, 0);
    mResetAppShell();
}

} // namespace
