// The session view's window messages: creation, size, background, context menu, close, keys,
// characters, the mouse (with the drag loop that scrolls past the window's edges), the wheel and
// scroll bars, focus, the repaint timer, and activation.
#include "app/windows/session_view.h"

#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/menu_resources.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "base/cmstring.h"
#include "host/cursor/cursor.h"
#include "host/gdi/surface.h"
#include "host/win/frame_messages.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"
#include "session/line_store.h"

#include <cstdlib>

using namespace host;

host::AccelHandle g_hSessionAccel = 0;

namespace {

constexpr uint32_t WS_HSCROLL = 0x00100000, WS_VSCROLL = 0x00200000;
INT4 g_dragPasses = 0; // passes of the drag loop, counted across drags

bool isMouseMessage(uint32_t m) {
    return m >= WM_MOUSEMOVE && m <= 0x020D;
}

bool applicationRunning() {
    CmApplication* app = mGetApplication();
    return app && app->m_bSessionRunning;
}

} // namespace

CmSessionView::CmSessionView() {
    setKindTag(kViewSession);
}

CmSessionView::~CmSessionView() {
    m_shuttingDown = true;
    if (m_accel != 0)
        destroyAcceleratorTable(m_accel);
}

CmSessionView* mGetSessionView() {
    CmApplication* app = mGetApplication();
    return app ? dynamic_cast<CmSessionView*>(app->m_pSessionView) : nullptr;
}

void CmSessionView::mAttachSurface(gdi::Surface* surface) {
    m_surface = surface;
    CmSession& session = mSessionView();
    session.mStartEditor(surface);
    if (m_accel == 0)
        m_accel = mLoadSessionAccelerators();
    if (!surface)
        return;
    session.mLayout();
    surface->setScroll(gdi::ScrollBar::Horizontal, 0, 0, 100);
    surface->setScroll(gdi::ScrollBar::Vertical, 0, 0, 100);
    session.mUpdateScrollBars();
    session.mRequestPaint(16);
}

void CmSessionView::repaint() {
    if (!m_surface)
        return;
    if (frame() && showState(frame()->window()) == ShowState::Minimized)
        return;
    mSessionView().mPaint();
}

void CmSessionView::showEditMessages(bool queuedBefore) {
    // A refused edit's message (a line too long to join, a prompt that cannot be deleted) is
    // shown at once, in a message box, as the user is typing at the prompt: left queued it would
    // come out with the next command, whose run its error count would refuse. Messages queued
    // before the edit (a dialog's notes for the session) stay for the next command.
    if (!queuedBefore && !mIsCommandRunning() && !mInYieldLoop() && mHasQueuedMessages() != 0)
        mShowQueuedMessagesInBoxes();
}

void CmSessionView::afterAction() {
    repaint();
    if (m_surface)
        mSessionView().mUpdateCaret();
}

void CmSessionView::mRepaintNow() {
    if (!applicationRunning() || !m_surface)
        return;
    m_surface->invalidate(nullptr);
    mSessionView().OnDraw();
}

void CmSessionView::onInitialUpdate() {
    if (app::Document* doc = document())
        doc->setTitle(CmString(5118).str());
    // The window cannot be closed: its system menu has no Close item.
    if (frame()) {
        if (MenuHandle system = windowMenu(frame()->window())) {
            deleteMenuItem(system, SC_CLOSE, 0);
            mRemoveExtraMenuSeparators(system);
        }
    }
}

void CmSessionView::mOnActivateView(bool active) {
    if (active) {
        if (CMainFrame* main = mGetMainFrame())
            main->mLayoutToolbar(kViewSession);
        mResetMenuBar();
        if (m_accel == 0)
            m_accel = mLoadSessionAccelerators();
        g_hSessionAccel = m_accel;
    } else {
        g_hSessionAccel = mGetMainAcctable();
    }
}

