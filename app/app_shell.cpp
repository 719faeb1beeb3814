#include "app/app_shell.h"

#include "app/app_object.h"
#include "app/main_frame.h"
#include "host/resource/strings.h"
#include "host/win/message_queue.h"
#include "session/command_feed.h"
#include "session/line_store.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr UINT4 kWelcomeText = 5121;

SessionPrefs g_sessionPrefs;
std::string g_startupDirectory = ".";
INT4 g_busyFlag = 0;
std::function<void()> g_inputWaitPump;
bool g_closeRequested = false;
bool g_startupTimerStarted = false;
// Idle processing of the input pump, as in the platform's own message loop.
bool g_idleWanted = true;
int g_idleCount = 0;

// Private message that makes the main frame print the file it opened, then close.
constexpr uint32_t kPrintAndClose = 2137;

// One pass of idle work while no message is queued; stops when the application wants no more.
void runIdle(CmApplication& app) {
    host::Message peeked;
    while (g_idleWanted && !host::peekMessage(peeked, false)) {
        if (!app.onIdle(g_idleCount++))
            g_idleWanted = false;
    }
}

} // namespace

SessionPrefs& mGetSessionPrefs() {
    return g_sessionPrefs;
}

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

void mInputWaitPump() {
    if (g_inputWaitPump) {
        if (!g_closeRequested && g_busyFlag == 0)
            g_inputWaitPump();
        return;
    }
    CmSession& session = mSessionView();
    while (session.mCommandReady(2) == 0) {
        CmApplication* app = mGetApplication();
        if (g_busyFlag != 0 || g_closeRequested || app == nullptr || !app->m_bSessionRunning)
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
        runIdle(*app);
        host::Message message;
        // Nothing can come any more (end of input) or the program quits: the caller unwinds.
        if (host::getMessage(message) != host::WaitResult::Message)
            return;
        if (host::isIdleMessage(message)) {
            g_idleWanted = true;
            g_idleCount = 0;
        }
        if (message.message != host::WM_KICKIDLE)
            host::dispatchMessage(message);
    }
}

void mSetInputWaitPump(std::function<void()> pump) {
    g_inputWaitPump = std::move(pump);
}

void mPostCloseRequest() {
    g_closeRequested = true;
}

bool mIsCloseRequested() {
    return g_closeRequested;
}

void mStartStartupTimer() {
    g_startupTimerStarted = true;
}

std::time_t mSessionClock() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(epoch, &end, 10);
        if (errno == 0 && end != nullptr && *end == '\0' && value >= 0)
            return static_cast<std::time_t>(value);
    }
    return std::time(nullptr);
}

double mClockSeed() {
    const std::time_t now = mSessionClock();
    std::tm parts{};
    gmtime_r(&now, &parts);
    // Seconds since midnight: the seed the original clock routine gave.
    return static_cast<double>(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec);
}

void mWriteSessionHeader() {
    const std::time_t now = mSessionClock();
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[64];
    const int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%02d:%02d %s", parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_year + 1900, hour, parts.tm_min, parts.tm_sec, parts.tm_hour < 12 ? "AM" : "PM");
    std::string title(5, '\x97');
    title += "   ";
    title += stamp;
    title += "   ";
    title.append(20, '\x97');
    mStartSessionSection(title, 0);
    std::string welcome;
    host::loadString(kWelcomeText, welcome);
    mAppendPendingOutput(welcome.data(), static_cast<INT4>(welcome.size()), 1);
    mSessionView().mFlushPendingOutput();
    mSessionView().mGoToEnd();
}

void mResetAppShell() {
    g_sessionPrefs = SessionPrefs{};
    g_busyFlag = 0;
    g_inputWaitPump = nullptr;
    g_closeRequested = false;
    g_startupTimerStarted = false;
    g_idleWanted = true;
    g_idleCount = 0;
}
