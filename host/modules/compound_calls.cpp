// The program's side of the compound-file module: reading and writing compound files of the
// 512-byte form, each loading the module on first use. Without the module such a file can be
// neither read nor written (a read fault, an I/O error).
#include "host/modules/compound_module.h"
#include "host/modules/program_module.h"

#include <cerrno>

namespace host::modules {

namespace {

// The module's table, loaded on the first call; null (reported once on the standard error) when
// it cannot be loaded.
const CompoundModule* compound() {
    const LoadedModule module =
        loadProgramModule(kCompoundModuleFile, kCompoundModuleEntry, kCompoundModuleVersion, nullptr);
    if (module.table == nullptr)
        reportMissingModule("compound-file", module.failure);
    return static_cast<const CompoundModule*>(module.table);
}

// What a compound file is written to when the module is missing: nothing; every step fails.
class NoCompoundSink final : public storage_detail::CompoundSink {
public:
    void setRootClass(const ClassId&) override {}
    bool startStream(const std::string&) override { return false; }
    bool write(const void*, std::size_t) override { return false; }
    int finish() override { return EIO; }
    int failure() const override { return EIO; }
};

} // namespace

} // namespace host::modules

namespace host::storage_detail {

HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root) {
    const auto* module = modules::compound();
    return module != nullptr ? module->readCompoundFile(path, file, leaveInFile, root) : STG_E_READFAULT;
}

int writeCompoundFile(const Node& root, int fd) {
    const auto* module = modules::compound();
    return module != nullptr ? module->writeCompoundFile(root, fd) : EIO;
}

std::unique_ptr<CompoundSink> newCompoundFileWriter(int fd) {
    if (const auto* module = modules::compound())
        return std::unique_ptr<CompoundSink>(module->newCompoundFileWriter(fd));
    return std::make_unique<modules::NoCompoundSink>();
}

} // namespace host::storage_detail
