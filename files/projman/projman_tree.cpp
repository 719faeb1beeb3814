#include "files/projman/projman_tree.h"

#include "files/projman/projman_browser.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_root.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"

#include <algorithm>

CmProjManTreeView::CmProjManTreeView() = default;

CmProjManTreeView::~CmProjManTreeView() {
    // The items delete their nodes as they go; the root goes last.
    m_root.reset();
    if (host::isWindow(m_control)) {
        host::setWindowProc(m_control, host::treeControlProc);
        host::destroyWindow(m_control);
    }
}

void CmProjManTreeView::mInitialUpdate() {
    if (m_updated)
        return;
    m_updated = true;
    m_root = std::make_unique<CmProjManRoot>();
    m_root->mInsert(this);
    if (m_root->mGetWorksheets() != nullptr)
        m_root->mGetWorksheets()->mSynchronize();
    CmProjManHint hint;
    hint.m_i4Hint = 0;
    hint.m_pcmItem = m_root->mGetSession();
    mProjManBroadcast(hint);
}

void CmProjManTreeView::mOnUpdate(const CmProjManHint& hint) {
    // Before a save an open label edit ends: taking the focus from it keeps its text.
    if (hint.m_i4Hint == 11 && m_control != 0 && host::treeEditControl(m_control) != 0)
        host::setFocus(m_control);
    if (m_root)
        m_root->mForward(hint);
}

CmProjManTreeView::Node* CmProjManTreeView::node(ProjManNode handle) {
    if (handle <= 0 || handle >= static_cast<ProjManNode>(m_nodes.size()))
        return nullptr;
    Node& n = m_nodes[static_cast<std::size_t>(handle)];
    return n.live ? &n : nullptr;
}

const CmProjManTreeView::Node* CmProjManTreeView::node(ProjManNode handle) const {
    return const_cast<CmProjManTreeView*>(this)->node(handle);
}

ProjManNode CmProjManTreeView::mInsertNode(ProjManNode parent, const std::string& label, CmProjManItem* item,
                                           bool expanded, INT4 image, INT4 selectedImage) {
    Node n;
    n.image = image;
    n.selectedImage = selectedImage;
    n.parent = node(parent) != nullptr ? parent : 0;
    n.label = label;
    n.item = item;
    n.expanded = expanded;
    n.live = true;
    m_nodes.push_back(std::move(n));
    const auto handle = static_cast<ProjManNode>(m_nodes.size() - 1);
    mShowNode(handle);
    return handle;
}

void CmProjManTreeView::mShowNode(ProjManNode handle) {
    Node* n = node(handle);
    if (m_control == 0 || n == nullptr)
        return;
    const Node* parent = node(n->parent);
    n->shown = host::treeInsert(m_control, parent != nullptr ? parent->shown : 0, n->label, handle);
    host::treeSetItemImage(m_control, n->shown, n->image, n->selectedImage);
    host::treeExpand(m_control, n->shown, n->expanded);
}

void CmProjManTreeView::mDeleteNode(ProjManNode handle) {
    Node* n = node(handle);
    if (n == nullptr)
        return;
    for (const ProjManNode child : mGetChildren(handle))
        mDeleteNode(child);
    n = node(handle);
    if (m_control != 0 && n->shown != 0)
        host::treeDelete(m_control, n->shown);
    n->live = false;
    n->item = nullptr;
    if (m_caret == handle)
        m_caret = 0;
}

void CmProjManTreeView::mSetNodeImages(ProjManNode handle, INT4 image, INT4 selectedImage) {
    if (Node* n = node(handle)) {
        n->image = image;
        n->selectedImage = selectedImage;
        if (m_control != 0)
            host::treeSetItemImage(m_control, n->shown, image, selectedImage);
    }
}

INT4 CmProjManTreeView::mGetNodeImage(ProjManNode handle, bool selected) const {
    const Node* n = node(handle);
    return n == nullptr ? -1 : selected ? n->selectedImage : n->image;
}

bool CmProjManTreeView::mIsNode(ProjManNode handle) const {
    return node(handle) != nullptr;
}

std::string CmProjManTreeView::mGetNodeText(ProjManNode handle) const {
    const Node* n = node(handle);
    return n != nullptr ? n->label : std::string();
}

void CmProjManTreeView::mSetNodeText(ProjManNode handle, const std::string& text) {
    if (Node* n = node(handle)) {
        n->label = text;
        if (m_control != 0)
            host::treeSetText(m_control, n->shown, text);
    }
}

