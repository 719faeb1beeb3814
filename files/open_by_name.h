// Files handed to the program by name (on its command line) are opened by submitting the
// session command that opens them, so that the action is echoed and kept in the history.
#pragma once
#include <string>

// The command text that opens the file at `path`, chosen by the file's own extension (and, for
// worksheet and project files, by what the file holds); "" when the path cannot be written
// into a command safely (a quote, a line break or another control character in it).
std::string mCommandTextForFile(const std::string& path);
// Takes a file name (possibly in double quotes, cut at the closing one), makes it a full path
// and submits the command that opens it. False when nothing was submitted.
bool mOpenFileByName(const std::string& name);
// Shows the Submit a Macro dialog for the macro file at `path` (its field starts as the macro
// call) and submits the field's text on Execute; false when cancelled.
bool mSubmitMacroFile(const std::string& path);
