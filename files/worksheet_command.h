// Closing worksheet windows with the save question, and the WORKSHEET command (CURRENT, CLOSE,
// RENAME) that makes a worksheet current, closes one or renames the current one.
#pragma once
#include "worksheet/owner_id.h"

#include <vector>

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
// Closes one worksheet's window, asking about unsaved changes as its window does.
bool mCloseWorksheet(CmWorksheet& worksheet);
// Closes the windows of several worksheets (given by owner, in the order to close them) with
// one question about unsaved changes: with one changed worksheet its own save question; with
// several, one question that names them (Yes saves each before it closes, a save not made
// stops there; No closes them all unsaved; Cancel closes none). Unchanged worksheets close
// unasked. Where no question can be shown, the changed ones stay open with an error each and
// the others close. Owners of no open worksheet are passed over. True when all were closed.
bool mCloseWorksheets(const std::vector<OwnerId>& owners);

// The WORKSHEET command's executor; true on success.
bool mExecWorksheetCommand(CDLCommandBase* command);
