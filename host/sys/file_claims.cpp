#include "host/sys/file_claims.h"

#include "host/sys/disk_names.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// The claims of this process: path -> the open, locked file.
std::mutex s_claimsMutex;
std::map<std::string, int>& claims() {
    static std::map<std::string, int> held;
    return held;
}

// True when `path` still names the file open as `fd`: a clean-up in another process may have
// removed the name between its creation and the lock.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(diskPath(path).c_str(), &named) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The 6 characters mkstemp puts in place of "XXXXXX": letters and digits.
bool isTemporarySuffix(std::string_view s) {
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "TMP<digits>.<ext>" for one of `extensions`.
bool isClaimedName(std::string_view name, const std::vector<std::string>& extensions) {
    if (name.size() < 5 || name.substr(0, 3) != "TMP")
        return false;
    std::size_t at = 3;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])))
        ++at;
    if (at == 3 || at >= name.size() || name[at] != '.')
        return false;
    const std::string_view extension = name.substr(at + 1);
    for (const std::string& e : extensions)
        if (sameIgnoringCase(extension, e))
            return true;
    return false;
}

// Marks of claimed files. A file of the save's temporary naming may be a file of the user's own;
// only one this program created is ever removed as a leftover. Each claim leaves a mark in the
// user's private temporary folder: a file named by a hash of the claimed file's full path that
// holds that path and the device and inode of the file under it. The mark goes with the claim;
// a save that was killed leaves it, and the clean-up then knows the file for its own.
std::string marksFolder() {
    const std::string folder = temporaryFolder();
    if (folder.empty())
        return {};
    const std::string marks = folder + "/claims";
    const std::string onDisk = diskPath(marks);
    struct stat st {};
    if (::mkdir(onDisk.c_str(), 0700) != 0 &&
        (::lstat(onDisk.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()))
        return {};
    return marks;
}

// `path` with its folder resolved: the same file gives the same text whatever the current folder.
std::string fullPath(const std::string& name) {
    const std::string path = diskPath(name);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return {};
    std::string full = resolved;
    if (full.back() != '/')
        full += '/';
    return full + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string markPath(const std::string& full) {
    const std::string folder = marksFolder();
    if (folder.empty() || full.empty())
        return {};
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : full) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return folder + "/" + name;
}

// The mark's text: the path, the file's device and inode and, where the file system keeps it,
// its birth time (an inode number is given again to a file made after the marked one went; the
// birth time tells them apart, and a write to the marked file does not change it).
std::string markText(const std::string& full, int fd, const struct stat& st) {
    std::string text = full + "\n" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + " " +
                       std::to_string(static_cast<unsigned long long>(st.st_ino));
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME) != 0)
        text += " " + std::to_string(static_cast<long long>(sx.stx_btime.tv_sec)) + "." +
                std::to_string(static_cast<unsigned long>(sx.stx_btime.tv_nsec));
    return text + "\n";
}

// Records that the file open as `fd` under `path` is this program's temporary file.
void writeMark(const std::string& path, int fd) {
    struct stat st {};
    const std::string full = fullPath(path);
    const std::string mark = markPath(full);
    if (mark.empty() || ::fstat(fd, &st) != 0)
        return;
    const int out =
        ::open(diskPath(mark).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    const std::string text = markText(full, fd, st);
    writeAll(out, text);
    ::close(out);
}

// The text of the mark of `path`, "" when there is none.
std::string readMark(const std::string& full) {
    const std::string mark = markPath(full);
    std::string text;
    if (mark.empty() || readWholeFile(mark, text) != 0)
        return {};
    return text;
}

void dropMark(const std::string& path) {
    const std::string full = fullPath(path);
    if (const std::string mark = markPath(full); !mark.empty() && readMark(full).rfind(full + "\n", 0) == 0)
        ::unlink(diskPath(mark).c_str());
}

// True when the file open as `fd` under `path` carries this program's mark.
bool isMarked(const std::string& path, int fd) {
    struct stat st {};
    const std::string full = fullPath(path);
    return !full.empty() && ::fstat(fd, &st) == 0 && readMark(full) == markText(full, fd, st);
}

// True when `path` is a file that carries this program's mark.
bool carriesMark(const std::string& path) {
    const int fd = ::open(diskPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool marked = isMarked(path, fd);
    ::close(fd);
    return marked;
}

// Removes `path` when it is a regular file of this user that no process holds a lock on and,
// with `markNeeded`, that carries this program's mark; true when it was removed.
bool removeUnlocked(const std::string& path, bool markNeeded) {
    const std::string onDisk = diskPath(path);
    const int fd = ::open(onDisk.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && tryLockFile(fd) == 0 &&
        stillNamed(fd, path) && (!markNeeded || isMarked(path, fd)))
        removed = ::unlink(onDisk.c_str()) == 0; // still locked: no save can take it meanwhile
    if (removed)
        dropMark(path);
    ::close(fd);
    return removed;
}

} // namespace

int claimNewFile(const std::string& path) {
    const int fd = ::open(diskPath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    if (tryLockFile(fd) != 0 || !stillNamed(fd, path)) {
        // Another process is removing the new file as a leftover right now (it was seen between
        // its creation and the lock); that process takes the name away again.
        ::close(fd);
        return EAGAIN;
    }
    writeMark(path, fd);
    std::lock_guard<std::mutex> guard(s_claimsMutex);
    auto [it, added] = claims().emplace(path, fd);
    if (!added) {
        ::close(it->second);
        it->second = fd;
    }
    return 0;
}

std::string claimNewFileWithSuffix(const std::string& stem) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = stem;
        for (int i = 0; i < 6; ++i)
            path += kLetters[pick(random)];
        const int error = claimNewFile(path);
        if (error == 0)
            return path;
        if (error != EEXIST && error != EAGAIN)
            return {};
    }
    return {};
}

