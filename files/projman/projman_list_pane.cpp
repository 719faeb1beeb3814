#include "files/projman/projman_list_pane.h"

#include "base/assert.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_edit_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_tree.h"
#include "host/app/cmd_target.h"
#include "host/win/accel.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

namespace {

// The text of the last cell request, shared by every list pane; valid until the next request.
std::string s_cellText;

bool running() {
    return mProjManExists();
}

} // namespace

CmProjManListView::CmProjManListView(UINT4 parent, UINT4 id, const host::Rect& rect) {
    const UINT4 style = host::LVS_LIST | host::LVS_EDITLABELS | host::LVS_ALIGNLEFT | host::LVS_OWNERDATA |
                        host::LVS_NOSORTHEADER;
    m_control = host::createListControl(parent, id, style, rect);
    if (m_control != 0)
        host::setWindowProc(m_control, [this](const host::Message& m) { return mWindowProc(m); });
    mProjManAddPane(this);
}

CmProjManListView::~CmProjManListView() {
    mProjManRemovePane(this);
    if (host::isWindow(m_control)) {
        host::setWindowProc(m_control, host::listControlProc);
        host::destroyWindow(m_control);
    }
}

void CmProjManListView::mOnUpdate(const CmProjManHint& hint) {
    if (hint.m_i4Hint != 0 && !running())
        return;
    switch (hint.m_i4Hint) {
    case 0:
    case 2:
        m_pcmItem = hint.m_pcmItem;
        if (m_pcmItem != nullptr)
            m_pcmItem->mShowInListPane(this);
        break;
    case 1:
        if (hint.m_pcmPrevItem != nullptr)
            hint.m_pcmPrevItem->mLeaveListPane(this);
        break;
    case 3:
        if (hint.m_pcmItem != nullptr)
            hint.m_pcmItem->mFillListPane(this);
        break;
    case 11:
        // Taking the focus from the label edit ends it and keeps the text.
        if (host::listEditControl(m_control) != 0)
            host::setFocus(m_control);
        break;
    default:
        break;
    }
}

void CmProjManListView::mGetSelection(std::vector<INT4>& rows, INT4& first) const {
    mListGetSelection(m_control, rows, first);
}

bool CmProjManListView::mGetSelectedText(std::string& text) {
    if (m_pcmItem == nullptr)
        return false;
    std::vector<INT4> rows;
    INT4 first = -1;
    mGetSelection(rows, first);
    return m_pcmItem->mGetSelectionText(this, rows, first, text);
}

void CmProjManListView::mSelectLastRow() {
    host::sendMessage(m_control, host::WM_KEYDOWN, host::VK_END, 0);
    mListSendCtrlSpace(m_control);
}

void CmProjManListView::mOnEnterOrDoubleClick() {
    if (m_pcmItem == nullptr)
        return;
    std::vector<INT4> rows;
    INT4 first = -1;
    mGetSelection(rows, first);
    if (m_pcmItem->mCanActivateSelection(this, rows, first))
        m_pcmItem->mActivateSelection(this, rows, first);
    else
        mMessageBeep(host::MB_ICONEXCLAMATION);
}

host::LRESULT CmProjManListView::mOnNotify(void* header) {
    using namespace host;
    auto* hdr = static_cast<NotifyHeader*>(header);
    switch (hdr->code) {
    case LVN_GETDISPINFO: {
        auto* info = static_cast<ListDispInfo*>(header);
        if (m_pcmItem == nullptr)
            return 0;
        if (info->mask & LVIF_TEXT) {
            s_cellText.clear();
            if (running())
                m_pcmItem->mGetListText(info->row, info->column, s_cellText);
            if (s_cellText.size() > 255)
                s_cellText.resize(255);
            info->text = s_cellText.c_str();
        }
        if (info->mask & LVIF_IMAGE)
            info->image = running() ? m_pcmItem->mGetListImage(info->row) : 0;
        return 0;
    }
    case LVN_KEYDOWN: {
        const uint16_t key = static_cast<ListNotify*>(header)->key;
        if (key == VK_TAB) {
            if (CmProjManFrame* frame = mFindProjManFrame(m_control))
                frame->mActivateNextPane();
        } else if (key == VK_RETURN) {
            mOnEnterOrDoubleClick();
        } else if (key == VK_DELETE && m_pcmItem != nullptr) {
            std::vector<INT4> rows;
            INT4 first = -1;
            mGetSelection(rows, first);
            if (m_pcmItem->mCanDeleteSelection(this, rows, first))
                m_pcmItem->mDoListCommand(PML_CLOSE_OR_DELETE, this, rows, first);
            else
                mMessageBeep(MB_ICONEXCLAMATION);
        } else if (key == VK_F2 && !isKeyDown(VK_SHIFT) && !isKeyDown(VK_CONTROL)) {
            mOnCommand(kCmdListRename);
        }
        return 0;
    }
    case NM_DBLCLK:
        mOnEnterOrDoubleClick();
        return 0;
    case LVN_BEGINLABELEDIT: {
        auto* n = static_cast<ListNotify*>(header);
        if (m_pcmItem != nullptr && m_pcmItem->mBeginListLabelEdit(this, n->edit, listFocusedRow(m_control)))
            return 0;
        mMessageBeep(MB_ICONEXCLAMATION);
        return 1;
    }
    case LVN_ENDLABELEDIT: {
        auto* n = static_cast<ListNotify*>(header);
        if (n->text != nullptr && m_pcmItem != nullptr) {
            const std::string newText = n->text;
            const INT4 row = listFocusedRow(m_control);
            const std::string oldText = listCellText(m_control, row, 0);
            m_pcmItem->mEndListLabelEdit(this, oldText, newText, row);
        }
        return 0;
    }
    default:
        return 0;
    }
}

