// The session window's modeless "Find in Session Window" and "Replace in Session Window" dialogs
// over the session's search: one of them at a time, placed beside the session window, searching
// from where the caret was when they opened, and keeping their texts and options in the view
// when they close.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

// Control ids of the two dialogs.
enum : UINT4 {
    IDC_SEARCH_REPLACE = 14018, // "&Replace..." on Find, "&Replace" on Replace
    IDC_SEARCH_TEXT = 14019,
    IDC_SEARCH_MATCH_CASE = 14020,
    IDC_SEARCH_WHOLE_WORDS = 14021,
    IDC_SEARCH_UP = 14022,
    IDC_SEARCH_DOWN = 14023,
    IDC_SEARCH_REPLACE_ALL = 14024,
    IDC_SEARCH_REPLACEMENT = 14025,
};
// Notification code of an edit whose text changed (high word of WM_COMMAND's wParam).
inline constexpr UINT4 EN_CHANGE = 0x0300;

// What the view keeps between openings: the Replace dialog's texts and both dialogs' options.
struct SessionSearchSettings {
    std::string replaceFindText;
    std::string replacement;
    bool wholeWords = false;
};
SessionSearchSettings& mSessionSearchSettings();

// Commands 46120 and 46125. Nothing happens while either dialog is open; Replace on read-only
// output shows message box 5416 instead. The dialog's window, or 0.
host::WindowId mOpenSessionFindDialog();
host::WindowId mOpenSessionReplaceDialog();
bool mIsSessionSearchDialogOpen();
host::WindowId mSessionFindDialog();
host::WindowId mSessionReplaceDialog();
// Places a search dialog beside the session window (over its bottom right corner when the
// session window is maximised), never above or left of the main window's client area.
void mPlaceSearchDialog(host::WindowId dialog);
// Closes any search dialog and forgets the kept settings (tests, application reset).
void mResetSessionSearchDialogs();
