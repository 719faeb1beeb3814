#include "host/win/tree_control.h"

#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"

#include <algorithm>
#include <map>
#include <utility>

namespace host {
namespace {

struct TNode {
    TreeNode parent = 0;
    std::string text;
    LPARAM data = 0;
    bool expanded = false;
    int image = -1, selectedImage = -1;
    std::vector<TreeNode> children;
};

struct TreeState {
    std::map<TreeNode, TNode> nodes;
    std::vector<TreeNode> roots;
    TreeNode next = 1;
    TreeNode caret = 0, drop = 0, editing = 0;
    WindowId edit = 0;
    ImageListHandle images[2] = {0, 0};
};

std::map<WindowId, TreeState>& trees() {
    static std::map<WindowId, TreeState> m;
    return m;
}

TreeState* treeState(WindowId tree) {
    auto it = trees().find(tree);
    return it != trees().end() && isWindow(tree) ? &it->second : nullptr;
}

TNode* node(TreeState* s, TreeNode n) {
    if (!s)
        return nullptr;
    auto it = s->nodes.find(n);
    return it == s->nodes.end() ? nullptr : &it->second;
}

void visible(const TreeState& s, const std::vector<TreeNode>& level, std::vector<TreeNode>& out) {
    for (TreeNode n : level) {
        out.push_back(n);
        const TNode& tn = s.nodes.at(n);
        if (tn.expanded)
            visible(s, tn.children, out);
    }
}

int depthOf(const TreeState& s, TreeNode n) {
    int depth = 0;
    for (TreeNode p = s.nodes.at(n).parent; p != 0; p = s.nodes.at(p).parent)
        ++depth;
    return depth;
}

void moveCaret(WindowId tree, int step) {
    const std::vector<TreeNode> rows = treeVisibleNodes(tree);
    if (rows.empty())
        return;
    auto at = std::find(rows.begin(), rows.end(), treeCaret(tree));
    int index = at == rows.end() ? 0 : static_cast<int>(at - rows.begin()) + step;
    index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
    treeSelect(tree, rows[static_cast<std::size_t>(index)]);
}

} // namespace

WindowId createTreeControl(WindowId parent, uint32_t id, uint32_t style, const Rect& rect) {
    WindowSpec spec;
    spec.kind = WindowKind::Control;
    spec.parent = parent;
    spec.className = "SysTreeView32";
    spec.style = style;
    spec.controlId = id;
    spec.rect = rect;
    spec.proc = treeControlProc;
    const WindowId tree = createWindow(spec);
    if (tree != 0)
        trees()[tree] = TreeState{};
    return tree;
}

bool isTreeControl(WindowId window) {
    return treeState(window) != nullptr;
}

LRESULT treeControlProc(const Message& m) {
    if (m.message == WM_KEYDOWN && treeState(m.window)) {
        const TreeNode caret = treeCaret(m.window);
        switch (m.wParam) {
        case VK_UP:
            moveCaret(m.window, -1);
            return 0;
        case VK_DOWN:
            moveCaret(m.window, 1);
            return 0;
        case VK_LEFT:
            treeExpand(m.window, caret, false);
            return 0;
        case VK_RIGHT:
            treeExpand(m.window, caret, true);
            return 0;
        default:
            break;
        }
    }
    if (m.message == WM_DESTROY)
        trees().erase(m.window);
    return defWindowProc(m);
}

TreeNode treeInsert(WindowId tree, TreeNode parent, const std::string& text, LPARAM data) {
    TreeState* s = treeState(tree);
    if (!s || (parent != 0 && !node(s, parent)))
        return 0;
    const TreeNode n = s->next++;
    TNode tn;
    tn.parent = parent;
    tn.text = text;
    tn.data = data;
    s->nodes[n] = tn;
    (parent != 0 ? s->nodes[parent].children : s->roots).push_back(n);
    return n;
}

bool treeDelete(WindowId tree, TreeNode n) {
    TreeState* s = treeState(tree);
    TNode* tn = node(s, n);
    if (!tn)
        return false;
    for (TreeNode child : std::vector<TreeNode>(tn->children))
        treeDelete(tree, child);
    tn = node(s, n);
    std::erase(tn->parent != 0 ? s->nodes[tn->parent].children : s->roots, n);
    if (s->editing == n)
        treeEndLabelEdit(tree, true);
    s->nodes.erase(n);
    if (s->caret == n)
        s->caret = 0;
    if (s->drop == n)
        s->drop = 0;
    return true;
}

bool treeIsNode(WindowId tree, TreeNode n) {
    return node(treeState(tree), n) != nullptr;
}

std::string treeText(WindowId tree, TreeNode n) {
    const TNode* tn = node(treeState(tree), n);
    return tn ? tn->text : std::string();
}

bool treeSetText(WindowId tree, TreeNode n, const std::string& text) {
    TNode* tn = node(treeState(tree), n);
    if (tn)
        tn->text = text;
    return tn != nullptr;
}

LPARAM treeData(WindowId tree, TreeNode n) {
    const TNode* tn = node(treeState(tree), n);
    return tn ? tn->data : 0;
}

TreeNode treeParent(WindowId tree, TreeNode n) {
    const TNode* tn = node(treeState(tree), n);
    return tn ? tn->parent : 0;
}

std::vector<TreeNode> treeChildren(WindowId tree, TreeNode parent) {
    TreeState* s = treeState(tree);
    if (!s)
        return {};
    if (parent == 0)
        return s->roots;
    const TNode* tn = node(s, parent);
    return tn ? tn->children : std::vector<TreeNode>{};
}

bool treeExpand(WindowId tree, TreeNode n, bool expand) {
    TNode* tn = node(treeState(tree), n);
    if (tn)
        tn->expanded = expand;
    return tn != nullptr;
}

bool treeIsExpanded(WindowId tree, TreeNode n) {
    const TNode* tn = node(treeState(tree), n);
    return tn && tn->expanded;
}

TreeNode treeCaret(WindowId tree) {
    const TreeState* s = treeState(tree);
    return s ? s->caret : 0;
}

bool treeSelect(WindowId tree, TreeNode n) {
    TreeState* s = treeState(tree);
    if (!s || (n != 0 && !node(s, n)))
        return false;
    if (s->caret == n)
        return true;
    TreeNotify notify;
    notify.hdr.code = TVN_SELCHANGED;
    notify.oldNode = s->caret;
    notify.oldData = treeData(tree, s->caret);
    notify.newNode = n;
    notify.newData = treeData(tree, n);
    s->caret = n;
    sendNotify(tree, notify.hdr);
    return true;
}

void treeSetDropHighlight(WindowId tree, TreeNode n) {
    if (TreeState* s = treeState(tree))
        s->drop = node(s, n) ? n : 0;
}

TreeNode treeDropHighlight(WindowId tree) {
    const TreeState* s = treeState(tree);
    return s ? s->drop : 0;
}

std::vector<TreeNode> treeVisibleNodes(WindowId tree) {
    std::vector<TreeNode> out;
    if (const TreeState* s = treeState(tree))
        visible(*s, s->roots, out);
    return out;
}

bool treeItemRect(WindowId tree, TreeNode n, bool textOnly, Rect& rect) {
    TreeState* s = treeState(tree);
    const std::vector<TreeNode> rows = treeVisibleNodes(tree);
    auto at = std::find(rows.begin(), rows.end(), n);
    if (!s || at == rows.end())
        return false;
    const int32_t row = static_cast<int32_t>(at - rows.begin());
    rect.top = row * kTreeRowHeight;
    rect.bottom = rect.top + kTreeRowHeight;
    rect.left = 0;
    rect.right = windowRect(tree).width();
    if (textOnly) {
        const int levels = depthOf(*s, n) + ((windowStyle(tree) & TVS_LINESATROOT) ? 1 : 0);
        rect.left = levels * kTreeIndent + kTreeImageWidth + 3;
        rect.right = rect.left + static_cast<int32_t>(s->nodes[n].text.size()) * kTreeCharWidth + 4;
    }
    return true;
}

TreeNode treeHitTest(WindowId tree, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= windowRect(tree).width())
        return 0;
    const std::vector<TreeNode> rows = treeVisibleNodes(tree);
    const std::size_t row = static_cast<std::size_t>(y / kTreeRowHeight);
    return row < rows.size() ? rows[row] : 0;
}