bool CmSessionView::mTranslateAccelerator(const Message& message) {
    if (m_accel == 0 || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
        return false;
    if (!translateAccelerator(window(), m_accel, message))
        return false;
    // The key's characters and menu messages already queued for the window are dropped.
    Message queued;
    while (peekMessage(queued, false)) {
        const uint32_t m = queued.message;
        const bool drop =
            queued.window == window() &&
            (m == WM_CHAR || m == WM_SYSCHAR || m == WM_INITMENU || m == 0x011F /*menu select*/ ||
             m == 0x0120 /*menu char*/ || m == WM_SYSKEYDOWN || m == WM_SYSCOMMAND);
        if (!drop)
            break;
        peekMessage(queued, true);
    }
    return true;
}

void CmSessionView::onMouseDown(const Message& m) {
    setCapture(window());
    if (!m_focus)
        setFocus(window());
    const bool shift = (m.wParam & MK_SHIFT) != 0;
    const bool column = isKeyDown(VK_MENU) || (m.wParam & MK_MBUTTON) != 0 || m.message == WM_MBUTTONDOWN;
    mSessionView().mMouseDown(pointX(m.lParam), pointY(m.lParam), shift, column);
    mSessionView().mRequestPaint(1);
    afterAction();
}

void CmSessionView::onMouseMove(const Message& m) {
    CmSession& session = mSessionView();
    if (!session.mouseCaptured())
        return;
    const int x = pointX(m.lParam), y = pointY(m.lParam);
    const gdi::Rect client = m_surface ? m_surface->clientRect() : gdi::Rect{0, 0, 640, 480};
    if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) {
        dragOutside(x, y);
        return;
    }
    session.mMouseMove(x, y);
    session.mRequestPaint(1);
    afterAction();
}

// The drag loop: while the point is outside the window, the caret and the selection's end follow
// it and the text scrolls towards it; the loop takes the mouse messages itself until the button
// is released or the point comes back inside.
void CmSessionView::dragOutside(int x, int y) {
    CmSession& session = mSessionView();
    const gdi::Rect client = m_surface ? m_surface->clientRect() : gdi::Rect{0, 0, 640, 480};
    for (;;) {
        if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) {
            session.mMouseMove(x, y);
            afterAction();
            return;
        }
        session.mMouseMove(x, y);
        bool scrolled = false;
        const auto scrollBy = [&](INT4 distance, bool up) {
            INT4 lines = 1;
            if (distance < 10)
                lines = ++g_dragPasses % kSlowDragPasses == 0 ? 1 : 0;
            else if (distance > 30)
                lines = 10;
            if (lines > 0)
                scrolled = session.mScrollLines(lines, up);
        };
        if (y < client.top)
            scrollBy(client.top - y, true);
        else if (y >= client.bottom)
            scrollBy(y - client.bottom + 1, false);
        else if (x < client.left)
            session.mCursorCommand(46004, false), scrolled = true;
        else
            session.mCursorCommand(46005, false), scrolled = true;
        if (scrolled) {
            // The selection's end follows the text that scrolled under the point.
            session.mMouseMove(x, y);
            afterAction();
        }
        // The next mouse message: a release ends the drag, a move gives the new point.
        Message next;
        if (!peekMessage(next, true)) {
            const WaitResult r = getMessage(next);
            if (r == WaitResult::Quit) {
                postQuitMessage(0);
                return;
            }
            if (r == WaitResult::Starved) {
                // No more input can come: the button counts as released.
                sendMessage(window(), WM_LBUTTONUP, 0, 0);
                return;
            }
        }
        if (next.message == WM_LBUTTONUP && next.window == window()) {
            dispatchMessage(next);
            return;
        }
        if (next.window == window() && isMouseMessage(next.message)) {
            x = pointX(next.lParam);
            y = pointY(next.lParam);
            continue;
        }
        dispatchMessage(next);
    }
}

