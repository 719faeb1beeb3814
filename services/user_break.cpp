#include "services/user_break.h"

#include "services/engine_support.h"
#include "services/yield_loop.h"

#include <algorithm>
#include <vector>

INT4 g_bBreakLatched = 0;
int64_t g_iBreakWork = 0;

namespace {

INT4 g_catchers = 0;
INT4 g_breakable = 0;
bool g_storing = false;
INT4 g_checks = 0;
BreakCheckHook g_hook = nullptr;

std::vector<StoppedCommandCleanup>& cleanups() {
    static std::vector<StoppedCommandCleanup> list;
    return list;
}

} // namespace

void mYieldAndCheckBreak() {
    mYieldLoop();
    if (g_bBreakLatched == 0)
        g_bBreakLatched = g_bUserBreak != 0 ? 1 : 0;
}

void mClearBreakLatch() {
    g_bBreakLatched = 0;
    mClearUserBreak();
}

void mBreakCheck() {
    g_iBreakWork = 0;
    // Outside a command (a window drawing a graph again), or in a window's message that the yield
    // loop dispatches while a command runs, the point neither yields nor stops.
    if (!mIsCommandRunning() || mInYieldLoop())
        return;
    ++g_checks;
    if (g_hook != nullptr)
        g_hook();
    mYieldAndCheckBreak();
    if (g_bBreakLatched != 0 && mBreakCanStop())
        throw CmUserBreak{};
}

void mBeginStoring() {
    g_storing = true;
}

bool mIsStoring() {
    return g_storing;
}

bool mBreakCatcherActive() {
    return g_catchers > 0;
}

bool mBreakCanStop() {
    return g_catchers > 0 && g_breakable > 0 && !g_storing;
}

CmBreakableWork::CmBreakableWork() {
    ++g_breakable;
}

CmBreakableWork::~CmBreakableWork() {
    mEnd();
}

void CmBreakableWork::mEnd() {
    if (active_)
        --g_breakable;
    active_ = false;
}

CmBreakCatcher::CmBreakCatcher() : savedWork_(g_breakable), savedStoring_(g_storing) {
    ++g_catchers;
    g_breakable = 0;
    g_storing = false;
}

CmBreakCatcher::~CmBreakCatcher() {
    --g_catchers;
    g_breakable = savedWork_;
    g_storing = savedStoring_;
}

void mAddStoppedCommandCleanup(StoppedCommandCleanup cleanup) {
    std::vector<StoppedCommandCleanup>& list = cleanups();
    if (cleanup != nullptr && std::find(list.begin(), list.end(), cleanup) == list.end())
        list.push_back(cleanup);
}

void mRunStoppedCommandCleanups() {
    for (StoppedCommandCleanup cleanup : cleanups())
        cleanup();
}

void mSetBreakCheckHook(BreakCheckHook hook) {
    g_hook = hook;
}

INT4 mBreakCheckCount() {
    return g_checks;
}

void mResetUserBreak() {
    g_bBreakLatched = 0;
    g_iBreakWork = 0;
    g_checks = 0;
    mClearUserBreak();
}
