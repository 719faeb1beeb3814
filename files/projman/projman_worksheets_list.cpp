// The Worksheets folder's list pane: the open worksheets' titles in the worksheet set's order,
// the current worksheet's row with its own image; and the folder's commands on the worksheets
// of the selected rows and on all open worksheets.
#include "base/assert.h"
#include "base/cmstring.h"
#include "command/dialog/dialog_save_prompt.h"
#include "files/dialogs/description_dialogs.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/worksheet_command.h"
#include "host/app/cmd_target.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/msgbox.h"
#include "host/win/window_place.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {
// Room beside the widest title for the row's image and its gap.
constexpr INT4 kImageRoom = 31;
// The longest worksheet title a label edit takes.
constexpr std::size_t kTitleLimit = 255;

// The open worksheets in the worksheet set's order.
std::vector<OwnerId> openWorksheets() {
    std::vector<OwnerId> owners;
    INT4 context = 0;
    const INT4 count = mGetWorkBook().mGetCount();
    INT4 visited = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr && visited++ < count;
         w = mGetWorkBook().mGetNext(&context, false))
        owners.push_back(w->mGetOwner());
    return owners;
}

void saveCurrentAs() {
    // The save-worksheet-as command of the current worksheet (the shell installs it as the
    // save service of the save question).
    mSaveWorksheetWithPromptService(0);
}

void printCurrent() {
    mPrintWorksheet();
}

void describeCurrent() {
    mShowDescriptionDialog(false);
}

// The project manager's frame window while it is the active child of the main window, else 0.
UINT4 activeProjManFrame() {
    const CmProjManFrame* frame = mProjManFrame();
    const UINT4 window = frame != nullptr ? frame->mGetWindow() : 0;
    if (window == 0 || !host::isWindow(window))
        return 0;
    return host::activeMdiChild(host::parentWindow(window)) == window ? window : 0;
}
} // namespace

void CmProjManWorksheets::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    mListSetViewType(list, 2);
    host::listSetImageList(list, host::createImageList(16, 16, 11, 0xFF0000));
    mFillListPane(pane);
}

void CmProjManWorksheets::mLeaveListPane(CmProjManListView*) {
    m_pvcmSheets.reset();
}

void CmProjManWorksheets::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    m_pvcmSheets = std::make_unique<std::vector<OwnerId>>();
    std::size_t widest = 0;
    INT4 context = 0;
    const INT4 count = mGetWorkBook().mGetCount();
    INT4 visited = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr && visited++ < count;
         w = mGetWorkBook().mGetNext(&context, false)) {
        // A worksheet being closed has lost its item already but is still in the set while
        // its close is told.
        if (mFindItem(w->mGetOwner()) == nullptr)
            continue;
        m_pvcmSheets->push_back(w->mGetOwner());
        widest = std::max(widest, w->mGetTitle().str().size());
    }
    // The one column of the view is as wide as the widest title in the list's font.
    const INT4 width = static_cast<INT4>(widest) * g_i4AvgCharWidth + kImageRoom;
    if (host::listColumnCount(list) == 0)
        host::listInsertColumn(list, 0, "", width, 0);
    else
        host::listSetColumnWidth(list, 0, width);
    mListFinishFill(list, static_cast<INT4>(m_pvcmSheets->size()), false);
}

void CmProjManWorksheets::mGetListText(INT4 row, INT4 column, std::string& text) {
    text.clear();
    if (column != 0) {
        mAssert("i4Column == 0", "ProjManWorksheets", __LINE__);
        return;
    }
    if (!m_pvcmSheets || row < 0 || row >= static_cast<INT4>(m_pvcmSheets->size()))
        return;
    if (const CmWorksheet* w = mFindWorksheet((*m_pvcmSheets)[static_cast<std::size_t>(row)]))
        text = w->mGetTitle().str();
}

OwnerId CmProjManWorksheets::mBrowsedWorksheet() const {
    const CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr ? current->mGetOwner() : 0;
}

