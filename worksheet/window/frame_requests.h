// The frames of the worksheet windows as the program drives them: how each is shown (normal,
// minimised, maximised), which one was activated last, and the requests the program makes of
// them (a rectangle, a show state, activation), numbered so that the window module carries out
// only those newer than the last it did. The frame table itself is `worksheet_frames.h`'s.
#pragma once
#include "base/types.h"
#include "host/win/window.h"
#include "worksheet/owner_id.h"

#include <cstdint>
#include <vector>

class CmWorksheetView;

// The current worksheet's data window, or null.
CmWorksheetView* mGetCurrentWorksheetWnd();

// How a worksheet window's frame is shown.
enum class FrameShow : uint8_t { Normal, Minimized, Maximized };
FrameShow mGetFrameShow(OwnerId owner);
// The windows tell the state the user gave the frame (no request goes back to them).
void mSetFrameShow(OwnerId owner, FrameShow show);

// What the program asks of the frames, carried out by the windows when they next look: each
// request raises the frame's request number, and the windows act on the requests newer than
// the last they carried out. Without windows only the state changes.
// Minimises, maximises or restores the frame (a maximised frame restored goes back to its
// normal rectangle). Only one frame is maximised at a time, as in an MDI client: maximising
// one restores the others.
void mRequestFrameShow(OwnerId owner, FrameShow show);
// Makes the frame the active data window (on top of the others, with the keyboard focus); a
// minimised frame stays minimised.
void mActivateWorksheetFrame(OwnerId owner);
// A new worksheet's window comes to the top as the active window: its frame is activated and,
// through the shell's hook, the main window's menus and commands become the data window's.
void mBringNewWorksheetWindowToTop(OwnerId owner);
// The shell's step that makes the data windows' frame the main window's active one (without
// it only the frame is activated).
void mSetDataWindowActivatedHook(void (*hook)());
// The maximised frame (0: none).
OwnerId mGetMaximizedFrame();
// The frame activated last and still open (0: none): the data window in front of the others.
OwnerId mGetActiveWorksheetFrame();
// Notes the frame as the data window in front of the others without asking the windows to
// activate it: the user activated it, or the program brought it forward behind another window
// that stays the active one.
void mSetActiveWorksheetFrame(OwnerId owner);
// Moves the frame to a normal rectangle (in the main window's client coordinates); a
// minimised or maximised frame is restored first.
void mRequestFrameRect(OwnerId owner, const host::Rect& rect);
// The frame's requests: the newest request number, and those of its last activation and last
// rectangle (0: never asked for).
struct CmFrameRequests {
    UINT4 serial = 0;
    UINT4 activated = 0;
    UINT4 placed = 0;
    FrameShow show = FrameShow::Normal;
};
CmFrameRequests mGetFrameRequests(OwnerId owner);
// The area inside the main window where data windows are placed, in its client coordinates.
// The shell installs what its MDI client measures; without one the area is 1024 by 768.
void mSetFrameAreaHook(host::Rect (*hook)());
host::Rect mGetFrameArea();
// Tiles the frames in a grid of ceil(sqrt(n)) columns and as many rows as needed, filled row by
// row in the order given, inside `area` (null: the whole frame area); minimised and maximised frames are
// restored first. With `keepActive` the active window stays in front (no frame is activated); otherwise the
// first frame of the list becomes the active one. Frames that are not open are left out.
void mTileWindows(const std::vector<OwnerId>& frames, bool keepActive, const host::Rect* area);
