#include "host/sys/file_claims.h"

#include "host/sys/safe_file.h"

#include <cctype>
#include <cerrno>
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
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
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

} // namespace

int claimNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    if (tryLockFile(fd) != 0 || !stillNamed(fd, path)) {
        // Another process is removing the new file as a leftover right now (it was seen between
        // its creation and the lock); that process takes the name away again.
        ::close(fd);
        return EAGAIN;
    }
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
        ::unlink(path.c_str());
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && tryLockFile(fd) == 0 &&
        stillNamed(fd, path))
        removed = ::unlink(path.c_str()) == 0; // still locked: no save can take it meanwhile
    ::close(fd);
    return removed;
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
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return 0;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        bool isTarget = false, isLeftover = isSaveTemporaryName(name, extensions) ||
                                            (anyReplaceFile && isAnyReplaceFileName(name));
        for (const std::string& target : targets) {
            isTarget = isTarget || name == target;
            isLeftover = isLeftover || isReplaceFileName(name, target);
        }
        if (isLeftover && !isTarget)
            leftovers.emplace_back(name);
    }
    ::closedir(dir);
    std::string prefix = folder.empty() ? std::string() : folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    int removed = 0;
    for (const std::string& name : leftovers)
        removed += removeUnlockedFile(prefix + name) ? 1 : 0;
    return removed;
}

} // namespace host
