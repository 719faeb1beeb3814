#include "host/sys/safe_file.h"

#include "host/sys/disk_names.h"
#include "host/sys/file_claims.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {

int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

namespace {

// The permissions a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t modeFor(const std::string& path) {
    struct stat st;
    if (::stat(diskPath(path).c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// True when `path` still names the open file `fd`.
bool fileStillNamed(int fd, const char* path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path, &named) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

} // namespace

int replaceFile(const std::string& path, std::string_view bytes, bool durable) {
    return replaceFileWith(
        path, [bytes](int fd) { return writeAll(fd, bytes); }, durable);
}

int replaceFileWith(const std::string& path, const std::function<int(int fd)>& write, bool durable) {
    // A device, a pipe or a folder under the name is never replaced by a file.
    struct stat existing {};
    if (::stat(diskPath(path).c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    // A replace of this file that was killed part-way left its new file behind; no process
    // holds it any more (a replace still running keeps its lock), so it goes now.
    const std::size_t slash = path.rfind('/');
    removeSaveLeftovers(slash == std::string::npos ? std::string() : path.substr(0, slash + 1), {},
                        {slash == std::string::npos ? path : path.substr(slash + 1)});
    std::vector<char> name;
    int fd = -1;
    // The new file is created exclusively (no other file can be taken over) and locked at once, so
    // the clean-up of leftovers in another session leaves it alone while it is written. A name that
    // such a clean-up removed between the creation and the lock is given up for a new one.
    for (int attempt = 0; fd < 0; ++attempt) {
        const std::string temp = diskPath(path + std::string(kReplaceFileMark)) + "XXXXXX";
        name.assign(temp.begin(), temp.end());
        name.push_back('\0');
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return errno;
        if (tryLockFile(fd) == 0 && fileStillNamed(fd, name.data()))
            break;
        ::close(fd);
        fd = -1;
        if (attempt == 100)
            return EAGAIN;
    }
    int error = write(fd);
    if (error == 0 && ::fchmod(fd, modeFor(path)) != 0)
        error = errno;
    if (error == 0 && durable && ::fsync(fd) != 0)
        error = errno;
    // The lock stays with a second descriptor of the file until it is in place: a failure to
    // write it out is still seen by the close of the first.
    const int locked = ::dup(fd);
    if (locked < 0 && error == 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(name.data(), diskPath(path).c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(name.data());
        if (locked >= 0)
            ::close(locked);
        return error;
    }
    // A claimed name keeps its lock on the file now under it; otherwise the lock ends here.
    moveClaim(path, locked);
    return 0;
}

int syncContents(const std::string& name) {
    int fd = ::open(diskPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int syncFolder(const std::string& name) {
    const std::string path = diskPath(name);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0; // as before: a folder that cannot be opened is not synced, nor an error
    const int error = ::fsync(dirFd) == 0 ? 0 : errno;
    ::close(dirFd);
    return error;
}

int syncFile(const std::string& name) {
    const std::string path = diskPath(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    const int folder = syncFolder(name);
    return error != 0 ? error : folder;
}

int readWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(diskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    out.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

int makeFolders(const std::string& name) {
    const std::string path = diskPath(name);
    if (path.empty())
        return 0;
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace host
