// The system's own worksheet files as the conversion library sees them: the compound forms and
// the old flat form recognised, and the portable (text) form read cell by cell. The program reads
// the compound forms itself.
#include "base/assert.h"

#include "host/bytes/little_endian.h"
#include "host/storage/storage.h"
#include "host/sys/disk_names.h"
#include "io/io_formats.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kLine = 80;

using host::le::getU16;
using host::le::getU32;
constexpr std::string_view kPortableMark = "Kestrix Portable Worksheet P1.1";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The lines of a portable worksheet: each exactly 80 characters; the terminator is that of the
// first line (CR LF or LF).
struct PortableLines {
    std::vector<std::string_view> lines;
};

// The length of the first line's terminator (1 or 2) when `bytes`, the file or its first bytes
// (its first line and the three bytes after it), start a portable worksheet; else 0.
size_t portableTerminator(std::string_view bytes) {
    if (bytes.size() < kLine)
        return 0;
    const std::string_view first(bytes.data(), kLine);
    if (!startsWithIgnoringCase(first, kPortableMark) || first[kLine - 1] != '.')
        return 0;
    size_t terminator = 0;
    while (kLine + terminator < bytes.size() && terminator < 3 &&
           (bytes[kLine + terminator] == '\r' || bytes[kLine + terminator] == '\n'))
        ++terminator;
    return terminator > 2 ? 0 : terminator;
}

bool splitPortable(const std::string& bytes, PortableLines& out) {
    const size_t terminator = portableTerminator(bytes);
    if (terminator == 0)
        return false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = std::min(bytes.size(), at + kLine);
        out.lines.emplace_back(bytes.data() + at, end - at);
        at = end;
        // Skip the terminator (tolerating a last line without one).
        size_t skipped = 0;
        while (at < bytes.size() && skipped < terminator && (bytes[at] == '\r' || bytes[at] == '\n')) {
            ++at;
            ++skipped;
        }
    }
    return true;
}

bool headerLine(std::string_view line) {
    return line.size() == kLine && line[0] == '%' && line[kLine - 1] == '.';
}

long field(std::string_view line, size_t from, size_t to) {
    std::string text(line.substr(from - 1, to - from + 1));
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return value;
}

struct PortableRecord {
    long type = 0, number = 0, count = 0, width = 0;
    std::string_view name;
    size_t dataLines = 0;
};

PortableRecord parseRecord(std::string_view line) {
    PortableRecord r;
    r.type = field(line, 2, 8);
    r.number = field(line, 9, 15);
    r.count = std::max(0L, field(line, 16, 22));
    r.width = field(line, 23, 29);
    r.name = line.substr(30, 31);
    const auto ceilDiv = [](long a, long b) { return b <= 0 ? 0L : (a + b - 1) / b; };
    if (r.type == 3 && r.width < 0) {
        const long w = -r.width;
        r.dataLines = static_cast<size_t>(ceilDiv(r.count, std::max(1L, 80 / (w + 1))));
    } else if (r.type == 5) {
        // One line, whether it holds the long number field or a text (whose count is in groups).
        r.dataLines = 1;
    } else if (r.type == 4 && r.width < 0) {
        // A text matrix is written as its header line alone.
        r.dataLines = 0;
    } else if (r.type >= 100 && r.type <= 102) {
        r.dataLines = static_cast<size_t>(std::max(0L, r.width));
    } else {
        r.dataLines = static_cast<size_t>(ceilDiv(r.count, 5));
    }
    return r;
}

// Numbers of the portable form are written in the English form whatever the user's locale.
class EnglishNumbers {
public:
    EnglishNumbers() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~EnglishNumbers() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved;
};

