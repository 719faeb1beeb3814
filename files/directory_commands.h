// The session commands that work on files and folders rather than on worksheet data: TYPE shows
// a text file in the session, DIR lists a folder, CD (and CHDIR) shows or changes the current
// folder.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The commands' routines (TYPE, DIR, CHDIR and CD).
void mTypeFile(INT4& result);
void mListDirectory(INT4& result);
void mChangeDirectory(INT4& result);

// The current folder, blank padded into `text` (`size` characters); returns its length (the
// folder is cut at `size`).
INT4 mGetCurrentFolderText(char* text, INT4 size);

// Whether `name` matches a folder-listing pattern: "*" any run of characters, "?" one
// character, and a final ".*" also matching names without an extension ("*.*" matches every
// name).
bool mMatchesListPattern(const std::string& name, const std::string& pattern);

// The lines DIR writes for `argument` (the text after the command word), or the error text
// when it is refused (`error` set).
struct DirectoryListing {
    std::vector<std::string> lines;
    std::string error;
};
DirectoryListing mBuildDirectoryListing(const std::string& argument);
