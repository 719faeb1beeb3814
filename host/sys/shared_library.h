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

} // namespace host
