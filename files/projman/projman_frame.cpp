#include "files/projman/projman_frame.h"

#include "base/assert.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "files/projman/report_view.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "host/win/splitter.h"

namespace {

// The frame lives until a reset or until the program ends; like the tree it is not destroyed by
// the exit handlers, whose order across files would let it reach window state already gone.
CmProjManFrame* s_frame = nullptr;
std::function<UINT4()> s_reportSource;

host::Rect sized(INT4 width, INT4 height) {
    return host::Rect{0, 0, width, height};
}

} // namespace

CmProjManFrame::CmProjManFrame(UINT4 window) : m_window(window) {}

CmProjManFrame::~CmProjManFrame() {
    mDeleteRightPane();
    if (mProjManTreeExists() && mProjManTree().mGetControl() != 0 &&
        host::parentWindow(mProjManTree().mGetControl()) == m_splitter)
        host::destroyWindow(mProjManTree().mGetControl());
    if (host::isWindow(m_splitter))
        host::destroyWindow(m_splitter);
}

bool CmProjManFrame::mOnCreateClient() {
    const host::Rect area = host::windowRect(m_window);
    m_splitter =
        host::createSplitter(m_window, 1, 2, host::kSplitterFirstPane, sized(area.width(), area.height()));
    if (m_splitter == 0)
        return false;
    if (mProjManTree().mCreateControl(m_splitter, host::splitterPaneId(0, 0), sized(155, 100)) == 0)
        return false;
    m_list = std::make_unique<CmProjManListView>(m_splitter, host::splitterPaneId(0, 1), sized(300, 100));
    if (m_list->mGetControl() == 0)
        return false;
    m_i4RightPaneKind = 0;
    host::splitterRecalcLayout(m_splitter);
    return true;
}

UINT4 CmProjManFrame::mGetRightPaneWindow() const {
    return host::splitterPane(m_splitter, 0, 1);
}

void CmProjManFrame::mDeleteRightPane() {
    m_list.reset();
    m_form.reset();
    m_edit.reset();
    m_report.reset();
}

void CmProjManFrame::mShowPane(INT4 kind) {
    if (kind == m_i4RightPaneKind)
        return;
    const bool known = (kind >= 0 && kind <= 3) || kind == 7 || kind == 8;
    if (!known) {
        mAssert("false", "ProjManView", 3659);
        return;
    }
    const UINT4 report = mProjManReportWindow();
    if (m_i4RightPaneKind == 8 && report != 0) {
        // The report pad's view goes back to the main window, hidden.
        host::showWindow(report, false);
        if (host::mainWindow() != 0)
            host::setParentWindow(report, host::mainWindow());
    }
    mDeleteRightPane();
    const UINT4 id = host::splitterPaneId(0, 1);
    if (kind <= 2)
        m_list = std::make_unique<CmProjManListView>(m_splitter, id, sized(100, 100));
    else if (kind == 3)
        m_form = std::make_unique<CmProjManDescriptionView>(m_splitter, id, sized(100, 100));
    else if (kind == 7) {
        m_edit = std::make_unique<CmProjManEditView>(m_splitter, id, sized(100, 100));
        host::editSetMargins(m_edit->mGetControl(), 5, 0);
    } else {
        m_report = std::make_unique<CmProjManReportView>(m_splitter, id, sized(200, 200));
        if (report != 0) {
            host::setParentWindow(report, m_report->mGetWindow());
            host::showWindow(report, true);
        }
    }
    host::splitterRecalcLayout(m_splitter);
    if (m_report)
        m_report->mOnSize();
    m_i4RightPaneKind = kind;
    // A new pane that has not been bound yet is bound to the tree's item by the hint 2 that
    // follows; the first pane of a frame made after the tree is bound at once.
}

void CmProjManFrame::mForgetItem(CmProjManItem* item) {
    if (m_list)
        m_list->mForgetItem(item);
    if (m_form)
        m_form->mForgetItem(item);
    if (m_edit)
        m_edit->mForgetItem(item);
    if (m_report)
        m_report->mForgetItem(item);
}

void CmProjManFrame::mActivateNextPane() {
    host::splitterActivateNext(m_splitter);
}

