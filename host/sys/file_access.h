// Whether a file is there and whether the program may write it, asked of the system without
// opening the file.
#pragma once
#include <string>

namespace host {

// True when something (a file or a folder) exists under `path`.
bool fileExists(const std::string& path);

// 0 when the program may write `path` (for a folder: make and remove files in it), else the
// errno that says why not (EACCES when permission is refused, ENOENT when it does not exist).
int writeAccessError(const std::string& path);

} // namespace host