INT4 CmProjManWorksheets::mGetListImage(INT4 row) {
    if (!m_pvcmSheets || row < 0 || row >= static_cast<INT4>(m_pvcmSheets->size()))
        return 0;
    const CmWorksheet* current = mGetCurrentWorksheet();
    const bool isCurrent = current != nullptr &&
                           current->mGetOwner() == (*m_pvcmSheets)[static_cast<std::size_t>(row)] &&
                           !mCIsTempCurrentWorksheet();
    return isCurrent ? 2 : 0;
}

// ---- Commands on the selected worksheets ----

std::vector<OwnerId> CmProjManWorksheets::mSelectedWorksheets(const std::vector<INT4>& selection) const {
    std::vector<OwnerId> owners;
    if (!m_pvcmSheets)
        return owners;
    for (INT4 row : selection)
        if (row >= 0 && row < static_cast<INT4>(m_pvcmSheets->size()))
            owners.push_back((*m_pvcmSheets)[static_cast<std::size_t>(row)]);
    return owners;
}

bool CmProjManWorksheets::mCanDeleteSelection(CmProjManListView*, const std::vector<INT4>&, INT4) {
    return mProjManCommandAllowed() && m_pvcmSheets && !m_pvcmSheets->empty();
}

bool CmProjManWorksheets::mBeginListLabelEdit(CmProjManListView*, UINT4 edit, INT4) {
    if (edit != 0)
        host::editSetLimit(edit, static_cast<int>(kTitleLimit));
    return mProjManCommandAllowed();
}

void CmProjManWorksheets::mEndListLabelEdit(CmProjManListView*, const std::string& oldText,
                                            const std::string& newText, INT4) {
    if (!newText.empty())
        mProjManRenameWorksheet(oldText, newText.substr(0, kTitleLimit));
}

void CmProjManWorksheets::mActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    mDoBringWorksheetToFront(selection);
}

void CmProjManWorksheets::mForEachMadeCurrent(const std::vector<OwnerId>& owners, void (*action)()) {
    for (OwnerId owner : owners) {
        if (mFindWorksheet(owner) == nullptr)
            continue;
        mSetTempCurrentWorksheet(owner, true);
        action();
        mSetTempCurrentWorksheet(0, false);
    }
}

void CmProjManWorksheets::mDoBringWorksheetToFront(const std::vector<INT4>& selection) {
    const std::vector<OwnerId> owners = mSelectedWorksheets(selection);
    if (owners.empty() || mFindWorksheet(owners.front()) == nullptr)
        return;
    const OwnerId owner = owners.front();
    // Beside the project manager while the folder is browsed, else brought up unminimised where
    // it is.
    if (m_bBrowsed)
        g_cmProjManBrowser.mShowWorksheet(owner);
    else
        mProjManBringWorksheetWindowToFront(owner);
    mSetCurrentWorksheet(owner);
}

void CmProjManWorksheets::mDoRestore(const std::vector<INT4>& selection) {
    mRestoreMaximizedChild();
    const std::vector<OwnerId> owners = mSelectedWorksheets(selection);
    const UINT4 main = host::mainWindow();
    const bool wasDisabled = main != 0 && host::enableWindow(main, false);
    for (auto it = owners.rbegin(); it != owners.rend(); ++it)
        if (CmWorksheet* worksheet = mFindWorksheet(*it);
            worksheet != nullptr && worksheet->mGetView() != nullptr)
            worksheet->mGetView()->mRestoreFrame();
    if (main != 0 && !wasDisabled)
        host::enableWindow(main, true);
    if (const UINT4 projMan = activeProjManFrame())
        host::activateMdiChild(projMan);
}

