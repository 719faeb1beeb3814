// The program's file types made known to the desktop: a shared-mime-info package and a desktop
// entry under the user's data folder ($XDG_DATA_HOME, else ~/.local/share), so that the files
// open in the program from a file manager.
#pragma once
#include <string>
#include <vector>

namespace host {

struct FileTypeEntry {
    std::string extension;   // without the dot, e.g. "ksw"
    std::string description; // e.g. "Kestrix Worksheet"
    bool printable = false;  // the program can print it (/p)
};

// The user's data folder.
std::string userDataFolder();

// The release that registered the types ("" when none has).
std::string registeredFileTypeRelease(const std::string& dataFolder);

// Writes the package "mime/packages/kestrix.xml" and the entry "applications/kestrix.desktop"
// (which names `program` and the `release`) whole, each replacing its old file at once. Leaves
// both alone and returns false when a release outside `replaceable` (compared ignoring case;
// "Release 13" also covers "Release 13.00") made them, or when a file cannot be written.
bool registerFileTypes(const std::string& dataFolder, const std::string& program, const std::string& release,
                       const std::vector<std::string>& replaceable, const std::vector<FileTypeEntry>& types);

} // namespace host
