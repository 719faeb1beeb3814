#include "host/sys/temp_files.h"

#include <cstdlib>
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

} // namespace host
