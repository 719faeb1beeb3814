// The program's file types made known to the desktop: a shared-mime-info package and a desktop
// entry under the user's data folder ($XDG_DATA_HOME, else ~/.local/share), so that the files
// open in the program from a file manager; and the descriptions the desktop gives file types.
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

// The folders whose "mime" subfolder holds the desktop's file types, first wins: the user's data
// folder, then $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
std::vector<std::string> mimeDataFolders();

// The desktop's description of each extension (".xls"; matched without regard to case unless
// the type's pattern is case-sensitive): the comment of the file type whose pattern "*.xls" the
// shared MIME database of `dataFolders` lists first ("mime/globs2", the type's "mime/TYPE.xml").
// "" for an extension no type of the database names.
std::vector<std::string> fileTypeDescriptions(const std::vector<std::string>& extensions,
                                              const std::vector<std::string>& dataFolders);

} // namespace host
