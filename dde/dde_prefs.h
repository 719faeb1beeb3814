// The DDE settings (section "DDELink" of "KSX13.INI"): the live record that every part of the
// exchange reads, loaded when the exchange starts. The preference page that edits and stores them
// is not built yet: the file is edited by hand (for instance ExternalRequestDDELinkOpt=1 to
// refuse every other program's requests).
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
