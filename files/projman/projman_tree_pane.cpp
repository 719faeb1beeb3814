// The tree pane's control side: the tree control that shows the nodes, the selection protocol
// from its notifications, label edits, keys, context menus, and the commands that go to the
// item of the current node.
#include "base/assert.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_edit_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "graphdoc/graph_doc.h"
#include "host/app/cmd_target.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

UINT4 CmProjManTreeView::mCreateControl(UINT4 parent, UINT4 id, const host::Rect& rect) {
    if (host::isTreeControl(m_control))
        return 0;
    const UINT4 style =
        host::TVS_HASBUTTONS | host::TVS_HASLINES | host::TVS_EDITLABELS | host::TVS_DISABLEDRAGDROP;
    m_control = host::createTreeControl(parent, id, style, rect);
    if (m_control == 0)
        return 0;
    // Eleven 16 by 16 node images, red as the transparent colour.
    const host::ImageListHandle images = host::createImageList(16, 16, 11, 0xFF0000);
    host::treeSetImageList(m_control, 0, images);
    host::treeSetImageList(m_control, 1, images);
    g_i4AvgCharWidth = host::kTreeCharWidth;
    m_averageWidth = host::kTreeCharWidth;
    // The nodes made before the control: parents come before their children.
    for (std::size_t i = 1; i < m_nodes.size(); ++i)
        if (m_nodes[i].live)
            mShowNode(static_cast<ProjManNode>(i));
    if (const Node* caret = node(m_caret))
        host::treeSelect(m_control, caret->shown);
    host::setWindowProc(m_control, [this](const host::Message& m) { return mWindowProc(m); });
    const UINT4 splitter = host::parentWindow(m_control);
    if (host::isSplitter(splitter))
        host::splitterSetColumnInfo(splitter, 0, m_treeWidth, 0);
    return m_control;
}

void CmProjManTreeView::mSetRightPane(INT4 kind) {
    m_rightPane = kind;
    if (CmProjManFrame* frame = mFindProjManFrame(m_control))
        frame->mShowPane(kind);
}

void CmProjManTreeView::mEditLabel(ProjManNode handle) {
    const Node* n = node(handle);
    if (m_control != 0 && n != nullptr && n->shown != 0)
        host::treeEditLabel(m_control, n->shown);
}

void CmProjManTreeView::mSyncCurrentItem() {
    m_current = mGetItem(m_caret);
}

host::LRESULT CmProjManTreeView::mWindowProc(const host::Message& m) {
    using namespace host;
    switch (m.message) {
    case OCM_NOTIFY: {
        auto* n = reinterpret_cast<TreeNotify*>(m.lParam);
        if (n->hdr.code == TVN_SELCHANGED) {
            mRunSelection(static_cast<ProjManNode>(n->newData));
            return 0;
        }
        if (n->hdr.code == TVN_BEGINLABELEDIT)
            return m_current == nullptr || m_current->mBeginLabelEdit(n->edit) ? 1 : 0;
        if (n->hdr.code == TVN_ENDLABELEDIT) {
            if (m_current == nullptr || n->text == nullptr || !m_current->mEndLabelEdit(this, n->text))
                return 0;
            if (Node* edited = node(static_cast<ProjManNode>(n->data)))
                edited->label = n->text;
            return 1;
        }
        return 0;
    }
    case WM_CONTEXTMENU:
        mShowContextMenu(static_cast<int16_t>(m.lParam & 0xFFFF),
                         static_cast<int16_t>((m.lParam >> 16) & 0xFFFF), true);
        return 0;
    case WM_KEYDOWN:
        if (m.wParam == VK_TAB) {
            if (CmProjManFrame* frame = mFindProjManFrame(m_control))
                frame->mActivateNextPane();
            return 0;
        }
        if (m.wParam == VK_DELETE) {
            mOnCommand(kCmdTreeClose);
            return 0;
        }
        if (m.wParam == VK_F2) {
            if (!isKeyDown(VK_SHIFT) && !isKeyDown(VK_CONTROL))
                mOnCommand(kCmdTreeRename);
            return 0;
        }
        return treeControlProc(m);
    case WM_CHAR:
        return m.wParam == '\t' ? 0 : treeControlProc(m);
    case WM_DESTROY:
        m_control = 0;
        for (Node& n : m_nodes)
            n.shown = 0;
        return treeControlProc(m);
    default:
        return treeControlProc(m);
    }
}

void CmProjManTreeView::mShowContextMenu(INT4 x, INT4 y, bool fromPoint) {
    if (m_control == 0)
        return;
    host::TreeNode shown = 0;
    if (fromPoint && x > 0) {
        int32_t cx = x, cy = y;
        host::screenToClient(m_control, cx, cy);
        shown = host::treeHitTest(m_control, cx, cy);
    } else {
        shown = host::treeCaret(m_control);
        host::Rect text;
        if (fromPoint && shown != 0 && host::treeItemRect(m_control, shown, true, text)) {
            x = text.left + 10;
            y = text.top + 10;
            host::clientToScreen(m_control, x, y);
        }
    }
    if (shown == 0 || (shown != host::treeCaret(m_control) && shown != host::treeDropHighlight(m_control)))
        return;
    CmProjManItem* item = mGetItem(static_cast<ProjManNode>(host::treeData(m_control, shown)));
    if (item == nullptr)
        return;
    m_current = item;
    item->mShowContextMenu(x, y);
}