LRESULT CmSessionView::windowProc(const Message& m) {
    CmSession& session = mSessionView();
    switch (m.message) {
    case WM_CREATE:
        setWindowStyle(m.window, windowStyle(m.window) | WS_VSCROLL | WS_HSCROLL);
        return 0;
    case host::WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        defWindowProc(m);
        session.mRequestPaint(16);
        if (m_surface) {
            m_surface->invalidate(nullptr);
            session.OnDraw();
        }
        return 0;
    case WM_ERASEBKGND:
        if (m_surface && session.paintRequest() == 16) {
            const gdi::Rect c = m_surface->clientRect();
            m_surface->fillRect({c.left - 8, c.top - 8, c.right, c.bottom + 20}, session.backgroundColour());
        }
        return 1;
    case host::WM_CONTEXTMENU: {
        int x = pointX(m.lParam), y = pointY(m.lParam);
        if (m.lParam == -1 || (x == -1 && y == -1)) { // from the keyboard
            const Rect r = windowRect(window());
            x = r.left + 50;
            y = r.top + 50;
        }
        MenuHandle menu = mLoadMenuResource(5211);
        if (menu == 0)
            return 0;
        mNowInPopupMenu(1);
        if (MenuHandle popup = subMenu(menu, 0))
            if (app::Application* app = app::theApp())
                app->updateMenu(popup);
        m_trackedMenu = 5211;
        m_trackedX = x;
        m_trackedY = y;
        if (MenuHandle popup = subMenu(menu, 0); popup != 0 && mGetMainFrame() != nullptr)
            trackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, mGetMainFrame()->window());
        mNowInPopupMenu(0);
        destroyMenu(menu);
        return 0;
    }
    case WM_CLOSE:
        if (frame())
            setShowState(frame()->window(), ShowState::Minimized);
        return 0;
    case WM_NCRBUTTONUP:
        return 0;
    case WM_KEYDOWN:
        if (m.wParam == VK_CANCEL) {
            g_bUserBreak = 1;
            return 0;
        }
        if (m.wParam == VK_RETURN && session.mEnableCommands(2) == 0 && session.mOutputReadOnly(2) != 0)
            return 0;
        afterAction();
        return defWindowProc(m);
    case WM_CHAR: {
        const bool queuedBefore = mHasQueuedMessages() != 0;
        session.mOnChar(static_cast<unsigned char>(m.wParam), isKeyDown(VK_CONTROL));
        showEditMessages(queuedBefore);
        afterAction();
        return 0;
    }
    case WM_MOUSEWHEEL:
        session.mOnWheel(static_cast<int16_t>((m.wParam >> 16) & 0xFFFF), mGetWheelScrollLines(false));
        afterAction();
        return 0;
    case WM_VSCROLL:
        session.mOnVScroll(static_cast<INT4>(m.wParam & 0xFFFF),
                           static_cast<INT4>((m.wParam >> 16) & 0xFFFF));
        afterAction();
        return 0;
    case WM_HSCROLL:
        session.mOnHScroll(static_cast<INT4>(m.wParam & 0xFFFF),
                           static_cast<INT4>((m.wParam >> 16) & 0xFFFF));
        afterAction();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        onMouseDown(m);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(m);
        return 0;
    case WM_LBUTTONUP:
        if (captureWindow() == window())
            setCapture(0);
        session.mMouseUp();
        afterAction();
        return 0;
    case WM_LBUTTONDBLCLK:
        session.mDoubleClick(pointX(m.lParam), pointY(m.lParam));
        afterAction();
        return 0;
    case WM_SETFOCUS:
        defWindowProc(m);
        m_focus = true;
        if (!m_shuttingDown && m_surface)
            session.mUpdateCaret();
        return 0;
    case WM_KILLFOCUS:
        defWindowProc(m);
        m_focus = false;
        if (m_surface)
            m_surface->setCaret(0, 0, 0, 0, false);
        return 0;
    case WM_TIMER:
        if (m.wParam == 1) {
            killTimer(window(), 1);
            mRepaintNow();
            return 0;
        }
        return defWindowProc(m);
    case WM_KSX_KEY_STATE:
        setKeyDown(VK_SHIFT, (m.wParam & 1) != 0);
        setKeyDown(VK_CONTROL, (m.wParam & 2) != 0);
        setKeyDown(VK_MENU, (m.wParam & 4) != 0);
        return 0;
    case WM_KSX_START_REPAINT_TIMER:
        setTimer(window(), 1, static_cast<uint32_t>(m.wParam));
        return 0;
    case WM_COMMAND: {
        const uint32_t id = m.wParam & 0xFFFF;
        if (!onCmdMsg(id, app::CmdCode::Command, nullptr))
            if (app::Application* app = app::theApp())
                app->routeCommand(id);
        return 0;
    }
    default:
        return View::windowProc(m);
    }
}

