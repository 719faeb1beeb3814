#include "app/windows/child_frame.h"

#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "host/win/frame_messages.h"
#include "host/win/message_queue.h"

using namespace host;

LRESULT CChildFrame::windowProc(const Message& m) {
    switch (m.message) {
    case WM_CLOSE:
        if (mIsSessionActive() || mIsProjManActive())
            return 0;
        OnClose();
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (m.wParam == HTSYSMENU) {
            sendMessage(window(), WM_CLOSE, 0, 0);
            return 0;
        }
        return defWindowProc(m);
    case WM_NCRBUTTONUP:
        if (m.wParam == HTSYSMENU)
            mOnSystemIconRightClick(pointX(m.lParam), pointY(m.lParam));
        else if (m.wParam == HTCAPTION)
            m_trackedX = pointX(m.lParam), m_trackedY = pointY(m.lParam);
        return 0;
    case WM_MDIACTIVATE:
        // A data window made active lays the main toolbar out for data windows and puts its
        // Editor menu in the menu bar.
        if (static_cast<WindowId>(m.lParam) == window() && activeView() != nullptr &&
            activeView()->kindTag() == kViewWorksheet) {
            if (CMainFrame* main = mGetMainFrame())
                main->mLayoutToolbar(kViewWorksheet);
            mResetMenuBar();
        }
        break;
    case WM_COMMAND: {
        uint32_t id = m.wParam & 0xFFFF;
        if (isFrameSystemCommand(id)) {
            postMessage(window(), WM_SYSCOMMAND, m.wParam, m.lParam);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return MDIChildWnd::windowProc(m);
}

void CChildFrame::mOnSystemIconRightClick(int, int) {}

void CChildFrame::mDestroyFrame() {
    sendMessage(parentWindow(window()), WM_MDIDESTROY, window(), 0);
}

void mRestoreChildFrame(WindowId frame) {
    sendMessage(parentWindow(frame), WM_MDIRESTORE, frame, 0);
}

bool mIsChildFrameZoomed(WindowId frame) {
    return showState(frame) == ShowState::Maximized;
}
