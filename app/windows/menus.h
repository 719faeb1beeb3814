// Menus and command availability: whether the engine can take a command now, the "E&ditor" item
// that follows the active window, the popup-menu flag, the recent-file items of the File menu,
// path shortening for menus, and the main accelerator table.
#pragma once
#include "base/types.h"
#include "host/win/accel.h"
#include "host/win/menu.h"

#include <string>

// True exactly when a current worksheet exists, the session's prompt line is free, the reader
// waits for a command, the yield loop is not running and graphics are not paused.
bool mIsKsxCommandAllowed();
// The prompt-line test alone.
bool mIsPromptLineFree();
// Puts the editor menu of the active window in place of the "E&ditor" item, then redraws the
// menu bar.
bool mResetMenuBar();
// Request 2 returns the popup-menu flag; any other request sets it to (request == 1).
bool mNowInPopupMenu(INT4 request);
// While a popup menu is up, cuts a text before its tab (the accelerator hint); true when cut.
bool mProcessMenuItemText(std::string& text);
// Loads accelerator table 14000 again as the main accelerator table.
host::AccelHandle mLoadMainAcctable();
host::AccelHandle mGetMainAcctable();

constexpr INT4 kRecentFileSlots = 4;
// Rebuilds the recent-file items (41030 on) at the end of `popup`, greyed unless `enabled`.
void mUpdateRecentFileItems(host::MenuHandle popup, bool enabled);
bool mIsRecentFileCommand(UINT4 id);
// Opens the recent file of a recent-file item (the number after the "&" of its text) by
// submitting the command that opens it; a file no longer there is reported in a message box.
// Gives the command-pending flag.
INT4 mOpenRecentFile(UINT4 id);
// Shortens a path for display in a menu.
void mShortenPathForMenu(std::string& path, size_t limit);
// Removes separators that follow separators, then one at the top and one at the bottom.
void mRemoveExtraMenuSeparators(host::MenuHandle menu);

void mResetMenuState(); // tests
