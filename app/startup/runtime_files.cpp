#include "app/startup/runtime_files.h"

#include "app/startup/app_startup.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"

#include <filesystem>
#include <fstream>
#include <vector>

bool mRuntimeFilesPresent(std::FILE* err) {
    const std::filesystem::path folder(host::runtimeFilesDir());
    std::vector<std::string> names{std::string(host::kStringTableFile)};
    for (const char* name : kRequiredSupportFiles)
        names.emplace_back(name);
    std::string missing;
    for (const std::string& name : names) {
        const std::filesystem::path path = folder / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary))
            continue;
        missing += (missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty())
        return true;
    // Said in words of its own: the program's texts may be among the missing files.
    std::fprintf(err,
                 "ksx13: cannot start: its run-time files are missing from %s: %s\n"
                 "They are built beside the program (build/bin) and installed with it; "
                 "KSX13_RESOURCES may name the folder that holds them.\n",
                 folder.string().c_str(), missing.c_str());
    return false;
}
