// The program's file types registered with the desktop, and the web browser started on a page
// or file.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Registers the five file types for this release unless another release owns the registration.
bool mRegisterFileTypes();
// The browser program: "xdg-open" on the search path; false when there is none.
bool mFindBrowser(std::string& path);
// Starts the browser on `argument` (a page address or a file), passed to it as one argument.
bool mLaunchBrowser(const std::string& argument);
// Runs a program given as its argument vector and waits for it: 0 when it ran, else the
// system's error number.
INT4 mExecuteProgram(const std::vector<std::string>& argv);
