// Reading Excel worksheets and workbooks cell by cell (BIFF2 to BIFF8). A workbook's stream is
// copied to a private temporary file and read from there like a plain worksheet; its sheets are
// put side by side. Formats and cell styles tell dates from numbers.
#include "base/system.h"

#include "host/sys/disk_names.h"
#include "host/sys/temp_files.h"
#include "host/text/cp1252.h"
#include "io/excel/excel_records.h"
#include "io/excel/excel_workbook.h"
#include "io/excel/le_bytes.h"
#include "io/excel/record_file.h"
#include "io/excel/shared_strings.h"
#include "io/excel/sheet_text.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kio {

namespace {

constexpr std::size_t kMaxTableEntries = 500;
constexpr double k1904Offset = 1462.0;
// Record types of workbook streams: a part's beginning-of-file record and a sheet's entry in
// the workbook's directory of sheets.
constexpr uint16_t kWorkbookBof = 0x0809;
constexpr uint16_t kSheetDirectoryEntry = 0x0085;

struct FormatEntry {
    INT2 kind; // 0 not a date/time format
    UINT2 number;
};

class ExcelReader {
public:
    ExcelReader(IoDateTime* time, RecordFile& file, BiffVersion version, EFILE_READ_FN read, INT4 user,
                const char* path)
        : m_time(time), m_file(file), m_version(version), m_read(read), m_user(user), m_path(path) {}

    INT2 run();

private:
    bool wide() const { return m_version >= BIFF5; }
    // Workbook streams are often padded with zero bytes, which read as empty records of type 0.
    bool isPadding() const { return m_file.type() == 0 && m_file.size() == 0; }
    // Sends the record to the callback; false when the callback stops the read.
    bool send() { return m_read(&m_cell, m_user) != 0; }
    void startCell(INT2 kind) {
        std::memset(&m_cell, 0, sizeof m_cell);
        m_cell.iType = kind;
    }
    // Places the cell at (row, column) of the combined table; false when the column overflows.
    bool place(uint32_t row, uint32_t column);
    void setText(const std::string& text, INT4 kind) { mSetCellText(m_cell, text.data(), text.size(), kind); }

    INT2 dimensions(const uint8_t* p, std::size_t n);
    INT2 lookAheadSize(INT4 rows, int64_t columns, INT4 origin);
    bool cellPlaceOfRecord(uint32_t& row, uint32_t& lastColumn) const;
    INT2 formula(const uint8_t* p, std::size_t n);
    bool stringResult(std::string& text);
    INT2 label(const uint8_t* p, std::size_t n);
    void format(const uint8_t* p, std::size_t n);
    void xf(const uint8_t* p, std::size_t n);
    INT2 sst();
    // Turns the real in m_cell into a date when its format is a date/time format.
    void dateRule(uint16_t formatNumber, bool byNumber);
    bool formatOfXf(uint16_t xf, uint16_t& number) const;
    void numberCell(double value, uint16_t xfOrAttribute);
    // Dimensions of one record: rows, columns and the first row and column.
    bool readDimensions(const uint8_t* p, std::size_t n, INT4& rows, int64_t& columns, INT4& origin) const;

    IoDateTime* m_time;
    RecordFile& m_file;
    BiffVersion m_version;
    EFILE_READ_FN m_read;
    INT4 m_user;
    const char* m_path;
    _DATATYPE m_cell{};

