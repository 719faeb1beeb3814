// The link dialogs of the Edit menu: Manage Links ("LINKSELECT") with its editors "Add New Links"
// ("LINKSADD") and "Change Links" ("LINKSCHANGE"), which list, add, change and remove the links of
// the current worksheet; "Execute External Command" and "Get External Data".
#pragma once

// Runs the dialog; false (nothing shown) when links between programs are not available.
bool mDDEManageLinks();
bool mDDEExecuteExternalDialog();
bool mDDEGetExternalDataDialog();
