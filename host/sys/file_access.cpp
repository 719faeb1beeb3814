#include "host/sys/file_access.h"

#include "host/sys/disk_names.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool fileExists(const std::string& path) {
    return ::access(diskPath(path).c_str(), F_OK) == 0;
}

bool isExecutableFile(const std::string& name) {
    const std::string path = diskPath(name);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

int writeAccessError(const std::string& path) {
    return ::access(diskPath(path).c_str(), W_OK) == 0 ? 0 : errno;
}

bool isReadOnlyFile(const std::string& name) {
    const std::string path = diskPath(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

FileStatus fileStatus(const std::string& name) {
    const std::string path = diskPath(name);
    FileStatus status;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        status.statusError = errno;
        return status;
    }
    status.readable = ::access(path.c_str(), R_OK) == 0;
    status.writable = ::access(path.c_str(), W_OK) == 0;
    status.modified = st.st_mtime;
    status.changed = st.st_ctime;
    status.accessed = st.st_atime;
    status.size = st.st_size;
    return status;
}

} // namespace host
