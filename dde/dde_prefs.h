// The DDE settings (section "DDELink" of "KSX13.INI") and their preference page "DDE Links".
// Two records live for the whole run: the live one, which every part of the exchange reads, and
// the pending one, which the page's dialog edits. The shell's Preferences dialog applies the
// pending record (OK) or drops it (Cancel); the page's own OK already writes it to the file.
// The console has no preference pass: there the exchange loads the file when it starts.
#pragma once
#include "base/types.h"

#include <string>

struct _DDEPREFS {
    INT4 ClientUpdateMode = 0; // "ExternalDataDDELinkOpt": 0 process external data updates, 1 ignore them
    INT4 RequestMode = 0;      // "ExternalRequestDDELinkOpt": 0 process external requests, 1 ignore them
    bool NotifyIgnored = true;
    bool ActivateLinks = true;
    INT4 MaxPriority = 32;
    INT4 MaxWaitLoad = 2000;
    bool CircularCheck = true;
    INT4 CircularCycles = 30;
    INT4 CircularTimeMs = 100;
    std::string MissingToClients = "*";
    std::string MissingFromServers = "*";
    INT4 DefPriority = 16;
    bool CaseChecked = false;
    bool StripExcelPath = true;
};

_DDEPREFS& mDDEGetPrefs();
void mDDEResetPrefs();

// The page of the shell's Preferences dialog, by the page messages' numbers: 0 load, 1 save,
// 2 apply, 3 and 4 discard, 5 show (the request's first word is the owner window), others ignored.
// Show answers true unless the dialog could not be made; the rest answer false.
bool mDDEPrefPageCallback(INT4 message, ZHANDLE store, void* request);

// Reads the record from the store (absent or unreadable keys keep the record's value) or writes
// it (thirteen keys; "StopStrippingExcelFiles" is only read, it is set by editing the file). A
// null store reads and writes nothing. Save answers whether every key was written.
void mLoadDDEPrefs(_DDEPREFS& prefs, ZHANDLE store);
bool mSaveDDEPrefs(const _DDEPREFS& prefs, ZHANDLE store);
// A link mode of 0, 1 or 2 unchanged, anything else 0.
INT4 mClampLinkOpt(INT4 mode);
// Loads the live (and pending) record from the file when no page load has done it yet this run;
// the exchange calls it when it starts.
void mDDELoadPrefsOnce();
// The pending record (tests).
_DDEPREFS& mDDEPendingPrefs();
