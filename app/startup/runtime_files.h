// The check the program makes before its session starts: that its run-time files are where it
// looks for them.
#pragma once
#include <cstdio>

// Writes to `err` which of the files the program cannot start without are missing from the
// folder of its run-time files (beside the program, or where KSX13_RESOURCES points), and where
// it looked; false then.
bool mRuntimeFilesPresent(std::FILE* err);
