#include "app/windows/about_box.h"

#include "app/windows/application_object.h"
#include "app/windows/platform_helpers.h"
#include "base/assert.h"
#include "base/system.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "messages/message_ids.h"

using namespace host;

namespace {

constexpr uint32_t kHiddenEdit = 14016, kReleaseLabel = 14030, kHiddenText = 14029, kSystemInfo = 14028;
WindowId g_splash = 0;

bool endsTheWindow(uint32_t message) {
    return message == WM_KEYDOWN || message == WM_CHAR || message == WM_LBUTTONDOWN ||
           message == WM_RBUTTONDOWN || message == kAboutCloseMessage;
}

void addReleaseControls(WindowId window) {
    addControl(window, ControlKind::Edit, kHiddenEdit, "");
    addControl(window, ControlKind::Static, kReleaseLabel, mReleaseText());
    addControl(window, ControlKind::Static, kHiddenText, "");
    addControl(window, ControlKind::Button, kSystemInfo, "SYSTEM_INFO");
    showWindow(childById(window, kHiddenEdit), false);
    showWindow(childById(window, kHiddenText), false);
    // This system has no system information tool to start.
    showWindow(childById(window, kSystemInfo), false);
}

} // namespace

std::string mReleaseText() {
    std::string title;
    loadString(STR_RELEASE_TITLE, title);
    char release[512] = {};
    mGetKsxVersionText(release, sizeof release);
    return title + " " + release;
}

void mRunAboutBox(WindowId owner) {
    // The template has no caption; the modal box names itself so that its title bar is not blank.
    std::string caption;
    loadString(STR_ABOUT_CAPTION, caption);
    const WindowId dlg = createDialog(owner, "14005", caption, [](const Message& m) -> LRESULT {
        if (endsTheWindow(m.message) ||
            (m.message == WM_COMMAND && ((m.wParam & 0xFFFF) == IDOK || (m.wParam & 0xFFFF) == IDCANCEL)))
            endDialog(m.window, IDOK);
        return 0;
    });
    addReleaseControls(dlg);
    runModalDialog(dlg);
}

WindowId mShowSplash() {
    if (g_splash != 0)
        return g_splash;
    WindowSpec spec;
    spec.kind = WindowKind::Dialog;
    spec.className = "#32770";
    spec.proc = [](const Message& m) -> LRESULT {
        if (m.message == WM_TIMER || endsTheWindow(m.message)) {
            if (m.message == WM_LBUTTONDOWN)
                showWindow(m.window, false);
            mCloseSplash();
        }
        return 0;
    };
    g_splash = createWindow(spec);
    if (g_splash == 0)
        return 0;
    addReleaseControls(g_splash);
    showWindow(childById(g_splash, kReleaseLabel), false); // the splash draws its text itself
    setTimer(g_splash, kSplashTimer, kSplashMilliseconds);
    showWindow(g_splash, true);
    return g_splash;
}

bool mDoesAboutBoxExist() {
    return g_splash != 0;
}

void mCloseSplash() {
    if (g_splash == 0 || mIsMessageBoxPending())
        return;
    const WindowId splash = g_splash;
    g_splash = 0;
    killTimer(splash, kSplashTimer);
    showWindow(splash, false);
    destroyWindow(splash);
    const CmApplication* app = mGetApplication();
    if (app != nullptr && app->m_pSessionView != nullptr && app->m_pSessionView->window() != 0)
        postMessage(app->m_pSessionView->window(), 0x401, 1000, 0);
}
