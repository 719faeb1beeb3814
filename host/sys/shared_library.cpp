#include "host/sys/shared_library.h"
#include "host/sys/disk_names.h"
#include "host/sys/paths.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace host {

void* openSharedLibrary(const char* name, LibraryFailure& failure) {
    std::string reason;
    return openSharedLibrary(name, failure, reason);
}

void* openSharedLibrary(const char* name, LibraryFailure& failure, std::string& reason) {
    failure = LibraryFailure::none;
    reason.clear();
    if (void* module = ::dlopen(diskPath(name).c_str(), RTLD_NOW | RTLD_LOCAL))
        return module;
    // The loader explains a failure only in words.
    const char* why = ::dlerror();
    reason = why != nullptr ? why : "";
    if (reason.find("No such file") != std::string::npos)
        failure = LibraryFailure::notFound;
    else if (reason.find("Cannot allocate memory") != std::string::npos)
        failure = LibraryFailure::noMemory;
    else
        failure = LibraryFailure::other;
    return nullptr;
}

void* findSharedLibrarySymbol(void* module, const char* name) {
    if (module == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(module, name);
}

bool closeSharedLibrary(void* module) {
    return module != nullptr && ::dlclose(module) == 0;
}

namespace {

std::mutex g_programModuleLock;

// Modules already asked for, by file name: what loading gave.
std::map<std::string, LoadedModule>& loadedProgramModules() {
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

LoadedModule loadProgramModuleFile(const char* fileName, const char* entry, int version,
                                   const void* services) {
    std::vector<std::string> folders{programDir()};
    if (const std::string files = runtimeFilesDir(); files != folders.front())
        folders.push_back(files);
    void* module = nullptr;
    std::string reason;
    for (const std::string& folder : folders) {
        const std::string path = (std::filesystem::path(folder) / fileName).string();
        LibraryFailure failure = LibraryFailure::none;
        module = openSharedLibrary(path.c_str(), failure, reason);
        if (module != nullptr || failure != LibraryFailure::notFound)
            break;
    }
    if (module == nullptr)
        return {nullptr, reason.find("No such file") != std::string::npos
                             ? std::string(fileName) + " is not installed beside the program"
                             : reason};
    auto start = reinterpret_cast<ModuleEntry>(findSharedLibrarySymbol(module, entry));
    if (start == nullptr)
        return {nullptr, std::string(fileName) + " has no entry point " + entry};
    const void* table = start(version, services);
    if (table == nullptr)
        return {nullptr, std::string(fileName) + " is of another version than the program"};
    return {table, ""};
}

} // namespace

LoadedModule loadProgramModule(const char* fileName, const char* entry, int version, const void* services) {
    std::lock_guard<std::mutex> hold(g_programModuleLock);
    auto found = loadedProgramModules().find(fileName);
    if (found == loadedProgramModules().end())
        found = loadedProgramModules()
                    .emplace(fileName, loadProgramModuleFile(fileName, entry, version, services))
                    .first;
    return found->second;
}

void reportMissingModule(const char* what, const std::string& failure) {
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(g_programModuleLock);
    if (reported.insert(what).second)
        std::fprintf(stderr, "The %s module cannot be loaded: %s\n", what, failure.c_str());
}

} // namespace host
