// What every project item does in the panes unless its kind says otherwise.
#include "files/projman/projman_commands.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "host/app/cmd_target.h"
#include "services/ksx_message.h"

#include <map>

namespace {

// "Context menu for what?"
constexpr INT4 kNoContextMenu = 1035;

// The pop-ups of the menus by the kind's settings name: tree menu 5222 and list menu 5220.
struct MenuPositions {
    INT4 tree, list;
};
const std::map<std::string, MenuPositions>& positions() {
    static const std::map<std::string, MenuPositions> p = {
        {"Project", {0, -1}},    {"Session", {1, 1}},    {"History", {2, 2}},  {"Graphs", {3, 3}},
        {"RelatedDocs", {4, 4}}, {"Worksheet", {5, -1}}, {"Columns", {6, 6}},  {"Constants", {7, 7}},
        {"Matrices", {8, 8}},    {"Worksheets", {9, 9}}, {"Report", {14, 14}},
    };
    return p;
}

const MenuPositions* positionsOf(const CmProjManItem& item) {
    auto it = positions().find(item.mGetName());
    return it == positions().end() ? nullptr : &it->second;
}

} // namespace

INT4 CmProjManItem::mTreeMenuPosition() const {
    const MenuPositions* p = positionsOf(*this);
    return p != nullptr ? p->tree : -1;
}

INT4 CmProjManItem::mListMenuPosition() const {
    const MenuPositions* p = positionsOf(*this);
    return p != nullptr ? p->list : -1;
}

void CmProjManItem::mShowContextMenu(INT4 x, INT4 y) {
    const INT4 position = mTreeMenuPosition();
    if (position < 0)
        mQueueMessage(kNoContextMenu, ERROR_MSG);
    else
        mShowPopupMenu(5222, position, x, y);
}

bool CmProjManItem::mBeginLabelEdit(UINT4) {
    return true;
}

bool CmProjManItem::mEndLabelEdit(CmProjManTreeView*, const std::string&) {
    return false;
}

void CmProjManItem::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_COLLAPSE_ALL)
        mDoCollapseAll();
    else if (operation == PMT_EXPAND_ALL)
        mDoExpandAll();
}

void CmProjManItem::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_PRINT_WINDOW || operation == PMT_SAVE_WINDOW_AS) {
        ui.setText(operation == PMT_PRINT_WINDOW ? "&Print...\tCtrl+P" : "Sa&ve As...");
        ui.enable(false);
    }
}

void CmProjManItem::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    mListSetViewType(list, 3);
    mFillListPane(pane);
}

void CmProjManItem::mLeaveListPane(CmProjManListView*) {}
void CmProjManItem::mFillListPane(CmProjManListView*) {}
void CmProjManItem::mGetListText(INT4, INT4, std::string&) {}

INT4 CmProjManItem::mGetListImage(INT4) {
    return -1;
}

bool CmProjManItem::mCanActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    return !selection.empty();
}

void CmProjManItem::mActivateSelection(CmProjManListView*, const std::vector<INT4>&, INT4) {}

bool CmProjManItem::mCanDeleteSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    return !selection.empty();
}

bool CmProjManItem::mBeginListLabelEdit(CmProjManListView*, UINT4, INT4) {
    return true;
}

void CmProjManItem::mEndListLabelEdit(CmProjManListView*, const std::string&, const std::string&, INT4) {}

void CmProjManItem::mShowListContextMenu(CmProjManListView*, INT4 x, INT4 y, INT4) {
    const INT4 position = mListMenuPosition();
    if (position < 0)
        mQueueMessage(kNoContextMenu, ERROR_MSG);
    else
        mShowPopupMenu(5220, position, x, y);
}

bool CmProjManItem::mGetSelectionText(CmProjManListView*, const std::vector<INT4>&, INT4, std::string&) {
    return false;
}

void CmProjManItem::mDoListCommand(INT4, CmProjManListView*, const std::vector<INT4>&, INT4) {}

void CmProjManItem::mUpdateListCommand(INT4 operation, CmProjManListView*, const std::vector<INT4>&, INT4,
                                       host::app::CommandUI& ui) {
    if (operation == PML_COPY) {
        ui.enable(false);
    } else if (operation == PML_PRINT_WINDOW || operation == PML_SAVE_WINDOW_AS) {
        ui.setText(operation == PML_PRINT_WINDOW ? "&Print...\tCtrl+P" : "Sa&ve As...");
        ui.enable(false);
    }
}

void CmProjManItem::mShowInDescriptionPane(CmProjManDescriptionView*) {}
void CmProjManItem::mFillDescriptionPane(CmProjManDescriptionView*) {}
void CmProjManItem::mStoreComments(CmProjManDescriptionView*) {}
void CmProjManItem::mStoreCreator(CmProjManDescriptionView*) {}
void CmProjManItem::mStoreDates(CmProjManDescriptionView*) {}
void CmProjManItem::mShowPaneContextMenu(INT4, INT4) {}
void CmProjManItem::mShowInEditPane(CmProjManEditView*) {}
void CmProjManItem::mLeaveEditPane(CmProjManEditView*) {}
void CmProjManItem::mFillEditPane(CmProjManEditView*) {}
