// dBase tables: a 32-byte header, 32-byte field descriptors, a terminator byte and fixed-length
// records of text fields. Reading makes a column of each character, date, numeric and logical
// field; writing makes a field of each column.
#include "base/assert.h"

#include "base/is_number.h"
#include "base/missing_value.h"
#include "base/printf_format.h"
#include "host/bytes/little_endian.h"
#include "host/sys/disk_names.h"
#include "host/text/cp1252.h"
#include "io/dbase_code_pages.h"
#include "io/io_formats.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr INT4 kNumberWidth = 19;
constexpr INT4 kNumberDecimals = 5;

using host::le::getU16;
using host::le::getU32;

struct FieldInfo {
    std::string name;
    char type = 0;
    size_t length = 0; // bytes in the record
    INT4 column = -1;  // column among the supported fields, -1 when skipped
};

struct Table {
    // The language driver (byte 29): the code page of the texts.
    unsigned char languageDriver = 0;
    // The texts are UTF-8 (a ".cpg" file beside the table says so), as R writes them.
    bool utf8 = false;
    // The characters of its code page that Windows-1252 lacks, read as "?" (told once).
    mutable UINT4 replaced = 0;
    UINT4 records = 0;
    size_t headerLength = 0;
    size_t recordLength = 0;
    std::vector<FieldInfo> fields;
    INT4 columns = 0;
};

bool supported(char type) {
    return type == 'C' || type == 'D' || type == 'F' || type == 'L' || type == 'N';
}

// Checks the layout of the table's header (the file's first bytes, up to its header length) and
// fills `table`; every count is checked against the file's size `fileSize`.
bool parseTable(const std::string& bytes, unsigned long long fileSize, Table& table) {
    if (bytes.size() < kHeaderSize)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char version = p[0];
    if (version != 0xF5 && (version & 3) != 3)
        return false;
    table.languageDriver = p[29];
    table.records = getU32(p + 4);
    table.headerLength = getU16(p + 8);
    table.recordLength = getU16(p + 10);
    if (table.headerLength < kHeaderSize + kDescriptorSize + 1 || table.headerLength > bytes.size() ||
        bytes.size() > fileSize)
        return false;
    const size_t count = (table.headerLength - 1) / kDescriptorSize - 1;
    size_t sum = 0;
    table.fields.clear();
    table.columns = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* d = p + kHeaderSize + i * kDescriptorSize;
        if (d + kDescriptorSize > p + bytes.size())
            return false;
        FieldInfo f;
        f.name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11));
        f.type = static_cast<char>(d[11]);
        f.length = d[16];
        if (f.length == 0)
            return false;
        if (f.type == 'C')
            f.length += static_cast<size_t>(d[17]) * 256;
        sum += f.length;
        if (supported(f.type))
            f.column = table.columns++;
        table.fields.push_back(f);
    }
    if (sum + 1 != table.recordLength)
        return false;
    const unsigned long long needed =
        table.headerLength + static_cast<unsigned long long>(table.records) * table.recordLength;
    // The record count must be what the file holds: fewer records than it counts is a file cut
    // short; more whole records than it counts (beyond the end mark, shorter than a record) is a
    // damaged count, which would open the table in part.
    const unsigned long long held = (fileSize - table.headerLength) / table.recordLength;
    return needed <= fileSize && held == table.records;
}

// A language driver of Windows-1252 (ANSI) text, or none given.
bool windowsText(unsigned char driver) {
    return driver == 0x00 || driver == 0x03 || driver == 0x57 || driver == 0x58 || driver == 0x59;
}

// True when the bytes hold a character beyond ASCII and are valid UTF-8 throughout.
bool utf8Beyond(std::string_view bytes) {
    bool beyond = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        if (n == 0 || (n == 3 && c > 0xEF) || i + n > bytes.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        beyond = true;
        i += n;
    }
    return beyond;
}

const DBaseCodePage* codePageOf(unsigned char driver) {
    for (const DBaseCodePage& page : kDBaseCodePages)
        if (page.driver == driver)
            return &page;
    return nullptr;
}

