// The program's temporary files: a private folder of the user's temporary directory, and new
// files in it that no other process can have made first.
#pragma once
#include <string>

namespace host {

// "$TMPDIR/kestrix-<uid>" (or /tmp/...), created with mode 0700 when missing; "" when it cannot be.
std::string temporaryFolder();
// Creates a new, empty file "<prefix>XXXXXX" in the temporary folder (exclusively, mode 0600) and
// returns its path; "" when that fails.
std::string createTemporaryFile(const std::string& prefix);
// Creates the new, empty file `path` (mode 0600) only when nothing of that name exists, so no
// other process can take the name between choosing and using it. 0, or the errno of the failure
// (EEXIST when the name is taken).
int createNewFile(const std::string& path);

} // namespace host
