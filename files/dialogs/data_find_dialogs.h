// Find and Replace in the data window: the Edit menu's Find (46120), Replace (46125) and Find
// Next (46073) while a data window is active. The dialogs ("Find" and "Replace") are served by
// one find object each, bound through the Find and Replace dialog procedures; they search the
// current worksheet from its current cell (see worksheet/window/worksheet_find.h) and keep
// their texts and options in the set of open worksheets' find and replace settings, so that
// Find Next continues the last search after a dialog closed.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

// Control ids of the two dialogs (1 is Find Next, 2 Close).
enum : UINT4 {
    IDC_DATA_FIND_TEXT = 14050,
    IDC_DATA_REPLACE_TEXT = 14051,
    IDC_DATA_MATCH_CASE = 14052,
    IDC_DATA_WHOLE_CELL = 14053,
    IDC_DATA_REPLACE = 14054,     // "&Replace..." on Find (switches dialogs), "&Replace" on Replace
    IDC_DATA_REPLACE_ALL = 14055, // Replace only
};

// Opens the dialog (an open one of the two is closed first); its window, or 0 when no
// worksheet is current. It is modeless: it stays open beside the data window until closed.
host::WindowId mOpenDataFindDialog();
host::WindowId mOpenDataReplaceDialog();
// The open dialog (0: none).
host::WindowId mDataFindDialog();
// Forgets the dialogs without closing them and starts the next searches afresh, as a fresh process
// has it (the engine reset: the window model was reset under them, and their ids come back).
void mForgetDataFindDialogs();
// Find Next: the last search again from after the current cell; without a find text the Find
// dialog opens. False when nothing was found (the user was told).
bool mDataFindNext();
// Whether Find Next has a text to search for.
bool mDataFindNextAvailable();
