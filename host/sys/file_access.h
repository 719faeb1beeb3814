// Whether a file is there and whether the program may write it, asked of the system without
// opening the file.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// True when something (a file or a folder) exists under `path`.
bool fileExists(const std::string& path);

// True when `path` is a regular file (after links) that the program may run.
bool isExecutableFile(const std::string& path);

// 0 when the program may write `path` (for a folder: make and remove files in it), else the
// errno that says why not (EACCES when permission is refused, ENOENT when it does not exist).
int writeAccessError(const std::string& path);

// True when `path` is a regular file (after links) made read-only: the program may not write it,
// or no one may by its permission bits (chmod 444), which hold for the superuser as well.
bool isReadOnlyFile(const std::string& path);

// What the system says of a path without opening it: whether it exists (or why its status
// cannot be read), whether the program may read and write it, and its times and size.
struct FileStatus {
    int statusError = 0; // 0, or the errno of reading the status (ENOENT, EACCES ...)
    bool readable = false, writable = false;
    int64_t modified = 0, changed = 0, accessed = 0; // seconds since 1970
    int64_t size = 0;
};
FileStatus fileStatus(const std::string& path);

} // namespace host
