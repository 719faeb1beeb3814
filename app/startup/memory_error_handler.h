// What the program does when memory cannot be had: it saves the session into the emergency
// project file, tells the user what happened to it, and ends.
#pragma once
#include "base/memory.h"

#include <string>

// Saves the emergency project, then shows the box that says whether it was saved; the box's text.
std::string mEmergencySaveAndReport();
// The out-of-memory handler of the program's memory pools: saves, reports and ends the program.
bool mMemAllocErrorHandler(MMEM_ERROR code, MPOOLS pool, UINT4 bytes);