// Tells the program the layout of a worksheet file being read: the options (the names in a first
// row when `names`), the size record (a row more for the names; at least one row and column) and
// each column's rows in the file. False when the program refuses the size.
template <typename Count>
bool announceLayout(FILETYPES type, bool names, Count rows, Count columns, const std::vector<Count>& counts,
                    EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options, _PREVIEWINFO* state) {
    if (options) {
        options->enFileType = type;
        options->bVarNames = names;
        options->i4NamesRow = 0;
        options->i4NamesUseRow = names ? 1 : 0;
        options->i4FirstDataRow = names ? 1 : 0;
        options->i4FirstDataUseRow = 1;
    }
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    cell.iType = DT_SIZE;
    cell.i4Row = static_cast<INT4>(std::max<Count>(1, rows + (names ? 1 : 0)));
    cell.i4Col = static_cast<INT4>(std::max<Count>(1, columns));
    if (read(&cell, user) == 0)
        return false;
    if (state && state->pCInfo)
        for (size_t c = 0; c < counts.size() && c < state->u4Cols; ++c)
            state->pCInfo[c].i4SourceRows = static_cast<INT4>(counts[c]);
    return true;
}

} // namespace

extern "C" {

INT4 IsKestrixWks(const char* path) {
    if (!path)
        return 0;
    if (host::isStorageFile(path) == 0) {
        host::Storage* storage = nullptr;
        if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &storage) != 0 ||
            !storage)
            return 0;
        INT4 result = 0;
        host::Stream* stream = nullptr;
        if (storage->openStream("Worksheet", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &stream) == 0 &&
            stream) {
            char head[24] = {};
            uint32_t done = 0;
            if (stream->read(head, sizeof head, &done) == 0 && done == sizeof head) {
                const std::string tag(head + 16, 8);
                result = tag.find("KSX12") != std::string::npos ? 2
                         : tag.find("KSX") != std::string::npos ? 1
                                                                : 0;
            }
            stream->release();
        }
        storage->release();
        return result;
    }
    // Only the first line is looked at: the file is not read whole (any kind of file comes here).
    char line[kLine];
    std::FILE* file = std::fopen(host::diskPath(path).c_str(), "rb");
    if (!file)
        return 0;
    const size_t got = std::fread(line, 1, kLine, file);
    std::fclose(file);
    if (got < kLine)
        return 0;
    const std::string_view header(line, 35);
    return startsWithIgnoringCase(header, "WORKSHEET STORED BY KESTRIX VERSION") ||
                   startsWithIgnoringCase(header, "WORKSHEET STORED BY KESTRIX RELEASE")
               ? 3
               : 0;
}

} // extern "C"

namespace {

// A record head of a stored worksheet.
struct WksHead {
    INT4 type = 0, number = 0, length = 0, shape = 0;
    std::string name;
    size_t data = 0; // offset of the record's data
};

// The file's bytes and the form its header gives: 32-bit words, plain names, doubles.
struct WksReader {
    explicit WksReader(const std::string& fileBytes)
        : bytes(fileBytes), wide(bytes[64] == 'e' || bytes[64] == 'E'),
          plainNames(bytes[65] == 'A' || bytes[64] == 'A'), doubles(bytes[66] == 'D'),
          headSize(wide ? 24 : 16) {}
    const std::string& bytes;
    const bool wide, plainNames, doubles;
    const size_t headSize;

    INT4 readWord(size_t at, bool word32) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return word32 ? static_cast<INT4>(getU32(p)) : static_cast<INT4>(static_cast<INT2>(getU16(p)));
    }

    std::string decodeName(size_t at) const {
        std::string name;
        if (plainNames) {
            name.assign(bytes.data() + at, 8);
        } else if (wide) {
            for (int w = 0; w < 2; ++w) {
                UINT4 v = static_cast<UINT4>(readWord(at + 4 * static_cast<size_t>(w), true));
                char part[4];
                for (int k = 3; k >= 0; --k) {
                    part[k] = static_cast<char>(v % 100 + 32);
                    v /= 100;
                }
                name.append(part, 4);
            }
        } else {
            for (int w = 0; w < 4; ++w) {
                const UINT4 v = static_cast<UINT2>(readWord(at + 2 * static_cast<size_t>(w), false));
                name += static_cast<char>(v / 100 % 256 + 32);
                name += static_cast<char>(v % 100 + 32);
            }
        }
        name = name.substr(0, name.find('\0'));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        return name;
    }

