// The fonts that the windows of every part of the program share: the system font and the
// fixed-pitch dialog font, each created on request and kept until deleted, changed by the user
// through the font dialog; and the font of a dialog's controls on a Japanese system.
#pragma once
#include "host/gdi/font_objects.h"
#include "host/win/window.h"

// The system font: on a Japanese system a 13-pixel semibold "MS Sans Serif", else the stock
// system font. A font made before is deleted first.
void mCreateSystemFont();
// The system font; 0 (after an assertion "g_hSystemFont") when none exists.
host::gdi::FontObject mGetSystemFont();
// Opens the font dialog on the system font; on OK the chosen font replaces it.
void mResetSystemFont();
void mDeleteSystemFont();

// The dialog font: a fixed-pitch "Courier", 13 pixels high and 8 wide, in the East European
// character set when the user's language is Hungarian, else ANSI.
void mCreateDialogFont();
host::gdi::FontObject mGetDialogFont(); // assertion "g_hDialogFont" when none
// As mResetSystemFont; the dialog offers fixed-pitch fonts only.
void mResetDialogFont();
void mDeleteDialogFont();

// On a Japanese system every control below the dialog gets a semibold font of that height and
// face (ANSI); elsewhere nothing changes. Controls of one height and face share one font, kept
// for the life of the program.
void mChangeDlgControlsForJapanOS(host::WindowId dialog, int height, const char* face);

// Whether the system's locale is Japanese (LC_ALL, LC_CTYPE or LANG, the first that is set,
// names the language "ja"), and whether the user's language is Hungarian (LC_ALL, LC_MESSAGES or
// LANG names "hu").
bool mIsJapaneseSystemLocale();
bool mIsHungarianUserLanguage();
