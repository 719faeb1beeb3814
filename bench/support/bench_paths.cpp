#include "bench/support/bench_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ksxbench {

namespace {

// The folder's name in plain characters: an exit handler may still read it after the program's
// other static objects are gone.
char g_runFolder[4096];

void removeRunFolder() {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(g_runFolder), error);
}

} // namespace

const char* benchSourceDir() {
    return KSX_BENCH_SOURCE_DIR;
}

const char* runFolder(const char* prefix) {
    if (g_runFolder[0] != '\0')
        return g_runFolder;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / (std::string(prefix) + ".XXXXXX")).string();
    if (pattern.size() >= sizeof g_runFolder || ::mkdtemp(pattern.data()) == nullptr) {
        std::perror("the benchmark's temporary folder");
        std::exit(1);
    }
    pattern.copy(g_runFolder, sizeof g_runFolder - 1);
    std::atexit(removeRunFolder);
    return g_runFolder;
}

} // namespace ksxbench
