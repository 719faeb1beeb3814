// Private profile (INI) files: sections of "key=value" lines. Texts are Windows-1252 inside the
// system; the files are UTF-8 so that users can read and edit them. Section and key names compare
// ignoring case. Every write replaces the file at once (a new file renamed over the old one), so
// a failure is known to the writer; flushing forces the file to disk.
#pragma once
#include <cstddef>
#include <string>

namespace host {

// Folder of the user's configuration files: $XDG_CONFIG_HOME/kestrix, else ~/.config/kestrix.
std::string configFolder();

// The file a profile name refers to: a bare name lies in configFolder(), a name with a "/" is
// used as given.
std::string profilePath(const std::string& fileName);

// The value of `key` in `section`, without surrounding blanks and one pair of enclosing quotes,
// cut to `maxChars` characters; `fallback` (cut alike) when the file, section or key is missing.
std::string readProfileString(const std::string& section, const std::string& key, const std::string& fallback,
                              const std::string& fileName, size_t maxChars);

// Sets `key` in `section` to `value`, adding the section or key when missing. False when the
// names or the value cannot be stored (empty names, "[", "]" or "=" in names, line breaks) or
// the file cannot be written; the file is then unchanged.
bool writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& fileName);

// While a batch is open, writes change only what reading sees; the files are written when the
// outermost batch ends, each once (a dialog's settings or those saved at exit cost one new file,
// not one per key). Writing then fails as a single write would: that file is left as it was, and
// end() and the file's next flushProfile return false. A flush of a file whose writing waits
// for the batch forces it to disk when the batch has written it.
class ProfileWriteBatch {
public:
    ProfileWriteBatch();
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;
    // Ends the batch (the destructor does, if not yet); false when a file could not be written.
    bool end();

private:
    bool m_ended = false, m_written = true;
};

// Forces the file to disk; false when that fails (or when a batched write to it failed). A file this process
// has not written since it was last flushed is nothing to flush; setting a key to the value it has already
// writes nothing.
bool flushProfile(const std::string& fileName);

} // namespace host
