// The quasi-modal window: a small captioned window with a text and, when asked, a Cancel button,
// which disables the main window without running a modal loop (the yield loop's "Yielding."
// window, the print abort window); and the abort state that printing loops test between pages.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

inline constexpr UINT4 kQuasiModalCancelButton = 1; // flag: show a Cancel button

host::WindowId mStartQuasiModal(const std::string& text, const std::string& caption, UINT4 flags);
void mEndQuasiModal(host::WindowId window);
bool mIsQuasiModalCancelled(host::WindowId window);

// Opens the abort window with `text` unless one is up; returns it.
host::WindowId mStartAbort(const std::string& text);
void mEndAbort();
// True when no print job runs, else until the abort window's Cancel has been used.
bool mShouldPrintingContinue();
// Lets waiting messages through (so that Cancel works) and says whether printing goes on.
bool mAbortProc();

// Where to break a line of at most `width` characters: the width when the text fits or the
// character there is a blank, else the last blank before it (the width when that is position 0
// or there is none).
INT4 mFindLineBreak(const char* text, INT4 length, INT4 width);