void releaseClaim(const std::string& path, bool remove) {
    std::lock_guard<std::mutex> guard(s_claimsMutex);
    auto it = claims().find(path);
    if (it == claims().end())
        return;
    if (remove && stillNamed(it->second, path))
        ::unlink(diskPath(path).c_str());
    dropMark(path);
    ::close(it->second);
    claims().erase(it);
}

bool isClaimed(const std::string& path) {
    std::lock_guard<std::mutex> guard(s_claimsMutex);
    return claims().count(path) != 0;
}

void moveClaim(const std::string& path, int fd) {
    std::lock_guard<std::mutex> guard(s_claimsMutex);
    auto it = claims().find(path);
    if (it == claims().end()) {
        ::close(fd);
        return;
    }
    ::close(it->second);
    it->second = fd;
    writeMark(path, fd);
}

int tryLockFile(int fd) {
    // A lock of the open file itself (not of the process), so that closing another descriptor of
    // the same file, as the storage layer does, never drops it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool removeUnlockedFile(const std::string& path) {
    return removeUnlocked(path, false);
}

bool isSaveTemporaryName(std::string_view name, const std::vector<std::string>& extensions) {
    if (isClaimedName(name, extensions))
        return true;
    const std::size_t suffix = kReplaceFileMark.size() + 6;
    return name.size() > suffix &&
           name.substr(name.size() - suffix, kReplaceFileMark.size()) == kReplaceFileMark &&
           isTemporarySuffix(name.substr(name.size() - 6)) &&
           isClaimedName(name.substr(0, name.size() - suffix), extensions);
}

bool isReplaceFileName(std::string_view name, std::string_view target) {
    const std::size_t suffix = kReplaceFileMark.size() + 6;
    return !target.empty() && name.size() == target.size() + suffix &&
           name.substr(0, target.size()) == target &&
           name.substr(target.size(), kReplaceFileMark.size()) == kReplaceFileMark &&
           isTemporarySuffix(name.substr(name.size() - 6));
}

bool isAnyReplaceFileName(std::string_view name) {
    const std::size_t suffix = kReplaceFileMark.size() + 6;
    return name.size() > suffix &&
           name.substr(name.size() - suffix, kReplaceFileMark.size()) == kReplaceFileMark &&
           isTemporarySuffix(name.substr(name.size() - 6));
}

int removeSaveLeftovers(const std::string& folder, const std::vector<std::string>& extensions,
                        const std::vector<std::string>& targets, bool anyReplaceFile) {
    DIR* dir = ::opendir(folder.empty() ? "." : diskPath(folder).c_str());
    if (dir == nullptr)
        return 0;
    // A "TMP<digits>" name may be the user's own file: it goes only with this program's mark.
    // So may a replace file of any name ("notes.txt.ksxnew-aaaaaa"): it goes only beside the
    // file of a save this program claimed and marked. A replace file of a target named goes.
    std::string prefix = folder.empty() ? std::string() : folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    const std::size_t suffix = kReplaceFileMark.size() + 6;
    std::vector<std::pair<std::string, bool>> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = listedName(entry->d_name);
        const bool markNeeded = isClaimedName(name, extensions);
        bool isTarget = false,
             isLeftover = isSaveTemporaryName(name, extensions) ||
                          (anyReplaceFile && isAnyReplaceFileName(name) &&
                           carriesMark(prefix + std::string(name.substr(0, name.size() - suffix))));
        for (const std::string& target : targets) {
            isTarget = isTarget || name == target;
            isLeftover = isLeftover || isReplaceFileName(name, target);
        }
        if (isLeftover && !isTarget)
            leftovers.emplace_back(name, markNeeded);
    }
    ::closedir(dir);
    int removed = 0;
    for (const auto& [name, markNeeded] : leftovers)
        removed += removeUnlocked(prefix + name, markNeeded) ? 1 : 0;
    return removed;
}

} // namespace host
