#include "host/sys/shared_library.h"
#include "host/sys/disk_names.h"

#include <dlfcn.h>
#include <string_view>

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

} // namespace host
