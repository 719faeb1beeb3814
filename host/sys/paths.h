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

// A name whose last part ends in "." asks for the file without any extension: "DATA." is the file
// DATA, and no default extension is added to it. True for such a name ("." and ".." themselves,
// which name folders, are not marked).
bool hasNoExtensionMark(const std::string& name);

// The name the file is opened under: a marked name loses its final periods, any other name is
// given back as it is.
std::string withoutExtensionMark(const std::string& name);

} // namespace host
