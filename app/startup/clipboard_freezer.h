// What the program leaves on the clipboard when it ends: its own data there (plain text, links,
// worksheet cells, session text, graphs) is copied so that it no longer depends on the program,
// and a large amount of it is kept only when the user says so.
#pragma once
#include "host/clipboard/clipboard.h"

#include <array>

// The formats the program puts on the clipboard, in this order: plain text, "Link" (string
// 9072), the worksheet grid's format (the product name and " Version 2"), the session's own
// format and the native graph format ("Kestrix Graph Object").
std::array<host::clipboard::Format, 5> mProgramClipboardFormats();

// At exit: when none of the program's formats is on the clipboard nothing happens. When the
// largest of them holds more than 100000 bytes the user is asked (message 1422) whether to keep
// it; unless the answer is Yes the clipboard is emptied. Otherwise each is copied, the clipboard
// emptied and the copies of every format but the graph's put back. A failure on the way (memory)
// empties the clipboard rather than leave part of the data.
void mKeepClipboardAtExit();