    std::vector<FormatEntry> m_formats;
    std::vector<UINT2> m_xfFormats;
    double m_dateOffset = 0;
    std::vector<std::string> m_strings;
    int64_t m_columnOffset = 0;
    int64_t m_highestColumn = -1;
    bool m_sizeSent = false;
};

bool ExcelReader::place(uint32_t row, uint32_t column) {
    if (wide()) {
        if (static_cast<int64_t>(column) > m_highestColumn)
            m_highestColumn = column;
        const int64_t at = m_columnOffset + column;
        if (at > std::numeric_limits<INT4>::max())
            return false;
        m_cell.i4Col = static_cast<INT4>(at);
    } else {
        m_cell.i4Col = static_cast<INT4>(column);
    }
    m_cell.i4Row = static_cast<INT4>(row);
    return true;
}

bool ExcelReader::readDimensions(const uint8_t* p, std::size_t n, INT4& rows, int64_t& columns,
                                 INT4& origin) const {
    uint32_t firstRow, rowEnd;
    uint16_t firstColumn, columnEnd;
    if (m_version == BIFF8) {
        if (n < 12)
            return false;
        firstRow = getU32(p);
        rowEnd = getU32(p + 4);
        firstColumn = getU16(p + 8);
        columnEnd = getU16(p + 10);
    } else {
        if (n < 8)
            return false;
        firstRow = getU16(p);
        rowEnd = getU16(p + 2);
        firstColumn = getU16(p + 4);
        columnEnd = getU16(p + 6);
    }
    if (firstRow > 0xFFFF)
        return false;
    // Cells name their row in 16 bits: a sheet holds at most 65536 rows, whatever it states.
    rows = static_cast<INT4>(std::min<uint32_t>(rowEnd, 65536));
    columns = columnEnd;
    // An empty sheet of a workbook states 256 columns of no rows.
    if (wide() && firstRow == 0 && rowEnd == 0 && firstColumn == 0 && columnEnd == 256)
        columns = 0;
    origin = static_cast<INT4>(static_cast<uint32_t>(firstColumn) * 65536u + firstRow);
    return true;
}

// The row and the last column of the current record when it is a cell record.
bool ExcelReader::cellPlaceOfRecord(uint32_t& row, uint32_t& lastColumn) const {
    const uint8_t* p = m_file.data();
    const std::size_t n = m_file.size();
    if (n < 4)
        return false;
    switch (classifyXlsRecord(m_version, m_file.type())) {
    case XlsRecord::Blank:
    case XlsRecord::Integer:
    case XlsRecord::Number:
    case XlsRecord::Label:
    case XlsRecord::BoolErr:
    case XlsRecord::Formula:
    case XlsRecord::Rk:
    case XlsRecord::LabelSst:
        row = getU16(p);
        lastColumn = getU16(p + 2);
        return true;
    case XlsRecord::MulRk:
    case XlsRecord::MulBlank:
        if (n < 6)
            return false;
        row = getU16(p);
        lastColumn = getU16(p + n - 2);
        return true;
    default:
        return false;
    }
}

// The size the reading takes: each sheet's stated size (its DIMENSIONS), grown to take every
// cell its records hold, so that a damaged size record does not drop cells; the sheets side by
// side. `rows` and `columns` are those the first sheet states.
INT2 ExcelReader::lookAheadSize(INT4 rows, int64_t columns, INT4 origin) {
    const long back = m_file.tell();
    int64_t total = 0, sheetColumns = columns;
    while (m_file.next() == RecordFile::Step::Record) {
        if (isPadding())
            continue;
        const XlsRecord record = classifyXlsRecord(m_version, m_file.type());
        if (record == XlsRecord::EndOfFile && !wide())
            break;
        uint32_t row = 0, lastColumn = 0;
        if (cellPlaceOfRecord(row, lastColumn)) {
            rows = std::max<INT4>(rows, static_cast<INT4>(std::min<uint32_t>(row + 1, 65536)));
            sheetColumns = std::max<int64_t>(sheetColumns, static_cast<int64_t>(lastColumn) + 1);
            continue;
        }
        if (record != XlsRecord::Dimensions)
            continue;
        INT4 r, o;
        int64_t c;
        if (!readDimensions(m_file.data(), m_file.size(), r, c, o))
            return EFERR_INVALID_FILE_TYPE;
        rows = std::max(rows, r);
        total += sheetColumns;
        sheetColumns = c;
        if (total > std::numeric_limits<INT4>::max())
            return EFERR_INVALID_FILE_TYPE;
    }
    columns = total + sheetColumns;
    if (columns > std::numeric_limits<INT4>::max())
        return EFERR_INVALID_FILE_TYPE;
    if (!m_file.seek(back))
        return EFERR_READ_WRITE;
    if (!wide()) {
        // Sent by the record loop.
        startCell(DT_SIZE);
        m_cell.i4Row = rows;
        m_cell.i4Col = static_cast<INT4>(columns);
        m_cell.u.i4Value = origin;
        return EFERR_NONE;
    }
    startCell(DT_SIZE);
    m_cell.i4Row = rows;
    m_cell.i4Col = static_cast<INT4>(columns);
    m_cell.u.i4Value = origin;
    return send() ? EFERR_NONE : EFERR_OUT_OF_MEMORY;
}

INT2 ExcelReader::dimensions(const uint8_t* p, std::size_t n) {
    INT4 rows, origin;
    int64_t columns;
    if (!readDimensions(p, n, rows, columns, origin))
        return EFERR_INVALID_FILE_TYPE;
    if (!wide())
        return lookAheadSize(rows, columns, origin);
    if (!m_sizeSent) {
        m_sizeSent = true;
        m_highestColumn = -1;
        const INT2 code = lookAheadSize(rows, columns, origin);
        startCell(DT_EMPTY);
        return code;
    }
    // The next sheet starts right of the columns the one before it used.
    m_columnOffset += m_highestColumn + 1;
    m_highestColumn = -1;
    return EFERR_NONE;
}

bool ExcelReader::formatOfXf(uint16_t xf, uint16_t& number) const {
    if (xf >= m_xfFormats.size())
        return false;
    number = m_xfFormats[xf];
    return true;
}

void ExcelReader::dateRule(uint16_t formatNumber, bool byNumber) {
    const FormatEntry* entry = nullptr;
    if (byNumber) {
        for (const FormatEntry& e : m_formats)
            if (e.number == formatNumber) {
                entry = &e;
                break;
            }
    } else if (formatNumber < m_formats.size()) {
        entry = &m_formats[formatNumber];
    }
    if (!entry || entry->kind == 0)
        return;
    double value = m_cell.u.dValue;
    if (std::trunc(value) != 0)
        value += m_dateOffset;
    m_cell.iType = DT_DATETIME;
    m_cell.u.dValue = value;
    if (!m_time)
        return;
    switch (entry->number) {
    case 14:
        m_time->mUseDatePart();
        return;
    case 15:
        m_time->mSetPattern("d-mmm-yy");
        return;
    case 16:
        m_time->mSetPattern("d-mmm");
        return;
    case 17:
        m_time->mSetPattern("mmm-yy");
        return;
    case 18:
        m_time->mSetPattern("h:mm AM/PM");
        return;
    case 19:
        m_time->mSetPattern("h:mm:ss AM/PM");
        return;
    case 20:
        m_time->mSetPattern("h:mm");
        return;
    case 21:
        m_time->mSetPattern("h:mm:ss");
        return;
    case 45:
        m_time->mSetPattern("mm:ss");
        return;
    case 47:
        m_time->mSetPattern("mm:ss.ss");
        return;
    case 22:
        m_time->mRebuildPattern();
        return;
    default:
        break;
    }
    const double whole = std::trunc(value);
    if (whole == 0)
        m_time->mUseTimePart();
    else if (whole == value)
        m_time->mUseDatePart();
    else
        m_time->mRebuildPattern();
}

void ExcelReader::numberCell(double value, uint16_t xfOrAttribute) {
    m_cell.iType = DT_REAL;
    m_cell.u.dValue = value;
    uint16_t number;
    if (m_version == BIFF2)
        dateRule(xfOrAttribute & 0x3F, false);
    else if (formatOfXf(xfOrAttribute, number))
        dateRule(number, wide());
}

bool ExcelReader::stringResult(std::string& text) {
    const long back = m_file.tell();
    while (true) {
        const RecordFile::Step step = m_file.next();
        if (step != RecordFile::Step::Record)
            break;
        const XlsRecord record = classifyXlsRecord(m_version, m_file.type());
        if (record == XlsRecord::StringResult) {
            const uint8_t* p = m_file.data();
            const std::size_t n = m_file.size();
            if (m_version == BIFF2) {
                if (n < 1 || p[0] > n - 1)
                    return false;
                text.assign(reinterpret_cast<const char*>(p + n - p[0]), p[0]);
                return true;
            }
            if (n < 2)
                return false;
            std::size_t count = getU16(p);
            if (m_version == BIFF8 && n >= 3) {
                // The characters follow an option byte; as many as the record holds are taken.
                const bool wideChars = p[2] & 0x01;
                const std::size_t room = (n - 3) / (wideChars ? 2 : 1);
                count = std::min(count, room);
                if (wideChars)
                    appendUtf16(text, p + 3, count);
                else
                    appendCompressedUtf16(text, p + 3, count);
                return true;
            }
            if (count > n - 2)
                return false;
            text.assign(reinterpret_cast<const char*>(p + n - count), count);
            return true;
        }
        // Only records that belong to the formula may come before its text; at a cell or a
        // record the reader handles the text is missing, and that record is read in turn.
        if (record != XlsRecord::Other)
            break;
    }
    m_file.seek(back);
    return false;
}

INT2 ExcelReader::formula(const uint8_t* p, std::size_t n) {
    const std::size_t at = m_version == BIFF2 ? 7 : 6;
    if (n < at + 8)
        return EFERR_INVALID_FILE_TYPE;
    if (!place(getU16(p), getU16(p + 2)))
        return EFERR_INVALID_FILE_TYPE;
    const uint8_t* result = p + at;
    if (result[6] == 0xFF && result[7] == 0xFF) {
        switch (result[0]) {
        case 0: {
            std::string text;
            if (stringResult(text))
                setText(text, DT_TEXT);
            else
                m_cell.iType = DT_EMPTY;
            return EFERR_NONE;
        }
        case 1:
            if (wide()) {
                m_cell.iType = DT_REAL;
                m_cell.u.dValue = result[2];
            } else {
                m_cell.iType = DT_INTEGER;
                m_cell.u.i4Value = result[2];
            }
            return EFERR_NONE;
        default: // an error value, or an empty result
            m_cell.iType = DT_EMPTY;
            return EFERR_NONE;
        }
    }
    m_cell.iType = DT_REAL;
    m_cell.u.dValue = getF64(result);
    return EFERR_NONE;
}

INT2 ExcelReader::label(const uint8_t* p, std::size_t n) {
    std::string text;
    if (m_version == BIFF2) {
        if (n < 8 || p[7] > n - 8)
            return EFERR_INVALID_FILE_TYPE;
        text.assign(reinterpret_cast<const char*>(p + 8), p[7]);
    } else if (m_version == BIFF8) {
        if (n < 9)
            return EFERR_INVALID_FILE_TYPE;
        const std::size_t count = getU16(p + 6);
        const uint8_t option = p[8];
        // A count of formatting runs and the size of phonetic data may come before the characters.
        const std::size_t at = 9 + ((option & 0x08) ? 2 : 0) + ((option & 0x04) ? 4 : 0);
        const bool wideChars = option & 0x01;
        if (at > n || count * (wideChars ? 2 : 1) > n - at)
            return EFERR_INVALID_FILE_TYPE;
        if (wideChars)
            appendUtf16(text, p + at, count);
        else
            appendCompressedUtf16(text, p + at, count);
    } else {
        if (n < 8 || getU16(p + 6) > n - 8)
            return EFERR_INVALID_FILE_TYPE;
        text.assign(reinterpret_cast<const char*>(p + 8), getU16(p + 6));
    }
    if (!place(getU16(p), getU16(p + 2)))
        return EFERR_INVALID_FILE_TYPE;
    setText(text, DT_TEXT);
    return EFERR_NONE;
}

void ExcelReader::format(const uint8_t* p, std::size_t n) {
    std::string text;
    uint16_t number = 0;
    if (m_version <= BIFF3) {
        if (n < 1 || p[0] > n - 1)
            return;
        text.assign(reinterpret_cast<const char*>(p + 1), p[0]);
    } else if (m_version == BIFF8) {
        if (n < 5)
            return;
        number = getU16(p);
        const std::size_t count = getU16(p + 2);
        const bool wideChars = p[4] & 0x01;
        if (count * (wideChars ? 2 : 1) > n - 5)
            return;
        if (wideChars)
            appendUtf16(text, p + 5, count);
        else
            appendCompressedUtf16(text, p + 5, count);
    } else {
        if (n < 3 || p[2] > n - 3)
            return;
        number = getU16(p);
        text.assign(reinterpret_cast<const char*>(p + 3), p[2]);
    }
    if (m_formats.size() >= kMaxTableEntries)
        return;
    std::vector<char> pattern(text.begin(), text.end());
    pattern.push_back('\0');
    mTranslateFromLocalDateTime(pattern.data());
    std::string cleaned;
    for (const char* c = pattern.data(); *c; ++c)
        if (*c != '\\')
            cleaned.push_back(*c);
    const bool isDate = m_time && m_time->mSetPattern(cleaned.c_str());
    m_formats.push_back({static_cast<INT2>(isDate ? 3 : 0), number});
}

void ExcelReader::xf(const uint8_t* p, std::size_t n) {
    if (m_xfFormats.size() >= kMaxTableEntries)
        return;
    if (m_version == BIFF2) {
        if (n >= 3)
            m_xfFormats.push_back(p[2] & 0x3F);
    } else if (m_version <= BIFF4) {
        if (n >= 2)
            m_xfFormats.push_back(p[1]);
    } else if (n >= 4) {
        m_xfFormats.push_back(getU16(p + 2));
    }
}

INT2 ExcelReader::sst() {
    std::vector<std::vector<uint8_t>> segments{m_file.body()};
    while (true) {
        const long back = m_file.tell();
        if (m_file.next() != RecordFile::Step::Record || m_file.type() != 0x003C) {
            if (!m_file.seek(back))
                return EFERR_READ_WRITE;
            break;
        }
        segments.push_back(m_file.body());
    }
    // A table cut short keeps the strings it holds whole; a cell naming a missing one is damage.
    readSharedStrings(segments, m_strings);
    return EFERR_NONE;
}

INT2 ExcelReader::run() {
    m_formats.clear();
    m_xfFormats.clear();
    m_strings.clear();
    if (wide()) {
        // The built-in date/time formats of workbooks.
        static constexpr FormatEntry kBuiltIn[] = {{1, 14}, {1, 15}, {1, 16}, {1, 17}, {2, 18}, {2, 19},
                                                   {2, 20}, {2, 21}, {3, 22}, {2, 45}, {2, 46}, {2, 47}};
        m_formats.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
    }
    // A whole file ends with an end-of-file record, and a workbook holds a part (from its
    // beginning-of-file record) for every sheet its directory lists. A file cut short ends
    // elsewhere or lacks sheets: what was read is kept, and the user is told.
    bool ended = false;
    int sheetsListed = 0, partsBegun = 0;
    while (true) {
        const RecordFile::Step step = m_file.next();
        if (step == RecordFile::Step::End) {
            if (!ended || (wide() && partsBegun - 1 < sheetsListed))
                mNoteFileEndsEarly(m_path);
            return EFERR_NONE;
        }
        if (step == RecordFile::Step::Failed)
            return EFERR_READ_WRITE;
        if (step == RecordFile::Step::Damaged)
            return EFERR_INVALID_FILE_TYPE;
        if (isPadding())
            continue;
        const XlsRecord record = classifyXlsRecord(m_version, m_file.type());
        ended = record == XlsRecord::EndOfFile;
        if (wide() && m_file.type() == kWorkbookBof)
            ++partsBegun;
        else if (wide() && m_file.type() == kSheetDirectoryEntry)
            ++sheetsListed;
        const uint8_t* p = m_file.data();
        const std::size_t n = m_file.size();
        startCell(DT_EMPTY);
        INT2 code = EFERR_NONE;
        switch (record) {
        case XlsRecord::FilePass:
            return EFERR_PASSWORD;
        case XlsRecord::Dimensions:
            code = dimensions(p, n);
            break;
        case XlsRecord::Integer:
            if (n < 9 || !place(getU16(p), getU16(p + 2)))
                return EFERR_INVALID_FILE_TYPE;
            numberCell(getU16(p + 7), p[5]);
            break;
        case XlsRecord::Number:
            if (m_version == BIFF2) {
                if (n < 15 || !place(getU16(p), getU16(p + 2)))
                    return EFERR_INVALID_FILE_TYPE;
                numberCell(getF64(p + 7), p[5]);
            } else {
                if (n < 14 || !place(getU16(p), getU16(p + 2)))
                    return EFERR_INVALID_FILE_TYPE;
                numberCell(getF64(p + 6), getU16(p + 4));
            }
            break;
        case XlsRecord::Rk:
            if (n < 10 || !place(getU16(p), getU16(p + 2)))
                return EFERR_INVALID_FILE_TYPE;
            numberCell(decodeRk(getU32(p + 6)), getU16(p + 4));
            break;
        case XlsRecord::MulRk: {
            if (n < 6)
                return EFERR_INVALID_FILE_TYPE;
            const uint16_t row = getU16(p);
            const uint16_t first = getU16(p + 2);
            const std::size_t count = (n - 6) / 6;
            for (std::size_t i = 0; i < count; ++i) {
                startCell(DT_REAL);
                if (!place(row, static_cast<uint32_t>(first) + static_cast<uint32_t>(i)))
                    return EFERR_INVALID_FILE_TYPE;
                m_cell.u.dValue = decodeRk(getU32(p + 4 + 6 * i + 2));
                uint16_t number;
                if (formatOfXf(getU16(p + 4 + 6 * i), number))
                    dateRule(number, true);
                if (!send())
                    return EFERR_OUT_OF_MEMORY;
            }
            continue;
        }
        case XlsRecord::MulBlank: {
            if (n < 6)
                return EFERR_INVALID_FILE_TYPE;
            const uint16_t row = getU16(p);
            const uint16_t first = getU16(p + 2);
            const std::size_t count = (n - 6) / 2;
            for (std::size_t i = 0; i < count; ++i) {
                startCell(DT_EMPTY);
                if (!place(row, static_cast<uint32_t>(first) + static_cast<uint32_t>(i)))
                    return EFERR_INVALID_FILE_TYPE;
                if (!send())
                    return EFERR_OUT_OF_MEMORY;
            }
            continue;
        }
        case XlsRecord::Blank:
            if (n < (m_version == BIFF2 ? 7u : 6u) || !place(getU16(p), getU16(p + 2)))
                return EFERR_INVALID_FILE_TYPE;
            m_cell.iType = DT_BLANK;
            break;
        case XlsRecord::Label:
            code = label(p, n);
            break;
        case XlsRecord::LabelSst: {
            if (n < 10 || !place(getU16(p), getU16(p + 2)))
                return EFERR_INVALID_FILE_TYPE;
            const uint32_t index = getU32(p + 6);
            if (index >= m_strings.size())
                return EFERR_INVALID_FILE_TYPE;
            setText(m_strings[index], DT_TEXT);
            break;
        }
        case XlsRecord::BoolErr: {
            const std::size_t at = m_version == BIFF2 ? 7 : 6;
            if (n < at + 2 || !place(getU16(p), getU16(p + 2)))
                return EFERR_INVALID_FILE_TYPE;
            if (p[at + 1] == 0) {
                m_cell.iType = DT_REAL;
                m_cell.u.dValue = p[at];
            }
            break;
        }
        case XlsRecord::Formula:
            code = formula(p, n);
            break;
        case XlsRecord::Format:
            format(p, n);
            break;
        case XlsRecord::Xf:
            xf(p, n);
            break;
        case XlsRecord::Date1904:
            if (n >= 2)
                m_dateOffset = getU16(p) == 1 ? k1904Offset : 0.0;
            break;
        case XlsRecord::Sst:
            code = sst();
            break;
        default:
            break;
        }
        if (code != EFERR_NONE)
            return code;
        if (m_cell.iType != DT_EMPTY && !send())
            return EFERR_OUT_OF_MEMORY;
    }
}

} // namespace

} // namespace kio

