// The one entry through which the program opens help, and the help topic of the common dialog
// that is up (open, save, print, font), found from the dialog's title.
#pragma once
#include "base/types.h"
#include "command/command_help.h"

#include <string>

inline constexpr const char* kDefaultHelpFile = kGeneralHelpFile;

// Opens help: context 0 with HELP_CONTEXT opens the contents; no file means the default file.
// The program's own two help files are served by the help service; another file that does not
// exist gives the box "Help file not available." (not for HELP_QUIT). Returns 0.
INT4 mWinHelp(UINT4 context, unsigned command, const std::string& file = std::string());

// Sets the current dialog help context from the first known text in the title; returns its
// position in the title, or -1 (the context then stays as it was).
INT4 SetDialogHelp(const std::string& title);
void ClearDialogHelp();
UINT4 mGetDialogHelpContext();
