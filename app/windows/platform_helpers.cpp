#include "app/windows/platform_helpers.h"

#include "host/sys/disk_names.h"

#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/window_frames.h"
#include "base/assert.h"
#include "graphdoc/graph_view.h"
#include "host/cursor/cursor.h"
#include "host/vm/vm.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

using namespace host;

namespace {
UINT4 s_lastError = 0;
bool s_engineBusyCursor = false;
INT4 s_wheelLines = 0;

bool sessionRunning() {
    CmApplication* app = mGetApplication();
    return app && app->m_bSessionRunning;
}

bool activeViewIs(int kind) {
    app::View* view = sessionRunning() ? mGetActiveView() : nullptr;
    return view && view->kindTag() == kind;
}
} // namespace

WindowId mGetMainWindowHandle() {
    CMainFrame* frame = mGetMainFrame();
    return frame ? frame->window() : 0;
}

WindowId mGetMDIClientHandle() {
    CMainFrame* frame = mGetMainFrame();
    return frame ? frame->mdiClient() : 0;
}

WindowId mGetActiveMDIChild() {
    return activeMdiChild(mGetMDIClientHandle());
}

app::View* mGetActiveView() {
    auto* frame = dynamic_cast<app::FrameWnd*>(app::fromWindow(mGetActiveMDIChild()));
    app::View* view = frame ? frame->activeView() : nullptr;
    return view && isWindow(view->window()) ? view : nullptr;
}

bool mIsSessionActive() {
    return activeViewIs(kViewSession);
}
bool mIsWorksheetActive() {
    return activeViewIs(kViewWorksheet);
}
// The graph document library tags its views with the program's number for graph views.
static_assert(kViewGraph == ged::kGraphViewKind);

bool mIsGraphActive() {
    return activeViewIs(kViewGraph);
}
bool mIsProjManActive() {
    return activeViewIs(kViewProjMan);
}

void mActivateSessionFrame() {
    CmApplication* app = mGetApplication();
    if (mGetMainFrame() == nullptr || app == nullptr || app->m_pSessionView == nullptr)
        return;
    const app::FrameWnd* frame = app->m_pSessionView->frame();
    if (frame == nullptr || !isWindow(frame->window()))
        return;
    const WindowId window = frame->window();
    showWindow(window, true);
    if (showState(window) == ShowState::Minimized)
        sendMessage(mGetMDIClientHandle(), WM_MDIRESTORE, window, 0);
    sendMessage(mGetMDIClientHandle(), WM_MDIACTIVATE, window, 0);
    mRequestSessionWindowActivation();
}

bool mIsFrameActive(const app::View* view) {
    return view && view->frame() && view->frame()->window() == mGetActiveMDIChild();
}

bool mIsActiveChildIconic() {
    return sessionRunning() && mGetActiveMDIChild() != 0 &&
           showState(mGetActiveMDIChild()) == ShowState::Minimized;
}

bool mIsActiveChildZoomed() {
    return sessionRunning() && mGetActiveMDIChild() != 0 &&
           showState(mGetActiveMDIChild()) == ShowState::Maximized;
}

void mTileWindows(UINT4 option) {
    sendMessage(mGetMDIClientHandle(), WM_MDITILE, option, 0);
}
void mCascadeWindows() {
    sendMessage(mGetMDIClientHandle(), WM_MDICASCADE, 0, 0);
}
void mArrangeIcons() {
    sendMessage(mGetMDIClientHandle(), WM_MDIICONARRANGE, 0, 0);
}

LRESULT mForwardScrollMessage(WindowId window, UINT4 message, INT4 code, INT4 position, LPARAM lParam) {
    if ((message != WM_VSCROLL && message != WM_HSCROLL) || code < 0 || code > 8 || code == 5)
        return 0;
    WPARAM w = (static_cast<WPARAM>(static_cast<uint16_t>(position)) << 16) | static_cast<uint16_t>(code);
    return sendMessage(window, message, w, lParam);
}

INT4 mGetCriticalErrorInfo() {
    UINT4 code = s_lastError;
    s_lastError = 0;
    if (code <= 35)
        return static_cast<INT4>(code);
    if (code == 39 || code == 112 || code == 123)
        return 2;
    if (code == 53)
        return 3;
    return 0;
}

