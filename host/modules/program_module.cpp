#include "host/modules/program_module.h"

#include "host/sys/paths.h"
#include "host/sys/shared_library.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace host::modules {

namespace {

std::mutex g_lock;

// Modules already asked for, by file name: what loading gave.
std::map<std::string, LoadedModule>& loaded() {
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

LoadedModule load(const char* fileName, const char* entry, int version, const void* services) {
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
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = loaded().find(fileName);
    if (found == loaded().end())
        found = loaded().emplace(fileName, load(fileName, entry, version, services)).first;
    return found->second;
}

void reportMissingModule(const char* what, const std::string& failure) {
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(g_lock);
    if (reported.insert(what).second)
        std::fprintf(stderr, "The %s module cannot be loaded: %s\n", what, failure.c_str());
}

} // namespace host::modules
