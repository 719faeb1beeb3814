// Where the program's run-time files are found, and the current folder.
#pragma once
#include <string>

namespace host {

// Folder of the run-time files (string table, definition files, catalogues): the folder named by
// the environment variable KSX13_RESOURCES when set, else the folder of the running program.
std::string runtimeFilesDir();

// Folder of the running program.
std::string programDir();

// The program's current folder; "" when the system cannot say.
std::string currentFolder();

} // namespace host
