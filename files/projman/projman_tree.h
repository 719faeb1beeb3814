// The project manager's tree pane without a window: the node model (labels, expanded state, the
// caret node and the item behind each node), the splitter beside it (tree width and the column
// of the active pane) and what the frame shows on the right. Hints reach it from the project
// manager document and are passed to the root item.
#pragma once
#include "base/types.h"
#include "files/projman/projman_item.h"

#include <memory>
#include <string>
#include <vector>

class CmProjManRoot;
struct CmProjManHint;

// The right-hand panes of the frame.
enum : INT4 { PROJMAN_PANE_LIST = 0, PROJMAN_PANE_DESCRIPTION = 3, PROJMAN_PANE_REPORT = 8 };

class CmProjManTreeView {
public:
    CmProjManTreeView();
    ~CmProjManTreeView();
    CmProjManTreeView(const CmProjManTreeView&) = delete;
    CmProjManTreeView& operator=(const CmProjManTreeView&) = delete;

    // First update: inserts the root with its six items and binds the panes to the Session item
    // (hint 0). Runs once.
    void mInitialUpdate();
    CmProjManRoot* mGetRoot() const { return m_root.get(); }
    // A hint broadcast by the project manager document.
    void mOnUpdate(const CmProjManHint& hint);

    // Nodes.
    ProjManNode mInsertNode(ProjManNode parent, const std::string& label, CmProjManItem* item, bool expanded);
    // Removes the node and every node under it.
    void mDeleteNode(ProjManNode node);
    bool mIsNode(ProjManNode node) const;
    std::string mGetNodeText(ProjManNode node) const;
    void mSetNodeText(ProjManNode node, const std::string& text);
    void mExpand(ProjManNode node, bool expand);
    bool mIsExpanded(ProjManNode node) const;
    std::vector<ProjManNode> mGetChildren(ProjManNode node) const;
    ProjManNode mGetParent(ProjManNode node) const;
    CmProjManItem* mGetItem(ProjManNode node) const;
    // The caret (selected) node and its item.
    ProjManNode mGetCaret() const { return m_caret; }
    CmProjManItem* mGetSelectedItem() const { return mGetItem(m_caret); }
    // Makes the node the caret: hint 1 (item left, item entered), the item's mOnSelected, hint 2.
    void mSelectNode(ProjManNode node);
    // The item is going away: the tree forgets it wherever it holds it.
    void mForgetItem(CmProjManItem* item);

    // The splitter: width in pixels of column 0 and the column of the active pane.
    INT4 mGetTreeWidth() const { return m_treeWidth; }
    void mSetTreeWidth(INT4 width) { m_treeWidth = width < 0 ? 0 : width; }
    INT4 mGetFocusPane() const { return m_focusPane; }
    void mSetFocusPane(INT4 column) { m_focusPane = column == 1 ? 1 : 0; }
    // The right-hand pane the frame shows.
    INT4 mGetRightPane() const { return m_rightPane; }
    void mSetRightPane(INT4 kind) { m_rightPane = kind; }
    // The average character width of the tree font in pixels (the unit of list widths).
    INT4 mGetAverageCharWidth() const { return m_averageWidth; }

private:
    struct Node {
        ProjManNode parent = 0;
        std::string label;
        CmProjManItem* item = nullptr;
        bool expanded = false;
        bool live = false;
    };
    Node* node(ProjManNode handle);
    const Node* node(ProjManNode handle) const;

    std::vector<Node> m_nodes{Node{}};
    std::unique_ptr<CmProjManRoot> m_root;
    ProjManNode m_caret = 0;
    INT4 m_treeWidth = 155;
    INT4 m_focusPane = 0;
    INT4 m_rightPane = PROJMAN_PANE_LIST;
    INT4 m_averageWidth = 7;
    bool m_updated = false;
};

// The program's tree pane, made with its root at first use.
CmProjManTreeView& mProjManTree();
// True when the tree pane has been made.
bool mProjManTreeExists();
// Drops the tree pane, its items and the shared item state (engine reset; tests).
void mResetProjManTree();