// A text field in the internal text: UTF-8 (a ".cpg" beside the table names it, or valid UTF-8
// beyond ASCII where the language driver gives Windows-1252 or nothing, as R's write.dbf leaves
// it) converted; Windows-1252 as it is; the DOS and other Windows code pages the language driver
// names converted, a character Windows-1252 lacks read as "?".
std::string tableText(const Table& table, const char* bytes, size_t length) {
    const std::string_view field(bytes, strnlen(bytes, length));
    if ((table.utf8 || windowsText(table.languageDriver)) && utf8Beyond(field))
        if (auto text = host::utf8ToCp1252(field))
            return *text;
    std::string text(field);
    if (const DBaseCodePage* page = table.utf8 ? nullptr : codePageOf(table.languageDriver))
        for (char& c : text)
            if (const auto u = static_cast<unsigned char>(c); u >= 0x80) {
                const unsigned char to = page->toWindows1252[u - 0x80];
                table.replaced += to == 0 ? 1 : 0;
                c = to == 0 ? '?' : static_cast<char>(to);
            }
    return text;
}

// True when a ".cpg" file beside the table names UTF-8 as its code page.
bool cpgSaysUtf8(const char* path) {
    std::string name(path ? path : "");
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    for (const char* ext : {".cpg", ".CPG"}) {
        std::FILE* file = std::fopen(host::diskPath(name.substr(0, dot) + ext).c_str(), "rbe");
        if (!file)
            continue;
        char text[32] = {};
        std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        std::string word(text);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word.find("UTF-8") != std::string::npos || word.find("UTF8") != std::string::npos ||
               word.find("65001") != std::string::npos;
    }
    return false;
}

// The open table file, read from its start: the header, then the records a block at a time (the
// whole file is never held, only a block of records).
class TableFile {
public:
    explicit TableFile(const char* path)
        : m_file(path ? std::fopen(host::diskPath(path).c_str(), "rb") : nullptr) {
        if (!m_file)
            return;
        std::setvbuf(m_file, nullptr, _IONBF, 0); // the blocks are large: no second buffer
        std::error_code error;
        const std::filesystem::path name(host::diskPath(path));
        const bool regular = std::filesystem::is_regular_file(name, error);
        if (regular)
            m_size = std::filesystem::file_size(name, error);
        if (error || !regular)
            close();
    }
    ~TableFile() { close(); }
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }

    // Reads the header and checks the layout; false when the file is no dBase table.
    bool readTable(Table& table) {
        if (!m_file)
            return false;
        std::string header(kHeaderSize, '\0');
        if (m_size < kHeaderSize || std::fread(header.data(), 1, kHeaderSize, m_file) != kHeaderSize)
            return false;
        const size_t length = getU16(reinterpret_cast<const unsigned char*>(header.data()) + 8);
        if (length > kHeaderSize) {
            if (length > m_size)
                return false;
            header.resize(length);
            if (std::fread(header.data() + kHeaderSize, 1, length - kHeaderSize, m_file) !=
                length - kHeaderSize)
                return false;
        }
        return parseTable(header, m_size, table);
    }

    // The next `count` records into `block`; false when the file no longer holds them.
    bool readRecords(const Table& table, size_t count, std::vector<char>& block) {
        block.resize(count * table.recordLength);
        return std::fread(block.data(), 1, block.size(), m_file) == block.size();
    }

private:
    void close() {
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

    std::FILE* m_file = nullptr;
    unsigned long long m_size = 0;
};

// Powers of ten as the general number reader makes them: by repeated multiplication in long double.
struct PowersOfTen {
    long double at[64];
    PowersOfTen() {
        long double power = 1;
        for (long double& p : at) {
            p = power;
            power *= 10;
        }
    }
};

