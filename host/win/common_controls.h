// What the tree, list, splitter and edit controls share: the notification header that a control
// sends its parent with WM_NOTIFY (the parent may hand it back to the control as OCM_NOTIFY, the
// reflected form, so that the object behind the control handles its own notifications), the
// notification codes, and the reset of every control's state.
#pragma once
#include "host/win/window.h"

#include <cstdint>

namespace host {

// The reflected notification: WM_NOTIFY handed back to the control that sent it.
inline constexpr uint32_t OCM_NOTIFY = 0x2000 + WM_NOTIFY;

struct NotifyHeader {
    WindowId from = 0;
    uint32_t idFrom = 0;
    int32_t code = 0;
};

// Notification codes, by the values the system uses.
enum : int32_t {
    NM_DBLCLK = -3,
    NM_RCLICK = -5,
    LVN_BEGINLABELEDIT = -105,
    LVN_ENDLABELEDIT = -106,
    LVN_GETDISPINFO = -150,
    LVN_KEYDOWN = -155,
    TVN_SELCHANGED = -402,
    TVN_BEGINLABELEDIT = -410,
    TVN_ENDLABELEDIT = -411,
};

// More messages of the window model.
enum : uint32_t { WM_CONTEXTMENU = 0x007B, WM_SIZE = 0x0005, WM_PAINT = 0x000F };

// Keys used by the controls, besides those of accel.h.
enum : uint16_t {
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_F10 = 0x79,
};

// Image lists: images of one size, known by handle (0: none).
using ImageListHandle = uint32_t;
ImageListHandle createImageList(int width, int height, int count, uint32_t maskColour);
bool destroyImageList(ImageListHandle list);
bool isImageList(ImageListHandle list);
int imageListCount(ImageListHandle list);

// Client coordinates of a window to screen coordinates and back (a window's rectangle lies in its
// parent's client coordinates; a top-level window's in the screen's).
void clientToScreen(WindowId window, int32_t& x, int32_t& y);
void screenToClient(WindowId window, int32_t& x, int32_t& y);

// Sends the notification to the control's parent; the parent's answer, or 0 without a parent.
LRESULT sendNotify(WindowId control, NotifyHeader& header);

// Forgets the state of every tree, list, splitter and edit control (part of resetWindowModel).
void resetCommonControls();

namespace detail {
void resetTreeControls();
void resetListControls();
void resetSplitters();
void resetEditControls();
void resetPlacements();
void resetPopupMenus();
} // namespace detail

} // namespace host