host::LRESULT CmProjManListView::mWindowProc(const host::Message& m) {
    if (m.message == host::OCM_NOTIFY)
        return mOnNotify(reinterpret_cast<void*>(m.lParam));
    if (m.message == host::WM_CONTEXTMENU) {
        mShowContextMenu(static_cast<int16_t>(m.lParam & 0xFFFF),
                         static_cast<int16_t>((m.lParam >> 16) & 0xFFFF));
        return 0;
    }
    if (m.message == host::WM_DESTROY)
        m_control = 0;
    return host::listControlProc(m);
}

void CmProjManListView::mShowContextMenu(INT4 x, INT4 y) {
    INT4 row = -1;
    if (x > 0) {
        int32_t cx = x, cy = y;
        host::screenToClient(m_control, cx, cy);
        row = host::listHitTest(m_control, cx, cy);
        host::Rect rect;
        // A hit on row 0 above its top edge lies on the column header.
        if (row == 0 && host::listRowRect(m_control, 0, rect) && cy < rect.top)
            row = -1;
    } else {
        row = mListFirstSelected(m_control);
        host::Rect rect;
        if (row >= 0 && host::listRowRect(m_control, row, rect)) {
            x = rect.left + 10;
            y = rect.top + 10;
            host::clientToScreen(m_control, x, y);
        }
    }
    if (row >= 0 && m_pcmItem != nullptr) {
        m_pcmItem->mShowListContextMenu(this, x, y, row);
        return;
    }
    if (mProjManTreeExists())
        mProjManTree().mShowContextMenu(x, y, false);
}

bool CmProjManListView::mOnCommand(UINT4 id) {
    const UINT4 edit = host::listEditControl(m_control);
    if (mIsProjManEditCommand(id)) {
        if (edit != 0)
            mProjManEditCommand(edit, id);
        else if (id == kCmdEditCopy)
            mOnCommand(kCmdListCopy);
        else if (id == kCmdEditSelectAll) {
            host::sendMessage(m_control, host::WM_KEYDOWN, host::VK_HOME, 0);
            mListSendKey(m_control, host::VK_END, false, true);
        }
        return true;
    }
    if (id == kCmdListRename) {
        const INT4 row = host::listFocusedRow(m_control);
        if (row >= 0)
            host::listEditLabel(m_control, row);
        return true;
    }
    if (const CmProjManCommand* command = mFindListCommand(id)) {
        if (m_pcmItem == nullptr)
            return true;
        std::vector<INT4> rows;
        INT4 first = -1;
        mGetSelection(rows, first);
        m_pcmItem->mDoListCommand(command->operation, this, rows, first);
        return true;
    }
    if (mIsTreeCommandOfListPane(id)) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mDoTreeCommand(mFindTreeCommand(id)->operation);
        return true;
    }
    return false;
}

bool CmProjManListView::mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui) {
    const UINT4 edit = host::listEditControl(m_control);
    if (mIsProjManEditCommand(id)) {
        if (edit != 0 || id == kCmdEditUndo || id == kCmdEditDelete || id == kCmdEditCut ||
            id == kCmdEditPaste || id == kCmdEditClear) {
            mProjManEditUpdate(edit, id, ui);
        } else if (id == kCmdEditCopy) {
            ui.setText("&Copy\tCtrl+C");
            mOnUpdateCommand(kCmdListCopy, ui);
        } else {
            ui.setText("Select &All\tCtrl+A");
            ui.enable(host::listRowCount(m_control) > 0);
        }
        return true;
    }
    if (const CmProjManCommand* command = mFindListCommand(id)) {
        if (m_pcmItem == nullptr)
            return true;
        std::vector<INT4> rows;
        INT4 first = -1;
        mGetSelection(rows, first);
        m_pcmItem->mUpdateListCommand(command->updateOperation, this, rows, first, ui);
        return true;
    }
    if (mIsTreeCommandOfListPane(id)) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mUpdateTreeCommand(mFindTreeCommand(id)->updateOperation, ui);
        return true;
    }
    return false;
}
