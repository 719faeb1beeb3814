// Running a generated dialog from its menu command: the record and its last entry are loaded, the
// main box is shown as a dialog of the window model (controls by element index, the OK button as
// id 1), and on OK the values go to the command-line generator; the text it leaves in the pending
// slots runs as typed, and the values are kept as the dialog's last entry.
#pragma once
#include "base/types.h"
#include <functional>

#include <string>

// Runs dialog `number`; 1 when command text waits in a pending slot, else 0 (cancelled, refused,
// failed or nothing generated).
INT4 mRunDialogCommand(INT4 number);
// True when the last run generated its command without showing the dialog (a hidden dialog).
// Such a run does not become the dialog that Ctrl+E reopens.
bool mLastDialogRunWasHidden();

// The control of element `element` of a shown dialog: the OK push button is 1, every other
// element its own index.
uint32_t mDialogControlId(INT4 element, INT4 kind, INT4 subkind);

// Where each showing of a dialog reads whether hidden columns are offered and accepted (the
// current worksheet's dialog-box preference, set by the shell at start-up); without it they are not.
void mSetUseAllColumnsHook(std::function<bool()> hook);
