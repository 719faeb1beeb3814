// The concrete project items: the six under the root (Session, History, Graphs, the report pad,
// Related Documents, Worksheets), one item per open worksheet and the Columns, Constants and
// Matrices folders under each worksheet.
#pragma once
#include "files/projman/projman_design.h"
#include "files/projman/projman_item.h"
#include "files/projman/report_view.h"
#include "worksheet/owner_id.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CmWorksheet;

// The state that every item of a kind shares for the whole run: list columns, sort flags.
struct CmProjManKinds {
    CmProjManColumns session{{360, 430}};
    CmProjManColumns history{{1150}};
    CmProjManColumns graphs{{360, 430}};
    CmProjManColumns relatedDocs{{360, 430}};
    CmProjManColumns columns{{150, 65, 70, 70, 55, 570}};
    CmProjManColumns constants{{150, 65, 200, 570}};
    CmProjManColumns matrices{{150, 55, 70, 75, 570}};
    bool columnsSortByName = false;
    bool columnsShowHidden = true;
    bool constantsSortByName = false;
    bool matricesSortByName = false;
};
CmProjManKinds& mProjManKinds();
void mResetProjManKinds();

// Session: its list's two columns and the order of its rows (0 by worksheet, 1 by order in the
// session, 2 by title).
// An item whose list is sorted by a key (0 to 2) kept in its record after its column widths and
// in the INI file under `sortKeyName`.
class CmProjManSortedItem : public CmProjManItem {
public:
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings() override;
    void mSaveSettings() override;
    INT4 m_i4SortKey;

protected:
    CmProjManSortedItem(INT4 defaultKey, const char* sortKeyName)
        : m_i4SortKey(defaultKey), m_sortKeyName(sortKeyName) {}
    // The column widths shared by every item of this kind.
    virtual CmProjManColumns& mKindColumns() const = 0;

private:
    const char* m_sortKeyName;
};

// Session: one list row per section of the session window (the output of one command, with its
// title and worksheet), in the order of the sort key; the rows' commands go to the sections'
// line ranges or to their graphs.
class CmProjManSession : public CmProjManSortedItem {
public:
    CmProjManSession() : CmProjManSortedItem(1, "SessionSortKey") {}
    ~CmProjManSession() override;
    std::string mGetName() const override { return "Session"; }
    // Its list pane is of its own kind (2).
    void mOnSelected() override;
    void mLoadSettings() override;
    void mSaveSettings() override;
    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    bool mCanActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                               INT4 first) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row) override;
    void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText, const std::string& newText,
                           INT4 row) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mUpdateListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                            INT4 first, host::app::CommandUI& ui) override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // Browsing shows the session window's frame (Session) or the frontmost graph's (Graphs).
    INT4 mSetBrowsed(bool on) override;
    INT4 mGetListImage(INT4 row) override;

    // The section start lines of the rows (null while no list shows them).
    const std::vector<INT4>* mGetRows() const { return m_pvi4Rows.get(); }
    // The line ranges of the selected rows' sections (ascending when `sorted`); a range that
    // starts right after the previous one's end extends it.
    std::vector<std::pair<INT4, INT4>> mLineRanges(const std::vector<INT4>& selection, bool sorted) const;

protected:
    CmProjManColumns& mKindColumns() const override;

private:
    INT4 mSectionOfRow(INT4 row) const;
    void mDoCopy(const std::vector<INT4>& selection);
    void mDoGoTo(const std::vector<INT4>& selection);
    void mDoAppendToReport(const std::vector<INT4>& selection);

    std::unique_ptr<std::vector<INT4>> m_pvi4Rows;
    bool m_bIncludeClosedGraphs = false;
};

// History: one list row per line of the command history.
class CmProjManHistory : public CmProjManItem {
public:
    ~CmProjManHistory() override;
    std::string mGetName() const override { return "History"; }
    // Its list pane is of its own kind (1).
    void mOnSelected() override;
    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    bool mGetSelectionText(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first,
                           std::string& text) override;
    bool mCanActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                               INT4 first) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mUpdateListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                            INT4 first, host::app::CommandUI& ui) override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;

private:
    UINT4 m_list = 0;
};

// Graphs: one list row per open graph, its name and its worksheet's title, sorted 0 by
// worksheet, 1 by order of creation, 2 by name.
class CmProjManGraphs : public CmProjManSortedItem {
public:
    CmProjManGraphs() : CmProjManSortedItem(0, "GraphsSortKey") {}
    ~CmProjManGraphs() override;
    std::string mGetName() const override { return "Graphs"; }
    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    bool mCanActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                               INT4 first) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row) override;
    void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText, const std::string& newText,
                           INT4 row) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mUpdateListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                            INT4 first, host::app::CommandUI& ui) override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // Browsing shows the session window's frame (Session) or the frontmost graph's (Graphs).
    INT4 mSetBrowsed(bool on) override;

    // The graph positions of the rows (null while no list shows them).
    const std::vector<INT4>* mGetRows() const { return m_pvi4Rows.get(); }

protected:
    CmProjManColumns& mKindColumns() const override;

