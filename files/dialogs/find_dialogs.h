// The dialog procedures of the worksheet window's modeless Find and Replace dialogs. Each
// dialog is bound to the find or replace object handed to it with WM_INITDIALOG (its lParam);
// the object does the searching, the dialog only passes the commands on.
#pragma once
#include "host/win/window.h"

// What a Find or Replace dialog needs of the object it serves.
class CmFindReplaceObject {
public:
    virtual ~CmFindReplaceObject() = default;
    // A command of one of the dialog's controls (id and notification code).
    virtual void mOnCommand(host::WindowId dialog, uint32_t id, uint32_t code) = 0;
};

// The dialog procedures: WM_INITDIALOG binds the object (none: the dialog ends at once);
// commands go to it; any message makes the dialog the active modeless dialog, to which the
// worksheet window routes its keys.
host::LRESULT mFindDialogProc(const host::Message& message);
host::LRESULT mReplaceDialogProc(const host::Message& message);

// The active modeless Find or Replace dialog (0 when none) and the object it serves.
host::WindowId mActiveFindDialog();
CmFindReplaceObject* mActiveFindObject();
// Destroys an open Find or Replace dialog and forgets the binding (a reset of the find state).
void mCloseFindDialog();
