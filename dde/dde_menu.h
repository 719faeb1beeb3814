// The exchange's entries of the Edit menu, its clipboard format and its preference page. The link
// dialogs run when a session bus carries links (dde/dde_links_dialog.h); without one, and for
// Paste Link, which is not built yet, the entries tell the user that links are not available and
// change nothing. The "DDE Links" page keeps no settings of its own (it answers every page
// request; showing it tells the user the same).
#pragma once
#include "base/types.h"

// "&Manage Links...", "&Get External Data...", "&Execute External Command...", "Paste &Link".
void mManageLinksDialog();
void mGetExternalDataDialog();
void mExecuteExternalCommandDialog();
void mPasteLink();

// Registers the "Link" clipboard format (string 9072) at engine set-up and returns it; later
// calls give the same format.
UINT4 mRegisterLinkFormat();
// The registered "Link" format, 0 before mRegisterLinkFormat.
UINT4 mGetLinkFormat();

// The "DDE Links" preference page (string 5083), by the page messages' numbers (0 load ... 6
// end; 5 show, whose request names the owner window first).
bool mDDELinksPrefCallback(INT4 message, ZHANDLE store, void* request);

// What the unavailable entries show: the caption "KESTRIX" and this text. Tests may replace the
// note (null: the message box).
inline constexpr const char* kDDENotAvailable = "DDE links with other programs are not available.";
using DDENoteHook = void (*)(const char* entry);
void mSetDDENoteHook(DDENoteHook hook);
