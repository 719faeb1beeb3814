// The exchange's entries of the Edit menu and its clipboard format. The link
// dialogs and Paste Link (dde/dde_clipboard.h) run when a session bus carries links
// (dde/dde_links_dialog.h); without one the entries tell the user that links are not available
// and change nothing. The "DDE Links" preference page lives in dde/dde_prefs.h.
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

// What the unavailable entries show: the caption "KESTRIX" and this text. Tests may replace the
// note (null: the message box).
inline constexpr const char* kDDENotAvailable = "DDE links with other programs are not available.";
using DDENoteHook = void (*)(const char* entry);
void mSetDDENoteHook(DDENoteHook hook);