// The common form of a numeric field (blanks, an optional sign, digits with at most one period,
// blanks) read with the general number reader's own arithmetic, so that the value is the same to
// the last bit; false for any other form, which the general reader then reads. `length` is the
// field's length, of which only the part the general reader looks at is used.
bool readPlainNumber(const char* text, size_t length, double& value) {
    static const PowersOfTen powers;
    size_t end = std::min<size_t>(length, 31);
    if (const void* nul = std::memchr(text, '\0', end))
        end = static_cast<size_t>(static_cast<const char*>(nul) - text);
    size_t i = 0;
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || (text[end - 1] >= '\t' && text[end - 1] <= '\r')))
        --end;
    if (i == end)
        return false;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
        // "+.5" is no number to the general reader ("-.5" is).
        if (!negative && i < end && text[i] == '.')
            return false;
    }
    // The digits go into an integer while it stays below 2^53, where each step of the general
    // reader's "10 * m + digit" in double is exact and so gives the same number; past that the
    // steps go on in double, rounded as the general reader rounds them.
    constexpr uint64_t kExact = uint64_t{1} << 53;
    uint64_t whole = 0;
    double mantissa = 0;
    bool exact = true;
    int scale = 0;
    size_t digits = 0;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const auto digit = static_cast<unsigned>(c - '0');
            if (exact && whole < (kExact - 9) / 10) {
                whole = 10 * whole + digit;
            } else {
                if (exact)
                    mantissa = static_cast<double>(whole);
                exact = false;
                mantissa = 10 * mantissa + digit;
            }
            scale -= point ? 1 : 0;
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) // a sign or a period alone
        return false;
    if (exact)
        mantissa = static_cast<double>(whole);
    const int e = mantissa != 0 ? scale : 0;
    if (-e >= 64)
        return false;
    const long double signedMantissa = negative ? -static_cast<long double>(mantissa) : mantissa;
    const double result = static_cast<double>(signedMantissa / powers.at[-e]);
    if (!std::isfinite(result))
        return false;
    value = result;
    return true;
}

// A numeric field's text as a number: as written, else with its first period as a comma (or its
// first comma as a period).
bool readNumber(std::string text, double& value) {
    if (text.size() > 31)
        text.resize(31);
    if (mIsNumber(text.c_str(), &value, nullptr, false, false))
        return true;
    // Numbers written where the comma is the decimal character.
    for (const auto& [from, to] : {std::pair{'.', ','}, std::pair{',', '.'}}) {
        std::string other = text;
        const size_t point = other.find(from);
        if (point == std::string::npos)
            continue;
        other[point] = to;
        if (mIsNumber(other.c_str(), &value, nullptr, false, false))
            return true;
    }
    return false;
}

// The writer's field name: upper case, trimmed, starting with a letter, at most 10 letters,
// digits or '_', and not yet given to another field.
std::string fieldName(std::string name, std::unordered_set<std::string>& taken) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t start = name.find_first_not_of(' ');
    name.erase(0, start == std::string::npos ? name.size() : start);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        if (name.size() > 8)
            name.resize(8);
        name = "C_" + name;
    }
    if (name.size() > 10)
        name.resize(10);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            c = '_';
    if (taken.count(name)) {
        static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (name.size() < 10)
            name += '_';
        std::string found;
        for (size_t width = 1; width <= 10 && found.empty(); ++width) {
            const std::string prefix(width - 1, '1');
            for (const char* d = digits; *d && found.empty(); ++d) {
                std::string suffix = prefix + *d;
                std::string candidate = name.substr(0, std::min(name.size(), 10 - suffix.size())) + suffix;
                if (!taken.count(candidate))
                    found = candidate;
            }
        }
        if (found.empty())
            return "";
        name = found;
    }
    taken.insert(name);
    return name;
}

