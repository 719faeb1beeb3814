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

// The file a write to the disk path replaces: the path itself, or the end of the chain of
// symbolic links it starts (also when that end names nothing yet). A chain that loops, or is
// longer than the system follows, is given back as the path, whose use then fails as the
// system's own would.
std::string replacedDiskFile(const std::string& path) {
    std::string at = path;
    for (int step = 0; step < 40; ++step) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(at.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return path;
        std::string next(buffer.data(), static_cast<std::size_t>(n));
        if (next.empty())
            return path;
        if (next.front() != '/') {
            const std::size_t slash = at.rfind('/');
            if (slash != std::string::npos)
                next = at.substr(0, slash + 1) + next;
        }
        at = std::move(next);
    }
    return path;
}

// Gives the open file the permissions and group of the replaced file (nothing when there is
// none). The group is kept where the system lets the owner set it; the permissions always.
int keepReplacedAttributes(int fd, const std::string& replaced) {
    struct stat st {};
    if (::stat(replaced.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    struct stat own {};
    if (::fstat(fd, &own) == 0 && own.st_gid != st.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Not a group of ours: the file keeps the group it was made with.
    }
    // The permission bits only: no set-id bit passes to a file this program wrote.
    return ::fchmod(fd, st.st_mode & 0777) == 0 ? 0 : errno;
}

int syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    const int error = ::fsync(dirFd) == 0 ? 0 : errno;
    ::close(dirFd);
    return error;
}

// Copies the file's contents into a new file beside `replaced` and renames it over that file.
int copyInPlace(const std::string& from, const std::string& replaced) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    std::string temp = replaced + std::string(kReplaceFileMark) + "XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if ((error = writeAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) != 0)
            break;
    }
    ::close(in);
    if (error == 0)
        error = keepReplacedAttributes(out, replaced);
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(name.data(), replaced.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(name.data());
    return error;
}

} // namespace

int putSavedFileInPlace(const std::string& written, const std::string& target) {
    const std::string from = diskPath(written), to = diskPath(target);
    const std::string replaced = replacedDiskFile(to);
    if (from == replaced)
        return 0;
    // A device, a pipe or a folder under the name (or where its link leads: /dev/null) is never
    // replaced by a file, as replaceFileWith refuses it.
    struct stat existing {};
    if (::stat(replaced.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = keepReplacedAttributes(fd, replaced);
    ::close(fd);
    if (error != 0)
        return error;
    if (::rename(from.c_str(), replaced.c_str()) == 0)
        return replaced == to ? 0 : syncFolderOf(replaced);
    if (errno != EXDEV)
        return errno;
    // The link leads to another file system: a copy is made there and the new file goes.
    error = copyInPlace(from, replaced);
    if (error == 0)
        ::unlink(from.c_str());
    return error;
}

int replaceFile(const std::string& path, std::string_view bytes, bool durable) {
    return replaceFileWith(
        path, [bytes](int fd) { return writeAll(fd, bytes); }, durable);
}

int replaceFileWith(const std::string& path, const std::function<int(int fd)>& write, bool durable) {
    // A device, a pipe or a folder under the name is never replaced by a file.
    struct stat existing {};
    if (::stat(diskPath(path).c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    // A file the user may not write (made read-only) is not replaced either: the rename would
    // put a new file in its place all the same. The rule SAVE follows.
    if (::access(diskPath(path).c_str(), F_OK) == 0 && ::access(diskPath(path).c_str(), W_OK) != 0)
        return errno;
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
    // A symbolic link keeps its place: the file it leads to is replaced.
    const std::string replaced = replacedDiskFile(diskPath(path));
    for (int attempt = 0; fd < 0; ++attempt) {
        const std::string temp = replaced + std::string(kReplaceFileMark) + "XXXXXX";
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
    if (error == 0)
        error = keepReplacedAttributes(fd, replaced);
    if (error == 0 && durable && ::fsync(fd) != 0)
        error = errno;
    // The lock stays with a second descriptor of the file until it is in place: a failure to
    // write it out is still seen by the close of the first.
    const int locked = ::dup(fd);
    if (locked < 0 && error == 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(name.data(), replaced.c_str()) != 0)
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
