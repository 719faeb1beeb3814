// Project parts that stand for a window: its caption is the part's title and its placement is
// kept in the part's entry when a project is saved; after a read the window is hidden while the
// parts are read, then placed back (kept inside the main window), retitled and activated.
#pragma once
#include "files/workspace/workspace_parts.h"
#include "host/win/window.h"
#include "host/win/window_place.h"
#include "worksheet/owner_id.h"

#include <functional>

#include <vector>

// Where a placement may lie: the right and bottom of the main window's client area, and the
// margin (the sizing frame's height and 20) a window must keep visible inside them.
struct CmPlacementBounds {
    INT4 right = 0, bottom = 0, margin = 24;
};
// The bounds of the running program's main window (its client area on the screen when the
// windows give one).
CmPlacementBounds mMainWindowBounds();

// Keeps a stored placement inside the bounds. Worksheets, the session and the project manager
// keep both positions and the whole normal rectangle inside; graphs and plots only move the
// minimised position and give a normal rectangle that starts outside a default position (-1).
void mClampPlacement(CmWorkSpaceEntry& entry, const CmPlacementBounds& bounds, bool graphRule);
// Whether the entry holds a window rectangle (one captured from a window, not the defaults).
bool mHasNormalRectangle(const CmWorkSpaceEntry& entry);

// The windows of the session and the worksheets live above this layer; the application tells the
// parts how to reach them. `sessionView` gives the session view's window (its parent is the
// frame); the worksheet windows are no windows of the window model, so their placement is read
// and set by the worksheet's owner (a read that gives false leaves what the worksheet frames
// themselves know: minimised or not). `projectManagerFrame` gives the project manager's frame;
// left empty, the project manager frame of this layer is asked.
struct CmPartWindowHooks {
    std::function<host::WindowId()> sessionView;
    // Without these the worksheet frames' own rectangles are used.
    std::function<bool(OwnerId, host::WindowPlacement&)> getWorksheetPlacement;
    std::function<void(OwnerId, const host::WindowPlacement&)> setWorksheetPlacement;
    std::function<host::WindowId()> projectManagerFrame;
    // The main window's client area as the windows on the screen show it (its size is what
    // placements are kept inside); false, or left empty, when the model's main window tells it.
    std::function<bool(host::Rect&)> clientArea;
};
void mSetPartWindowHooks(CmPartWindowHooks hooks);
const CmPartWindowHooks& mPartWindowHooks();

// An entry's placement as the window model takes it, and back.
host::WindowPlacement mEntryPlacement(const CmWorkSpaceEntry& entry);
void mStoreEntryPlacement(CmWorkSpaceEntry& entry, const host::WindowPlacement& placement);

class CmWorkSpaceWindowPart : public CmWorkSpacePart {
public:
    CmWorkSpaceWindowPart(CmWorkSpace& ws, bool graphRule) : CmWorkSpacePart(ws), m_graphRule(graphRule) {}
    CmWorkSpaceWindowPart(CmWorkSpace& ws, const CmWorkSpaceEntry& e, bool graphRule)
        : CmWorkSpacePart(ws, e), m_graphRule(graphRule) {}

    // A view's frame is its parent; a data window's frame is its parent too, except for the
    // project manager's, whose parent is the view and grandparent the frame.
    void mSetFrame(host::WindowId frame) { m_frame = frame; }
    void mSetView(host::WindowId view);
    void mSetData(host::WindowId data, bool projectManager);
    host::WindowId mGetFrame() const { return m_frame; }
    host::WindowId mGetView() const { return m_view; }

    // Takes the frame's caption as the title and its placement into the entry.
    virtual void mCapture();
    // Places the frame, then retitles it when that succeeded.
    virtual void mRestore();
    virtual bool mRestorePlacement();
    virtual bool mRestoreTitle();
    // The placement of a window that cannot be closed (the session's, the project manager's): a
    // stored placement never hides it, and one holding no window rectangle (saved where the
    // window did not exist) leaves it where it is.
    bool mRestoreAlwaysShownPlacement();

    int mPrepare() override;
    int mActivate() override;

protected:
    host::WindowId m_frame = 0, m_view = 0, m_data = 0;
    bool m_graphRule = false;
};

// The parts of the program's own windows: the project manager's window (type 17), placed and
// retitled when a project is read.
std::unique_ptr<CmWorkSpacePart> mMakeProjManWindowPart(CmWorkSpace& ws);

// The graph parts: a graph window (type 7) written by the graph document library into a storage
// of "Graphs", with the title of its worksheet in a stream "LinkedWorksheet"; the order numbers
// of the graphs (type 26); the last settings of a graph dialog (type 24), copied between its
// temporary file and a stream of "UI/GfxDialogs".
// A graph without a frame (at the console) has no window title: `title` names it then.
std::unique_ptr<CmWorkSpacePart> mMakeGraphPart(CmWorkSpace& ws, host::WindowId view, INT4 ordinal,
                                                const std::string& title = {});
std::unique_ptr<CmWorkSpacePart> mMakeGraphOrderPart(CmWorkSpace& ws, std::vector<INT4> order);
std::unique_ptr<CmWorkSpacePart> mMakeGraphDialogPart(CmWorkSpace& ws, INT4 dialog, INT4 number);
// The reading part of an entry of type 7, 24 or 26; null for other types.
std::unique_ptr<CmWorkSpacePart> mMakeGraphPartFromEntry(CmWorkSpace& ws, const CmWorkSpaceEntry& e);

// The temporary file that holds graph dialog settings number `number` ("ksx" and the number in
// four hexadecimal digits, in the program's temporary folder).
std::string mGraphDialogFilePath(INT4 number);
// Makes a new such file; its number, or 0 when none could be made.
INT4 mCreateGraphDialogFile();
