// Claimed files and the clean-up of leftovers of interrupted saves. A save writes its new file
// under a temporary name first; the process holds an advisory lock on every such file for as
// long as the save runs, and leaves a mark in the user's private temporary folder while it holds
// the claim. A file of the save's temporary naming that no process holds a lock on, and that
// carries the mark of a claim (a user's own file of that name never does), is the leftover of a
// save that was killed part-way, and may be removed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Creates the new, empty file `path` only when nothing of that name exists (permissions as for
// any new file: 0666 less the umask) and keeps it locked until releaseClaim. 0, or the errno of
// the failure: EEXIST when the name is taken, EAGAIN when another process is removing a file of
// that name this very moment (the caller may try again).
int claimNewFile(const std::string& path);
// Claims a new file named `stem` and 6 letters or digits chosen at random (as claimNewFile);
// its path, or "" when no such file could be made.
std::string claimNewFileWithSuffix(const std::string& stem);
// Gives up the lock taken by claimNewFile (nothing when `path` is not claimed). With `remove`,
// the file is removed first when `path` still names the claimed file (a save that ended without
// putting it in place).
void releaseClaim(const std::string& path, bool remove = false);
// True while this process holds a claim on `path`.
bool isClaimed(const std::string& path);
// For replaceFile: the file open as `fd` has just been renamed onto the claimed `path`; the claim
// now holds `fd` (and its lock) instead of the descriptor of the replaced file. Without a claim
// on `path` the descriptor is closed.
void moveClaim(const std::string& path, int fd);

// Takes an exclusive advisory lock on the open file `fd` without waiting. 0, or the errno
// (EWOULDBLOCK when a process holds a lock on it).
int tryLockFile(int fd);

// Removes `path` when it is a regular file of this user that no process holds a lock on; true
// when it was removed.
bool removeUnlockedFile(const std::string& path);

// True for the names of the temporary files of a save with one of `extensions` (case ignored):
// "TMP<digits>.<ext>" and the replace file "TMP<digits>.<ext>.<6 letters or digits>".
bool isSaveTemporaryName(std::string_view name, const std::vector<std::string>& extensions);
// True for the name of a replace file of `target` (a file name without folder): "<target>.ksxnew-"
// and 6 letters or digits.
bool isReplaceFileName(std::string_view name, std::string_view target);

// True for the name of a replace file of any target: "<name>.ksxnew-" and 6 letters or digits.
bool isAnyReplaceFileName(std::string_view name);

// Removes from `folder` the leftovers of interrupted saves: files of the names above (the
// replace files of each name of `targets`, or with `anyReplaceFile` those of every name whose
// target file carries the mark of a claim) that removeUnlockedFile may remove; a "TMP<digits>"
// file only when it carries the mark of a claim.
// Files named in `targets` are never removed. Returns the number removed.
int removeSaveLeftovers(const std::string& folder, const std::vector<std::string>& extensions,
                        const std::vector<std::string>& targets = {}, bool anyReplaceFile = false);

} // namespace host
