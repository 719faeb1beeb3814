// The Edit menu's commands on the edit control that a project manager pane has open (a label
// edit, a form field, the text pane): undo, delete, copy, cut, paste, select all and the
// always-disabled "Clear", with the menu texts of their update handlers.
#pragma once
#include "base/types.h"

namespace host::app {
struct CommandUI;
}

bool mIsProjManEditCommand(UINT4 id);
// The command on the edit control; nothing without one (edit 0).
void mProjManEditCommand(UINT4 edit, UINT4 id);
// Text and enabled state of the command's entry for the edit control (0: none open).
void mProjManEditUpdate(UINT4 edit, UINT4 id, host::app::CommandUI& ui);
// The undo entry's text for the main frame's command prompt ("Undo" or "Can't Undo") as the last
// update left it.
const char* mProjManUndoPrompt();