void CmProjManTreeView::mExpand(ProjManNode handle, bool expand) {
    if (Node* n = node(handle)) {
        n->expanded = expand;
        if (m_control != 0)
            host::treeExpand(m_control, n->shown, expand);
    }
}

bool CmProjManTreeView::mIsExpanded(ProjManNode handle) const {
    const Node* n = node(handle);
    return n != nullptr && n->expanded;
}

std::vector<ProjManNode> CmProjManTreeView::mGetChildren(ProjManNode handle) const {
    std::vector<ProjManNode> out;
    for (std::size_t i = 1; i < m_nodes.size(); ++i)
        if (m_nodes[i].live && m_nodes[i].parent == handle && handle != 0)
            out.push_back(static_cast<ProjManNode>(i));
    return out;
}

ProjManNode CmProjManTreeView::mGetParent(ProjManNode handle) const {
    const Node* n = node(handle);
    return n != nullptr ? n->parent : 0;
}

CmProjManItem* CmProjManTreeView::mGetItem(ProjManNode handle) const {
    const Node* n = node(handle);
    return n != nullptr ? n->item : nullptr;
}

void CmProjManTreeView::mSelectNode(ProjManNode handle) {
    const Node* n = node(handle);
    if (n == nullptr)
        return;
    // With a control the selection protocol runs from its notification of the change.
    if (m_control != 0 && host::treeCaret(m_control) != n->shown && host::treeSelect(m_control, n->shown))
        return;
    mRunSelection(handle);
}

void CmProjManTreeView::mRunSelection(ProjManNode handle) {
    CmProjManItem* previous = mGetItem(m_caret);
    m_caret = handle;
    CmProjManItem* item = mGetItem(handle);
    CmProjManHint leave;
    leave.m_i4Hint = 1;
    leave.m_pcmPrevItem = previous;
    leave.m_pcmItem = item;
    mProjManBroadcast(leave);
    if (item != nullptr)
        item->mOnSelected();
    CmProjManHint enter;
    enter.m_i4Hint = 2;
    enter.m_pcmItem = item;
    mProjManBroadcast(enter);
    m_current = item;
}

void CmProjManTreeView::mForgetItem(CmProjManItem* item) {
    if (mGetItem(m_caret) == item)
        m_caret = 0;
    if (m_current == item)
        m_current = nullptr;
}

INT4 CmProjManTreeView::mGetTreeWidth() const {
    const UINT4 splitter = host::parentWindow(m_control);
    if (m_control != 0 && host::isSplitter(splitter)) {
        INT4 current = 0, minimum = 0;
        host::splitterColumnInfo(splitter, 0, current, minimum);
        return current;
    }
    return m_treeWidth;
}

void CmProjManTreeView::mSetTreeWidth(INT4 width) {
    m_treeWidth = width < 0 ? 0 : width;
    const UINT4 splitter = host::parentWindow(m_control);
    if (m_control != 0 && host::isSplitter(splitter)) {
        host::splitterSetColumnInfo(splitter, 0, m_treeWidth, 0);
        host::splitterRecalcLayout(splitter);
    }
}

INT4 CmProjManTreeView::mGetFocusPane() const {
    const UINT4 splitter = host::parentWindow(m_control);
    int column = -1;
    if (m_control != 0 && host::isSplitter(splitter) &&
        host::splitterActivePane(splitter, nullptr, &column) != 0)
        return column == 1 ? 1 : 0;
    return m_focusPane;
}

void CmProjManTreeView::mSetFocusPane(INT4 column) {
    m_focusPane = column == 1 ? 1 : 0;
    const UINT4 splitter = host::parentWindow(m_control);
    if (m_control != 0 && host::isSplitter(splitter))
        host::splitterSetActivePane(splitter, 0, m_focusPane);
}

namespace {
// The tree lives for the run: made at first use, dropped only by a reset. The exit handlers never
// destroy it, since their order across files would let its items reach the browser (and other
// objects of the project manager) after those are gone; it stays reachable to the end.
CmProjManTreeView* s_tree = nullptr;
} // namespace

CmProjManTreeView& mProjManTree() {
    if (s_tree == nullptr) {
        s_tree = new CmProjManTreeView();
        s_tree->mInitialUpdate();
    }
    return *s_tree;
}

bool mProjManTreeExists() {
    return s_tree != nullptr;
}

void mResetProjManTree() {
    mDestroyProjManFrame();
    delete s_tree;
    s_tree = nullptr;
    g_cmProjManBrowser.mReset();
    mResetProjManKinds();
}
