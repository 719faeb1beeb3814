// Renaming a worksheet from the project manager's tree: the worksheet item's label edit and its
// Rename command.
#include "files/projman/projman_commands.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_tree.h"
#include "host/app/cmd_target.h"
#include "host/win/edit_control.h"
#include "host/win/msgbox.h"

namespace {
constexpr int kTitleLimit = 255;
} // namespace

bool CmProjManWorksheet::mBeginLabelEdit(UINT4 edit) {
    if (edit != 0)
        host::editSetLimit(edit, kTitleLimit);
    if (mProjManCommandAllowed())
        return false;
    host::messageBeep(host::MB_ICONEXCLAMATION);
    return true;
}

bool CmProjManWorksheet::mEndLabelEdit(CmProjManTreeView* tree, const std::string& text) {
    if (text.empty() || tree == nullptr)
        return false;
    std::string oldTitle;
    mGetNodeText(tree, m_hTreeItem, oldTitle);
    const std::string newTitle = text.substr(0, kTitleLimit);
    mProjManRenameWorksheet(oldTitle, newTitle);
    // The node keeps its label until the rename's own notice relabels it.
    return false;
}

void CmProjManWorksheet::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_RENAME && m_pcmTreeView != nullptr) {
        m_pcmTreeView->mEditLabel(m_hTreeItem);
        return;
    }
    CmProjManItem::mDoTreeCommand(operation);
}

void CmProjManWorksheet::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_RENAME) {
        ui.enable(mProjManCommandAllowed());
        return;
    }
    CmProjManItem::mUpdateTreeCommand(operation, ui);
}
