#include "app/windows/quasi_modal.h"

#include "app/windows/platform_helpers.h"
#include "host/resource/strings.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <map>

using namespace host;

namespace {

struct QuasiModal {
    std::string text;
    UINT4 flags = 0;
    WindowId button = 0;
    bool cancelled = false;
    WindowId owner = 0;
};

std::map<WindowId, QuasiModal>& windows() {
    static std::map<WindowId, QuasiModal> all;
    return all;
}

WindowId g_abortWindow = 0;

LRESULT quasiModalProc(const Message& m) {
    auto it = windows().find(m.window);
    if (it == windows().end())
        return 0;
    QuasiModal& q = it->second;
    switch (m.message) {
    case WM_SETFOCUS:
        if (q.button != 0)
            setFocus(q.button);
        return 0;
    case WM_COMMAND:
        q.cancelled = true;
        return 0;
    case WM_RBUTTONDOWN:
        if (q.button == 0)
            q.cancelled = true;
        return 0;
    case WM_KEYDOWN:
        // Enter or Escape on the button counts as a click.
        if (q.button != 0 && (m.wParam == VK_RETURN || m.wParam == 0x1B)) {
            q.cancelled = true;
            return 0;
        }
        [[fallthrough]];
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (q.button == 0)
            messageBeep(MB_OK);
        return 0;
    default:
        return 0;
    }
}

} // namespace

WindowId mStartQuasiModal(const std::string& text, const std::string& caption, UINT4 flags) {
    const WindowId owner = mGetMainWindowHandle() != 0 ? mGetMainWindowHandle() : mainWindow();
    WindowSpec spec;
    spec.kind = WindowKind::Dialog;
    spec.className = "QuasiModalClass";
    spec.text = caption;
    spec.proc = quasiModalProc;
    const WindowId window = createWindow(spec);
    if (window == 0)
        return 0;
    QuasiModal& q = windows()[window];
    q.text = text;
    q.flags = flags;
    q.owner = owner;
    if (!text.empty()) {
        WindowSpec label;
        label.kind = WindowKind::Control;
        label.parent = window;
        label.className = "Static";
        label.text = text;
        createWindow(label);
    }
    if ((flags & kQuasiModalCancelButton) != 0) {
        WindowSpec button;
        button.kind = WindowKind::Control;
        button.parent = window;
        button.className = "Button";
        button.controlId = 1;
        std::string cancel;
        host::loadString(STR_CANCEL_BUTTON, cancel);
        button.text = cancel;
        button.proc = [window](const Message& m) -> LRESULT {
            // Enter or Escape pressed on the button reaches the window as its command.
            if (m.message == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == 0x1B))
                return sendMessage(window, WM_COMMAND, 1, 0);
            return 0;
        };
        q.button = createWindow(button);
    }
    showWindow(window, true);
    setFocus(q.button != 0 ? q.button : window);
    if (owner != 0)
        enableWindow(owner, false);
    return window;
}

void mEndQuasiModal(WindowId window) {
    auto it = windows().find(window);
    if (it == windows().end())
        return;
    const WindowId owner = it->second.owner;
    windows().erase(it);
    if (owner != 0 && isWindow(owner)) {
        enableWindow(owner, true);
        setFocus(owner);
    }
    destroyWindow(window);
}

bool mIsQuasiModalCancelled(WindowId window) {
    auto it = windows().find(window);
    return it != windows().end() && it->second.cancelled;
}

WindowId mStartAbort(const std::string& text) {
    if (g_abortWindow == 0)
        g_abortWindow = mStartQuasiModal(text, "KESTRIX", kQuasiModalCancelButton);
    return g_abortWindow;
}

void mEndAbort() {
    if (g_abortWindow != 0) {
        mEndQuasiModal(g_abortWindow);
        g_abortWindow = 0;
    }
}

bool mShouldPrintingContinue() {
    return g_abortWindow == 0 || !mIsQuasiModalCancelled(g_abortWindow);
}

bool mAbortProc() {
    Message message;
    while (peekMessage(message, true))
        dispatchMessage(message);
    return mShouldPrintingContinue();
}

INT4 mFindLineBreak(const char* text, INT4 length, INT4 width) {
    if (width >= length || text[width] == ' ')
        return width;
    for (INT4 p = width - 1; p > 0; --p)
        if (text[p] == ' ')
            return p;
    return width;
}