private:
    std::vector<INT4> mPositions(const std::vector<INT4>& selection) const;
    void mDoCopy(const std::vector<INT4>& selection);
    void mTile(const std::vector<INT4>& selection, bool withWorksheet);

    std::unique_ptr<std::vector<INT4>> m_pvi4Rows;
};

// The report pad: selecting it shows the report in the right-hand pane, where the report's view
// has it as owner of its print, save and word-processor commands.
class CmProjManBriefolio : public CmProjManItem, public CmReportOwner {
public:
    ~CmProjManBriefolio() override;
    std::string mGetName() const override { return "Report"; }
    void mOnSelected() override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    void mShowPaneContextMenu(INT4 x, INT4 y) override;

    // The report written as a rich-text file and opened with the desktop's program; true when
    // that was started.
    bool mCopyToWordProcessor();
    void mDoCopyToWordProcessor() override;
    // The copy, then (only when it was started) a new, empty report.
    void mDoMoveToWordProcessor() override;
    void mDoPrint() override;
    void mDoSaveAs() override;
    void mUpdatePrint(host::app::CommandUI& ui) override;
    void mUpdateSaveAs(host::app::CommandUI& ui) override;
};

// Related Documents: one list row per entry of the related-documents list, in its order.
class CmProjManRelatedDocs : public CmProjManItem {
public:
    std::string mGetName() const override { return "RelatedDocs"; }
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings() override;
    void mSaveSettings() override;

    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row) override;
    void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText, const std::string& newText,
                           INT4 row) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mDoTreeCommand(INT4 operation) override;
};

// The three folders under a worksheet. Their own record is the item header alone; the kind's
// shared list settings travel in a separate record (mReadKindRecord / mWriteKindRecord). Selected,
// a folder lists the worksheet's variables of its kind that are in use, one row each, by number
// or by name; the commands on the selected rows open the worksheet window's column dialogs, go
// to a column and rename a variable in place.
class CmProjManVariableFolder : public CmProjManItem {
public:
    enum Kind { COLUMNS, CONSTANTS, MATRICES };
    explicit CmProjManVariableFolder(Kind kind, OwnerId owner = 0);
    ~CmProjManVariableFolder() override;
    std::string mGetName() const override;
    Kind mGetKind() const { return m_kind; }
    OwnerId mGetOwner() const { return m_owner; }
    // The Columns folder, browsed, shows its worksheet beside the project manager.
    OwnerId mBrowsedWorksheet() const override { return m_kind == COLUMNS ? m_owner : 0; }
    // The worksheet's variable kind of the folder: 3 columns, 2 constants, 4 matrices.
    INT4 mVariableKind() const;
    void mLoadSettings() override;
    void mSaveSettings() override;
    // The kind's settings record: widths block, sort-by-name byte and (Columns) show-hidden byte.
    void mReadKindRecord(CmIStream* stream);
    void mWriteKindRecord(CmIStream* stream);
    CmProjManColumns& mColumns() const;
    // The kind's shared sort flag.
    bool& mSortByName() const;

    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    bool mCanActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                               INT4 first) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row) override;
    void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText, const std::string& newText,
                           INT4 row) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mUpdateListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                            INT4 first, host::app::CommandUI& ui) override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // The variable numbers of the rows, in row order; null while the folder is not in the list pane.
    const std::vector<INT4>* mGetRowOrder() const { return m_pvi4Order.get(); }

private:
    // The variable numbers of the selected rows, in row order, and the variable of `first`.
    std::vector<INT4> mSelectedNumbers(const std::vector<INT4>& selection, INT4 first,
                                       INT4& firstNumber) const;
    // Whether the variable belongs in the list.
    bool mIsListed(const CmWorksheet& worksheet, INT4 number) const;
    void mDoGoTo(const std::vector<INT4>& selection, INT4 first);
    void mDoPrint();

    Kind m_kind;
    OwnerId m_owner;
    std::unique_ptr<std::vector<INT4>> m_pvi4Order;
};