void put16(std::string& s, size_t at, UINT4 v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, size_t at, UINT4 v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Tells the user, once a read, what of the table is not read as plain data: the records marked
// as deleted (read like the others) and the fields of a type that cannot be read (left out).
void noteWhatIsNotPlain(UINT4 deleted, const Table& table) {
    if (deleted > 0) {
        const std::string text =
            zul::formatPrintf(CmString(MSG_IO_DBASE_DELETED_READ).str(),
                              {static_cast<uint64_t>(deleted), static_cast<uint64_t>(table.records)});
        mMessageBox(text.c_str(), "KESTRIX", 0x40);
    }
    std::string skipped;
    for (const FieldInfo& f : table.fields) {
        if (f.column >= 0)
            continue;
        const std::string name(f.name.c_str());
        skipped +=
            (skipped.empty() ? "" : ", ") + name + " (type " +
            (std::isprint(static_cast<unsigned char>(f.type)) ? std::string(1, f.type) : std::string("?")) +
            ")";
    }
    if (!skipped.empty()) {
        const std::string text = zul::formatPrintf(CmString(MSG_IO_DBASE_FIELDS_SKIPPED).str(), {skipped});
        mMessageBox(text.c_str(), "KESTRIX", 0x40);
    }
    if (table.replaced > 0) {
        const DBaseCodePage* page = codePageOf(table.languageDriver);
        const std::string text =
            zul::formatPrintf(CmString(MSG_IO_DBASE_CHARACTERS_REPLACED).str(),
                              {static_cast<uint64_t>(table.replaced), std::string(page ? page->name : "")});
        mMessageBox(text.c_str(), "KESTRIX", 0x40);
    }
}

} // namespace