    // The rows a column record holds, from its own length. A damaged file may hold any shape: the
    // width is taken in 64 bits (no overflow).
    INT4 rowsOf(const WksHead& h) const {
        const int64_t width = h.shape < 0 ? -static_cast<int64_t>(h.shape) : 0;
        INT4 count = width > 0 ? static_cast<INT4>(h.length / ((width + 3) / 4)) : h.length;
        return doubles ? count / 2 : count;
    }
};

// The record heads, every length checked against the file. Every writer ends the file with
// the data window's records, the worksheet-wide one first: a file without it was cut short
// and is refused rather than read in part. False for a file that is no stored worksheet.
bool readWksHeads(const WksReader& f, std::vector<WksHead>& heads) {
    const std::string& bytes = f.bytes;
    const bool wide = f.wide;
    bool settings = false;
    for (size_t at = kLine; at < bytes.size();) {
        if (bytes.size() - at < f.headSize)
            return false;
        WksHead h;
        h.type = f.readWord(at, wide);
        h.number = f.readWord(at + (wide ? 4 : 2), wide);
        h.length = f.readWord(at + (wide ? 8 : 4), wide);
        h.shape = f.readWord(at + (wide ? 12 : 6), wide);
        const bool namedRecord = h.type == 3 || h.type == 2 || h.type == 4 || h.type == 5;
        if (namedRecord && f.readWord(at + (wide ? 16 : 8), wide) != 0)
            h.name = f.decodeName(at + (wide ? 16 : 8));
        h.data = at + f.headSize;
        if (h.length < 0)
            return false;
        size_t bytesOfData = 4 * static_cast<size_t>(h.length);
        const bool known = wide ? (h.type >= 2 && h.type <= 5) || (h.type >= 12 && h.type <= 14) ||
                                      (h.type >= 100 && h.type <= 102) || (h.type >= 126 && h.type <= 129)
                                : (h.type >= 2 && h.type <= 4) || h.type == 127 || h.type == 128;
        if (!known)
            return false;
        if (!wide && (h.type == 127 || h.type == 128))
            bytesOfData = h.number != 0 ? 12 : 48;
        if (bytesOfData > bytes.size() - h.data)
            return false;
        settings = settings || (h.type == 128 && h.number == 0);
        heads.push_back(h);
        at = h.data + bytesOfData;
    }
    return settings;
}

// Columns, their counts, names and the date/time columns of the data window settings.
struct WksLayout {
    INT4 columns = 0, rows = 0;
    bool names = false, constants = false, matrices = false;
    std::vector<INT4> counts;
    std::vector<bool> dates;
    std::vector<std::string> columnNames;

    size_t slot(INT4 number) {
        const size_t i = static_cast<size_t>(number - 1);
        if (i >= counts.size()) {
            counts.resize(i + 1, 0);
            dates.resize(i + 1, false);
            columnNames.resize(i + 1);
        }
        return i;
    }
};

WksLayout wksLayoutOf(const WksReader& f, const std::vector<WksHead>& heads) {
    WksLayout l;
    for (const WksHead& h : heads) {
        if (h.type == 3 && h.number >= 1 && h.number <= 4000) {
            const INT4 count = f.rowsOf(h);
            const size_t i = l.slot(h.number);
            l.counts[i] = count;
            l.columnNames[i] = h.name;
            l.columns = std::max(l.columns, h.number);
            l.rows = std::max(l.rows, count);
            l.names = l.names || !h.name.empty();
        } else if (h.type == 13 && f.wide && h.number >= 1 && h.number <= 4000) {
            const size_t i = l.slot(h.number);
            const size_t n =
                std::min(static_cast<size_t>(std::max(0, h.shape)), 4 * static_cast<size_t>(h.length));
            l.columnNames[i].assign(f.bytes.data() + h.data, n);
            l.names = true;
        } else if (h.type == 128 && f.wide && h.number >= 1 && h.number <= 4000 && h.length >= 4) {
            if (f.readWord(h.data + 12, true) == 3)
                l.dates[l.slot(h.number)] = true;
        } else if (h.type == 2 || h.type == 5) {
            l.constants = true;
        } else if (h.type == 4) {
            l.matrices = true;
        }
    }
    return l;
}

