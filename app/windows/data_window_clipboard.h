// The data window's cells and the clipboard, shared by the keys of the window (Ctrl+C, Ctrl+V)
// and the Edit menu's Copy, Cut, Paste and Select All while a data window is active.
#pragma once
#include "host/app/cmd_target.h"

#include <string>

class CmWorksheet;
class CmWorksheetView;

// The selected block of the window's worksheet as tab-separated text (a line for each row, in
// the order the window shows the columns), put on the program's clipboard with a link to those
// cells; empty (and the clipboard left alone) when the block is too large to copy.
std::string mCopyDataWindowCells(const CmWorksheet& worksheet, const CmWorksheetView& view);
// Stores tab-separated text (the program's character set) from the current cell on, each value
// checked as a typed one; an empty field empties its cell (past the column's end it changes
// nothing). The current cell stays where
// it was. False when a value was refused (the cells before it stay stored).
bool mPasteDataWindowText(CmWorksheetView& view, const std::string& text);

// Edit > Copy (57634), Cut (57635), Paste (57637) and Select All (57642) for the current
// worksheet's data window; routed here only while a data window is active.
void mDataWindowClipboardCommand(uint32_t id);
void mDataWindowClipboardUpdate(host::app::CommandUI& ui);
