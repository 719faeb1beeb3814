// The browse arrangement's state: which item is browsed (its window shown beside the project
// manager), the placements of both windows before browsing began, the tree pane's width then,
// and the browsed window's place in the z-order as read from a project. Saved as the browse
// record of "ProjmanSettings" and under three keys of the INI section "ProjectManager".
#pragma once
#include "base/persist.h"
#include "base/types.h"
#include "host/win/window.h"
#include "services/ini_values.h"
#include "worksheet/owner_id.h"

class CmProjManItem;
class CmProjManTreeView;

// The browse record's size.
inline constexpr UINT4 kBrowseRecordSize = 100;

class CmProjManBrowser : public CmPersist {
public:
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings();
    void mSaveSettings();

    // Starts, moves or ends the arrangement: the item's window (when it has one) fills the main
    // window's client area to the right of the project manager frame, which becomes a column of
    // the item's browse width showing only its right-hand pane. The same item again with
    // `toggle` ends it (both windows go back to their placements), without `toggle` arranges
    // again; another item switches to it; no item ends browsing. Always true.
    bool mBrowse(CmProjManTreeView* tree, CmProjManItem* item, bool toggle);
    // Puts another window into the browse place beside the project manager (an item is browsed).
    void mShowWindow(UINT4 window, CmProjManTreeView* tree);
    // Puts another worksheet's data window into the browse place (the Worksheets folder is
    // browsed): the one there before goes back to its rectangle, the new one's is kept for the end
    // of browsing; the data window comes in front of the others, directly behind the manager,
    // which stays the active window (the data window is not activated).
    void mShowWorksheet(OwnerId sheet);
    // The window browsed now (0: none).
    UINT4 mGetBrowsedWindow() const { return m_hWndBrowsed; }
    // Makes the window the browsed one without moving it (settings reads; 0 clears it).
    void mSetBrowsedWindow(UINT4 window) { m_hWndBrowsed = window; }

    CmProjManItem* mGetBrowsedItem() const { return m_pcmProjManItemBrowsed; }
    // Makes the item the browsed one without moving any window (project and settings reads).
    void mSetBrowsedItem(CmProjManItem* item) { m_pcmProjManItemBrowsed = item; }
    // The browsed item is going away: browsing ends.
    void mForgetItem() { m_pcmProjManItemBrowsed = nullptr; }
    // Turns the z-order position read from a project back into the browsed window: the MDI child
    // at that position among the main window's MDI children (0: none). Returns the position, -1
    // for none.
    INT4 mFindWindow();
    void mReset();

    IniPlacement m_wpBrowsed;
    IniPlacement m_wpProjMan;
    INT4 m_i4TreeWidth = 0;
    INT4 m_i4BrowsedZOrder = -1;
    // The z-order position of the browsed window when one is shown (-1: none).
    INT4 m_i4BrowsedWindowZOrder = -1;

private:
    // The browsed window's z-order position among its siblings (the windows before it); without
    // a window, the position kept from the last project read (-1: none).
    INT4 mBrowsedZOrder() const;

    CmProjManItem* m_pcmProjManItemBrowsed = nullptr;
    UINT4 m_hWndBrowsed = 0;
    // The data window placed beside the project manager, and its rectangle before
    OwnerId m_browsedSheet = 0;
    host::Rect m_sheetRect{};
    bool m_sheetRectKept = false;
};

// Brings a window to the front beside the project manager: placed directly behind the project
// manager frame at the position and size given, without activation; with `flash` it first comes
// to the top and flashes its title 6 times when the middle two thirds of it lie under the project
// manager, else 4 times.
void mPlaceWindow(UINT4 window, UINT4 flags, INT4 x, INT4 y, INT4 width, INT4 height, bool flash);
// mPlaceWindow at the window's own position and size, flashing (nothing for no window).
void mPlaceWindowInFront(UINT4 window);
// Restores the main window's active MDI child when it is maximised.
void mRestoreMaximizedChild();
// The pause between two flashes (150 ms; tests make it shorter).
void mSetProjManFlashPause(INT4 milliseconds);

extern CmProjManBrowser g_cmProjManBrowser;

// Recovers the browsed window after a project was read.
void mProjManFindBrowsedWindow();
