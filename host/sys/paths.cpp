#include "host/sys/paths.h"

#include "host/sys/disk_names.h"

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
    return programPath(exe.parent_path().string());
}

std::string currentFolder() {
    std::vector<char> buffer(512);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return programPath(buffer.data());
}

std::string runtimeFilesDir() {
    if (const char* dir = std::getenv("KSX13_RESOURCES"); dir && *dir)
        return programPath(dir);
    return programDir();
}

bool hasNoExtensionMark(const std::string& name) {
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    if (name.size() <= start || name.back() != '.')
        return false;
    return name.find_first_not_of('.', start) != std::string::npos;
}

std::string withoutExtensionMark(const std::string& name) {
    if (!hasNoExtensionMark(name))
        return name;
    return name.substr(0, name.find_last_not_of('.') + 1);
}

} // namespace host
