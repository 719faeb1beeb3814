// The compound-file module (libksx_compound.so): compound files of the 512-byte form read and
// written through libgsf (host/storage/storage_tree.h). The program loads it when it first opens
// or writes such a file.
#pragma once
#include "host/storage/storage_tree.h"

namespace host::modules {

inline constexpr const char* kCompoundModuleFile = "libksx_compound.so";
inline constexpr const char* kCompoundModuleEntry = "ksxCompoundModule";
// Changed whenever the table below changes.
inline constexpr int kCompoundModuleVersion = 1;

struct CompoundModule {
    HRESULT(*readCompoundFile)
    (const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
     storage_detail::Node& root);
    int (*writeCompoundFile)(const storage_detail::Node& root, int fd);
    // A new CompoundFileWriter, which the caller deletes.
    storage_detail::CompoundSink* (*newCompoundFileWriter)(int fd);
};

} // namespace host::modules

// The module's entry point: its table when `version` is kCompoundModuleVersion, else null. The
// module needs nothing of the program (`services` is unused).
extern "C" const void* ksxCompoundModule(int version, const void* services);