void CmProjManFrame::mSetActivePane(INT4 column) {
    host::splitterSetActivePane(m_splitter, 0, column);
}

void CmProjManFrame::mOnPaint() {
    CmProjManHint hint;
    hint.m_i4Hint = 16;
    mProjManBroadcast(hint);
}

void CmProjManFrame::mOnSize() {
    const host::Rect area = host::windowRect(m_window);
    host::moveWindow(m_splitter, sized(area.width(), area.height()));
    host::splitterRecalcLayout(m_splitter);
    if (m_report)
        m_report->mOnSize();
}

void CmProjManFrame::mShowFrameContextMenu(INT4 x, INT4 y) {
    mProjManTree().mShowContextMenu(x, y, false);
}

bool CmProjManFrame::mOnCmdMsg(UINT4 id, host::app::CmdCode code, host::app::CommandUI* ui) {
    using host::app::CmdCode;
    int column = 0;
    host::splitterActivePane(m_splitter, nullptr, &column);
    CmProjManTreeView& tree = mProjManTree();
    const auto route = [&](auto* pane) {
        if (code == CmdCode::Command)
            return pane->mOnCommand(id);
        if (code == CmdCode::Update && ui != nullptr)
            return pane->mOnUpdateCommand(id, *ui);
        host::app::CommandUI probe;
        return pane->mOnUpdateCommand(id, probe);
    };
    bool handled = false;
    if (column == 1 && m_list)
        handled = route(m_list.get());
    else if (column == 1 && m_form)
        handled = route(m_form.get());
    else if (column == 1 && m_edit)
        handled = route(m_edit.get());
    else if (column == 1 && m_report)
        handled = mRouteToReport(id, code, ui);
    else if (column != 1)
        handled = route(&tree);
    if (handled)
        return true;
    // The toolbar's buttons work whichever pane is active.
    if (code == CmdCode::Command)
        return tree.mOnToolbarCommand(id);
    if (code == CmdCode::Update && ui != nullptr)
        return tree.mOnToolbarUpdate(id, *ui);
    return false;
}

bool CmProjManFrame::mRouteToReport(UINT4 id, host::app::CmdCode code, host::app::CommandUI* ui) {
    // The report pad's view sits in the placeholder and answers the report's commands itself.
    CmReportView* view = mReportView();
    if (view == nullptr || host::parentWindow(view->window()) != m_report->mGetWindow())
        return false;
    return view->onCmdMsg(id, code, ui);
}

CmProjManFrame* mFindProjManFrame(UINT4 window) {
    if (s_frame == nullptr)
        return nullptr;
    for (UINT4 w = window; w != 0; w = host::parentWindow(w))
        if (w == s_frame->mGetWindow())
            return s_frame;
    return nullptr;
}

CmProjManFrame* mProjManFrame() {
    return s_frame;
}

CmProjManFrame* mCreateProjManFrame(UINT4 window) {
    mDestroyProjManFrame();
    if (!host::isWindow(window))
        return nullptr;
    s_frame = new CmProjManFrame(window);
    if (!s_frame->mOnCreateClient()) {
        mDestroyProjManFrame();
        return nullptr;
    }
    // The list pane shows the item the tree has selected, or the Session item.
    CmProjManTreeView& tree = mProjManTree();
    CmProjManItem* selected = tree.mGetSelectedItem();
    if (selected != nullptr)
        selected->mOnSelected();
    CmProjManHint bind;
    bind.m_i4Hint = 0;
    bind.m_pcmItem = selected;
    if (bind.m_pcmItem == nullptr && tree.mGetRoot() != nullptr)
        bind.m_pcmItem = tree.mGetRoot()->mGetSession();
    mProjManBroadcast(bind);
    return s_frame;
}

void mDestroyProjManFrame() {
    CmProjManFrame* frame = s_frame;
    s_frame = nullptr;
    delete frame;
}

void mProjManPanesForget(CmProjManItem* item) {
    if (s_frame != nullptr)
        s_frame->mForgetItem(item);
}

void mSetProjManReportWindowSource(std::function<UINT4()> source) {
    s_reportSource = std::move(source);
}

UINT4 mProjManReportWindow() {
    const UINT4 window = s_reportSource ? s_reportSource() : 0;
    return host::isWindow(window) ? window : 0;
}
