// The worksheet windows as the worksheet data model drives them: each worksheet window (frame,
// document and data window) is known by its owner id. The frame carries a caption, the
// document a title; the status bar names the current worksheet. Creating a window adds its
// worksheet to the set of open worksheets; destroying it removes the worksheet.
#pragma once
#include "base/types.h"
#include "host/win/window.h"
#include "worksheet/owner_id.h"

#include <string>
#include <vector>

class CmWorksheet;
class CmWorksheetView;

// The current worksheet's data window, or null.
CmWorksheetView* mGetCurrentWorksheetWnd();
// Creates a worksheet window with a new owner id and adds its worksheet; returns the id, 0 when
// the window could not be made (tests may refuse it through mSetWindowCreationRefused).
OwnerId mCreateDeditWindow();
void mSetWindowCreationRefused(bool refused);
// The data window of the window being created (handed to the new worksheet), or null.
CmWorksheetView* mGetViewBeingCreated();
// Destroys the worksheet's window without asking to save; the worksheet leaves the set.
void mCloseWorksheetWindowNoPrompt(CmWorksheet& worksheet);

// The frame caption of the owner's window ("" when it has none yet).
std::string mGetFrameCaption(OwnerId owner);
void mSetFrameCaption(OwnerId owner, const std::string& caption);
// Whether the owner's frame is minimised (the windows tell it when the user minimises or
// restores it); false for an owner without a frame.
void mSetFrameIconic(OwnerId owner, bool iconic);
bool mIsFrameIconic(OwnerId owner);
// How a worksheet window's frame is shown.
enum class FrameShow : uint8_t { Normal, Minimized, Maximized };
FrameShow mGetFrameShow(OwnerId owner);
// The windows tell the state the user gave the frame (no request goes back to them).
void mSetFrameShow(OwnerId owner, FrameShow show);
// The rectangle of the owner's frame when neither minimised nor maximised, in the main window's
// client coordinates: the windows tell it when the user moves or sizes the frame, and a project
// being opened sets it before the frame is shown. False (and `rect` unchanged) when the frame
// has none yet or the owner no frame.
void mSetFrameRect(OwnerId owner, const host::Rect& rect);
bool mGetFrameRect(OwnerId owner, host::Rect& rect);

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
// The maximised frame (0: none).
OwnerId mGetMaximizedFrame();
// The frame activated last and still open (0: none).
OwnerId mGetActiveWorksheetFrame();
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
// row in the order given, inside `area` (null: the whole frame area); minimised and maximised frames are restored
// first. With `keepActive` the active window stays in front (no frame is activated);
// otherwise the first frame of the list becomes the active one. Frames that are not open are left out.
void mTileWindows(const std::vector<OwnerId>& frames, bool keepActive, const host::Rect* area);

// Updates the window entry of the current worksheet: its caption is the title and " ***".
void mRenameWorksheet(const std::string& fileName, const std::string& title, INT4, INT4);
// "Current Worksheet: " and the current worksheet's title (only the prefix when none).
void mShowCurrentWorksheetInStatusBar();
const std::string& mGetStatusBarText();
// Forgets every window, caption and the status text (engine reset).
void mResetWorksheetFrames();

// The clipboard object of a worksheet window.
class CmWorksheetClipboard {
public:
    virtual ~CmWorksheetClipboard() = default;
};

// The data editor's settings that the set of open worksheets carries.
class CmDataEditSettings {
public:
    virtual ~CmDataEditSettings() = default;

    INT4 i4Setting1 = 0;
    INT4 i4Setting2 = 64;
    INT4 i4Setting3 = 84;
};

// The data window's find and replace settings.
struct CmFindReplaceSettings {
    std::string sFindText;
    std::string sReplaceText;
    bool bMatchCase = false;
    bool bWholeCell = false;
};
