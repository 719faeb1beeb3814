#include "io/file_signature.h"

#include "host/sys/disk_names.h"

#include "messages/message_ids.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kTailBytes = 64 * 1024;

bool startsWith(const std::string& bytes, const char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

bool holds(const std::string& head, const std::string& tail, const char* text) {
    return head.find(text) != std::string::npos || tail.find(text) != std::string::npos;
}

// A zip archive: the office forms are zip archives of XML parts, named by their first entries
// or their directory.
int zipMessage(const std::string& head, const std::string& tail) {
    if (holds(head, tail, "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"))
        return MSG_IO_REFUSED_ODS;
    if (holds(head, tail, "mimetypeapplication/vnd.oasis.opendocument"))
        return MSG_IO_REFUSED_ODF_DOCUMENT;
    if (holds(head, tail, "xl/workbook.xml") || holds(head, tail, "xl/worksheets/") ||
        holds(head, tail, "xl/_rels/"))
        return MSG_IO_REFUSED_XLSX;
    if (holds(head, tail, "word/document.xml") || holds(head, tail, "ppt/presentation.xml"))
        return MSG_IO_REFUSED_OFFICE_DOCUMENT;
    return MSG_IO_REFUSED_ZIP;
}

// Many NUL bytes, or the NUL bytes of UTF-16 text in every second place.
int nulMessage(const std::string& head) {
    const size_t n = head.size() < 4096 ? head.size() : 4096;
    size_t evenNul = 0, oddNul = 0;
    for (size_t i = 0; i < n; ++i)
        if (head[i] == '\0')
            ++(i % 2 == 0 ? evenNul : oddNul);
    if (evenNul + oddNul == 0)
        return 0;
    // UTF-16 text of Latin letters: nearly every other byte is NUL, the others hardly ever.
    const size_t half = n / 2;
    if (half >= 2 && ((oddNul >= half * 9 / 10 && evenNul <= half / 10) ||
                      (evenNul >= half * 9 / 10 && oddNul <= half / 10)))
        return MSG_IO_REFUSED_UTF16;
    return MSG_IO_REFUSED_BINARY;
}

} // namespace

int mForeignFormatMessage(const std::string& head, const std::string& tail) {
    if (startsWith(head, "PK\x03\x04", 4) || startsWith(head, "PK\x05\x06", 4))
        return zipMessage(head, tail);
    if (startsWith(head, "\xFF\xFE", 2) || startsWith(head, "\xFE\xFF", 2))
        return MSG_IO_REFUSED_UTF16;
    if (startsWith(head, "\x1F\x8B", 2))
        return MSG_IO_REFUSED_GZIP;
    if (startsWith(head, "BZh", 3) && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return MSG_IO_REFUSED_COMPRESSED;
    if (startsWith(head,
                   "\xFD"
                   "7zXZ\x00",
                   6) ||
        startsWith(head, "\x28\xB5\x2F\xFD", 4) || startsWith(head, "7z\xBC\xAF\x27\x1C", 6) ||
        startsWith(head, "Rar!\x1A\x07", 6))
        return MSG_IO_REFUSED_COMPRESSED;
    if (startsWith(head, "$FL2", 4) || startsWith(head, "$FL3", 4))
        return MSG_IO_REFUSED_SYSTEM_FILE;
    if (startsWith(head, "%PDF-", 5))
        return MSG_IO_REFUSED_PDF;
    if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return MSG_IO_REFUSED_COMPOUND;
    if (startsWith(head, "SQLite format 3", 16))
        return MSG_IO_REFUSED_DATABASE;
    if (startsWith(head, "\x89PNG\r\n\x1A\n", 8) || startsWith(head, "\xFF\xD8\xFF", 3) ||
        startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return MSG_IO_REFUSED_PICTURE;
    if (startsWith(head,
                   "\x7F"
                   "ELF",
                   4))
        return MSG_IO_REFUSED_BINARY;
    if (startsWith(head, "RDX2\n", 5) || startsWith(head, "RDX3\n", 5))
        return MSG_IO_REFUSED_R_DATA;
    // UTF-8 with a byte-order mark and plain text go on to the text reader.
    return nulMessage(head);
}

int mForeignFileMessage(const char* path) {
    std::FILE* file = path ? std::fopen(host::diskPath(path).c_str(), "rbe") : nullptr;
    if (!file)
        return 0;
    std::string head(kHeadBytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::string tail;
    if (head.size() == kHeadBytes && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > static_cast<long>(kHeadBytes)) {
            const long from = size - static_cast<long>(kTailBytes) > static_cast<long>(kHeadBytes)
                                  ? size - static_cast<long>(kTailBytes)
                                  : static_cast<long>(kHeadBytes);
            if (std::fseek(file, from, SEEK_SET) == 0) {
                tail.assign(static_cast<size_t>(size - from), '\0');
                tail.resize(std::fread(tail.data(), 1, tail.size(), file));
            }
        }
    }
    std::fclose(file);
    return mForeignFormatMessage(head, tail);
}
