// The link dialogs of the Edit menu: Manage Links ("LINKSELECT") with its editors "Add New Links"
// ("LINKSADD") and "Change Links" ("LINKSCHANGE"), which list, add, change and remove the links of
// the current worksheet, or the all-in-one Manage Links ("DLG_MANAGELINKS"); "Execute External
// Command" and "Get External Data".
#pragma once

// Runs the dialog; false (nothing shown) when links between programs are not available. With Shift
// and Ctrl held as the command starts it shows the all-in-one "Manage Links" ("DLG_MANAGELINKS"),
// which also deactivates and activates links. The list and its editors keep their places on the
// screen in the INI file.
bool mDDEManageLinks();
bool mIsShiftCtrlDown();
bool mDDEExecuteExternalDialog();
bool mDDEGetExternalDataDialog();
