// The session window as a window of the application: its document (which holds nothing), its MDI
// child frame (which cannot be closed) and the view bound to the session's text (`CmSession`,
// session/line_store.h). The view turns window messages into the text's actions (keys, mouse,
// wheel, scroll bars, focus, timer), routes the Edit and Editor menu commands, the section
// commands and the search dialogs, and repaints its surface after each of them.
#pragma once
#include "app/windows/child_frame.h"
#include "base/types.h"
#include "host/app/frame.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"

#include <vector>

namespace host::gdi {
class Surface;
}

class CmSession;

// The accelerator table the input pump translates with: the session's "TERACCTABLE" while the
// session view is active, the main table 14000 otherwise.
extern host::AccelHandle g_hSessionAccel;

// Message numbers of the view's window, by the values the system uses (WM_SIZE and WM_CONTEXTMENU
// are the host's).
enum : UINT4 {
    WM_ERASEBKGND = 0x0014,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_KSX_START_REPAINT_TIMER = 0x0401,
    // The state of Shift (bit 0), Ctrl (bit 1) and Alt (bit 2) as the user held them when the
    // key or click queued after this message came: the keys' state follows the queue, so that a
    // Shift let go before its Shift+End is handled still selects.
    WM_KSX_KEY_STATE = 0x0403,
};
// Mouse key flags (wParam of mouse messages).
enum : UINT4 { MK_LBUTTON = 0x01, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

class CmSessionDoc : public host::app::Document {};

class CmSessionFrame : public CChildFrame {
public:
    host::LRESULT windowProc(const host::Message& message) override;
    // The "Session Object" popup (Save and Print of the session window) at (x, y).
    void mOnSystemIconRightClick(int x, int y) override;
};

class CmSessionView : public host::app::View {
public:
    CmSessionView();
    ~CmSessionView() override;

    // Starts the session's editor on `surface` (the window's drawing surface): fonts, layout,
    // scroll bars; the view paints from then on.
    void mAttachSurface(host::gdi::Surface* surface);
    host::gdi::Surface* surface() const { return m_surface; }

    host::LRESULT windowProc(const host::Message& message) override;
    bool onCmdMsg(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui) override;
    void onInitialUpdate() override;
    // Activation: the session's toolbar, menu bar and accelerator table, or the main ones back.
    void mOnActivateView(bool active);
    // Translates a key message with the view's accelerator table; true when it became a command
    // (key messages of the same kind still queued for the window are then dropped).
    bool mTranslateAccelerator(const host::Message& message);
    // The view's accelerators before the main frame's (the application's PreTranslateMessage).
    bool PreTranslateMessage(const host::Message& message) override { return mTranslateAccelerator(message); }
    // Paints now, but only while the application runs.
    void mRepaintNow();
    bool hasFocus() const { return m_focus; }
    // The popup menu the view tracked last (5211 the context menu), and where.
    UINT4 m_trackedMenu = 0;
    int m_trackedX = 0, m_trackedY = 0;

private:
    void repaint();
    void onMouseDown(const host::Message& message);
    void onMouseMove(const host::Message& message);
    void dragOutside(int x, int y);
    void afterAction();
    // Shows in message boxes what an edit of the session queued while no command runs, unless
    // messages were queued before it (`queuedBefore`).
    void showEditMessages(bool queuedBefore);

    host::gdi::Surface* m_surface = nullptr;
    host::AccelHandle m_accel = 0;
    bool m_focus = false;
    bool m_shuttingDown = false;
};

// The view's accelerator table "TERACCTABLE": the caret keys (and their Shift forms), Del, Ins,
// Ctrl+Enter and the Edit keys.
host::AccelHandle mLoadSessionAccelerators();
// The session view of the application, or null.
CmSessionView* mGetSessionView();
// How many passes of the drag loop go by before a slow automatic scroll (the point within 10
// pixels of the window's top or bottom) moves one line.
inline constexpr INT4 kSlowDragPasses = 5001;
