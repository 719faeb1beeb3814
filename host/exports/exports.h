// Functions looked up by name at run time (what the original found through a module's export
// table). The program fills the table at start-up; a missing name gives null, and each caller
// decides what a missing function means.
#pragma once
#include <string_view>

namespace host {

using ExportedFunction = void (*)();

// Registers (or replaces, or with null removes) the function exported under `name`.
void registerExport(std::string_view name, ExportedFunction fn);

// The function exported under `name`, or null when there is none.
ExportedFunction findExport(std::string_view name);

template <typename Fn> Fn findExportAs(std::string_view name) {
    return reinterpret_cast<Fn>(findExport(name));
}

} // namespace host
