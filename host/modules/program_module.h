// Modules of the program: shared libraries beside the program that hold the code calling the large
// outside libraries (drawing and picture files, compound files, the session bus), loaded on first
// use so that a session that needs none of them never maps those libraries. Each module exports
// one entry point that checks the interface version and gives a table of its functions; the
// program's side of each interface (the host functions its callers know) calls through that table.
// The loader itself stands in host/sys/shared_library.h, below every caller of a module.
#pragma once
#include "host/sys/shared_library.h"

namespace host::modules {

using host::LoadedModule;
using host::loadProgramModule;
using host::ModuleEntry;
using host::reportMissingModule;

} // namespace host::modules
