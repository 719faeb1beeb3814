// Closing worksheet windows with the save question, and the WORKSHEET command (CURRENT, CLOSE,
// RENAME) that makes a worksheet current, closes one or renames the current one.
#pragma once

class CmWorksheet;
class CDLCommandBase;

// Closes the worksheet's window. With `ask`, a changed worksheet is first offered for saving
// (made current meanwhile): Yes saves it (the save may be cancelled, which keeps the window),
// No closes it unsaved, Cancel keeps it. Where no question can be shown (the console) a changed
// worksheet is never saved unasked nor dropped: it stays open with an error in the session.
// Closing the last worksheet leaves a new empty one. True when the window was closed.
bool mCloseWorksheetWindow(CmWorksheet& worksheet, bool ask);
// Asks about the current worksheet and closes it unless cancelled.
bool mAskCloseWorksheetWindow();

// The WORKSHEET command's executor; true on success.
bool mExecWorksheetCommand(CDLCommandBase* command);
// Registers the executor under its exported name.
void mRegisterWorksheetCommand();