extern "C" {

bool IsExcelWks(const char* path) {
    if (!path)
        return false;
    if (kio::plainBiffVersion(path) != kio::BIFF_NONE)
        return true;
    std::FILE* probe = std::fopen(host::diskPath(path).c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);
    return kio::workbookBiffVersion(path, nullptr, nullptr) != kio::BIFF_NONE;
}

INT2 ReadExcelWks(IoDateTime* time, const char* path, EFILE_READ_FN read, INT4 user) {
    if (!read || !path)
        return EFERR_INVALID_PARAMETERS;
    // The workbook is read in passes; the characters its texts lose are told once.
    const host::ReplacedCharacterSource source(path);
    std::FILE* probe = std::fopen(host::diskPath(path).c_str(), "rb");
    if (!probe)
        return EFERR_FILE_NOT_FOUND;
    std::fclose(probe);
    kio::BiffVersion version = kio::plainBiffVersion(path);
    std::string copy;
    if (version == kio::BIFF_NONE) {
        INT2 code = EFERR_NONE;
        version = kio::workbookBiffVersion(path, &copy, &code);
        if (version == kio::BIFF_NONE)
            return EFERR_INVALID_FILE_TYPE;
        if (code != EFERR_NONE)
            return code;
    }
    INT2 code;
    {
        kio::RecordFile file(copy.empty() ? path : copy.c_str());
        if (!file.isOpen()) {
            code = copy.empty() ? EFERR_FILE_NOT_FOUND : EFERR_UNKNOWN;
        } else {
            kio::ExcelReader reader(time, file, version, read, user, path);
            code = reader.run();
        }
    }
    if (!copy.empty())
        host::removeTemporaryFile(copy);
    return code;
}

} // extern "C"
