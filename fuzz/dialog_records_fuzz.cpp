// Fuzz target: the dialog-definition readers. The first byte picks what the rest is:
//   0: an index file and a definition file (two length bytes give the index's size), every
//      dialog number of the index read;
//   1: one record's words, checked and, when sound, read like the dialog run reads it;
//   2: a readable source for the compiler;
//   3: a last-entry file, read and written back for a few dialog numbers of a small dialog.
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_source.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace {

void useRecord(CmDialogRecord& record) {
    (void)record.defaults();
    (void)record.commandTemplate();
    for (int b = 0; b < record.boxCount(); ++b)
        (void)record.poolText(record.boxWord(b, 9));
    mConvertRecordDecimals(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: {
        if (rest.size() < 2)
            return 0;
        const std::size_t split = std::min<std::size_t>(
            static_cast<uint8_t>(rest[0]) | static_cast<uint8_t>(rest[1]) << 8, rest.size() - 2);
        const std::string_view index = rest.substr(2, split), definitions = rest.substr(2 + split);
        if (auto offsets = mParseDialogIndex(index))
            for (uint32_t offset : *offsets)
                if (auto record = mParseDialogRecord(definitions, offset))
                    useRecord(*record);
        break;
    }
    case 1: {
        std::vector<uint16_t> words(rest.size() / 2);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<uint16_t>(static_cast<uint8_t>(rest[2 * i]) |
                                             static_cast<uint8_t>(rest[2 * i + 1]) << 8);
        if (mCheckDialogRecord(words).empty()) {
            CmDialogRecord record(std::move(words));
            useRecord(record);
        }
        break;
    }
    case 3: {
        static const CmDialogRecord record = [] {
            std::string error;
            return CmDialogRecord(mAssembleDialogRecord(
                "dialog 1\nbox \"B\" 1 1 0 2\nelement list 0 0 0 1 1 -1\n"
                "element button 0 0 0 1 1 -1 8=\"OK\"\nelement text 0 0 0 1 1 -1 21=8\nend\n",
                1, error));
        }();
        if (g_DialogMemoryFile.empty() && !mOpenLastValuesFile())
            return 0;
        std::ofstream(g_DialogMemoryFile, std::ios::binary | std::ios::trunc)
            .write(rest.data(), static_cast<std::streamsize>(rest.size()));
        for (INT4 number : {0, 1, 499, 500}) {
            std::vector<uint8_t> entry;
            if (mReadLastEntry(number, record, entry) == CmLastEntry::Stored && entry.empty())
                __builtin_trap();
            if (g_DialogMemoryFile.empty())
                break;
            mWriteLastEntry(number, record, mBuildValueEntry({0, 0, 0}, {"", "", "C1"}));
            if (g_DialogMemoryFile.empty())
                break;
        }
        break;
    }
    default: {
        CmDialogFiles files;
        std::string error;
        if (mAssembleDialogSource(std::string(rest), files, error)) {
            const auto offsets = mParseDialogIndex(files.index);
            // What the compiler writes, the reader must accept.
            if (!offsets)
                __builtin_trap();
            for (uint32_t offset : *offsets)
                if (offset != 0xFFFFFFFFu && !mParseDialogRecord(files.definitions, offset))
                    __builtin_trap();
        }
        break;
    }
    }
    return 0;
}
