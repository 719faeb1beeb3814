// The window tree: every window of the program is a node known by a numeric id, with a kind, a
// class name, a control id, a text, a style, enabled and visible states, a placement and a window
// procedure that receives its messages. Children are kept in z-order (top first); the first child
// of an MDI client is its active child. The tree is the program's whole picture of its windows;
// a toolkit that shows them only draws what the tree holds.
#pragma once
#include "host/win/msgbox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

enum class WindowKind : uint8_t { TopLevel, MdiClient, MdiChild, View, Dialog, Control, Bar };
enum class ShowState : uint8_t { Normal, Minimized, Maximized };

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Message {
    WindowId window = 0;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const Message&) const = default;
};

// Message numbers, by the values the system uses.
enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_SETTEXT = 0x000C,
    WM_CLOSE = 0x0010,
    WM_QUERYENDSESSION = 0x0011,
    WM_QUIT = 0x0012,
    WM_ENDSESSION = 0x0016,
    WM_WININICHANGE = 0x001A,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_NOTIFY = 0x004E,
    WM_HELP = 0x0053,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_NCRBUTTONUP = 0x00A5,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_LBUTTONDOWN = 0x0201,
    WM_RBUTTONDOWN = 0x0204,
    WM_MBUTTONDOWN = 0x0207,
    WM_MOUSEWHEEL = 0x020A,
    WM_MDIDESTROY = 0x0221,
    WM_MDIACTIVATE = 0x0222,
    WM_MDIRESTORE = 0x0223,
    WM_MDITILE = 0x0226,
    WM_MDICASCADE = 0x0227,
    WM_MDIICONARRANGE = 0x0228,
    WM_DROPFILES = 0x0233,
    WM_KICKIDLE = 0x036A,
    WM_ACTIVATETOPLEVEL = 0x036E,
    WM_USER = 0x0400,
};

// System commands.
enum : uint32_t {
    SC_SIZE = 61440,
    SC_MOVE = 61456,
    SC_MINIMIZE = 61472,
    SC_MAXIMIZE = 61488,
    SC_NEXTWINDOW = 61504,
    SC_CLOSE = 61536,
    SC_RESTORE = 61728,
};

// Hit-test codes of non-client mouse messages (wParam).
enum : uint32_t { HTCAPTION = 2, HTSYSMENU = 3, HTMENU = 5 };

using WindowProc = std::function<LRESULT(const Message&)>;

struct WindowSpec {
    WindowKind kind = WindowKind::TopLevel;
    WindowId parent = 0;
    std::string className;
    std::string text; // Windows-1252
    uint32_t style = 0;
    uint32_t controlId = 0;
    Rect rect;
    bool visible = true;
    WindowProc proc; // empty: the default procedure
};

// Creates a window; WM_CREATE reaches its procedure, and a result of -1 undoes the creation.
// 0 when the parent does not exist or creation is refused. A child of an MDI client goes on top
// of its siblings and becomes the active child.
WindowId createWindow(const WindowSpec& spec);
// Destroys the window and its children (WM_DESTROY to the window first, then to its children).
bool destroyWindow(WindowId window);
bool isWindow(WindowId window);
void setWindowProc(WindowId window, WindowProc proc);

WindowKind windowKind(WindowId window);
WindowId parentWindow(WindowId window);
std::string windowClass(WindowId window);
uint32_t controlId(WindowId window);
// Children in z-order, top first.
std::vector<WindowId> childWindows(WindowId parent);
// The child of `parent` with that control id, or 0.
WindowId childById(WindowId parent, uint32_t controlId);
// True when `window` is `ancestor` or lies below it.
bool isDescendant(WindowId window, WindowId ancestor);

void setWindowText(WindowId window, const std::string& text);
// windowTitle(window) (msgbox.h) reads the text.

uint32_t windowStyle(WindowId window);
void setWindowStyle(WindowId window, uint32_t style);

bool enableWindow(WindowId window, bool enable); // returns whether it was disabled before
bool isWindowEnabled(WindowId window);
void showWindow(WindowId window, bool visible);
// Visible: the window and all its ancestors are shown. Shown: the window's own state alone.
bool isWindowVisible(WindowId window);
bool isWindowShown(WindowId window);
ShowState showState(WindowId window);
void setShowState(WindowId window, ShowState state);
Rect windowRect(WindowId window);
void moveWindow(WindowId window, const Rect& rect);

// Keyboard focus; setFocus returns the window that had it.
WindowId setFocus(WindowId window);
WindowId focusWindow();

// MDI: the active child of a client (its top child), and activation (brings it to the top).
WindowId activeMdiChild(WindowId client);
void activateMdiChild(WindowId child);

// Z-order among siblings: `window` goes directly behind its sibling `after`, or to the top when
// `after` is 0. False when either is missing or they are not siblings.
bool setWindowZOrder(WindowId window, WindowId after);

// Moves the window (with its children) under another parent, on top of its new siblings; false
// when either is missing or the new parent lies below the window.
bool setParentWindow(WindowId window, WindowId parent);

// Makes `window` the active top-level window (setActiveWindow, msgbox.h, also sets its title).
void activateWindow(WindowId window);

// ---- placement, ownership, fonts and validity ----
// The screen the windows live on. Every window's rectangle is in screen coordinates, so a
// window's client area is its rectangle (the model has no non-client parts). 1024 by 768 until
// a front end gives the display's size.
Rect screenRect();
void setScreenSize(int32_t width, int32_t height);
// The owner of a window: the one set for it (dialogs and owned pop-ups), else its parent.
WindowId ownerWindow(WindowId window);
void setOwnerWindow(WindowId window, WindowId owner);
// The font a window draws its text with (the value WM_SETFONT carries); 0: the system font.
void setWindowFont(WindowId window, uint32_t font);
uint32_t windowFont(WindowId window);
// A number given to each window when it is made, never given again for the life of the
// process (not even after resetWindowModel), so that a record of (id, generation) can tell the
// window it saw from a later one with the same id. 0 for an id that is no window.
uint64_t windowGeneration(WindowId window);
// The number of the last setWindowZOrder that placed the window among its siblings (0: none):
// the numbers grow with every such call of any window, so that a front end that shows the
// windows tells which the program restacked since it last looked, and in what order.
uint64_t windowRestacked(WindowId window);
// Calls `visit` for every window below `parent`, each child (in z-order) followed by its own
// descendants, until `visit` returns 0. A window destroyed on the way is skipped.
void enumChildWindows(WindowId parent, const std::function<int(WindowId, LPARAM)>& visit, LPARAM value);

// Everything back to its start: no windows, focus, active or main window, no queued messages or
// timers, menus, accelerator tables, dialogs or bars. For tests.
void resetWindowModel();

} // namespace host
