// The project items: every node of the project manager's tree is one item that knows its label,
// its record in the project part "ProjmanSettings" and its keys in the section "ProjectManager"
// of the INI file. Items are plain objects over the tree pane's node model (projman_tree.h).
#pragma once
#include "base/persist.h"
#include "base/types.h"
#include "worksheet/owner_id.h"

#include <string>
#include <vector>

class CmIStream;
class CmProjManTreeView;
class CmProjManListView;
class CmProjManDescriptionView;
class CmProjManEditView;
namespace host::app {
struct CommandUI;
}

// A node of the tree pane; 0 is no node.
using ProjManNode = INT4;

// The item header that begins every item's record: its size (7), then the expanded, selected
// and browsed flags.
inline constexpr INT4 kItemHeaderSize = 7;

// INI section of the project manager's settings (string id).
inline constexpr UINT4 kProjManSection = 12160;

// The list columns of one item kind, shared by every item of that kind, in tenths of the tree
// pane font's average character width.
struct CmProjManColumns {
    std::vector<INT4> widths;
    INT4 count() const { return static_cast<INT4>(widths.size()); }
};

class CmProjManItem : public CmPersist {
public:
    CmProjManItem() = default;
    ~CmProjManItem() override;
    CmProjManItem(const CmProjManItem&) = delete;
    CmProjManItem& operator=(const CmProjManItem&) = delete;

    // The record: the item header alone unless the kind says more.
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;

    // The name of the kind in settings keys ("Session", "Columns", ...).
    virtual std::string mGetName() const = 0;
    // Its node became the caret: the frame shows the pane the kind uses.
    virtual void mOnSelected();
    virtual bool mIsForWorksheet(OwnerId) const { return false; }
    virtual bool mIsDesign() const { return false; }
    virtual bool mCanBrowse() const { return true; }
    // Browsing starts (on) or ends; the window to place beside the project manager, 0 for none.
    virtual INT4 mSetBrowsed(bool on);
    // The worksheet whose data window is placed beside the project manager while this item is
    // browsed (data windows are not windows of the window model); 0 for none.
    virtual OwnerId mBrowsedWorksheet() const { return 0; }
    INT4 mGetBrowseWidth() const { return m_i4BrowseWidth; }
    void mSetBrowseWidth(INT4 width) { m_i4BrowseWidth = width; }
    bool mIsBrowsed() const { return m_bBrowsed; }

    // INI settings: the item keys without columns unless the kind has list columns.
    virtual void mLoadSettings();
    virtual void mSaveSettings();
    void mReadSettings(CmProjManColumns* columns);
    void mWriteSettings(const CmProjManColumns* columns);

    // The item header; reading applies it (expands, selects, browses).
    void mReadHeader(CmIStream* stream);
    void mWriteHeader(CmIStream* stream);
    // Broadcasts hint 3 with the item when its node is the caret.
    virtual void mRefresh();
    // Makes the item's node the caret, runs mOnSelected and broadcasts hint 2.
    void mSelect();
    // Collapse All / Expand All of the tree commands.
    void mDoCollapseAll();
    void mDoExpandAll();

    // ---- What the panes ask of the item (projman_item_panes.cpp holds the base versions). ----
    // The position of the item's pop-up in the tree menu 5222 and in the list menu 5220; -1: none.
    virtual INT4 mTreeMenuPosition() const;
    virtual INT4 mListMenuPosition() const;
    // Tree pane: the node's context menu at a screen point; label edits of the node (begin: true
    // cancels; end: true accepts the new label).
    virtual void mShowContextMenu(INT4 x, INT4 y);
    virtual bool mBeginLabelEdit(UINT4 edit);
    virtual bool mEndLabelEdit(CmProjManTreeView* tree, const std::string& text);
    // Commands of the tree pane, by operation (projman_commands.h): the base versions do nothing
    // but Collapse All and Expand All, and the print and save-window updates of the base.
    virtual void mDoTreeCommand(INT4 operation);
    virtual void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui);
    // List pane: binding, leaving and refilling, cell texts and images, the user's actions on the
    // selected rows (selection in ascending row order, first = the first of them or -1).
    virtual void mShowInListPane(CmProjManListView* pane);
    virtual void mLeaveListPane(CmProjManListView* pane);
    virtual void mFillListPane(CmProjManListView* pane);
    virtual void mGetListText(INT4 row, INT4 column, std::string& text);
    virtual INT4 mGetListImage(INT4 row);
    virtual bool mCanActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                                       INT4 first);
    virtual void mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first);
    virtual bool mCanDeleteSelection(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first);
    virtual bool mBeginListLabelEdit(CmProjManListView* pane, UINT4 edit, INT4 row);
    virtual void mEndListLabelEdit(CmProjManListView* pane, const std::string& oldText,
                                   const std::string& newText, INT4 row);
    virtual void mShowListContextMenu(CmProjManListView* pane, INT4 x, INT4 y, INT4 row);
    virtual bool mGetSelectionText(CmProjManListView* pane, const std::vector<INT4>& selection, INT4 first,
                                   std::string& text);
    virtual void mDoListCommand(INT4 operation, CmProjManListView* pane, const std::vector<INT4>& selection,
                                INT4 first);
    virtual void mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                    const std::vector<INT4>& selection, INT4 first, host::app::CommandUI& ui);
    // Description form and text pane.
    virtual void mShowInDescriptionPane(CmProjManDescriptionView* form);
    virtual void mFillDescriptionPane(CmProjManDescriptionView* form);
    virtual void mStoreComments(CmProjManDescriptionView* form);
    virtual void mStoreCreator(CmProjManDescriptionView* form);
    virtual void mStoreDates(CmProjManDescriptionView* form);
    // A right click in the report pane at a screen point (the report pad's item shows its menu).
    virtual void mShowPaneContextMenu(INT4 x, INT4 y);
    virtual void mShowInEditPane(CmProjManEditView* pane);
    virtual void mLeaveEditPane(CmProjManEditView* pane);
    virtual void mFillEditPane(CmProjManEditView* pane);

    ProjManNode mGetNode() const { return m_hTreeItem; }
    CmProjManTreeView* mGetTree() const { return m_pcmTreeView; }
    // Records the node that an insert made.
    void mAttach(CmProjManTreeView* tree, ProjManNode node);

protected:
    // Begins the item's record and checks its length against the stream: a record that is
    // shorter than its header or reaches past the stream is damaged (a read exception).
    void mBeginItemRecord(CmIStream* stream);
    // The widths block: count n, then n widths. Reading takes min(n, own count) widths and
    // skips the rest; a count below 0 or widths beyond the record's end are damage.
    void mWriteWidths(CmIStream* stream, const CmProjManColumns& columns);
    void mReadWidths(CmIStream* stream, CmProjManColumns& columns);
    // Bytes left in the record being read.
    uint64_t mBytesLeft(CmIStream* stream) const;

    ProjManNode m_hTreeItem = 0;
    CmProjManTreeView* m_pcmTreeView = nullptr;
    bool m_bBrowsed = false;
    INT4 m_i4BrowseWidth = 200;
};

// Throws the stream's read exception for a record whose counts or lengths do not fit it.
[[noreturn]] void mProjManRecordDamaged();
// The position of a stream.
uint64_t mProjManStreamPosition(CmIStream* stream);
