#include "host/front/front_end_loader.h"

#include "host/sys/paths.h"
#include "host/sys/shared_library.h"

#include <cstdlib>
#include <filesystem>

namespace host::front {

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

WindowFrontEnd* loadWindowFrontEnd(int argc, char** argv, std::string& why) {
    const std::string path = (std::filesystem::path(programDir()) / kFrontEndModule).string();
    LibraryFailure failure = LibraryFailure::none;
    void* module = openSharedLibrary(path.c_str(), failure);
    if (module == nullptr) {
        why = failure == LibraryFailure::notFound ? "the window module is not installed"
                                                  : "the window module could not be loaded";
        return nullptr;
    }
    auto create = reinterpret_cast<CreateFrontEndFunction>(findSharedLibrarySymbol(module, kFrontEndEntry));
    WindowFrontEnd* frontEnd = create != nullptr ? create(kFrontEndVersion, argc, argv) : nullptr;
    if (frontEnd == nullptr) {
        why = create == nullptr ? "the window module has no entry point" : "no window can be opened";
        // The module may have started the window system's library: it stays loaded.
        return nullptr;
    }
    return frontEnd;
}

} // namespace host::front
