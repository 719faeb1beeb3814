#include "command/dialog/dialog_memory.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "host/bytes/little_endian.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cctype>
#include <filesystem>
#include <fstream>

std::string g_DialogMemoryFile;
std::array<uint16_t, 500> g_GraphDialogTable{};

namespace {

constexpr char kMarker[7] = {'P', 'S', 'U', '#', '1', 0, 0};
constexpr uint64_t kSlotBytes = 4 * kLastEntrySlots;

uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(host::diskPath(path), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

bool readAt(std::fstream& file, uint64_t at, void* out, std::size_t bytes) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(at));
    file.read(static_cast<char*>(out), static_cast<std::streamsize>(bytes));
    return file.good() && static_cast<std::size_t>(file.gcount()) == bytes;
}

bool writeAt(std::fstream& file, uint64_t at, const void* data, std::size_t bytes) {
    file.clear();
    file.seekp(static_cast<std::streamoff>(at));
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    file.flush();
    return file.good();
}

uint32_t slotValue(const uint8_t* b) {
    return host::le::getU32(b);
}

bool markerMatches(const char* bytes) {
    for (int i = 0; i < 7; ++i)
        if (std::toupper(static_cast<unsigned char>(bytes[i])) != kMarker[i])
            return false;
    return true;
}

void forgetFile() {
    if (!g_DialogMemoryFile.empty())
        host::removeTemporaryFile(g_DialogMemoryFile);
    g_DialogMemoryFile.clear();
}

void showNotFound() {
    mMessageBox(MSG_FILE_NOT_FOUND, g_DialogMemoryFile.c_str(), host::MB_OK | host::MB_ICONSTOP);
}

std::vector<bool> textBoxes(const CmDialogRecord& record) {
    std::vector<bool> out(static_cast<std::size_t>(record.elementCount()));
    for (int i = 0; i < record.elementCount(); ++i)
        out[static_cast<std::size_t>(i)] = record.elementWord(i, 0) == kElemTextBox;
    return out;
}

// The entry at slot `number`, checked against the file and the record; false when damaged.
bool readEntry(std::fstream& file, uint64_t size, uint32_t offset, const CmDialogRecord& record,
               std::vector<uint8_t>& entry) {
    char marker[7];
    if (offset < kSlotBytes + 7 || offset + uint64_t{2} > size || !readAt(file, offset - 7, marker, 7) ||
        !markerMatches(marker))
        return false;
    uint8_t sizeWord[2];
    if (!readAt(file, offset, sizeWord, 2))
        return false;
    const std::size_t bytes = host::le::getU16(sizeWord);
    if (bytes < 2 + 2 * static_cast<std::size_t>(record.elementCount()) || offset + uint64_t{bytes} > size ||
        bytes > mLastEntryReserve(record))
        return false;
    entry.assign(bytes, 0);
    if (!readAt(file, offset, entry.data(), bytes))
        return false;
    return mCheckValueEntry(entry, record.elementCount(), textBoxes(record));
}

} // namespace

void mResetDialogMemory() {
    forgetFile();
    g_GraphDialogTable.fill(0);
}

