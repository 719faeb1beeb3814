#include "command/macro/macro_swap_file.h"

#include "host/sys/disk_names.h"

#include "base/resource_text.h"
#include "host/sys/temp_files.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cstring>

namespace {

MacroSwapFile g_scratch;

} // namespace

MacroSwapFile& mMacroScratchFile() {
    return g_scratch;
}

bool mMacroSwapOutFile(MacroFile& file, INT4& nextRecord) {
    if (file.swappedOut)
        return true;
    if (file.swapRecord == 0) {
        // Each statement: its number of lines on a line of its own, then its lines.
        std::string text;
        for (const MacroRoutine& routine : file.routines) {
            for (const MacroRecord& record : routine.code) {
                text += std::to_string(record.lines.size()) + '\n';
                for (const std::string& line : record.lines)
                    text += line + '\n';
            }
        }
        const INT4 first = nextRecord;
        if (!g_scratch.writeBytes(text.data(), static_cast<INT4>(text.size()), nextRecord))
            return false;
        file.swapRecord = first;
        file.swapBytes = static_cast<INT4>(text.size());
    }
    for (MacroRoutine& routine : file.routines)
        for (MacroRecord& record : routine.code)
            std::vector<std::string>().swap(record.lines);
    file.swappedOut = true;
    return true;
}

bool mMacroSwapInFile(MacroFile& file) {
    if (!file.swappedOut)
        return true;
    std::string text(static_cast<std::size_t>(file.swapBytes), '\0');
    INT4 record = file.swapRecord;
    if (!g_scratch.readBytes(text.data(), file.swapBytes, record))
        return false;
    std::size_t at = 0;
    auto nextLine = [&](std::string& line) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        line.assign(text, at, end - at);
        at = end + 1;
        return true;
    };
    std::string count;
    for (MacroRoutine& routine : file.routines) {
        for (MacroRecord& r : routine.code) {
            if (!nextLine(count) || count.empty() ||
                count.find_first_not_of("0123456789") != std::string::npos) {
                mPutInternalError("MREXEC  ", "197400");
                return false;
            }
            r.lines.resize(std::stoul(count));
            for (std::string& line : r.lines) {
                if (!nextLine(line)) {
                    mPutInternalError("MREXEC  ", "197400");
                    return false;
                }
            }
        }
    }
    file.swappedOut = false;
    return true;
}

bool MacroSwapFile::open() {
    close();
    path_ = host::createTemporaryFile("ksx");
    if (!path_.empty())
        file_.open(host::diskPath(path_), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (path_.empty() || !file_.is_open()) {
        if (!path_.empty())
            host::removeTemporaryFile(path_);
        path_.clear();
        mPutErrorLine(mStringText(MSG_CANNOT_OPEN_SWAP_SCRATCH_FILE));
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return false;
    }
    return true;
}

void MacroSwapFile::close() {
    if (file_.is_open())
        file_.close();
    if (!path_.empty())
        host::removeTemporaryFile(path_);
    path_.clear();
}

bool MacroSwapFile::transfer(char* data, INT4 bytes, INT4& record, bool write, std::string_view label) {
    if (bytes <= 0)
        return true;
    const INT4 records = (bytes + kMacroSwapRecordBytes - 1) / kMacroSwapRecordBytes;
    if (record < 1 || record > kMacroSwapLastRecord - records + 1) {
        // A record outside the file's range would overwrite or read what is not there.
        mPutInternalError("MRUTIL  ", label);
        return false;
    }
    if (!file_.is_open()) {
        mPutErrorLine(write ? "Cannot write swap (Scratch) file." : "Cannot read swap (Scratch) file.");
        return false;
    }
    file_.clear();
    for (INT4 k = 0; k < records; ++k) {
        const std::streamoff at = static_cast<std::streamoff>(record - 1) * kMacroSwapRecordBytes;
        const INT4 n = std::min(kMacroSwapRecordBytes, bytes - k * kMacroSwapRecordBytes);
        char buffer[kMacroSwapRecordBytes] = {};
        bool ok = false;
        if (write) {
            std::memcpy(buffer, data + static_cast<std::ptrdiff_t>(k) * kMacroSwapRecordBytes,
                        static_cast<std::size_t>(n));
            file_.seekp(at);
            file_.write(buffer, kMacroSwapRecordBytes);
            file_.flush();
            ok = !file_.fail();
        } else {
            file_.seekg(at);
            file_.read(buffer, kMacroSwapRecordBytes);
            ok = !file_.fail() && file_.gcount() == kMacroSwapRecordBytes;
            if (ok)
                std::memcpy(data + static_cast<std::ptrdiff_t>(k) * kMacroSwapRecordBytes, buffer,
                            static_cast<std::size_t>(n));
        }
        if (!ok) {
            file_.clear();
            mPutErrorLine(write ? "Cannot write swap (Scratch) file." : "Cannot read swap (Scratch) file.");
            return false;
        }
        ++record;
    }
    return true;
}

bool MacroSwapFile::writeInts(const INT4* values, INT4 count, INT4& record) {
    // Native little-endian order, 64 integers a record.
    std::string bytes(static_cast<std::size_t>(std::max<INT4>(count, 0)) * 4, '\0');
    for (INT4 i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint32_t>(values[i]);
        for (int b = 0; b < 4; ++b)
            bytes[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(b)] =
                static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    return transfer(bytes.data(), static_cast<INT4>(bytes.size()), record, true, "280600");
}

bool MacroSwapFile::readInts(INT4* values, INT4 count, INT4& record) {
    std::string bytes(static_cast<std::size_t>(std::max<INT4>(count, 0)) * 4, '\0');
    if (!transfer(bytes.data(), static_cast<INT4>(bytes.size()), record, false, "284300"))
        return false;
    for (INT4 i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(
                     bytes[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(b)]))
                 << (8 * b);
        values[i] = static_cast<INT4>(v);
    }
    return true;
}

bool MacroSwapFile::writeBytes(const char* bytes, INT4 count, INT4& record) {
    std::string copy(bytes, static_cast<std::size_t>(std::max<INT4>(count, 0)));
    return transfer(copy.data(), count, record, true, "291500");
}

bool MacroSwapFile::readBytes(char* bytes, INT4 count, INT4& record) {
    return transfer(bytes, count, record, false, "287900");
}