bool CmProjManTreeView::mOnCommand(UINT4 id) {
    if (mIsProjManEditCommand(id)) {
        mProjManEditCommand(host::treeEditControl(m_control), id);
        return true;
    }
    const CmProjManCommand* command = mFindTreeCommand(id);
    if (command == nullptr)
        return mOnToolbarCommand(id);
    if (id == kCmdPrintWindow || id == kCmdSaveWindowAs)
        mSyncCurrentItem();
    if (m_current != nullptr)
        m_current->mDoTreeCommand(command->operation);
    return true;
}

bool CmProjManTreeView::mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui) {
    if (mIsProjManEditCommand(id)) {
        mProjManEditUpdate(host::treeEditControl(m_control), id, ui);
        return true;
    }
    const CmProjManCommand* command = mFindTreeCommand(id);
    if (command == nullptr)
        return mOnToolbarUpdate(id, ui);
    if (id == kCmdPrintWindow || id == kCmdSaveWindowAs)
        mSyncCurrentItem();
    if (m_current != nullptr && command->updateOperation != PMT_NONE)
        m_current->mUpdateTreeCommand(command->updateOperation, ui);
    return true;
}

// ---- the project manager toolbar ----

namespace {

bool projManActive(CmProjManFrame* frame) {
    return frame != nullptr &&
           host::activeMdiChild(host::parentWindow(frame->mGetWindow())) == frame->mGetWindow();
}

CmProjManVariableFolder* currentColumns(CmProjManRoot* root) {
    const CmWorksheet* sheet = mGetCurrentWorksheet();
    CmProjManWorksheet* item = sheet != nullptr && root->mGetWorksheets() != nullptr
                                   ? root->mGetWorksheets()->mFindItem(sheet->mGetOwner())
                                   : nullptr;
    return item != nullptr ? item->mGetColumns() : nullptr;
}

CmProjManItem* currentDesign(CmProjManRoot* root) {
    const CmWorksheet* sheet = mGetCurrentWorksheet();
    CmProjManWorksheet* item = sheet != nullptr && root->mGetWorksheets() != nullptr
                                   ? root->mGetWorksheets()->mFindItem(sheet->mGetOwner())
                                   : nullptr;
    return item != nullptr ? item->mGetDesignItem() : nullptr;
}

// The folder that a toolbar button shows; null for the buttons that browse something else.
CmProjManItem* folderOf(CmProjManRoot* root, UINT4 id) {
    switch (id) {
    case 40703:
        return root->mGetHistory();
    case 40710:
        return root->mGetSession();
    case 40689:
        return root->mGetGraphs();
    case 40693:
        return root->mGetBriefolio();
    case 40694:
        return root->mGetRelatedDocs();
    case 40690:
        return root->mGetWorksheets();
    case 40704:
        return currentColumns(root);
    default:
        return nullptr;
    }
}

bool isToolbarCommand(UINT4 id) {
    switch (id) {
    case 40723:
    case 40689:
    case 40703:
    case 40704:
    case 40582:
    case 40694:
    case 40693:
    case 40710:
    case 40690:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CmProjManTreeView::mActivateTreePane() {
    CmProjManFrame* frame = mFindProjManFrame(m_control);
    if (frame == nullptr)
        return false;
    const bool wasActive = projManActive(frame);
    if (host::showState(frame->mGetWindow()) == host::ShowState::Minimized)
        host::setShowState(frame->mGetWindow(), host::ShowState::Normal);
    host::activateMdiChild(frame->mGetWindow());
    frame->mSetActivePane(0);
    return wasActive;
}

bool CmProjManTreeView::mOnToolbarCommand(UINT4 id) {
    if (!isToolbarCommand(id) || !m_root)
        return false;
    const bool wasActive = mActivateTreePane();
    CmProjManItem* browsed = g_cmProjManBrowser.mGetBrowsedItem();
    if (id == 40582) {
        if (!wasActive && browsed != nullptr)
            g_cmProjManBrowser.mBrowse(this, browsed, false);
    } else if (id == 40723) {
        // The current worksheet's design item is browsed; without one the item being browsed.
        CmProjManItem* design = currentDesign(m_root.get());
        if (design != nullptr)
            design->mSelect();
        g_cmProjManBrowser.mBrowse(this, design != nullptr ? design : browsed, wasActive);
    } else if (CmProjManItem* folder = folderOf(m_root.get(), id)) {
        folder->mSelect();
        g_cmProjManBrowser.mBrowse(this, folder, wasActive);
    }
    if (CmProjManFrame* frame = mFindProjManFrame(m_control))
        frame->mSetActivePane(1);
    return true;
}

bool CmProjManTreeView::mOnToolbarUpdate(UINT4 id, host::app::CommandUI& ui) {
    if (!isToolbarCommand(id) || id == 40582 || !m_root)
        return false;
    const bool active = projManActive(mFindProjManFrame(m_control));
    CmProjManItem* browsed = g_cmProjManBrowser.mGetBrowsedItem();
    CmProjManItem* folder = folderOf(m_root.get(), id);
    bool enabled = true;
    bool checked = active && folder != nullptr && browsed == folder;
    if (id == 40689)
        enabled = browsed == folder || !CmGraphDoc::vcmGraphs.empty();
    if (id == 40723) {
        enabled = browsed != nullptr && browsed->mIsDesign();
        checked = active && enabled;
    }
    ui.enable(enabled);
    ui.setCheck(checked ? 1 : 0);
    return true;
}
