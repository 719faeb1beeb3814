// Shared libraries loaded while the program runs.
#pragma once

#include <string>

namespace host {

// Why a shared library could not be loaded.
enum class LibraryFailure { none, notFound, noMemory, other };

// Loads the shared library `name` (resolving its symbols now, keeping them to itself) and gives
// its handle; null on failure, with `failure` saying why.
void* openSharedLibrary(const char* name, LibraryFailure& failure);
// The same, with the loader's own words for a failure in `reason`.
void* openSharedLibrary(const char* name, LibraryFailure& failure, std::string& reason);

// The address of the function or object a loaded library exports under `name`; null when it
// exports none.
void* findSharedLibrarySymbol(void* module, const char* name);

// Unloads a library loaded by openSharedLibrary; false for null or when the system refuses.
bool closeSharedLibrary(void* module);

// What loading a module of the program gave: its table, or null with the reason in words.
struct LoadedModule {
    const void* table = nullptr;
    std::string failure;
};

// A module of the program (a shared library beside it, host/modules/program_module.h): loads the
// file `fileName` (looked for in the program's folder, then in the run-time files' folder) and
// calls its entry point `entry` with `version` and `services` (what the module reaches of the
// program). The module stays loaded until the program ends. A module that cannot be loaded is not
// tried again: the same failure is given to every caller.
using ModuleEntry = const void* (*)(int version, const void* services);
LoadedModule loadProgramModule(const char* fileName, const char* entry, int version, const void* services);

// Reports a module that could not be loaded on the standard error, once per module: "The <what>
// module cannot be loaded: <failure>".
void reportMissingModule(const char* what, const std::string& failure);

} // namespace host
