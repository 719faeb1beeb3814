// Whole-file reading and safe replacement of files: the new contents go to a temporary file
// created exclusively beside the target, are flushed to disk and then renamed over the target,
// so the user always has either the old or the new file.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace host {

// Replaces (or creates) `path` with `bytes`. Returns 0 or the errno of the failing step; on
// failure the old file is untouched and no temporary file is left behind. With `durable` false
// the new contents are not forced to disk before the rename (see syncFile), for files written
// many times in a row.
int replaceFile(const std::string& path, std::string_view bytes, bool durable = true);
// The same with the contents written by `write` into the new file's descriptor (open for
// writing, at its start); it returns 0 or an errno, which fails the replacement.
int replaceFileWith(const std::string& path, const std::function<int(int fd)>& write, bool durable = true);
// Writes all of `bytes` to the descriptor (a writer of replaceFileWith). Returns 0 or the errno.
int writeAll(int fd, std::string_view bytes);

// The new file is written beside the old one as "<path>.ksxnew-" and 6 letters or digits: a mark
// no user file carries, so that the leftovers of an interrupted save can be told apart.
inline constexpr std::string_view kReplaceFileMark = ".ksxnew-";

// Puts the new file `written` (made beside the target) in the place of the file a save to
// `target` replaces: the target itself, or, when it is a symbolic link, the file the link leads
// to (the link stays and shows the new contents). The new file takes the permissions and the
// group of the file it replaces. A link to another file system gets a copy made beside its file.
// Returns 0 or the errno; on failure the old file is untouched and `written` is left to the caller.
int putSavedFileInPlace(const std::string& written, const std::string& target);

// Forces the file's contents and its folder entry to disk. Returns 0 or the errno.
int syncFile(const std::string& path);
// Forces the file's contents alone to disk (for a file renamed next, whose folder is synced after
// the rename). Returns 0 or the errno.
int syncContents(const std::string& path);
// Forces the entries of the folder holding `path` to disk, as after a rename onto a file whose
// contents are on disk already. Returns 0 or the errno.
int syncFolder(const std::string& path);

// Reads the whole file into `out`. Returns 0 or the errno.
int readWholeFile(const std::string& path, std::string& out);

// Creates the folder and its missing parents (mode 0700 for new ones). Returns 0 or the errno.
int makeFolders(const std::string& path);

} // namespace host
