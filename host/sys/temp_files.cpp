#include "host/sys/temp_files.h"

#include "host/sys/disk_names.h"
#include "host/sys/file_claims.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string onDisk = (base != nullptr && *base != '\0') ? base : "/tmp";
    onDisk += "/kestrix-" + std::to_string(static_cast<unsigned long>(::getuid()));
    struct stat st {};
    if (::mkdir(onDisk.c_str(), 0700) != 0) {
        // An existing folder is used only when it is ours and a real folder, not a link.
        if (::lstat(onDisk.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return {};
    }
    return programPath(onDisk);
}

std::string createTemporaryFile(const std::string& prefix) {
    const std::string folder = temporaryFolder();
    if (folder.empty())
        return {};
    const std::string path = claimNewFileWithSuffix(folder + "/" + prefix);
    if (!path.empty())
        ::chmod(diskPath(path).c_str(), 0600);
    return path;
}

void removeTemporaryFile(const std::string& path) {
    if (isClaimed(path))
        releaseClaim(path, true);
    else
        ::unlink(diskPath(path).c_str());
}

int removeTemporaryLeftovers(const std::vector<std::string>& prefixes) {
    const std::string folder = temporaryFolder();
    if (folder.empty())
        return 0;
    std::vector<std::string> leftovers;
    if (DIR* dir = ::opendir(diskPath(folder).c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = listedName(entry->d_name);
            for (const std::string& prefix : prefixes) {
                const bool suffix =
                    name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
                    std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                [](unsigned char c) { return std::isalnum(c) != 0; });
                if (suffix && !isClaimed(folder + "/" + name))
                    leftovers.push_back(folder + "/" + name);
            }
        }
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& path : leftovers)
        removed += removeUnlockedFile(path) ? 1 : 0;
    return removed;
}

int createNewFile(const std::string& path) {
    const int fd = ::open(diskPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace host
