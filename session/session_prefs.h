// The session window's preferences.
#pragma once
#include "base/types.h"

struct SessionPrefs {
    INT4 lines = 15000;                 // "Number of Lines" (1,000 to 60,000)
    UINT4 overflowAction = 0x04 | 0x20; // ask for a file name, append to it
    bool commandsEnabled = false;       // the command language is enabled
    bool enterSubmits = true;
    bool outputReadOnly = false;
};

SessionPrefs& mGetSessionPrefs();
// Puts the preferences back to their defaults (engine reset; tests).
void mResetSessionPrefs();
