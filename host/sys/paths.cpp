#include "host/sys/paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace host {

std::string programDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

std::string currentFolder() {
    std::vector<char> buffer(512);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string runtimeFilesDir() {
    if (const char* dir = std::getenv("KSX13_RESOURCES"); dir && *dir)
        return dir;
    return programDir();
}

} // namespace host
