// Tree controls (class "SysTreeView32"): nodes with a label, item data, an expanded state and a
// parent, one caret (selected) node, a drop-highlighted node, rows of 16 pixels for the nodes that
// are visible (every ancestor expanded), and label editing in an edit control. Changes the user
// makes go to the parent as WM_NOTIFY (TreeNotify). The control's own key handling is
// treeControlProc, which a window that takes the control over calls for default processing.
#pragma once
#include "host/win/common_controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Tree styles, by the values the system uses.
enum : uint32_t {
    TVS_HASBUTTONS = 0x0001,
    TVS_HASLINES = 0x0002,
    TVS_LINESATROOT = 0x0004,
    TVS_EDITLABELS = 0x0008,
    TVS_DISABLEDRAGDROP = 0x0010,
    TVS_SHOWSELALWAYS = 0x0020,
};

using TreeNode = uint32_t; // 0: no node

inline constexpr int32_t kTreeRowHeight = 16;
inline constexpr int32_t kTreeIndent = 19;
inline constexpr int32_t kTreeImageWidth = 16;
// Width of one character of a label in the control's metrics.
inline constexpr int32_t kTreeCharWidth = 7;

struct TreeNotify {
    NotifyHeader hdr;
    TreeNode oldNode = 0, newNode = 0; // TVN_SELCHANGED
    LPARAM oldData = 0, newData = 0;
    TreeNode node = 0; // label edits: the node
    LPARAM data = 0;
    WindowId edit = 0;
    const char* text = nullptr; // TVN_ENDLABELEDIT: the new label; null when the edit was cancelled
};

WindowId createTreeControl(WindowId parent, uint32_t id, uint32_t style, const Rect& rect);
bool isTreeControl(WindowId window);
// Default processing: Up and Down move the caret through the visible nodes, Left collapses,
// Right expands; everything else goes to defWindowProc.
LRESULT treeControlProc(const Message& message);

// Inserts a node as the last child of `parent` (0: a top node).
TreeNode treeInsert(WindowId tree, TreeNode parent, const std::string& text, LPARAM data);
// Deletes the node and its children; when the caret goes, no node is selected (no notification).
bool treeDelete(WindowId tree, TreeNode node);
bool treeIsNode(WindowId tree, TreeNode node);
std::string treeText(WindowId tree, TreeNode node);
bool treeSetText(WindowId tree, TreeNode node, const std::string& text);
LPARAM treeData(WindowId tree, TreeNode node);
TreeNode treeParent(WindowId tree, TreeNode node);
std::vector<TreeNode> treeChildren(WindowId tree, TreeNode parent); // 0: the top nodes
bool treeExpand(WindowId tree, TreeNode node, bool expand);
bool treeIsExpanded(WindowId tree, TreeNode node);

TreeNode treeCaret(WindowId tree);
// Makes the node the caret; TVN_SELCHANGED goes to the parent when the caret changes.
bool treeSelect(WindowId tree, TreeNode node);
void treeSetDropHighlight(WindowId tree, TreeNode node);
TreeNode treeDropHighlight(WindowId tree);

// The nodes shown, in display order, and their rows (the first row at the top of the client area).
std::vector<TreeNode> treeVisibleNodes(WindowId tree);
// The node's row (whole width) or its label's rectangle, in client coordinates; false when the
// node is not shown.
bool treeItemRect(WindowId tree, TreeNode node, bool textOnly, Rect& rect);
// The node on the row at client point (x, y), or 0.
TreeNode treeHitTest(WindowId tree, int32_t x, int32_t y);

// Begins editing the node's label (the style must have TVS_EDITLABELS): TVN_BEGINLABELEDIT goes to
// the parent and a nonzero answer cancels; otherwise an edit control holding the label, all of it
// selected, is made and returned (0 when cancelled). The edit ends with Enter (kept), Escape
// (cancelled) or when it loses the focus (kept).
WindowId treeEditLabel(WindowId tree, TreeNode node);
WindowId treeEditControl(WindowId tree);
// Ends the open label edit: TVN_ENDLABELEDIT with the text (null when cancelled); a nonzero answer
// to a kept edit sets the label. True when the label was set.
bool treeEndLabelEdit(WindowId tree, bool cancel);

// The node whose label is being edited, 0 when no edit is open.
TreeNode treeEditingNode(WindowId tree);
// The node's image and the image it shows while selected, as indices into the normal image list
// (-1: none, as a node inserted without images has).
bool treeSetItemImage(WindowId tree, TreeNode node, int image, int selectedImage);
int treeItemImage(WindowId tree, TreeNode node, bool selected);
// The normal (0) and state (1) image lists.
ImageListHandle treeSetImageList(WindowId tree, int which, ImageListHandle list);
ImageListHandle treeImageList(WindowId tree, int which);

} // namespace host
