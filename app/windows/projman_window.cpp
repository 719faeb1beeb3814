#include "app/windows/projman_window.h"

#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_edit_commands.h"
#include "files/projman/projman_frame.h"
#include "host/win/common_controls.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"

using namespace host;

namespace {

CmProjManFrame* projManFrameOf(WindowId window) {
    return mFindProjManFrame(window);
}

} // namespace

LRESULT CmProjManChildFrame::windowProc(const Message& m) {
    switch (m.message) {
    case WM_MDIACTIVATE:
        if (static_cast<WindowId>(m.lParam) == window())
            mOnActivate(true);
        return CChildFrame::windowProc(m);
    case WM_PAINT: {
        const LRESULT result = CChildFrame::windowProc(m);
        if (CmProjManFrame* frame = projManFrameOf(window()))
            frame->mOnPaint();
        return result;
    }
    case host::WM_SIZE: {
        const LRESULT result = CChildFrame::windowProc(m);
        if (CmProjManFrame* frame = projManFrameOf(window()))
            frame->mOnSize();
        return result;
    }
    default:
        return CChildFrame::windowProc(m);
    }
}

void CmProjManChildFrame::mOnSystemIconRightClick(int x, int y) {
    if (CmProjManFrame* frame = projManFrameOf(window()))
        frame->mShowFrameContextMenu(x, y);
}

void CmProjManChildFrame::mOnActivate(bool active) {
    if (!active)
        return;
    if (CMainFrame* main = mGetMainFrame())
        main->mLayoutToolbar(kViewProjMan);
    mResetMenuBar();
}

CmProjManView::CmProjManView() {
    setKindTag(kViewProjMan);
}

void CmProjManView::onInitialUpdate() {
    if (app::Document* doc = document())
        doc->setTitle("Project Manager");
    // The project manager cannot be closed by the user.
    if (frame() != nullptr)
        if (MenuHandle system = windowMenu(frame()->window())) {
            deleteMenuItem(system, SC_CLOSE, 0);
            mRemoveExtraMenuSeparators(system);
        }
}

bool CmProjManView::onCmdMsg(uint32_t id, app::CmdCode code, app::CommandUI* ui) {
    CmProjManFrame* frame = this->frame() != nullptr ? projManFrameOf(this->frame()->window()) : nullptr;
    if (frame != nullptr && frame->mOnCmdMsg(id, code, ui)) {
        // The panes' Undo entry also sets the Undo button's tooltip.
        if (id == kCmdEditUndo && code == app::CmdCode::Update && ui != nullptr &&
            frame->mGetReportPane() == nullptr) {
            const std::string prompt = mProjManUndoPrompt();
            mSetCommandPromptText(prompt, prompt == "Undo" ? 5911 : 5909);
        }
        return true;
    }
    return View::onCmdMsg(id, code, ui);
}
