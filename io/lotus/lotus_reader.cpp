// Reading 1-2-3 worksheets cell by cell: WKS and WK1 files, and the multi-sheet release 3 files
// (WK3), whose sheets are put side by side, or below each other when Ctrl and Shift are held down
// as the read starts. Cell formats only tell dates and times from numbers.
#include "host/win/accel.h"
#include "io/excel/le_bytes.h"
#include "io/excel/record_file.h"
#include "io/io_formats.h"
#include "io/lotus/lotus_numbers.h"
#include "io/writer_support.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kio {

namespace {

constexpr std::size_t kMaxNotes = 500;

int lotusVersion(uint16_t word) {
    switch (word) {
    case 0x0404:
        return 1;
    case 0x0405:
        return 2;
    case 0x0406:
        return 3;
    case 0x1000:
    case 0x1002:
        return 4;
    default:
        return 0;
    }
}

// The version of the file from its BOF record, or 0.
int versionOf(RecordFile& file) {
    if (file.next() != RecordFile::Step::Record || file.type() != 0x0000 || file.size() < 2)
        return 0;
    return lotusVersion(getU16(file.data()));
}

class LotusReader {
public:
    LotusReader(RecordFile& file, int version, EFILE_READ_FN read, INT4 user, std::string path)
        : m_file(file), m_version(version), m_read(read), m_user(user), m_path(std::move(path)) {}
    INT2 run();

private:
    struct Note {
        int64_t row, column;
    };
    void startCell(INT4 kind) {
        std::memset(&m_cell, 0, sizeof m_cell);
        m_cell.iType = kind;
    }
    bool send() { return m_read(&m_cell, m_user) != 0; }
    INT2 wk3Size(const uint8_t* p, std::size_t n);
    INT2 wk1Record(uint16_t type, const uint8_t* p, std::size_t n);
    bool growToCells(INT4& rows, INT4& columns);
    INT2 wk3Record(uint16_t type, const uint8_t* p, std::size_t n);
    void wk3Format(const uint8_t* p, std::size_t n);
    void note(int64_t row, int64_t column);
    bool noted(int64_t row, int64_t column) const;
    // Places a cell of a release 3 address; false when it lies beyond what a record can hold.
    bool placeWk3(const uint8_t* address);
    bool place(int64_t row, int64_t column);
    void label(const uint8_t* text, std::size_t room);