LRESULT CmSessionFrame::windowProc(const Message& m) {
    switch (m.message) {
    case WM_CLOSE:
        // The session window cannot be closed: it is minimised instead.
        setShowState(window(), ShowState::Minimized);
        return 0;
    case WM_MDIACTIVATE:
        if (auto* view = dynamic_cast<CmSessionView*>(activeView())) {
            if (static_cast<WindowId>(m.lParam) == window())
                view->mOnActivateView(true);
            else if (static_cast<WindowId>(m.wParam) == window())
                view->mOnActivateView(false);
        }
        return CChildFrame::windowProc(m);
    case WM_WINDOWPOSCHANGED:
        defWindowProc(m);
        if (activeView())
            sendMessage(activeView()->window(), WM_WINDOWPOSCHANGED, 0, 0);
        return 0;
    default:
        return CChildFrame::windowProc(m);
    }
}

void CmSessionFrame::mOnSystemIconRightClick(int x, int y) {
    MenuHandle menu = mLoadMenuResource(5230);
    if (menu == 0)
        return;
    mNowInPopupMenu(1);
    if (MenuHandle popup = subMenu(menu, 0))
        if (app::Application* app = app::theApp())
            app->updateMenu(popup);
    m_trackedX = x;
    m_trackedY = y;
    if (MenuHandle popup = subMenu(menu, 0); popup != 0 && mGetMainFrame() != nullptr)
        trackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, mGetMainFrame()->window());
    mNowInPopupMenu(0);
    destroyMenu(menu);
}

host::AccelHandle mLoadSessionAccelerators() {
    enum : uint16_t {
        kPageUp = 0x21,
        kPageDown = 0x22,
        kEnd = 0x23,
        kHome = 0x24,
        kLeft = 0x25,
        kUp = 0x26,
        kRight = 0x27,
        kDown = 0x28,
    };
    std::vector<Accel> entries;
    const auto both = [&](uint8_t modifiers, uint16_t key, uint32_t command) {
        entries.push_back({modifiers, key, command});
        entries.push_back({static_cast<uint8_t>(modifiers | FSHIFT), key, command});
    };
    both(0, kPageUp, 46000);
    both(0, kPageDown, 46001);
    both(0, kUp, 46002);
    both(0, kDown, 46003);
    both(0, kLeft, 46004);
    both(0, kRight, 46005);
    entries.push_back({0, VK_DELETE, 46006});
    entries.push_back({FSHIFT, VK_TAB, 46009});
    both(0, kHome, 46010);
    both(0, kEnd, 46011);
    both(FCONTROL, kHome, 46012);
    both(FCONTROL, kEnd, 46013);
    both(FCONTROL, kRight, 46020);
    both(FCONTROL, kLeft, 46021);
    entries.push_back({0, VK_INSERT, 46039});
    both(FCONTROL, kPageUp, 46063);
    both(FCONTROL, kPageDown, 46064);
    entries.push_back({FCONTROL, VK_RETURN, 46082});
    entries.push_back({0, VK_F2, 46100});
    entries.push_back({FALT, VK_F2, 46105});
    entries.push_back({FCONTROL, 'A', 57642});
    entries.push_back({FCONTROL, 'C', 57634});
    entries.push_back({FCONTROL, 'V', 57637});
    entries.push_back({FCONTROL, 'X', 57635});
    return createAcceleratorTable(entries);
}
