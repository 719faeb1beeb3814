#include "services/run_state.h"

namespace {

std::string g_startupDirectory = ".";
INT4 g_busyFlag = 0;
bool g_closeRequested = false;
bool g_startupTimerStarted = false;
std::function<void()> g_scriptedWait;
constinit InputWaitLoop g_inputWaitLoop = nullptr;
constinit StartupTimerHook g_startupTimerHook = nullptr;

} // namespace

const std::string& mStartupDirectory() {
    return g_startupDirectory;
}

void mSetStartupDirectory(const std::string& folder) {
    g_startupDirectory = folder;
}

INT4 mBusyFlag(INT4 code) {
    if (code == 0 || code == 1)
        g_busyFlag = code;
    return g_busyFlag;
}

void mPostCloseRequest() {
    g_closeRequested = true;
}

bool mIsCloseRequested() {
    return g_closeRequested;
}

void mStartStartupTimer() {
    if (g_startupTimerStarted)
        return;
    g_startupTimerStarted = true;
    if (g_startupTimerHook != nullptr)
        g_startupTimerHook();
}

void mSetStartupTimerHook(StartupTimerHook hook) {
    g_startupTimerHook = hook;
}

void mInputWaitPump() {
    if (g_scriptedWait) {
        if (!g_closeRequested && g_busyFlag == 0)
            g_scriptedWait();
        return;
    }
    if (g_inputWaitLoop != nullptr)
        g_inputWaitLoop();
}

void mSetInputWaitPump(std::function<void()> pump) {
    g_scriptedWait = std::move(pump);
}

void mSetInputWaitLoop(InputWaitLoop loop) {
    g_inputWaitLoop = loop;
}

void mResetRunState() {
    g_busyFlag = 0;
    g_closeRequested = false;
    g_startupTimerStarted = false;
    g_scriptedWait = nullptr;
}
