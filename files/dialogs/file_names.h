// Checks of user-given file and worksheet names, the reserved device names of the file dialogs,
// paths written into generated session commands, the New dialog and the Save Current Worksheet
// command.
#pragma once
#include <optional>
#include <string>

// Where a refused name is reported.
enum : int { NAME_REPORT_SESSION = 1, NAME_REPORT_BOX = 2, NAME_REPORT_SILENT = 0 };

// A name for a worksheet or project file: not empty and free of the refused characters ("?" and
// "*"; with `strict` also "/", ":", "<", ">", "|", the double quote and the backslash).
bool mCheckFileName(const std::string& name, int report, bool strict);
// A new worksheet title: a strict name, not the title of an open worksheet, and not of the
// reserved form "Worksheet <number>" (refusals queued with severity 4).
bool mCheckWorksheetName(const std::string& name, bool box);
// The device names the file dialogs do not offer to open ("CON", "LPT1", ...; any letter case).
bool mIsDeviceName(const std::string& name);

// The path between double quotes for a generated command, a quote inside it doubled so that it
// cannot end the quoted name; nothing for a path holding a line break or another control
// character, which could start a command of its own.
std::optional<std::string> mQuoteCommandPath(const std::string& path);
// Queues a generated worksheet command into pending slot 0: a text longer than the command-line
// width (160 when the width is not set) goes between "IW <length>" and "IW <width>".
void mQueueWidthGuardedText(const std::string& text);
// Reports a path that cannot be written into a command (an error line in the session).
void mReportUnquotablePath(const std::string& path);

// The New dialog: 0 cancelled, 1 worksheet, 2 project.
int mShowNewDialog();
// Queues "Save" of the current worksheet under `fileName` in its saved form, replacing the
// file; false when the name cannot be written into a command.
bool mSaveCurrentWorksheetCommand(const std::string& fileName);