extern "C" {

bool IsDBaseFile(const char* path) {
    TableFile file(path);
    Table table;
    return file.readTable(table);
}

INT2 ReadDBaseFile(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options, bool firstPass) {
    if (!read)
        return mAssert("UserFn", __FILE__, __LINE__), EFERR_INVALID_PARAMETERS;
    TableFile file(path);
    if (!file.isOpen())
        return EFERR_FILE_NOT_FOUND;
    Table table;
    if (!file.readTable(table))
        return EFERR_INVALID_FILE_TYPE;
    table.utf8 = cpgSaysUtf8(path);
    const bool names = options && options->bVarNames;
    const INT4 offset = names ? 1 : 0;
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    cell.iType = DT_SIZE;
    cell.i4Row = static_cast<INT4>(std::min<unsigned long long>(table.records + offset, 0x7FFFFFFE));
    cell.i4Col = table.columns;
    if (read(&cell, user) == 0)
        return EFERR_OUT_OF_MEMORY;
    if (names) {
        for (const FieldInfo& f : table.fields) {
            if (f.column < 0)
                continue;
            std::memset(&cell, 0, sizeof cell);
            mSetCellText(cell, f.name.data(), f.name.size(), DT_TEXT);
            cell.i4Col = f.column;
            if (read(&cell, user) == 0)
                return EFERR_OUT_OF_MEMORY;
        }
    }
    // The records a block of about a megabyte at a time.
    const UINT4 records = static_cast<UINT4>(
        std::min<unsigned long long>(table.records, 0x7FFFFFFFull - static_cast<UINT4>(offset)));
    const UINT4 perBlock = static_cast<UINT4>(std::max<size_t>(1, (size_t{1} << 20) / table.recordLength));
    std::vector<char> block;
    const char* record = nullptr;
    UINT4 deleted = 0;
    std::memset(&cell, 0, sizeof cell);
    for (UINT4 i = 0; i < records; ++i, record += table.recordLength) {
        if (i % perBlock == 0) {
            if (!file.readRecords(table, std::min(perBlock, records - i), block))
                return EFERR_READ_WRITE; // the file was cut short while it was read
            record = block.data();
        }
        deleted += record[0] == '*' ? 1 : 0; // deleted records are read as well
        const char* field = record + 1;
        for (const FieldInfo& f : table.fields) {
            const char* here = field;
            field += f.length;
            if (f.column < 0)
                continue;
            // Each kind sets what it hands over (a text its ending zero): the record is not cleared.
            cell.iType = DT_EMPTY;
            cell.i4Row = static_cast<INT4>(i) + offset;
            cell.i4Col = f.column;
            switch (f.type) {
            case 'C': {
                const std::string text = tableText(table, here, std::min<size_t>(f.length, 254));
                mSetCellText(cell, text.data(), text.size(), DT_TEXT);
                break;
            }
            case 'D': {
                // Blank months, and the zeros some writers put for a missing date, give no cell.
                if (f.length < 8 || (here[4] == ' ' && here[5] == ' ') ||
                    std::string_view(here, 8) == "00000000")
                    break;
                char text[11];
                std::snprintf(text, sizeof text, "%.2s/%.2s/%.4s", here + 4, here + 6, here);
                mSetCellText(cell, text, std::strlen(text), DT_DATETIME_TEXT);
                break;
            }
            case 'F':
            case 'N': {
                double value = 0;
                if (!readPlainNumber(here, f.length, value) &&
                    !readNumber(std::string(here, f.length), value))
                    value = kMissingValue; // a blank or unreadable number is missing
                cell.iType = DT_REAL;
                cell.u.dValue = value;
                break;
            }
            case 'L':
                // True and false; "?" or a blank (unknown) is missing.
                cell.iType = DT_REAL;
                cell.u.dValue = here[0] != '\0' && std::strchr("TtYy", here[0])   ? 1.0
                                : here[0] != '\0' && std::strchr("FfNn", here[0]) ? 0.0
                                                                                  : kMissingValue;
                break;
            default:
                break;
            }
            if (cell.iType != DT_EMPTY && read(&cell, user) == 0)
                return EFERR_OUT_OF_MEMORY;
        }
    }
    if (firstPass)
        noteWhatIsNotPlain(deleted, table);
    return EFERR_NONE;
}

INT2 CreateDBaseFile(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user,
                     _EFILEOPTIONS* options, _PREVIEWINFO* state, EFILE_COLINFO_FN columnInfo) {
    if (!write || !path || !state || !columnInfo)
        return EFERR_INVALID_PARAMETERS;
    const UINT4 columns = state->u4Cols;
    if (columns > 2000) // the header length is a 16-bit count
        return EFERR_INVALID_PARAMETERS;
    IoOutputFile out;
    std::string& s = out.bytes;
    s.assign(kHeaderSize, '\0');
    // Numbers the fields cannot hold as they are: told once the table is written.
    UINT4 rounded = 0, tooWide = 0;
    // Date/time values with a time of day: a date field keeps only the date.
    UINT4 timesDropped = 0;
    std::unordered_set<std::string> taken;
    std::vector<INT4> lengths(columns, 0);
    std::vector<TYPE> kinds(columns, 0);
    size_t recordLength = 1;
    for (UINT4 c = 0; c < columns; ++c) {
        _CINFO* info = nullptr;
        if (!columnInfo(c, &info) || !info)
            return EFERR_INVALID_PARAMETERS;
        std::string descriptor(kDescriptorSize, '\0');
        char type = 'N';
        INT4 length = kNumberWidth, decimals = kNumberDecimals;
        switch (info->iType) {
        case DT_REAL:
            break;
        case DT_TEXT:
            type = 'C';
            length = std::max<INT4>(1, std::min<INT4>(info->i4Width, 254));
            decimals = 0;
            break;
        case DT_DATETIME:
            type = 'D';
            length = 8;
            decimals = 0;
            break;
        default:
            mAssert("false", __FILE__, __LINE__);
            break;
        }
        const std::string name =
            fieldName(std::string(info->szName, strnlen(info->szName, sizeof info->szName)), taken);
        if (name.empty())
            return EFERR_OUT_OF_MEMORY;
        std::snprintf(info->szName, sizeof info->szName, "%s", name.c_str());
        std::memcpy(descriptor.data(), name.data(), name.size());
        descriptor[11] = type;
        descriptor[16] = static_cast<char>(length);
        descriptor[17] = static_cast<char>(decimals);
        s += descriptor;
        lengths[c] = length;
        kinds[c] = info->iType;
        recordLength += static_cast<size_t>(length);
    }
    s += '\x0D';
    const bool names = options && options->bVarNames;
    INT2 code = EFERR_NONE;
    UINT4 written = 0;
    bool flagWritten = false;
    size_t recordStart = s.size();
    const IoWriterLoopResult loop = mRunWriterLoop(
        write, user, names ? 1 : 0,
        [&](_DATATYPE& cell) -> INT2 {
            const UINT4 c = static_cast<UINT4>(cell.i4Col);
            if (c >= columns)
                return EFERR_NONE;
            if (!flagWritten) {
                recordStart = s.size();
                s += ' ';
                flagWritten = true;
            }
            const size_t length = static_cast<size_t>(lengths[c]);
            const TYPE kind = kinds[c];
            std::string field;
            switch (cell.iType) {
            case DT_EMPTY:
            case DT_BLANK:
                // A missing value is a blank field, not a zero.
                field.assign(length, ' ');
                break;
            case DT_INTEGER:
            case DT_REAL: {
                const double v = cell.iType == DT_INTEGER ? cell.u.i4Value : cell.u.dValue;
                if (kind == DT_DATETIME) {
                    field.assign(length, ' ');
                    break;
                }
                if (v == kMissingValue) {
                    field.assign(length, ' ');
                    break;
                }
                char number[64];
                std::snprintf(number, sizeof number, "% *.*f", kNumberWidth, kNumberDecimals, v);
                field = number;
                if (field.size() > length) { // too wide for the field: asterisks, as dBase shows it
                    field.assign(length, '*');
                    ++tooWide;
                } else if (std::strtod(number, nullptr) != v) {
                    ++rounded;
                }
                break;
            }
            case DT_DATETIME: {
                INT4 y = 0, m = 0, d = 0;
                if (cell.u.dValue == kMissingValue || !time || !time->mDateParts(cell.u.dValue, y, m, d) ||
                    y < 0 || y > 9999) {
                    field.assign(8, ' ');
                } else {
                    char text[16];
                    std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
                    field = text;
                    if (cell.u.dValue - std::floor(cell.u.dValue) > 1E-8) // about a millisecond
                        ++timesDropped;
                }
                break;
            }
            case DT_TEXT:
            case DT_DATETIME_TEXT:
                field.assign(cell.u.szValue, strnlen(cell.u.szValue, kMaxCellText));
                break;
            default:
                field.assign(length, ' ');
                break;
            }
            field.resize(length, ' ');
            s += field;
            return EFERR_NONE;
        },
        [&]() -> INT2 {
            // Every record has the full length, whatever the callback gave.
            if (s.size() - recordStart < recordLength)
                s.append(recordLength - (s.size() - recordStart), ' ');
            ++written;
            flagWritten = false;
            return EFERR_NONE;
        },
        code);
    (void)loop;
    if (code != EFERR_NONE)
        return code;
    s += '\x1A';
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const int year = utc.tm_year + 1900;
    s[0] = 3;
    // The code page of the texts: Windows-1252 (language driver 3), which the texts are.
    s[29] = 0x03;
    s[1] = static_cast<char>(year < 2000 ? year - 1900 : year - 2000);
    s[2] = static_cast<char>(utc.tm_mon + 1);
    s[3] = static_cast<char>(utc.tm_mday);
    put32(s, 4, written);
    put16(s, 8, static_cast<UINT4>(kDescriptorSize * columns + 33));
    put16(s, 10, static_cast<UINT4>(recordLength));
    const INT2 committed = out.mCommit(path);
    // One box tells both: the session keeps one note of a kind for a command.
    std::string told;
    if (committed == EFERR_NONE && (rounded > 0 || tooWide > 0))
        told = zul::formatPrintf(CmString(MSG_IO_DBASE_NUMBERS_CHANGED).str(),
                                 {static_cast<uint64_t>(rounded), static_cast<uint64_t>(tooWide)});
    if (committed == EFERR_NONE && timesDropped > 0)
        told += (told.empty() ? "" : "  ") + zul::formatPrintf(CmString(MSG_IO_DBASE_TIMES_DROPPED).str(),
                                                               {static_cast<uint64_t>(timesDropped)});
    if (!told.empty())
        mMessageBox(told.c_str(), "KESTRIX", 0x40);
    return committed;
}
}
