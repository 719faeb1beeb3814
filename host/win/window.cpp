#include "host/win/window.h"

#include "host/win/accel.h"
#include "host/win/bars.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"

#include <algorithm>
#include <map>

namespace host {
namespace {

struct Node {
    WindowKind kind = WindowKind::TopLevel;
    WindowId parent = 0;
    std::string className;
    std::string text;
    uint32_t style = 0;
    uint32_t controlId = 0;
    Rect rect;
    bool visible = true;
    bool enabled = true;
    ShowState state = ShowState::Normal;
    WindowProc proc;
    std::vector<WindowId> children; // z-order, top first
    WindowId owner = 0;             // 0: the parent owns it
    uint32_t font = 0;
    uint64_t generation = 0;
    uint64_t restacked = 0; // the program's last change of its place among its siblings
};

struct Tree {
    std::map<WindowId, Node> nodes;
    WindowId next = 0x100; // ids below are left to callers that name windows themselves
    WindowId active = 0;
    WindowId main = 0;
    WindowId focus = 0;
    Rect screen{0, 0, 1024, 768};
};

// Outside the tree, so that a reset does not give old numbers again.
uint64_t g_lastGeneration = 0;
uint64_t g_lastRestack = 0;

Tree& tree() {
    static Tree t;
    return t;
}

Node* find(WindowId id) {
    auto it = tree().nodes.find(id);
    return it == tree().nodes.end() ? nullptr : &it->second;
}

void unlink(WindowId id, WindowId parent) {
    if (Node* p = find(parent))
        std::erase(p->children, id);
}

void forget(WindowId id) {
    Node* n = find(id);
    if (!n)
        return;
    for (WindowId child : std::vector<WindowId>(n->children))
        forget(child);
    Tree& t = tree();
    if (t.active == id)
        t.active = 0;
    if (t.main == id)
        t.main = 0;
    if (t.focus == id)
        t.focus = 0;
    killTimers(id);
    unlink(id, n->parent);
    t.nodes.erase(id);
}

void notifyDestroy(WindowId id) {
    sendMessage(id, WM_DESTROY, 0, 0);
    if (Node* n = find(id))
        for (WindowId child : std::vector<WindowId>(n->children))
            notifyDestroy(child);
}

} // namespace

WindowId createWindow(const WindowSpec& spec) {
    Tree& t = tree();
    Node* parent = nullptr;
    if (spec.parent != 0 && !(parent = find(spec.parent)))
        return 0;
    while (find(t.next))
        ++t.next;
    WindowId id = t.next++;
    Node n;
    n.kind = spec.kind;
    n.parent = spec.parent;
    n.className = spec.className;
    n.text = spec.text;
    n.style = spec.style;
    n.controlId = spec.controlId;
    n.rect = spec.rect;
    n.visible = spec.visible;
    n.proc = spec.proc;
    n.generation = ++g_lastGeneration;
    t.nodes.emplace(id, std::move(n));
    if (parent && (spec.visible || spec.kind != WindowKind::MdiChild))
        parent->children.insert(parent->children.begin(), id);
    else if (parent)
        parent->children.push_back(id); // a hidden MDI child does not become the active one
    if (sendMessage(id, WM_CREATE, 0, 0) == -1) {
        forget(id);
        return 0;
    }
    return id;
}

bool destroyWindow(WindowId window) {
    if (!find(window))
        return false;
    notifyDestroy(window);
    forget(window);
    return true;
}

bool isWindow(WindowId window) {
    return find(window) != nullptr;
}

void setWindowProc(WindowId window, WindowProc proc) {
    if (Node* n = find(window))
        n->proc = std::move(proc);
}

LRESULT callWindowProc(const Message& m) {
    Node* n = find(m.window);
    if (!n)
        return 0;
    if (!n->proc)
        return defWindowProc(m);
    WindowProc proc = n->proc; // the procedure may replace itself or destroy the window
    return proc(m);
}

WindowKind windowKind(WindowId window) {
    Node* n = find(window);
    return n ? n->kind : WindowKind::TopLevel;
}

WindowId parentWindow(WindowId window) {
    Node* n = find(window);
    return n ? n->parent : 0;
}

std::string windowClass(WindowId window) {
    Node* n = find(window);
    return n ? n->className : std::string();
}

uint32_t controlId(WindowId window) {
    Node* n = find(window);
    return n ? n->controlId : 0;
}

std::vector<WindowId> childWindows(WindowId parent) {
    Node* n = find(parent);
    return n ? n->children : std::vector<WindowId>{};
}

WindowId childById(WindowId parent, uint32_t id) {
    for (WindowId child : childWindows(parent))
        if (controlId(child) == id)
            return child;
    return 0;
}

bool isDescendant(WindowId window, WindowId ancestor) {
    for (WindowId w = window; w != 0; w = parentWindow(w))
        if (w == ancestor)
            return true;
    return false;
}

void setWindowText(WindowId window, const std::string& text) {
    if (Node* n = find(window))
        n->text = text;
}

std::string windowTitle(WindowId window) {
    Node* n = find(window);
    return n ? n->text : std::string();
}

uint32_t windowStyle(WindowId window) {
    Node* n = find(window);
    return n ? n->style : 0;
}

void setWindowStyle(WindowId window, uint32_t style) {
    if (Node* n = find(window))
        n->style = style;
}

bool enableWindow(WindowId window, bool enable) {
    Node* n = find(window);
    if (!n)
        return false;
    bool wasDisabled = !n->enabled;
    n->enabled = enable;
    return wasDisabled;
}

bool isWindowEnabled(WindowId window) {
    Node* n = find(window);
    return n && n->enabled;
}

void showWindow(WindowId window, bool visible) {
    if (Node* n = find(window))
        n->visible = visible;
}

bool isWindowVisible(WindowId window) {
    for (WindowId w = window; w != 0; w = parentWindow(w)) {
        Node* n = find(w);
        if (!n || !n->visible)
            return false;
    }
    return window != 0;
}

bool isWindowShown(WindowId window) {
    Node* n = find(window);
    return n && n->visible;
}

ShowState showState(WindowId window) {
    Node* n = find(window);
    return n ? n->state : ShowState::Normal;
}

void setShowState(WindowId window, ShowState state) {
    if (Node* n = find(window))
        n->state = state;
}

Rect windowRect(WindowId window) {
    Node* n = find(window);
    return n ? n->rect : Rect{};
}

void moveWindow(WindowId window, const Rect& rect) {
    if (Node* n = find(window))
        n->rect = rect;
}

WindowId setFocus(WindowId window) {
    Tree& t = tree();
    WindowId before = t.focus;
    if (window != 0 && !find(window))
        return before;
    t.focus = window;
    if (before != window) {
        if (before != 0)
            sendMessage(before, WM_KILLFOCUS, window, 0);
        if (window != 0)
            sendMessage(window, WM_SETFOCUS, before, 0);
    }
    return before;
}

WindowId focusWindow() {
    return tree().focus;
}

WindowId activeMdiChild(WindowId client) {
    for (WindowId child : childWindows(client))
        if (windowKind(child) == WindowKind::MdiChild && isWindowShown(child))
            return child;
    return 0;
}

void activateMdiChild(WindowId child) {
    Node* n = find(child);
    if (!n)
        return;
    WindowId client = n->parent;
    WindowId before = activeMdiChild(client);
    if (Node* p = find(client)) {
        std::erase(p->children, child);
        p->children.insert(p->children.begin(), child);
    }
    if (before != child) {
        if (before != 0)
            sendMessage(before, WM_MDIACTIVATE, before, static_cast<LPARAM>(child));
        sendMessage(child, WM_MDIACTIVATE, before, static_cast<LPARAM>(child));
    }
}

bool setWindowZOrder(WindowId window, WindowId after) {
    Node* n = find(window);
    if (!n || window == after || (after != 0 && parentWindow(after) != n->parent))
        return false;
    Node* p = find(n->parent);
    if (!p)
        return after == 0;
    std::erase(p->children, window);
    auto at = after == 0 ? p->children.begin() : std::find(p->children.begin(), p->children.end(), after) + 1;
    p->children.insert(at, window);
    n->restacked = ++g_lastRestack;
    return true;
}

bool setParentWindow(WindowId window, WindowId parent) {
    Node* n = find(window);
    Node* p = find(parent);
    if (!n || !p || isDescendant(parent, window))
        return false;
    unlink(window, n->parent);
    n->parent = parent;
    p->children.insert(p->children.begin(), window);
    return true;
}

WindowId activeWindow() {
    return tree().active;
}
WindowId mainWindow() {
    return tree().main;
}

void setMainWindow(WindowId window) {
    tree().main = window;
}

void setActiveWindow(WindowId window, const std::string& title) {
    Tree& t = tree();
    if (window != 0 && !find(window)) {
        // A window made known by id alone (a caller's own top-level window).
        Node n;
        n.text = title;
        n.generation = ++g_lastGeneration;
        t.nodes.emplace(window, std::move(n));
    } else if (window != 0) {
        find(window)->text = title;
    }
    t.active = window;
}

void activateWindow(WindowId window) {
    if (window == 0 || find(window))
        tree().active = window;
}

Rect screenRect() {
    return tree().screen;
}

void setScreenSize(int32_t width, int32_t height) {
    if (width > 0 && height > 0)
        tree().screen = {0, 0, width, height};
}

WindowId ownerWindow(WindowId window) {
    Node* n = find(window);
    if (!n)
        return 0;
    return n->owner != 0 && find(n->owner) ? n->owner : n->parent;
}

void setOwnerWindow(WindowId window, WindowId owner) {
    if (Node* n = find(window); n && owner != window)
        n->owner = owner;
}

void setWindowFont(WindowId window, uint32_t font) {
    if (Node* n = find(window))
        n->font = font;
}

uint32_t windowFont(WindowId window) {
    Node* n = find(window);
    return n ? n->font : 0;
}

uint64_t windowGeneration(WindowId window) {
    Node* n = find(window);
    return n ? n->generation : 0;
}

uint64_t windowRestacked(WindowId window) {
    Node* n = find(window);
    return n ? n->restacked : 0;
}

namespace {
bool visitBelow(WindowId parent, const std::function<int(WindowId, LPARAM)>& visit, LPARAM value) {
    for (WindowId child : childWindows(parent)) {
        if (!isWindow(child))
            continue;
        if (visit(child, value) == 0)
            return false;
        if (!visitBelow(child, visit, value))
            return false;
    }
    return true;
}
} // namespace

void enumChildWindows(WindowId parent, const std::function<int(WindowId, LPARAM)>& visit, LPARAM value) {
    if (visit)
        visitBelow(parent, visit, value);
}

void resetWindowModel() {
    resetMessageQueue();
    resetMenus();
    resetKeyboard();
    resetDialogs();
    resetBars();
    resetCommonControls();
    tree() = Tree{};
}

} // namespace host
