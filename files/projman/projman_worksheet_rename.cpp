// The worksheet item's commands in the project manager's tree: renaming by label edit, closing
// the worksheet with the save question, bringing its window to the front (making it current
// first for Bring to Front), and Save As with the worksheet made current meanwhile.
#include "command/dialog/dialog_save_prompt.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_tree.h"
#include "files/worksheet_command.h"
#include "host/app/cmd_target.h"
#include "host/win/edit_control.h"
#include "host/win/msgbox.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
constexpr int kRenameTitleLimit = 255;
} // namespace

bool CmProjManWorksheet::mBeginLabelEdit(UINT4 edit) {
    if (edit != 0)
        host::editSetLimit(edit, kRenameTitleLimit);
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
    const std::string newTitle = text.substr(0, kRenameTitleLimit);
    mProjManRenameWorksheet(oldTitle, newTitle);
    // The node keeps its label until the rename's own notice relabels it.
    return false;
}

namespace {

// A new worksheet, made current, with the contents of worksheet `source` and the title "Copy of "
// and its title (made unique by the title setter); the project manager stays in front.
void duplicateWorksheet(OwnerId source) {
    CmWorksheet* original = mFindWorksheet(source);
    if (original == nullptr)
        return;
    const std::string title = original->mGetTitle().str();
    CmProjManFrame* frame = mProjManFrame();
    const host::WindowId manager = frame != nullptr ? frame->mGetWindow() : 0;
    // the new worksheet's window makes it current (the original's data leave the store for its
    // objects)
    const OwnerId copy = mCreateDeditWindow();
    original = mFindWorksheet(source);
    CmWorksheet* made = copy != 0 ? mFindWorksheet(copy) : nullptr;
    if (original == nullptr || made == nullptr)
        return;
    // the copy is made while the original is current (a current worksheet's variables would take
    // the cells into the store, which the switch to the copy then empties)
    if (made == mGetCurrentWorksheet() && !mSetCurrentWorksheet(source))
        return;
    made->mCopyFrom(*original);
    if (!mSetCurrentWorksheet(copy))
        return;
    made->mSetTitle(("Copy of " + title).c_str(), false);
    made->mSetChanged(true);
    if (manager != 0 && host::isWindow(manager))
        host::activateMdiChild(manager);
    mProjManNotifyWorksheetChanged(*made);
}

} // namespace

void CmProjManWorksheet::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_RENAME && m_pcmTreeView != nullptr) {
        m_pcmTreeView->mEditLabel(m_hTreeItem);
        return;
    }
    CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (worksheet == nullptr) {
        CmProjManItem::mDoTreeCommand(operation);
        return;
    }
    switch (operation) {
    case PMT_CLOSE:
        if (mProjManCommandAllowed())
            mCloseWorksheet(*worksheet);
        return;
    case PMT_SHOW_WORKSHEET:
        if (!mProjManCommandAllowed())
            return;
        mSetCurrentWorksheet(m_owner);
        [[fallthrough]];
    case PMT_BRING_TO_FRONT:
        // The data window comes up unminimised where it is, behind the project manager.
        mProjManBringWorksheetWindowToFront(m_owner);
        return;
    case PMT_DUPLICATE:
        if (mProjManCommandAllowed())
            duplicateWorksheet(m_owner);
        return;
    case PMT_SAVE_AS:
        if (!mProjManCommandAllowed())
            return;
        mSetTempCurrentWorksheet(m_owner, true);
        mSaveWorksheetWithPromptService(0);
        mSetTempCurrentWorksheet(0, false);
        return;
    default:
        CmProjManItem::mDoTreeCommand(operation);
        return;
    }
}

void CmProjManWorksheet::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    switch (operation) {
    case PMT_RENAME:
    case PMT_CLOSE:
    case PMT_DUPLICATE:
    case PMT_SHOW_WORKSHEET:
    case PMT_SAVE_AS:
        ui.enable(mProjManCommandAllowed());
        return;
    case PMT_SAVE_WINDOW_AS:
        ui.setText("Save Worksheet As...");
        ui.enable(mProjManCommandAllowed());
        return;
    default:
        CmProjManItem::mUpdateTreeCommand(operation, ui);
        return;
    }
}
