#include "host/profile/profile.h"

#include "host/sys/disk_names.h"
#include "host/sys/safe_file.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace host {
namespace {

unsigned char fold(char c) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<unsigned char>(b + 0x20);
    return b;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The last file read with its lines: start-up reads hundreds of keys from one file, and opening
// and decoding it again for each would cost more than asking the system whether it changed. The
// file's identity (device, inode, size, modification and change times) decides whether the
// lines kept still hold; a file replaced or edited since has another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long modified = 0, changed = 0; // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

// `statError` is the errno of a failed look-up (0 when the path names something not a file).
std::optional<FileIdentity> identityOf(const std::string& path, int& statError) {
    struct stat st {};
    statError = 0;
    if (::stat(diskPath(path).c_str(), &st) != 0) {
        statError = errno;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                        st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                        st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

// `missing`: the file did not exist when last looked for (a first run reads hundreds of keys
// from no file at all).
struct CachedFile {
    std::string path, bytes;
    std::vector<std::string> lines;
    std::optional<FileIdentity> identity;
    bool missing = false;
};

CachedFile& cachedFile() {
    static CachedFile cache;
    return cache;
}

// The files this process has written since they were last forced to disk: only they need it.
std::set<std::string>& unflushedFiles() {
    static std::set<std::string> files;
    return files;
}

// The contents of the files written while a write batch is open, to be written when it ends.
struct PendingFile {
    std::vector<std::string> lines;
    std::string bytes;
};

struct WriteBatches {
    int depth = 0;
    std::map<std::string, PendingFile> pending;
    std::set<std::string> failed;     // files whose batched write failed, until they are flushed
    std::set<std::string> flushAfter; // pending files flushed in the batch: forced to disk after it
};

WriteBatches& writeBatches() {
    static WriteBatches batches;
    return batches;
}

// The file's lines, each converted to Windows-1252; the pending contents of a file written in
// the open write batch.
std::vector<std::string> readLines(const std::string& path, int& error) {
    if (auto p = writeBatches().pending.find(path); p != writeBatches().pending.end()) {
        error = 0;
        return p->second.lines;
    }
    CachedFile& cache = cachedFile();
    int statError = 0;
    const std::optional<FileIdentity> identity = identityOf(path, statError);
    if (cache.path == path) {
        if (identity && cache.identity == identity) {
            error = 0;
            return cache.lines;
        }
        if (!identity && statError == ENOENT && cache.missing) {
            error = ENOENT;
            return {};
        }
    }
    std::string bytes;
    error = readWholeFile(path, bytes);
    if (error == ENOENT) {
        cache = CachedFile{path, std::string(), {}, std::nullopt, true};
        return {};
    }
    if (error == 0 && cache.path == path && !cache.missing && cache.bytes == bytes) {
        cache.identity = identity;
        return cache.lines;
    }
    std::vector<std::string> lines;
    if (error != 0)
        return lines;
    // A file edited by hand may be in Windows-1252 or start with a byte-order mark.
    UserTextDecoder decoder;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(decoder.decodeLine(line));
        start = end + 1;
    }
    cache.path = path;
    cache.bytes = std::move(bytes);
    cache.lines = lines;
    cache.identity = identity;
    cache.missing = false;
    return lines;
}

// Replaces the file with `bytes` (its `lines`), which then stand as the lines read last.
bool writeLines(const std::string& path, std::vector<std::string> lines, std::string bytes) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && makeFolders(path.substr(0, slash)) != 0)
        return false;
    if (replaceFile(path, bytes, false) != 0)
        return false;
    unflushedFiles().insert(path);
    int statError = 0;
    cachedFile() = CachedFile{path, std::move(bytes), std::move(lines), identityOf(path, statError), false};
    return true;
}

// The section name of a "[name]" line.
std::optional<std::string> sectionOf(const std::string& line) {
    std::string t = trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return std::nullopt;
    return trimmed(t.substr(1, t.size() - 2));
}

// The key and value of a "key=value" line (comments start with ";").
bool keyValueOf(const std::string& line, std::string& key, std::string& value) {
    std::string t = trimmed(line);
    size_t eq = t.find('=');
    if (t.empty() || t[0] == ';' || eq == std::string::npos)
        return false;
    key = trimmed(t.substr(0, eq));
    value = trimmed(t.substr(eq + 1));
    return true;
}

struct Location {
    bool sectionFound = false;
    size_t insertAt = 0; // after the last non-blank line of the section
    std::optional<size_t> keyLine;
    std::string value;
};

Location locate(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
    Location at;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionOf(lines[i])) {
            if (at.sectionFound && inside)
                break; // the first section of that name is the one read and written
            inside = sameName(*name, section);
            if (inside) {
                at.sectionFound = true;
                at.insertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimmed(lines[i]).empty())
            at.insertAt = i + 1;
        std::string k, v;
        if (keyValueOf(lines[i], k, v) && sameName(k, key)) {
            at.keyLine = i;
            at.value = v;
            return at;
        }
    }
    return at;
}