WindowId treeEditLabel(WindowId tree, TreeNode n) {
    TreeState* s = treeState(tree);
    if (!s || !node(s, n) || !(windowStyle(tree) & TVS_EDITLABELS))
        return 0;
    if (s->edit != 0)
        treeEndLabelEdit(tree, false);
    s = treeState(tree);
    if (!s || !node(s, n))
        return 0;
    TreeNotify begin;
    begin.hdr.code = TVN_BEGINLABELEDIT;
    begin.node = n;
    begin.data = s->nodes[n].data;
    const std::string label = s->nodes[n].text;
    const WindowId edit = createEditControl(tree, 1, ES_AUTOHSCROLL, label);
    begin.edit = edit;
    if (sendNotify(tree, begin.hdr) != 0 || !(s = treeState(tree))) {
        destroyWindow(edit);
        return 0;
    }
    s->edit = edit;
    s->editing = n;
    editSetSelection(edit, 0, -1);
    setWindowProc(edit, [tree](const Message& m) -> LRESULT {
        if (m.message == WM_KILLFOCUS) {
            treeEndLabelEdit(tree, false);
            return 0;
        }
        if (m.message == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
            treeEndLabelEdit(tree, m.wParam == VK_ESCAPE);
            return 0;
        }
        return defWindowProc(m);
    });
    setFocus(edit);
    return edit;
}

