// The checks the program makes before its session starts: that its run-time files are where it
// looks for them, and that a file named on the command line of a console session exists.
#pragma once
#include <cstdio>
#include <string>

// Writes to `err` which of the files the program cannot start without are missing from the
// folder of its run-time files (beside the program, or where KSX13_RESOURCES points), and where
// it looked; false then.
bool mRuntimeFilesPresent(std::FILE* err);

// The file a command line names, without a leading print request ("/P"); empty when it names none.
std::string mCommandLineFileName(const std::string& commandLine);
