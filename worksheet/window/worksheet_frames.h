// The worksheet windows as the worksheet data model drives them: each worksheet window (frame,
// document and data window) is known by its owner id. The frame carries a caption, the
// document a title; the status bar names the current worksheet. Creating a window adds its
// worksheet to the set of open worksheets; destroying it removes the worksheet.
#pragma once
#include "base/types.h"
#include "host/win/window.h"
#include "worksheet/owner_id.h"

#include <string>

class CmWorksheet;
class CmWorksheetView;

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
// The rectangle of the owner's frame when neither minimised nor maximised, in the main window's
// client coordinates: the windows tell it when the user moves or sizes the frame, and a project
// being opened sets it before the frame is shown. False (and `rect` unchanged) when the frame
// has none yet or the owner no frame.
void mSetFrameRect(OwnerId owner, const host::Rect& rect);
bool mGetFrameRect(OwnerId owner, host::Rect& rect);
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
