// Modules of the program: shared libraries beside the program that hold the code calling the large
// outside libraries (drawing and picture files, compound files, the session bus), loaded on first
// use so that a session that needs none of them never maps those libraries. Each module exports
// one entry point that checks the interface version and gives a table of its functions; the
// program's side of each interface (the host functions its callers know) calls through that table.
#pragma once
#include <string>

namespace host::modules {

// What loading a module gave: its table, or null with the reason in words.
struct LoadedModule {
    const void* table = nullptr;
    std::string failure;
};

// Loads the module file `fileName` (looked for in the program's folder, then in the run-time
// files' folder) and calls its entry point `entry` with `version` and `services` (what the module
// reaches of the program). The module stays loaded until the program ends. A module that cannot
// be loaded is not tried again: the same failure is given to every caller.
using ModuleEntry = const void* (*)(int version, const void* services);
LoadedModule loadProgramModule(const char* fileName, const char* entry, int version, const void* services);

// Reports a module that could not be loaded on the standard error, once per module: "The <what>
// module cannot be loaded: <failure>".
void reportMissingModule(const char* what, const std::string& failure);

} // namespace host::modules
