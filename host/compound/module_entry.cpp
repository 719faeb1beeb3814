// The compound-file module's entry point.
#include "host/modules/compound_module.h"

namespace {
host::storage_detail::CompoundSink* newWriter(int fd) {
    return new host::storage_detail::CompoundFileWriter(fd);
}
} // namespace

extern "C" __attribute__((visibility("default"))) const void* ksxCompoundModule(int version, const void*) {
    static const host::modules::CompoundModule table{
        &host::storage_detail::readCompoundFile,
        &host::storage_detail::writeCompoundFile,
        &newWriter,
    };
    return version == host::modules::kCompoundModuleVersion ? &table : nullptr;
}
