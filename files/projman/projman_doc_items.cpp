// What the report pad's item and the Related Documents item do in the panes: the report's menu
// commands (print, save, word processor) and the related documents' rows with their commands.
#include "base/assert.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
#include "files/projman/report_view.h"
#include "host/app/cmd_target.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"

namespace {

// The most characters of a path or address typed into a row.
constexpr int kPathEditLimit = 260;

// Non-printable characters (line breaks, tabs) shown as blanks in a list cell.
std::string printableItem(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

} // namespace

// ---- report pad ----

CmProjManBriefolio::~CmProjManBriefolio() {
    if (CmReportView* view = mReportView(); view != nullptr && view->mGetOwner() == this)
        view->mSetOwner(nullptr);
}

void CmProjManBriefolio::mDoTreeCommand(INT4 operation) {
    switch (operation) {
    case PMT_COPY_TO_WORD_PROCESSOR:
        mDoCopyToWordProcessor();
        break;
    case PMT_MOVE_TO_WORD_PROCESSOR:
        mDoMoveToWordProcessor();
        break;
    case PMT_PRINT:
        mDoPrint();
        break;
    case PMT_SAVE_AS:
        mDoSaveAs();
        break;
    default:
        CmProjManItem::mDoTreeCommand(operation);
    }
}

void CmProjManBriefolio::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_PRINT_WINDOW)
        mUpdatePrint(ui);
    else if (operation == PMT_SAVE_WINDOW_AS)
        mUpdateSaveAs(ui);
    else
        CmProjManItem::mUpdateTreeCommand(operation, ui);
}

void CmProjManBriefolio::mShowPaneContextMenu(INT4 x, INT4 y) {
    mShowPopupMenu(5220, 14, x, y);
}

bool CmProjManBriefolio::mCopyToWordProcessor() {
    return mGetReportDoc().mCopyToWordProcessor();
}

void CmProjManBriefolio::mDoCopyToWordProcessor() {
    mCopyToWordProcessor();
}

void CmProjManBriefolio::mDoMoveToWordProcessor() {
    if (mCopyToWordProcessor())
        mGetReportDoc().mStartNewReport();
}

void CmProjManBriefolio::mDoPrint() {
    if (CmReportView* view = mReportView())
        view->onCmdMsg(kCmdPrintWindow, host::app::CmdCode::Command, nullptr);
}

void CmProjManBriefolio::mDoSaveAs() {
    if (CmReportView* view = mReportView())
        view->mSaveReportAs();
}

void CmProjManBriefolio::mUpdatePrint(host::app::CommandUI& ui) {
    ui.setText("&Print Report...\tCtrl+P");
    ui.enable(true);
}

void CmProjManBriefolio::mUpdateSaveAs(host::app::CommandUI& ui) {
    ui.setText("Sa&ve Report As...");
    ui.enable(true);
}

// ---- Related Documents ----

void CmProjManRelatedDocs::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    const INT4* widths = mProjManKinds().relatedDocs.widths.data();
    mListInsertColumn(list, 0, "Document", widths);
    mListInsertColumn(list, 1, "Description", widths);
    mFillListPane(pane);
}

void CmProjManRelatedDocs::mLeaveListPane(CmProjManListView* pane) {
    mListGetColumnWidths(pane->mGetControl(), 2, mProjManKinds().relatedDocs.widths.data());
}

void CmProjManRelatedDocs::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    mListFinishFill(list, mGetRelatedDocs().mGetCount(), false);
}

void CmProjManRelatedDocs::mGetListText(INT4 row, INT4 column, std::string& text) {
    if (column == 0)
        text = mGetRelatedDocs().mGetPath(row);
    else if (column == 1)
        text = printableItem(mGetRelatedDocs().mGetDescription(row));
    else
        mAssert("false", "ProjManRelatedDocs", __LINE__);
}

bool CmProjManRelatedDocs::mBeginListLabelEdit(CmProjManListView*, UINT4 edit, INT4) {
    if (edit != 0)
        host::editSetLimit(edit, kPathEditLimit);
    return true;
}

void CmProjManRelatedDocs::mEndListLabelEdit(CmProjManListView*, const std::string&,
                                             const std::string& newText, INT4 row) {
    mGetRelatedDocs().mSetPath(row, newText);
}

void CmProjManRelatedDocs::mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                                              INT4 first) {
    mDoListCommand(PML_OPEN_DOCUMENT, pane, selection, first);
}

void CmProjManRelatedDocs::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                          const std::vector<INT4>& selection, INT4 first) {
    CmRelatedDocList& docs = mGetRelatedDocs();
    switch (operation) {
    case PML_CLOSE_OR_DELETE:
        docs.mRemoveSelection(selection);
        // The rows' states belong to the entries that were there: cleared, so that no entry that
        // took a removed one's row shows as selected; the refill then focuses the first row.
        host::listSetRowState(pane->mGetControl(), -1, host::LVIS_SELECTED | host::LVIS_FOCUSED, 0);
        mFillListPane(pane);
        break;
    case PML_OPEN_DOCUMENT:
        for (INT4 row : selection)
            docs.mOpen(row);
        break;
    case PML_SET_DESCRIPTION:
        if (first >= 0) {
            docs.mEditDescription(first);
            mFillListPane(pane);
        }
        break;
    default:
        break;
    }
}

void CmProjManRelatedDocs::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_ADD_DOCUMENT)
        mGetRelatedDocs().mAdd(RELATED_DOC_FILE);
    else if (operation == PMT_ADD_INTERNET_ADDRESS)
        mGetRelatedDocs().mAdd(RELATED_DOC_ADDRESS);
    else
        CmProjManItem::mDoTreeCommand(operation);
}