void mSetLastSystemError(UINT4 code) {
    s_lastError = code;
}

void mSetEngineBusyCursor(bool on) {
    s_engineBusyCursor = on;
}

void mSetCursorKind(INT4 kind) {
    CursorHandle cursor = 0;
    switch (kind) {
    case -1:
        return;
    case 0:
    case 1:
        cursor = loadSystemCursor(SYSTEM_CURSOR_ARROW);
        break;
    case 2:
        cursor = loadCursorResource(301);
        break;
    case 3:
        cursor = loadCursorResource(302);
        break;
    case 4:
        cursor = s_engineBusyCursor ? loadCursorResource(102) : loadSystemCursor(SYSTEM_CURSOR_WAIT);
        break;
    default:
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    if (cursor == 0) // a cursor resource the program lacks: the arrow rather than no cursor
        cursor = loadSystemCursor(SYSTEM_CURSOR_ARROW);
    setCursor(cursor);
}

INT4 mGetWheelScrollLines(bool force) {
    if (s_wheelLines == 0 || force)
        s_wheelLines = 3;
    return s_wheelLines;
}

void mMakeTempPathName(std::string& text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? host::programPath(tmp) : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    text = folder + text;
    if (text.size() > 512)
        text.resize(512);
}

void mEditSetSelection(host::WindowId edit, INT4 start, INT4 end, bool /*noScroll*/) {
    if (start == -1 && end == -1)
        start = end = static_cast<INT4>(host::editText(edit).size());
    host::editSetSelection(edit, start, end);
}

void mEditGetSelection(host::WindowId edit, host::WindowId* window, INT4* selectionEnd) {
    int start = 0, end = 0;
    host::editGetSelection(edit, start, end);
    if (window != nullptr)
        *window = edit;
    if (selectionEnd != nullptr)
        *selectionEnd = end;
}

void mEditPostSelection(host::WindowId edit, INT4 start, INT4 end, bool noScroll) {
    const WindowId main = mGetMainWindowHandle();
    if (main == 0) {
        mEditSetSelection(edit, start, end, noScroll);
        return;
    }
    // The two positions travel in lParam: start in the low 32 bits, end in the high ones.
    const LPARAM positions = static_cast<LPARAM>((static_cast<uint64_t>(static_cast<uint32_t>(end)) << 32) |
                                                 static_cast<uint32_t>(start));
    postMessage(main, WM_KSX_EDIT_SELECTION, static_cast<WPARAM>(edit), positions);
}

double mFreeSpaceFrom(double addressLimit, double addressUsed, double systemAvailable) {
    if (addressLimit <= 0)
        return std::max(systemAvailable, 0.0);
    return std::clamp(addressLimit - addressUsed, 0.0, std::max(systemAvailable, 0.0));
}

double mGetFreeSpace() {
    double limit = 0, used = 0;
    host::vm::addressSpace(limit, used);
    return mFreeSpaceFrom(limit, used, host::vm::availableMemoryBytes());
}

INT4 mGetFreeResources(INT4 /*kind*/) {
    return 100;
}

UINT4 mGetTempFileName(const std::string& prefix, UINT4 unique, std::string& result) {
    const auto nameFor = [&prefix](UINT4 number) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", number);
        std::string name = prefix.substr(0, 3) + hex + ".TMP";
        mMakeTempPathName(name);
        return name;
    };
    if (unique != 0) {
        result = nameFor(unique);
        return unique;
    }
    // A random start, then each following number until a name is free.
    UINT4 number = static_cast<UINT4>(std::random_device{}()) ^ static_cast<UINT4>(std::time(nullptr));
    for (int tries = 0; tries < 65536; ++tries, ++number) {
        number &= 0xFFFF;
        if (number == 0)
            continue;
        const std::string name = nameFor(number);
        // "x": made only when no file of that name exists.
        if (std::FILE* file = std::fopen(host::diskPath(name).c_str(), "wx")) {
            std::fclose(file);
            result = name;
            return number;
        }
        if (errno != EEXIST)
            break;
    }
    result.clear();
    return 0;
}