class CmProjManWorksheet : public CmProjManItem {
public:
    explicit CmProjManWorksheet(OwnerId owner) : m_owner(owner) {}
    ~CmProjManWorksheet() override;
    std::string mGetName() const override { return "Worksheet"; }
    bool mIsForWorksheet(OwnerId owner) const override { return owner == m_owner; }
    OwnerId mGetOwner() const { return m_owner; }
    // Inserts the node (labelled with the worksheet's title) and the three folders under it.
    ProjManNode mInsert(CmProjManTreeView* tree, ProjManNode parent, const std::string& title);
    // The record: the item header, the three folders' records and the Design item's record
    // when there is one (read only when the item has one at reading time).
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    CmProjManVariableFolder* mGetColumns() const { return m_columns.get(); }
    CmProjManVariableFolder* mGetConstants() const { return m_constants.get(); }
    CmProjManVariableFolder* mGetMatrices() const { return m_matrices.get(); }
    CmProjManDesign* mGetDesignItem() const { return m_design.get(); }
    // The description form shows and stores the worksheet's folder, creator, dates and comments.
    void mOnSelected() override;
    void mShowInDescriptionPane(CmProjManDescriptionView* form) override;
    void mFillDescriptionPane(CmProjManDescriptionView* form) override;
    void mStoreComments(CmProjManDescriptionView* form) override;
    void mStoreCreator(CmProjManDescriptionView* form) override;
    void mStoreDates(CmProjManDescriptionView* form) override;
    // Renaming from the tree: the label edit (255 characters) is allowed while a session command
    // may run, else refused with a beep; a non-empty new label renames the worksheet through the
    // worksheet windows' title check, and the node follows the rename's own notice.
    bool mBeginLabelEdit(UINT4 edit) override;
    bool mEndLabelEdit(CmProjManTreeView* tree, const std::string& text) override;
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // Makes the Design item the worksheet's design needs (none without a design).
    void mCreateDesign();
    // The worksheet's design changed: a Design item of another family goes, a missing one is
    // made, and a shown summary is refreshed.
    void mUpdateDesign();
    // The same when the worksheet gained or lost its design, or its design changed family, since
    // the Design item was made; nothing otherwise.
    void mRecheckDesign();

private:
    OwnerId m_owner;
    std::unique_ptr<CmProjManVariableFolder> m_columns, m_constants, m_matrices;
    std::unique_ptr<CmProjManDesign> m_design;
};

// Worksheets: one worksheet item per open worksheet, in the worksheet set's order.
class CmProjManWorksheets : public CmProjManItem {
public:
    ~CmProjManWorksheets() override;
    std::string mGetName() const override { return "Worksheets"; }
    // Its list pane is of the kind it shares with the Session item (2).
    void mOnSelected() override;
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings() override;
    void mSaveSettings() override;

    // Hints 4, 5, 6 and 8.
    // Browsed, the folder shows the current worksheet beside the project manager.
    OwnerId mBrowsedWorksheet() const override;
    void mAddWorksheet(OwnerId owner);
    void mRemoveWorksheet(OwnerId owner);
    void mRenameWorksheet(OwnerId owner);
    // Hint 17: the worksheet's design changed; without a worksheet (0), each worksheet's Design
    // item is checked against its design (a command made or removed one).
    void mUpdateWorksheetDesign(OwnerId owner);
    // Brings the items in line with the open worksheets: items for worksheets opened while the
    // hints did not run are added, those of closed worksheets removed.
    void mSynchronize();
    CmProjManWorksheet* mFindItem(OwnerId owner) const;
    std::vector<CmProjManWorksheet*> mItems() const;
    // Hint 15: when the caret is a folder of the current worksheet and nothing is pending, the
    // frame is asked to paint and the worksheet becomes pending (many changes, one refresh).
    void mInvalidateCurrentWorksheet();
    // Hint 16 (the frame paints): the pending worksheet's shown folder refills; pending is cleared.
    void mRefreshPendingWorksheet();

    // The list pane: one row per open worksheet in the worksheet set's order, its title and the
    // current worksheet's image (the row table is kept while the pane shows the folder).
    void mShowInListPane(CmProjManListView* pane) override;
    void mLeaveListPane(CmProjManListView* pane) override;
    void mFillListPane(CmProjManListView* pane) override;
    void mGetListText(INT4 row, INT4 column, std::string& text) override;
    INT4 mGetListImage(INT4 row) override;

    // The commands on the selected rows' worksheets: close them together (one question about
    // unsaved changes), bring the first to the front and make it current, maximise the first,
    // minimise or restore them (last selected first), print, save or describe each (made current
    // meanwhile), tile them; a row's label edit renames its worksheet. The session's commands
    // wait while a session command may not run.
    bool mCanDeleteSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                             INT4 first) override;
    bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row) override;
    void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText, const std::string& newText,
                           INT4 row) override;
    void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first) override;
    void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                        INT4 first) override;
    void mUpdateListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                            INT4 first, host::app::CommandUI& ui) override;
    // The folder's own commands: "Close All Worksheets" and "Save All Worksheets As...".
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // The worksheets of the selected rows, in the order of the rows; rows outside the row table
    // are passed over.
    std::vector<OwnerId> mSelectedWorksheets(const std::vector<INT4>& selection) const;

private:
    void mDoBringWorksheetToFront(const std::vector<INT4>& selection);
    void mDoRestore(const std::vector<INT4>& selection);
    void mDoTile(const std::vector<INT4>& selection);
    // Runs `action` once for each worksheet with it made current meanwhile.
    void mForEachMadeCurrent(const std::vector<OwnerId>& owners, void (*action)());

    std::vector<std::unique_ptr<CmProjManWorksheet>> m_items;
    // The row table of the list pane; null while the pane does not show the folder.
    std::unique_ptr<std::vector<OwnerId>> m_pvcmSheets;
    // The worksheet marked by hint 15 for a refresh at the next paint (0: none).
    OwnerId m_pendingSheet = 0;
    // Until the first worksheet item is added: that one expands the folder's node, later ones
    // (the one that replaces the last worksheet closed too) leave it as the user left it.
    bool m_expandOnFirstAdd = true;
};
