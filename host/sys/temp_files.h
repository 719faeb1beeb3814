// The program's temporary files: a private folder of the user's temporary directory, and new
// files in it that no other process can have made first.
#pragma once
#include <string>
#include <vector>

namespace host {

// "$TMPDIR/kestrix-<uid>" (or /tmp/...), created with mode 0700 when missing; "" when it cannot be.
std::string temporaryFolder();
// Creates a new, empty file "<prefix>XXXXXX" (6 letters or digits) in the temporary folder
// (exclusively; the folder is the user's alone) and returns its path; "" when that fails. The
// process holds a claim on the file (file_claims.h) until removeTemporaryFile, so that the
// clean-up of another session leaves it alone; writing it anew (in place or by a safe replace)
// keeps the claim.
std::string createTemporaryFile(const std::string& prefix);
// Removes a file made by createTemporaryFile and ends the claim on it.
void removeTemporaryFile(const std::string& path);
// Removes from the temporary folder the files "<prefix>XXXXXX" of the given prefixes that no
// process holds: what a session left that was killed, or that ended while it still kept one.
// Returns the number removed.
int removeTemporaryLeftovers(const std::vector<std::string>& prefixes);
// Creates the new, empty file `path` (mode 0600) only when nothing of that name exists, so no
// other process can take the name between choosing and using it. 0, or the errno of the failure
// (EEXIST when the name is taken).
int createNewFile(const std::string& path);

} // namespace host
