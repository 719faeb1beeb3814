// Renaming a worksheet by its title: the check of the new title and the rename itself, shared by
// the Rename Worksheet dialog, the WORKSHEET command's RENAME and the project manager's label
// edits. It lives with the file layer because the title check and the project's saved state do.
#pragma once
#include <string>

// Gives the open worksheet titled `oldTitle` (any letter case) the title `newTitle` and marks
// the project changed. The new title must pass the worksheet name check (refusals reported in a
// box with `box`, else in the session; a title that another worksheet holds or of the reserved
// form "Worksheet <number>" is refused). A title that differs from the old one only in letter
// case is accepted; the same title again changes nothing. False when no worksheet has the old
// title or the new one is refused.
bool mRenameWorksheetTitle(const std::string& oldTitle, const std::string& newTitle, bool box);

// The Rename Worksheet dialog ("RENAMEWORKSHEETS", owned by the main window) for the worksheet
// titled `title`: an edit box that starts with the title; OK renames through
// mRenameWorksheetTitle (refusals in a box, the dialog then staying open), Cancel leaves it.
// True when the worksheet was renamed.
bool mRenameWorksheetDialog(const std::string& title);
