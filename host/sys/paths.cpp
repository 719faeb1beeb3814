#include "host/sys/paths.h"

#include <cstdlib>
#include <filesystem>

namespace host {

std::string programDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

std::string runtimeFilesDir() {
    if (const char* dir = std::getenv("KSX13_RESOURCES"); dir && *dir)
        return dir;
    return programDir();
}

} // namespace host
