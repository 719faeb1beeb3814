// The project manager's tree pane: the node model (labels, expanded state, the caret node and the
// item behind each node), the splitter beside it (tree width and the column of the active pane)
// and what the frame shows on the right. Hints reach it from the project manager document and are
// passed to the root item. When the frame (projman_frame.h) gives it a tree control, the control
// shows the nodes and the pane handles what the user does there: selections, label edits, keys,
// context menus and the commands on the current item.
#pragma once
#include "base/types.h"
#include "files/projman/projman_item.h"
#include "host/win/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CmProjManRoot;
struct CmProjManHint;
namespace host::app {
struct CommandUI;
}

// The right-hand panes of the frame.
enum : INT4 {
    PROJMAN_PANE_LIST = 0,
    PROJMAN_PANE_HISTORY = 1,
    PROJMAN_PANE_MANAGE = 2,
    PROJMAN_PANE_DESCRIPTION = 3,
    PROJMAN_PANE_TEXT = 7,
    PROJMAN_PANE_REPORT = 8
};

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
    // Nodes are inserted with an image and the image they show while selected (indices of the
    // tree's eleven node images).
    ProjManNode mInsertNode(ProjManNode parent, const std::string& label, CmProjManItem* item, bool expanded,
                            INT4 image = 0, INT4 selectedImage = 1);
    void mSetNodeImages(ProjManNode node, INT4 image, INT4 selectedImage);
    INT4 mGetNodeImage(ProjManNode node, bool selected) const;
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

    // The splitter: width in pixels of column 0 and the column of the active pane (the
    // splitter's own while the control stands in one).
    INT4 mGetTreeWidth() const;
    void mSetTreeWidth(INT4 width);
    INT4 mGetFocusPane() const;
    void mSetFocusPane(INT4 column);
    // The right-hand pane the frame shows; setting it switches the frame's pane.
    INT4 mGetRightPane() const { return m_rightPane; }
    void mSetRightPane(INT4 kind);

    // ---- The control (projman_tree_pane.cpp). ----
    // Makes the tree control as child `id` of `parent` (the frame's splitter) and shows the nodes
    // in it; 0 when it cannot be made.
    UINT4 mCreateControl(UINT4 parent, UINT4 id, const host::Rect& rect);
    UINT4 mGetControl() const { return m_control; }
    // Starts editing the node's label in the control (nothing without the control).
    void mEditLabel(ProjManNode handle);
    // The item that the tree's commands go to.
    CmProjManItem* mGetCurrentItem() const { return m_current; }
    // The current item becomes the item of the caret node.
    void mSyncCurrentItem();
    // The context menu of the node at the screen point (fromPoint) or of the caret node.
    void mShowContextMenu(INT4 x, INT4 y, bool fromPoint);
    // Commands and their update handlers; false when the pane does not handle the id.
    bool mOnCommand(UINT4 id);
    bool mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui);
    // The project manager toolbar (40723, 40689, 40703, 40704, 40582, 40694, 40693, 40710,
    // 40690): the frame is activated with the tree as active pane, the folder is selected and
    // browsed, and the right-hand pane becomes active.
    bool mOnToolbarCommand(UINT4 id);
    bool mOnToolbarUpdate(UINT4 id, host::app::CommandUI& ui);
    // The average character width of the tree font in pixels (the unit of list widths).
    INT4 mGetAverageCharWidth() const { return m_averageWidth; }

private:
    struct Node {
        ProjManNode parent = 0;
        std::string label;
        CmProjManItem* item = nullptr;
        bool expanded = false;
        bool live = false;
        INT4 image = 0, selectedImage = 1;
        UINT4 shown = 0; // the control's node
    };
    Node* node(ProjManNode handle);
    const Node* node(ProjManNode handle) const;
    // Hint 1, the item's mOnSelected, hint 2, then the current item.
    void mRunSelection(ProjManNode handle);
    void mShowNode(ProjManNode handle);
    host::LRESULT mWindowProc(const host::Message& message);
    bool mActivateTreePane();
    void mEditCommand(UINT4 id);
    bool mEditUpdate(UINT4 id, host::app::CommandUI& ui);

    std::vector<Node> m_nodes{Node{}};
    std::unique_ptr<CmProjManRoot> m_root;
    ProjManNode m_caret = 0;
    INT4 m_treeWidth = 155;
    INT4 m_focusPane = 0;
    INT4 m_rightPane = PROJMAN_PANE_LIST;
    INT4 m_averageWidth = 7;
    bool m_updated = false;
    UINT4 m_control = 0;
    CmProjManItem* m_current = nullptr;
};

// The program's tree pane, made with its root at first use.
CmProjManTreeView& mProjManTree();
// True when the tree pane has been made.
bool mProjManTreeExists();
// Drops the tree pane, its items and the shared item state (engine reset; tests).
void mResetProjManTree();
