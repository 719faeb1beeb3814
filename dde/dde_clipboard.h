// Links on the clipboard: the "Link" format (server, topic and item as three zero-terminated
// texts, then an empty one) that a copy of data-window cells adds so that another program can
// link to those cells, read back by the link dialogs and by Paste Link.
#pragma once
#include "base/types.h"

#include <string>

// The item that names a block of cells on the program's data topic: "C3", "C1:C5" (whole
// columns, first row 0), "R7C2", "R1C2:R10C4". Negative first values count as 0; a last value
// below its first is raised to it.
std::string mDDERangeItem(INT4 firstColumn, INT4 firstRow, INT4 lastColumn, INT4 lastRow);

// The "Link" data of a copied block naming the program's own server, the current worksheet's
// topic and the block; false (no data) while the server ignores external requests or while the
// Shift key is down.
bool mDDEFormatRange(INT4 firstColumn, INT4 firstRow, INT4 lastColumn, INT4 lastRow, std::string& data);

// Server, topic and item of the "Link" on the clipboard; false when there is none. With
// `stripFolder`, the folder in front of "[" is dropped from the topic of a server named exactly
// "Excel" unless the settings keep it; without it the texts are as the clipboard holds them
// (texts missing from the data are empty). Each text is cut at 511 characters.
bool mReadClipboardLink(std::string& server, std::string& topic, std::string& item, bool stripFolder = true);

// Paste Link: opens a link to the clipboard's "Link" whose data arrive at the current cell of
// the data window (its first row and column, 1 for 0). False when nothing was opened; the
// reasons are reported as run-time errors.
bool mDoPasteLink();