void CmProjManWorksheets::mDoTile(const std::vector<INT4>& selection) {
    host::Rect area = mGetFrameArea();
    const UINT4 projMan = activeProjManFrame();
    if (m_bBrowsed) {
        // To the right of the project manager's normal place.
        const CmProjManFrame* frame = mProjManFrame();
        if (frame != nullptr && host::isWindow(frame->mGetWindow())) {
            const INT4 right = host::getWindowPlacement(frame->mGetWindow()).normal.right;
            if (right > area.left && right < area.right)
                area.left = right;
        }
    }
    mTileWindows(mSelectedWorksheets(selection), projMan != 0, &area);
}

void CmProjManWorksheets::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                         const std::vector<INT4>& selection, INT4 first) {
    const std::vector<OwnerId> owners = mSelectedWorksheets(selection);
    switch (operation) {
    case PML_CLOSE_OR_DELETE:
        if (!mProjManCommandAllowed() || owners.empty())
            return;
        mCloseWorksheets(owners);
        // The closed worksheets' rows go (their items went with the close's notices).
        if (pane != nullptr && m_pvcmSheets)
            mFillListPane(pane);
        return;
    case PML_MAXIMIZE:
        if (!owners.empty())
            mRequestFrameShow(owners.front(), FrameShow::Maximized);
        return;
    case PML_MINIMIZE:
        for (auto it = owners.rbegin(); it != owners.rend(); ++it)
            mRequestFrameShow(*it, FrameShow::Minimized);
        return;
    case PML_RESTORE:
        mDoRestore(selection);
        return;
    case PML_PRINT_SELECTION:
        if (mProjManCommandAllowed())
            mForEachMadeCurrent(owners, printCurrent);
        return;
    case PML_SAVE_SELECTION_AS:
        if (mProjManCommandAllowed())
            mForEachMadeCurrent(owners, saveCurrentAs);
        return;
    case PML_SET_DESCRIPTION:
        if (mProjManCommandAllowed())
            mForEachMadeCurrent(owners, describeCurrent);
        return;
    case PML_TILE:
        mDoTile(selection);
        return;
    case PML_BRING_WORKSHEET_TO_FRONT:
        mDoBringWorksheetToFront(selection);
        return;
    default:
        CmProjManItem::mDoListCommand(operation, pane, selection, first);
        return;
    }
}

void CmProjManWorksheets::mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                             const std::vector<INT4>& selection, INT4 first,
                                             host::app::CommandUI& ui) {
    const bool rows = m_pvcmSheets && !m_pvcmSheets->empty();
    switch (operation) {
    case PML_CLOSE_OR_DELETE:
    case PML_SAVE_SELECTION_AS:
        ui.enable(mProjManCommandAllowed());
        return;
    case PML_RENAME:
        ui.enable(mProjManCommandAllowed() && selection.size() == 1);
        return;
    case PML_MAXIMIZE:
    case PML_BRING_WORKSHEET_TO_FRONT:
        ui.enable(selection.size() == 1);
        return;
    case PML_PRINT_WINDOW:
        ui.setText("&Print Worksheets...\tCtrl+P");
        ui.enable(rows);
        return;
    case PML_SAVE_WINDOW_AS:
        ui.setText("Sa&ve Worksheets As...");
        ui.enable(rows);
        return;
    default:
        CmProjManItem::mUpdateListCommand(operation, pane, selection, first, ui);
        return;
    }
}

// ---- The folder's own commands ----

void CmProjManWorksheets::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_CLOSE) {
        if (mProjManCommandAllowed())
            mCloseWorksheets(openWorksheets());
        return;
    }
    if (operation == PMT_SAVE_AS) {
        if (mProjManCommandAllowed())
            mForEachMadeCurrent(openWorksheets(), saveCurrentAs);
        return;
    }
    CmProjManItem::mDoTreeCommand(operation);
}

void CmProjManWorksheets::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_CLOSE || operation == PMT_SAVE_AS) {
        ui.enable(mProjManCommandAllowed());
        return;
    }
    CmProjManItem::mUpdateTreeCommand(operation, ui);
}