bool mCheckLastValuesFile() {
    if (g_DialogMemoryFile.empty())
        return false;
    std::fstream file(host::diskPath(g_DialogMemoryFile), std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return false;
    const uint64_t size = fileSize(g_DialogMemoryFile);
    uint8_t slots[kSlotBytes];
    if (size < kSlotBytes || !readAt(file, 0, slots, sizeof slots))
        return false;
    for (int n = 0; n < kLastEntrySlots; ++n) {
        const uint32_t offset = slotValue(slots + 4 * n);
        if (offset != 0 && (offset < kSlotBytes + 7 || offset + uint64_t{2} > size))
            return false;
    }
    return true;
}

bool mOpenLastValuesFile() {
    forgetFile();
    const std::string path = host::createTemporaryFile("MDLG");
    if (path.empty())
        return false;
    g_DialogMemoryFile = path;
    std::fstream file(host::diskPath(path), std::ios::in | std::ios::out | std::ios::binary);
    const std::vector<uint8_t> zeros(kSlotBytes, 0);
    if (!file || !writeAt(file, 0, zeros.data(), zeros.size())) {
        forgetFile();
        return false;
    }
    return true;
}

uint32_t mLastEntryReserve(const CmDialogRecord& record) {
    uint32_t reserve = 2 + 2 * static_cast<uint32_t>(record.elementCount());
    for (int i = 0; i < record.elementCount(); ++i) {
        if (record.elementWord(i, 0) != kElemTextBox)
            continue;
        const int longest = record.elementWord(i, 21);
        reserve += longest < 0 ? 1025u : static_cast<uint32_t>(longest) + 1;
    }
    return reserve;
}

CmLastEntry mReadLastEntry(INT4 number, const CmDialogRecord& record, std::vector<uint8_t>& entry) {
    if (!mCheckLastValuesFile() && !mOpenLastValuesFile()) {
        showNotFound();
        return CmLastEntry::Failed;
    }
    // Numbers outside the slot table have no memory.
    if (number < 0 || number >= kLastEntrySlots)
        return CmLastEntry::Defaults;
    std::fstream file(host::diskPath(g_DialogMemoryFile), std::ios::in | std::ios::out | std::ios::binary);
    if (!file) {
        showNotFound();
        return CmLastEntry::Failed;
    }
    uint8_t slot[4];
    if (!readAt(file, 4 * static_cast<uint64_t>(number), slot, 4))
        return CmLastEntry::Defaults;
    const uint32_t offset = slotValue(slot);
    if (offset == 0)
        return CmLastEntry::Defaults;
    if (readEntry(file, fileSize(g_DialogMemoryFile), offset, record, entry)) {
        const std::size_t area = 2 + 2 * static_cast<std::size_t>(record.elementCount());
        mConvertDecimalTexts(entry, area, entry.size());
        return CmLastEntry::Stored;
    }
    entry.clear();
    file.close();
    mQueueMessage(MSG_DIALOG_SETTINGS_CORRUPTED, ERROR_MSG);
    mOpenLastValuesFile();
    return CmLastEntry::Defaults;
}

bool mWriteLastEntry(INT4 number, const CmDialogRecord& record, const std::vector<uint8_t>& entry) {
    if (number < 0 || number >= kLastEntrySlots)
        return true;
    if (g_DialogMemoryFile.empty() || !mCheckLastValuesFile()) {
        if (!g_DialogMemoryFile.empty())
            showNotFound();
        forgetFile();
        return false;
    }
    std::fstream file(host::diskPath(g_DialogMemoryFile), std::ios::in | std::ios::out | std::ios::binary);
    if (!file) {
        showNotFound();
        forgetFile();
        return false;
    }
    const uint64_t size = fileSize(g_DialogMemoryFile);
    uint8_t slot[4];
    bool written = readAt(file, 4 * static_cast<uint64_t>(number), slot, 4);
    const uint32_t offset = written ? slotValue(slot) : 0;
    const uint32_t reserve =
        std::max<uint32_t>(mLastEntryReserve(record), static_cast<uint32_t>(entry.size()));
    if (written && offset != 0) {
        std::vector<uint8_t> previous;
        // In place, within the space reserved when it was first written.
        written = readEntry(file, size, offset, record, previous) &&
                  entry.size() <= mLastEntryReserve(record) &&
                  writeAt(file, offset, entry.data(), entry.size());
    } else if (written) {
        if (size + 7 + reserve > 0xFFFFFFFFu) {
            written = false;
        } else {
            std::vector<uint8_t> block(kMarker, kMarker + 7);
            block.insert(block.end(), entry.begin(), entry.end());
            block.resize(7 + reserve, static_cast<uint8_t>(number & 0xFF));
            const uint32_t at = static_cast<uint32_t>(size + 7);
            const uint8_t newSlot[4] = {static_cast<uint8_t>(at), static_cast<uint8_t>(at >> 8),
                                        static_cast<uint8_t>(at >> 16), static_cast<uint8_t>(at >> 24)};
            written = writeAt(file, size, block.data(), block.size()) &&
                      writeAt(file, 4 * static_cast<uint64_t>(number), newSlot, 4);
        }
    }
    if (!written) {
        file.close();
        forgetFile();
        return false;
    }
    return true;
}