bool storableName(const std::string& name) {
    if (trimmed(name).empty())
        return false;
    for (char c : name)
        if (c == '[' || c == ']' || c == '=' || c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

std::string cut(const std::string& s, size_t maxChars) {
    return s.size() > maxChars ? s.substr(0, maxChars) : s;
}

} // namespace

std::string configFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return programPath(std::string(xdg) + "/kestrix");
    const char* home = std::getenv("HOME");
    return programPath(std::string(home && *home ? home : ".") + "/.config/kestrix");
}

std::string profilePath(const std::string& fileName) {
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return configFolder() + "/" + fileName;
}

std::string readProfileString(const std::string& section, const std::string& key, const std::string& fallback,
                              const std::string& fileName, size_t maxChars) {
    int error = 0;
    auto lines = readLines(profilePath(fileName), error);
    Location at = locate(lines, section, key);
    if (!at.keyLine)
        return cut(fallback, maxChars);
    std::string value = at.value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cut(value, maxChars);
}

bool writeProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& fileName) {
    if (!storableName(section) || !storableName(key) || value.find_first_of("\r\n") != std::string::npos ||
        value.find('\0') != std::string::npos)
        return false;
    std::string path = profilePath(fileName);
    int error = 0;
    auto lines = readLines(path, error);
    if (error != 0 && error != ENOENT)
        return false; // an unreadable file is not overwritten
    // Values that reading would change (surrounding blanks, enclosing quotes) are quoted.
    bool quoted =
        value != trimmed(value) || (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                                    value.back() == value.front());
    std::string entry = trimmed(key) + "=" + (quoted ? "\"" + value + "\"" : value);
    Location at = locate(lines, section, key);
    if (at.keyLine) {
        std::string existingKey, oldValue; // the key keeps its spelling in the file
        keyValueOf(lines[*at.keyLine], existingKey, oldValue);
        lines[*at.keyLine] = existingKey + entry.substr(entry.find('='));
    } else if (at.sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at.insertAt), entry);
    } else {
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(std::string(1, '[').append(trimmed(section)).append(1, ']'));
        lines.push_back(entry);
    }
    std::string bytes;
    for (const auto& line : lines)
        bytes += cp1252ToUtf8(line) + "\n";
    WriteBatches& batches = writeBatches();
    const bool pending = batches.pending.count(path) != 0;
    // A file that already holds these bytes (the value set again, as at each exit) is left as it
    // is: no new file, no rename.
    if (!pending && error == 0 && cachedFile().path == path && !cachedFile().missing &&
        cachedFile().bytes == bytes)
        return true;
    if (batches.depth > 0) {
        batches.pending[path] = PendingFile{std::move(lines), std::move(bytes)};
        return true;
    }
    return writeLines(path, std::move(lines), std::move(bytes));
}

ProfileWriteBatch::ProfileWriteBatch() {
    ++writeBatches().depth;
}

ProfileWriteBatch::~ProfileWriteBatch() {
    end();
}

bool ProfileWriteBatch::end() {
    if (m_ended)
        return m_written;
    m_ended = true;
    WriteBatches& batches = writeBatches();
    if (--batches.depth > 0)
        return m_written = true;
    std::map<std::string, PendingFile> pending;
    pending.swap(batches.pending);
    std::set<std::string> flushAfter;
    flushAfter.swap(batches.flushAfter);
    m_written = true;
    for (auto& [path, file] : pending) {
        const CachedFile& cache = cachedFile();
        if (cache.path == path && !cache.missing && cache.bytes == file.bytes)
            continue; // the keys were set back to what the file holds
        if (!writeLines(path, std::move(file.lines), std::move(file.bytes))) {
            // the file keeps what it held; the next read takes it from the file again
            cachedFile() = CachedFile();
            batches.failed.insert(path);
            m_written = false;
        }
    }
    // a flush asked for inside the batch forces the file to disk now that it is written
    for (const std::string& path : flushAfter)
        if (batches.failed.count(path) == 0 && unflushedFiles().erase(path) != 0) {
            const int error = syncFile(path);
            m_written = m_written && (error == 0 || error == ENOENT);
        }
    return m_written;
}

bool flushProfile(const std::string& fileName) {
    // What this process did not write is as safe on disk as it was when it started.
    const std::string path = profilePath(fileName);
    // a file whose writing waits for the batch is forced to disk when the batch writes it
    if (writeBatches().depth > 0 && writeBatches().pending.count(path) != 0) {
        writeBatches().flushAfter.insert(path);
        return true;
    }
    // a write of a batch that failed is reported by the flush that follows it
    if (writeBatches().failed.erase(path) != 0) {
        unflushedFiles().erase(path);
        return false;
    }
    if (unflushedFiles().erase(path) == 0)
        return true;
    int error = syncFile(path);
    return error == 0 || error == ENOENT;
}

} // namespace host