// A text cell of `width` characters at `at` (moved past it).
std::string wksCellText(const WksReader& f, int64_t width, size_t& at) {
    const size_t groups = static_cast<size_t>((width + 3) / 4);
    std::string text;
    for (size_t g = 0; g < groups; ++g) {
        char part[4];
        if (f.doubles) {
            double d = 0;
            std::memcpy(&d, f.bytes.data() + at, 8);
            const float v = static_cast<float>(d);
            std::memcpy(part, &v, 4);
            at += 8;
        } else {
            std::memcpy(part, f.bytes.data() + at, 4);
            at += 4;
        }
        text.append(part, 4);
    }
    text.resize(std::min(text.size(), static_cast<size_t>(width)));
    return text.substr(0, text.find('\0'));
}

// A numeric cell at `at` (moved past it); false for the missing value.
bool wksCellValue(const WksReader& f, size_t& at, double& value) {
    bool missing = false;
    if (f.doubles) {
        std::memcpy(&value, f.bytes.data() + at, 8);
        UINT4 low = 0, high = 0;
        std::memcpy(&low, f.bytes.data() + at, 4);
        std::memcpy(&high, f.bytes.data() + at + 4, 4);
        missing = high == 0x462F2A28u && low == 0x31AE5ED5u;
        at += 8;
    } else {
        float v = 0;
        UINT4 raw = 0;
        std::memcpy(&v, f.bytes.data() + at, 4);
        std::memcpy(&raw, f.bytes.data() + at, 4);
        missing = raw == 0x71795142u;
        value = v;
        at += 4;
    }
    return !missing;
}