WindowId treeEditControl(WindowId tree) {
    const TreeState* s = treeState(tree);
    return s ? s->edit : 0;
}

bool treeEndLabelEdit(WindowId tree, bool cancel) {
    TreeState* s = treeState(tree);
    if (!s || s->edit == 0)
        return false;
    const WindowId edit = s->edit;
    const TreeNode n = s->editing;
    s->edit = 0;
    s->editing = 0;
    const std::string text = editText(edit);
    TreeNotify end;
    end.hdr.code = TVN_ENDLABELEDIT;
    end.node = n;
    end.data = treeData(tree, n);
    end.edit = edit;
    end.text = cancel ? nullptr : text.c_str();
    const bool keep = sendNotify(tree, end.hdr) != 0 && !cancel;
    if (focusWindow() == edit)
        setFocus(tree);
    destroyWindow(edit);
    return keep && treeSetText(tree, n, text);
}

TreeNode treeEditingNode(WindowId tree) {
    const TreeState* s = treeState(tree);
    return s && s->edit != 0 ? s->editing : 0;
}

bool treeSetItemImage(WindowId tree, TreeNode n, int image, int selectedImage) {
    TNode* tn = node(treeState(tree), n);
    if (!tn)
        return false;
    tn->image = image;
    tn->selectedImage = selectedImage;
    return true;
}

int treeItemImage(WindowId tree, TreeNode n, bool selected) {
    TNode* tn = node(treeState(tree), n);
    if (!tn)
        return -1;
    return selected ? tn->selectedImage : tn->image;
}

ImageListHandle treeSetImageList(WindowId tree, int which, ImageListHandle list) {
    TreeState* s = treeState(tree);
    if (!s || which < 0 || which > 1)
        return 0;
    return std::exchange(s->images[which], list);
}

ImageListHandle treeImageList(WindowId tree, int which) {
    const TreeState* s = treeState(tree);
    return s && which >= 0 && which <= 1 ? s->images[which] : 0;
}

namespace detail {
void resetTreeControls() {
    trees().clear();
}
} // namespace detail

} // namespace host
