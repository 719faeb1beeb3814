#include "host/sys/temp_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = (base != nullptr && *base != '\0') ? base : "/tmp";
    folder += "/kestrix-" + std::to_string(static_cast<unsigned long>(::getuid()));
    struct stat st {};
    if (::mkdir(folder.c_str(), 0700) != 0) {
        // An existing folder is used only when it is ours and a real folder, not a link.
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return {};
    }
    return folder;
}

std::string createTemporaryFile(const std::string& prefix) {
    const std::string folder = temporaryFolder();
    if (folder.empty())
        return {};
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

int createNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace host