// The name and cells of one column record handed to `read`; false when it refused one.
bool readWksColumn(const WksReader& f, const WksHead& h, const WksLayout& l, EFILE_READ_FN read, INT4 user) {
    _DATATYPE cell;
    const INT4 offset = l.names ? 1 : 0;
    const size_t i = static_cast<size_t>(h.number - 1);
    const INT4 column = h.number - 1;
    if (l.names && !l.columnNames[i].empty()) {
        std::memset(&cell, 0, sizeof cell);
        mSetCellText(cell, l.columnNames[i].data(), l.columnNames[i].size(), DT_TEXT);
        cell.i4Col = column;
        if (read(&cell, user) == 0)
            return false;
    }
    const int64_t width = h.shape < 0 ? -static_cast<int64_t>(h.shape) : 0;
    size_t at = h.data;
    // each record's own rows: a damaged file may hold two records of one column, the later
    // one's count kept for the column
    const INT4 count = std::min(f.rowsOf(h), l.counts[i]);
    for (INT4 r = 0; r < count; ++r) {
        std::memset(&cell, 0, sizeof cell);
        cell.i4Row = r + offset;
        cell.i4Col = column;
        if (width > 0) {
            const std::string text = wksCellText(f, width, at);
            mSetCellText(cell, text.data(), text.size(), DT_TEXT);
        } else {
            double value = 0;
            if (!wksCellValue(f, at, value))
                continue;
            cell.iType = l.dates[i] ? DT_DATETIME : DT_REAL;
            cell.u.dValue = value;
        }
        if (read(&cell, user) == 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" {

INT2 ReadKestrixWks(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options,
                    _PREVIEWINFO* state, bool firstPass) {
    if (!read)
        return mAssert("UserFn", __FILE__, __LINE__), EFERR_INVALID_PARAMETERS;
    std::shared_ptr<const std::string> file;
    if (const INT2 code = mReadInputFile(path, file); code != EFERR_NONE)
        return code;
    if (IsKestrixWks(path) != 3)
        return EFERR_INVALID_FILE_TYPE;
    const WksReader f(*file);
    std::vector<WksHead> heads;
    if (!readWksHeads(f, heads))
        return EFERR_INVALID_FILE_TYPE;
    WksLayout l = wksLayoutOf(f, heads);
    if (!announceLayout(FILE_KSW11, l.names, l.rows, l.columns, l.counts, read, user, options, state))
        return EFERR_OUT_OF_MEMORY;
    for (const WksHead& h : heads)
        if (h.type == 3 && h.number >= 1 && h.number <= 4000 && !readWksColumn(f, h, l, read, user))
            return EFERR_OUT_OF_MEMORY;
    if (firstPass && l.constants)
        mMessageBox(l.matrices ? MSG_IO_CONSTANTS_MATRICES_IGNORED : MSG_IO_CONSTANTS_IGNORED, "KESTRIX",
                    0x40);
    return EFERR_NONE;
}

INT2 mIOGetWKSDescription(const char* path, CmDescriptionInfo* description) {
    std::shared_ptr<const std::string> file;
    if (!path || mReadInputFile(path, file) != EFERR_NONE)
        return EFERR_FILE_NOT_FOUND;
    if (IsKestrixWks(path) != 3)
        return EFERR_INVALID_FILE_TYPE;
    const std::string& bytes = *file;
    // Only the form with 24-byte record heads keeps description texts.
    if (bytes[64] != 'e' && bytes[64] != 'E')
        return EFERR_NO_DESCRIPTION;
    INT2 code = EFERR_NO_DESCRIPTION;
    for (size_t at = kLine; bytes.size() - at >= 24;) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const UINT4 type = getU32(p);
        const size_t length = 4 * static_cast<size_t>(getU32(p + 8));
        const size_t data = at + 24;
        if (length > bytes.size() - data)
            return EFERR_INVALID_FILE_TYPE;
        if (type >= 100 && type <= 102) {
            std::string text(bytes.data() + data, length);
            text = text.substr(0, text.find('\0'));
            if (description)
                (type == 100   ? description->creator
                 : type == 101 ? description->dates
                               : description->comments) = text;
            if (type == 102)
                return EFERR_NONE;
        } else {
            code = EFERR_INVALID_FILE_TYPE;
        }
        at = data + length;
    }
    return code;
}

bool IsKestrixPortableWks(const char* path) {
    // Only the first line and what ends it are looked at: the file is not read whole (every file
    // opened comes here).
    char head[kLine + 3];
    std::FILE* file = path ? std::fopen(host::diskPath(path).c_str(), "rb") : nullptr;
    if (!file)
        return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return portableTerminator(std::string_view(head, got)) != 0;
}

INT2 ReadKestrixPortableWks(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options,
                            _PREVIEWINFO* state, bool firstPass) {
    if (!read)
        return mAssert("UserFn", __FILE__, __LINE__), EFERR_INVALID_PARAMETERS;
    EnglishNumbers english;
    std::shared_ptr<const std::string> file;
    if (const INT2 code = mReadInputFile(path, file); code != EFERR_NONE)
        return code;
    PortableLines split;
    if (!splitPortable(*file, split))
        return EFERR_INVALID_FILE_TYPE;
    const auto& lines = split.lines;
    // First scan: the columns, their counts and whether any has a name. Every line is whole, and
    // the file ends with a description record, which every writer puts after all the data: a
    // file cut short is refused rather than read in part.
    long columns = 0, columnRecords = 0, rows = 0;
    bool names = false, constants = false, matrices = false, ended = false;
    std::vector<long> counts;
    for (const std::string_view line : lines)
        if (line.size() != kLine)
            return EFERR_INVALID_FILE_TYPE;
    for (size_t i = 1; i < lines.size();) {
        if (!headerLine(lines[i]))
            return EFERR_INVALID_FILE_TYPE;
        const PortableRecord r = parseRecord(lines[i]);
        ended = r.type >= 100 && r.type <= 102;
        if (!(r.type >= 2 && r.type <= 5) && !(r.type >= 100 && r.type <= 102))
            return EFERR_INVALID_FILE_TYPE;
        if (r.type == 3) {
            if (r.number < 1 || r.number > 4000)
                return EFERR_INVALID_FILE_TYPE;
            ++columnRecords;
            columns = std::max(columns, r.number);
            rows = std::max(rows, r.count);
            if (static_cast<size_t>(r.number) > counts.size())
                counts.resize(static_cast<size_t>(r.number), 0);
            counts[static_cast<size_t>(r.number - 1)] = r.count;
            if (r.name.size() > 0 && r.name[0] != ' ')
                names = true;
        } else if (r.type == 2 || r.type == 5) {
            constants = true;
        } else if (r.type == 4) {
            matrices = true;
        }
        if (r.dataLines > lines.size() - i - 1)
            return EFERR_INVALID_FILE_TYPE;
        i += 1 + r.dataLines;
    }
    if (!ended)
        return EFERR_INVALID_FILE_TYPE;
    columns = std::max(columns, columnRecords);
    if (!announceLayout(FILE_KSP, names, rows, columns, counts, read, user, options, state))
        return EFERR_OUT_OF_MEMORY;
    _DATATYPE cell;
    const INT4 offset = names ? 1 : 0;
    for (size_t i = 1; i < lines.size();) {
        const PortableRecord r = parseRecord(lines[i]);
        const size_t first = i + 1;
        i += 1 + r.dataLines;
        if (r.type != 3)
            continue;
        const INT4 column = static_cast<INT4>(r.number - 1);
        if (names && r.name[0] != ' ') {
            std::string name(r.name);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            std::memset(&cell, 0, sizeof cell);
            mSetCellText(cell, name.data(), name.size(), DT_TEXT);
            cell.i4Col = column;
            if (read(&cell, user) == 0)
                return EFERR_OUT_OF_MEMORY;
        }
        const long width = r.width < 0 ? -r.width : 0;
        const long perLine = width > 0 ? std::max(1L, 80 / (width + 1)) : 5;
        for (long k = 0; k < r.count; ++k) {
            const std::string_view line = lines[first + static_cast<size_t>(k / perLine)];
            const size_t at = static_cast<size_t>((k % perLine) * (width > 0 ? width + 1 : 16));
            std::memset(&cell, 0, sizeof cell);
            cell.i4Row = static_cast<INT4>(k) + offset;
            cell.i4Col = column;
            if (width > 0) {
                const std::string_view text =
                    at < line.size() ? line.substr(at, static_cast<size_t>(width)) : "";
                mSetCellText(cell, text.data(), text.size(), DT_TEXT);
            } else {
                const std::string number(at < line.size() ? line.substr(at, 16) : std::string_view());
                if (number.size() < 16 || number[15] == '*')
                    continue;
                cell.iType = DT_REAL;
                cell.u.dValue = std::atof(number.c_str());
            }
            if (read(&cell, user) == 0)
                return EFERR_OUT_OF_MEMORY;
        }
    }
    if (firstPass && constants)
        mMessageBox(matrices ? MSG_IO_CONSTANTS_MATRICES_IGNORED : MSG_IO_CONSTANTS_IGNORED, "KESTRIX", 0x40);
    return EFERR_NONE;
}

INT2 mIOGetKSPDescription(const char* path, CmDescriptionInfo* description) {
    std::shared_ptr<const std::string> file;
    if (mReadInputFile(path, file) != EFERR_NONE)
        return EFERR_FILE_NOT_FOUND;
    PortableLines split;
    if (!splitPortable(*file, split))
        return EFERR_INVALID_FILE_TYPE;
    const auto& lines = split.lines;
    for (size_t i = 1; i < lines.size();) {
        if (!headerLine(lines[i]))
            return EFERR_INVALID_FILE_TYPE;
        const PortableRecord r = parseRecord(lines[i]);
        const size_t count = std::min(r.dataLines, lines.size() - i - 1);
        if (r.type >= 100 && r.type <= 102 && description) {
            std::string text;
            for (size_t k = 0; k < static_cast<size_t>((r.count + 4) / 5) && k < count; ++k) {
                std::string part(lines[i + 1 + k]);
                while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
                    part.pop_back();
                text += part;
            }
            (r.type == 100   ? description->creator
             : r.type == 101 ? description->dates
                             : description->comments) = text;
        }
        i += 1 + count;
    }
    return EFERR_NONE;
}
}
