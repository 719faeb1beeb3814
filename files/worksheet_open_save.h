// Opening a worksheet file of any supported kind (or merging it into the current worksheet) and
// saving the current worksheet under a new name and type: the routines behind the File menu and
// the worksheet open and save commands. Without an options source they need the file dialogs,
// which the console does not have.
#pragma once
#include <string>

class CmOpenFileOptions;
class CmSaveFileOptions;

// True when a file was opened or merged.
bool mOpenWorksheetDialog(bool direct, CmOpenFileOptions* source);
// True when saved. `cancelled`, when given, tells whether the user cancelled the Save dialog
// (or gave it no name), as against a save that failed.
bool mSaveWorksheetAs(CmSaveFileOptions* source, bool direct, bool* cancelled = nullptr);
// An open worksheet titled `title` is read again only when the user says so (No is the
// default): it becomes current and loses its variables and changed marks, and `reopened` is
// set. True when no such worksheet is open or the user said Yes; false for No.
bool mAskToReopenWorksheet(const std::string& title, bool& reopened);
// Prints a text in the session, one line per "\n"; an empty last line is not printed.
void mPrintSessionLines(const std::string& text);