    RecordFile& m_file;
    int m_version;
    EFILE_READ_FN m_read;
    INT4 m_user;
    std::string m_path;
    _DATATYPE m_cell{};
    bool m_stacked = false;
    int64_t m_rowsPerSheet = 0;
    int64_t m_columnsPerSheet = 0;
    std::vector<Note> m_notes;
};

bool LotusReader::place(int64_t row, int64_t column) {
    if (row > std::numeric_limits<INT4>::max() || column > std::numeric_limits<INT4>::max())
        return false;
    m_cell.i4Row = static_cast<INT4>(row);
    m_cell.i4Col = static_cast<INT4>(column);
    return true;
}

bool LotusReader::placeWk3(const uint8_t* address) {
    int64_t row = getU16(address);
    const int64_t sheet = address[2];
    int64_t column = address[3];
    if (m_stacked)
        row += sheet * m_rowsPerSheet;
    else
        column += sheet * m_columnsPerSheet;
    return place(row, column);
}

void LotusReader::label(const uint8_t* text, std::size_t room) {
    std::size_t length = 0;
    while (length < room && text[length] != 0)
        ++length;
    if (length > 0 && (text[0] == '\'' || text[0] == '"' || text[0] == '^')) {
        ++text;
        --length;
    }
    mSetCellText(m_cell, reinterpret_cast<const char*>(text), length, DT_TEXT);
}

void LotusReader::note(int64_t row, int64_t column) {
    if (m_notes.size() < kMaxNotes)
        m_notes.push_back({row, column});
}

bool LotusReader::noted(int64_t row, int64_t column) const {
    for (const Note& n : m_notes)
        if (n.row == row && n.column == column)
            return true;
    return false;
}

INT2 LotusReader::wk3Size(const uint8_t* p, std::size_t n) {
    if (n < 12)
        return EFERR_INVALID_FILE_TYPE;
    const int64_t firstRow = getU16(p + 4);
    const int64_t firstColumn = p[7];
    const int64_t lastRow = getU16(p + 8);
    const int64_t lastSheet = p[10];
    const int64_t lastColumn = p[11];
    if (lastRow < firstRow || lastColumn < firstColumn)
        return EFERR_INVALID_FILE_TYPE;
    m_rowsPerSheet = lastRow - firstRow + 1;
    m_columnsPerSheet = lastColumn - firstColumn + 1;
    const int64_t sheets = lastSheet + 1;
    m_stacked = host::isKeyDown(host::VK_CONTROL) && host::isKeyDown(host::VK_SHIFT);
    startCell(DT_SIZE);
    m_cell.i4Row = static_cast<INT4>(m_stacked ? m_rowsPerSheet * sheets : m_rowsPerSheet);
    m_cell.i4Col = static_cast<INT4>(m_stacked ? m_columnsPerSheet : m_columnsPerSheet * sheets);
    m_cell.u.i4Value = static_cast<INT4>(firstColumn * 65536 + firstRow);
    return send() ? EFERR_NONE : EFERR_OUT_OF_MEMORY;
}

bool LotusReader::growToCells(INT4& rows, INT4& columns) {
    const long back = m_file.tell();
    while (m_file.next() == RecordFile::Step::Record && m_file.type() != 0x0001) {
        const uint16_t type = m_file.type();
        if ((type != 0x000D && type != 0x000E && type != 0x000F && type != 0x0010) || m_file.size() < 5)
            continue;
        const uint8_t* q = m_file.data();
        rows = std::max<INT4>(rows, getU16(q + 3) + 1);
        columns = std::max<INT4>(columns, getU16(q + 1) + 1);
    }
    return m_file.seek(back);
}

INT2 LotusReader::wk1Record(uint16_t type, const uint8_t* p, std::size_t n) {
    switch (type) {
    case 0x0006: { // RANGE
        if (n < 8)
            return EFERR_INVALID_FILE_TYPE;
        INT4 rows = getU16(p + 6) + 1, columns = getU16(p + 4) + 1;
        const INT4 origin = static_cast<INT4>(static_cast<uint32_t>(getU16(p)) * 65536u + getU16(p + 2));
        // A damaged range must not drop cells: the size grows to take every cell record's place.
        if (!growToCells(rows, columns))
            return EFERR_READ_WRITE;
        startCell(DT_SIZE);
        m_cell.i4Row = rows;
        m_cell.i4Col = columns;
        m_cell.u.i4Value = origin;
        return EFERR_NONE;
    }
    case 0x000D: { // INTEGER
        if (n < 7 || !place(getU16(p + 3), getU16(p + 1)))
            return EFERR_INVALID_FILE_TYPE;
        // A date keeps its day number (the serial numbers of 1-2-3 and of the system agree) and
        // is read unsigned, so that the days after 1989 fit the 16 bits.
        if (lotusIntegerDateKind(p[0]) == LotusDateKind::None) {
            m_cell.iType = DT_REAL;
            m_cell.u.dValue = getI16(p + 5);
        } else {
            m_cell.iType = DT_DATETIME;
            m_cell.u.dValue = getU16(p + 5);
        }
        return EFERR_NONE;
    }
    case 0x000E: // NUMBER
        if (n < 13 || !place(getU16(p + 3), getU16(p + 1)))
            return EFERR_INVALID_FILE_TYPE;
        m_cell.iType = lotusNumberDateKind(p[0]) == LotusDateKind::None ? DT_REAL : DT_DATETIME;
        m_cell.u.dValue = getF64(p + 5);
        return EFERR_NONE;
    case 0x000F: // LABEL
        if (n < 5 || !place(getU16(p + 3), getU16(p + 1)))
            return EFERR_INVALID_FILE_TYPE;
        label(p + 5, n - 5);
        return EFERR_NONE;
    case 0x0010: // FORMULA
        if (n < 13 || !place(getU16(p + 3), getU16(p + 1)))
            return EFERR_INVALID_FILE_TYPE;
        m_cell.iType = DT_REAL;
        m_cell.u.dValue = getF64(p + 5);
        return EFERR_NONE;
    default:
        return EFERR_NONE;
    }
}

void LotusReader::wk3Format(const uint8_t* p, std::size_t n) {
    if (n < 4)
        return;
    const int64_t sheet = p[0];
    const uint8_t form = p[1];
    const int64_t row = getU16(p + 2) + (m_stacked ? sheet * m_rowsPerSheet : 0);
    const int64_t firstColumn = m_stacked ? 0 : sheet * m_columnsPerSheet;
    if (form == 0) {
        int64_t column = firstColumn;
        for (std::size_t at = 4; at + 4 <= n;) {
            const uint8_t format = p[at];
            int64_t repeat = 0;
            std::size_t size = 4;
            if (p[at + 3] & 0x80) {
                if (at + 5 > n)
                    break;
                repeat = p[at + 4];
                size = 5;
            }
            if (lotusWk3FormatDateKind(format) != LotusDateKind::None)
                for (int64_t k = 0; k <= repeat; ++k)
                    note(row, column + k);
            column += repeat + 1;
            at += size;
        }
    } else if (form == 1) {
        if (n >= 5 && lotusWk3FormatDateKind(p[4]) != LotusDateKind::None)
            note(row, firstColumn);
    } else {
        if (n < 8)
            return;
        const int64_t source = getU16(p + 6) + (m_stacked ? sheet * m_rowsPerSheet : 0);
        // The row repeats the formats of an earlier one: its notes are copied to this row.
        std::size_t count = 0;
        for (const Note& existing : m_notes)
            if (existing.row == source)
                ++count;
        for (std::size_t k = 0; k < count; ++k)
            note(row, firstColumn + static_cast<int64_t>(k));
    }
}

INT2 LotusReader::wk3Record(uint16_t type, const uint8_t* p, std::size_t n) {
    switch (type) {
    case 0x0013:
        wk3Format(p, n);
        return EFERR_NONE;
    case 0x0016:
    case 0x001A:
        if (n < 4 || !placeWk3(p))
            return EFERR_INVALID_FILE_TYPE;
        label(p + 4, n - 4);
        return EFERR_NONE;
    case 0x0017:
    case 0x0019: {
        if (n < 14 || !placeWk3(p))
            return EFERR_INVALID_FILE_TYPE;
        double value;
        bool zero;
        if (!decodeLotusExtended(p + 4, value, zero))
            return EFERR_NONE; // a special value: no cell
        m_cell.iType = !zero && noted(m_cell.i4Row, m_cell.i4Col) ? DT_DATETIME : DT_REAL;
        m_cell.u.dValue = value;
        return EFERR_NONE;
    }
    case 0x0018:
        if (n < 6 || !placeWk3(p))
            return EFERR_INVALID_FILE_TYPE;
        m_cell.iType = noted(m_cell.i4Row, m_cell.i4Col) ? DT_DATETIME : DT_REAL;
        m_cell.u.dValue = decodeLotusSmall(getU16(p + 4));
        return EFERR_NONE;
    default:
        return EFERR_NONE;
    }
}

INT2 LotusReader::run() {
    m_notes.clear();
    m_stacked = false;
    if (m_version == 4) {
        // The BOF gives the size of the whole file; the records after it are read from there.
        if (INT2 code = wk3Size(m_file.data(), m_file.size()); code != EFERR_NONE)
            return code;
    }
    while (true) {
        const RecordFile::Step step = m_file.next();
        if (step == RecordFile::Step::End) {
            // The end record (type 1) ends every whole file.
            mNoteFileEndsEarly(m_path.c_str());
            return EFERR_NONE;
        }
        if (step == RecordFile::Step::Failed)
            return EFERR_READ_WRITE;
        if (step == RecordFile::Step::Damaged)
            return EFERR_INVALID_FILE_TYPE;
        if (m_file.type() == 0x0001)
            return EFERR_NONE;
        startCell(DT_EMPTY);
        const INT2 code = m_version == 4 ? wk3Record(m_file.type(), m_file.data(), m_file.size())
                                         : wk1Record(m_file.type(), m_file.data(), m_file.size());
        if (code != EFERR_NONE)
            return code;
        if (m_cell.iType != DT_EMPTY && !send())
            return EFERR_OUT_OF_MEMORY;
    }
}

} // namespace

} // namespace kio

extern "C" {

bool IsLotusWks(const char* path) {
    kio::RecordFile file(path);
    return file.isOpen() && kio::versionOf(file) != 0;
}

INT2 ReadLotusWks(const char* path, EFILE_READ_FN read, INT4 user) {
    if (!read || !path)
        return EFERR_INVALID_PARAMETERS;
    kio::RecordFile file(path);
    if (!file.isOpen())
        return EFERR_FILE_NOT_FOUND;
    const int version = kio::versionOf(file);
    if (version == 0)
        return EFERR_INVALID_FILE_TYPE;
    kio::LotusReader reader(file, version, read, user, path);
    return reader.run();
}

} // extern "C"
