// The Manage Links dialog ("LINKSELECT") with its editors "Add New Links" ("LINKSADD") and
// "Change Links" ("LINKSCHANGE"): the links of the current worksheet listed, added, changed and
// removed.
#pragma once

// Runs the dialog; false (nothing shown) when links between programs are not available.
bool mDDEManageLinks();
