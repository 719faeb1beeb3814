// The session window's preferences.
#pragma once
#include "base/types.h"

#include <string>

// One of the session window's three text classes: 0 I/O, 1 title, 2 comment.
struct SessionFontPref {
    std::string face;
    INT4 pointSize = 0;
    INT4 style = 0;
    bool operator==(const SessionFontPref&) const = default;
};

struct SessionPrefs {
    INT4 lines = 15000;                 // "Number of Lines" (1,000 to 60,000)
    UINT4 overflowAction = 0x04 | 0x20; // 1 discard, 2 save to session.txt, 4 ask; 0x20 append
    UINT4 promptColour = 0;             // the system's window-text colour
    SessionFontPref fonts[3] = {{"Courier New", 9, 0}, {"Arial", 11, 2}, {"Times New Roman", 10, 0}};
    bool commandsEnabled = false;    // the command language is enabled
    bool enterSubmits = true;        // else Control+Enter submits in the session window
    bool editorEnterSubmits = false; // else Control+Enter submits in the command line editor
    bool outputReadOnly = false;
    bool saveFonts = true;
    bool operator==(const SessionPrefs&) const = default;
};

SessionPrefs& mGetSessionPrefs();
// Puts the preferences back to their defaults (engine reset; tests).
void mResetSessionPrefs();
