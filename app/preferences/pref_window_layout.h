// The "Window Layout" preference page: which windows' size, location and state to keep, and
// whether the three bars show. Saving writes the placement of each chosen window, the active
// window, the bars and the z-order of the child windows to "KSX13.INI"; creating one of the
// four main windows (and RESTART) places it from what was written, or from built-in defaults.
#pragma once
#include "app/preferences/preference_pages.h"
#include "app/windows/application_object.h"
#include "host/win/window.h"

#include <string>

struct WindowLayoutChoices {
    bool frame = false, session = false, data = false, projMan = false, graph = false;
    bool toolbar = false, projManToolbar = false, statusbar = false;
    bool operator==(const WindowLayoutChoices&) const = default;
};

// The caller sets the kind of window (kPlaceSession and the like) just before placing.
void mSetWindowKind(INT4 kind);
INT4 mGetWindowKind();

// The show command the program was started with (1 normal, 2 minimized, 3 maximized, 7
// minimized without activation); the frame starts in it.
void mSetStartupShowCommand(INT4 command);
INT4 mGetStartupShowCommand();

bool mWindowLayoutPrefCallback(PREFMSG message, ZHANDLE store, void* request);

WindowLayoutChoices& mWindowLayoutInEffect();
WindowLayoutChoices& mWindowLayoutEdit();

// Writes what the in-effect choices ask for (see the page's comment above).
void mSaveWindowLayout(ZHANDLE store);

// Places a window of the current window kind from its section, or from the defaults. A data
// window placed outside a RESTART opens maximized when the active child window is.
void mRestoreWindowPlacement(host::WindowId window, bool duringRestart = false);
// The restored rectangle the preferences saved for windows of `kind` (kPlaceSession, kPlaceData,
// kPlaceProjMan), cut to the main window's client area; false when they hold none.
bool mSavedWindowPlacement(INT4 kind, host::Rect& normal);

// Section "CommCtrl", key "Toolbar", "ProjManToolbar" or "Statusbar" (default "Yes"): true for
// "Yes", which sets the edit copy's bar choice; anything else clears the edit and the in-effect
// choice.
bool mReadBarVisibility(const std::string& key);

// Writes the integer as "%d"; false when the write failed.
bool mWritePlacementKey(const std::string& section, const std::string& key, INT4 value);

// The start of a session and a RESTART: brings the child windows named by "WindowZOrder_4" down
// to "WindowZOrder_1" to the top, so that the one named by the first ends on top; when none
// names a window, the project manager, the current worksheet window and the session window.
void mRestoreWindowZOrder();

// The window the session starts in, when the windows open: the one that "ActiveWindow" of
// section "General" names ("Data" the current worksheet's window, "Project Manager", "Session"),
// which a saved window layout writes; kViewWorksheet, kViewProjMan or kViewSession. Without the
// key the session window, where the user types the first command.
int mStartupActiveView();

// RESTART: the main frame, the session window and the project manager placed again.
void mPlaceMainWindowsAgain();

// The start of a session and a RESTART: the placement of new graph windows (the first place of
// their cascade and their size) from section "Graph", "Normal Position X", "Normal Position Y",
// "Normal Size X" and "Normal Size Y", each key that is missing or unusable keeping the value
// the graph windows have.
void mLoadGraphWindowPlacement();

void mResetWindowLayoutPage(); // tests
