#include "app/session/app_shell.h"

#include "app/preferences/pref_data_window.h"
#include "app/preferences/pref_session.h"
#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "dde/dde_events.h"
#include "host/win/message_queue.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_prefs.h"

namespace {

// Idle processing of the input pump, as in the platform's own message loop.
bool g_idleWanted = true;
// The floating-point handler is installed by the first wait.
bool g_firstCall = true;
int g_idleCount = 0;
// How many waits for input are running (the messages they dispatch run inside them).
int g_waitDepth = 0;

// Private message that makes the main frame print the file it opened, then close.
constexpr uint32_t kPrintAndClose = 2137;

// One pass of idle work while no message is queued; stops when the application wants no more.
void runIdle(CmApplication& app) {
    host::Message peeked;
    while (g_idleWanted && !host::peekMessage(peeked, false)) {
        if (!app.OnIdle(g_idleCount++))
            g_idleWanted = false;
    }
}

} // namespace

bool mWaitingForInput() {
    return g_waitDepth > 0;
}

void mWaitInMessageLoop() {
    ++g_waitDepth;
    struct Left {
        ~Left() { --g_waitDepth; }
    } left;
    if (CmApplication* app = mGetApplication(); g_firstCall && app != nullptr) {
        g_firstCall = false;
        app->mInstallFloatingPointHandler();
    }
    CmSession& session = mSessionView();
    // Keys typed while the engine was busy: up to the first Enter; the rest stay for later.
    if (session.mHasTypeAhead())
        session.mReplayTypeAhead();
    if (CmApplication* app = mGetApplication(); app != nullptr && app->m_bSessionRunning && mIsDDEStarted())
        mDDEProcessEvents();
    while (session.mCommandReady(2) == 0) {
        CmApplication* app = mGetApplication();
        if (mBusyFlag(2) != 0 || mIsCloseRequested() || app == nullptr || !app->m_bSessionRunning)
            return;
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr || !host::isWindow(frame->mdiClient())) {
            app->m_bSessionRunning = false;
            return;
        }
        if (frame->m_iPendingPrintKind != 0) {
            host::postMessage(frame->window(), kPrintAndClose,
                              static_cast<host::WPARAM>(frame->m_iPendingPrintKind), 0);
            frame->m_iPendingPrintKind = 0;
        }
        if (mIsDDEStarted())
            mDDEProcessEvents();
        runIdle(*app);
        host::Message message;
        // Nothing can come any more (end of input) or the program quits: the caller unwinds.
        if (host::getMessage(message) != host::WaitResult::Message)
            return;
        if (host::isIdleMessage(message)) {
            g_idleWanted = true;
            g_idleCount = 0;
        }
        // The MDI keys, then the windows' own accelerators, take a key before it is dispatched
        // (the input source may have ended the frame or the application meanwhile).
        frame = mGetMainFrame();
        app = mGetApplication();
        if (frame != nullptr && host::app::TranslateMDISysAccel(frame->mdiClient(), message))
            continue;
        if (message.message == host::WM_KICKIDLE || (app != nullptr && app->PreTranslateMessage(message)))
            continue;
        host::dispatchMessage(message);
    }
}

void mResetAppShell() {
    mResetSessionPrefs();
    mResetSessionPrefPage();
    mResetDataWindowPrefs();
    mResetRunState();
    g_idleWanted = true;
    g_idleCount = 0;
    g_firstCall = true;
}
