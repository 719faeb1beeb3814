// Reading Quattro Pro worksheets cell by cell: DOS worksheets (WQ1), whose cell formats tell
// dates from numbers, and Windows notebooks (WB1), whose pages are put side by side.
#include "io/excel/le_bytes.h"
#include "io/excel/record_file.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace kio {

namespace {

enum QuattroVersion { QPRO_NONE = 0, QPRO_WQ1 = 1, QPRO_WB1 = 2 };

QuattroVersion quattroVersionOf(RecordFile& file) {
    if (file.next() != RecordFile::Step::Record || file.type() != 0x0000 || file.size() < 2)
        return QPRO_NONE;
    switch (getU16(file.data())) {
    case 0x5120:
        return QPRO_WQ1;
    case 0x1001:
        return QPRO_WB1;
    default:
        return QPRO_NONE;
    }
}

bool isDateFormat(uint8_t format) {
    const int type = (format >> 4) & 0x07;
    const int code = format & 0x0F;
    if (type == 5)
        return code >= 1 && code <= 9;
    if (type == 7)
        return code == 2 || code == 3 || code == 4 || (code >= 7 && code <= 12);
    return false;
}

// Error and not-available results are stored as doubles with an all-ones exponent.
bool isSpecialValue(const uint8_t* bytes) {
    return (bytes[7] == 0x7F || bytes[7] == 0xFF) && (bytes[6] & 0xF0);
}

class QuattroReader {
public:
    QuattroReader(RecordFile& file, QuattroVersion version, EFILE_READ_FN read, INT4 user, std::string path)
        : m_file(file), m_version(version), m_read(read), m_user(user), m_path(std::move(path)) {}
    INT2 run();

private:
    INT2 record(uint16_t type, const uint8_t* p, std::size_t n);
    bool growToCells(bool wq1);
    // The cell's address: WQ1 format, column, page, row; WB1 column, page, row, format.
    bool address(const uint8_t* p, std::size_t n, std::size_t need, uint8_t& format);

    RecordFile& m_file;
    QuattroVersion m_version;
    EFILE_READ_FN m_read;
    INT4 m_user;
    std::string m_path;
    bool m_sawEnd = false;
    _DATATYPE m_cell{};
    int64_t m_columnOffset = 0;
    int64_t m_highestColumn = -1;
};

bool QuattroReader::address(const uint8_t* p, std::size_t n, std::size_t need, uint8_t& format) {
    if (n < need)
        return false;
    uint8_t column;
    uint16_t row;
    if (m_version == QPRO_WQ1) {
        format = p[0];
        column = p[1];
        row = getU16(p + 3);
    } else {
        column = p[0];
        row = getU16(p + 2);
        format = 0;
    }
    m_highestColumn = std::max<int64_t>(m_highestColumn, column);
    m_cell.i4Row = row;
    m_cell.i4Col = column;
    return true;
}

// Grows the size in m_cell (rows, and for a WQ1 file columns) to take the place of every cell
// record up to the end record; the file is left where it was.
bool QuattroReader::growToCells(bool wq1) {
    const long back = m_file.tell();
    while (m_file.next() == RecordFile::Step::Record && m_file.type() != 0x0001) {
        const uint16_t type = m_file.type();
        if (type != 0x000D && type != 0x000E && type != 0x000F && type != 0x0010 && type != 0x0033)
            continue;
        const uint8_t* q = m_file.data();
        if (m_file.size() < (wq1 ? 5u : 4u))
            continue;
        m_cell.i4Row = std::max<INT4>(m_cell.i4Row, getU16(q + (wq1 ? 3 : 2)) + 1);
        if (wq1)
            m_cell.i4Col = std::max<INT4>(m_cell.i4Col, q[1] + 1);
    }
    return m_file.seek(back);
}

INT2 QuattroReader::record(uint16_t type, const uint8_t* p, std::size_t n) {
    const bool wq1 = m_version == QPRO_WQ1;
    // WQ1 values start after 5 bytes of address, WB1 values after 6.
    const std::size_t at = wq1 ? 5 : 6;
    uint8_t format = 0;
    switch (type) {
    case 0x0006:
        if (wq1) {
            if (n < 8)
                return EFERR_INVALID_FILE_TYPE;
            m_cell.i4Row = getU16(p + 6) + 1;
            m_cell.i4Col = getU16(p + 4) + 1;
            m_cell.u.i4Value = static_cast<INT4>(static_cast<uint32_t>(getU16(p)) * 65536u + getU16(p + 2));
        } else {
            if (n < 8)
                return EFERR_INVALID_FILE_TYPE;
            m_cell.i4Row = getU16(p + 6) + 1;
            m_cell.i4Col = (p[4] + 1) * (p[5] + 1);
            m_cell.u.i4Value = static_cast<INT4>(static_cast<uint32_t>(p[0]) * 65536u + getU16(p + 2));
        }
        // A damaged range must not drop cells: the size grows to take every cell record's place.
        if (!growToCells(wq1))
            return EFERR_READ_WRITE;
        m_cell.iType = DT_SIZE;
        return EFERR_NONE;
    case 0x000D:
        if (!address(p, n, at + 2, format))
            return EFERR_INVALID_FILE_TYPE;
        // A date is read unsigned, so that the days after 1989 fit the 16 bits.
        m_cell.iType = wq1 && isDateFormat(format) ? DT_DATETIME : DT_REAL;
        m_cell.u.dValue = m_cell.iType == DT_DATETIME ? getU16(p + at) : getI16(p + at);
        return EFERR_NONE;
    case 0x000E:
    case 0x0010:
        if (!address(p, n, at + 8, format))
            return EFERR_INVALID_FILE_TYPE;
        if (isSpecialValue(p + at))
            return EFERR_NONE;
        m_cell.iType = wq1 && isDateFormat(format) ? DT_DATETIME : DT_REAL;
        m_cell.u.dValue = getF64(p + at);
        return EFERR_NONE;
    case 0x000F:
    case 0x0033:
        if (wq1) {
            if (!address(p, n, 7, format) || p[6] > n - 7)
                return EFERR_INVALID_FILE_TYPE;
            mSetCellText(m_cell, reinterpret_cast<const char*>(p + 7), p[6], DT_TEXT);
        } else {
            if (!address(p, n, 7, format))
                return EFERR_INVALID_FILE_TYPE;
            std::size_t length = 0;
            while (7 + length < n && p[7 + length] != 0)
                ++length;
            mSetCellText(m_cell, reinterpret_cast<const char*>(p + 7), length, DT_TEXT);
        }
        return EFERR_NONE;
    case 0x00CB:
        if (!wq1) {
            // A new page starts right of the columns the one before it used.
            m_columnOffset += m_highestColumn + 1;
            m_highestColumn = -1;
        }
        return EFERR_NONE;
    default:
        return EFERR_NONE;
    }
}

INT2 QuattroReader::run() {
    while (true) {
        const RecordFile::Step step = m_file.next();
        if (step == RecordFile::Step::End) {
            // The end record (type 1) ends every whole file.
            if (!m_sawEnd)
                mNoteFileEndsEarly(m_path.c_str());
            return EFERR_NONE;
        }
        if (step == RecordFile::Step::Failed)
            return EFERR_READ_WRITE;
        if (step == RecordFile::Step::Damaged)
            return EFERR_INVALID_FILE_TYPE;
        m_sawEnd = m_sawEnd || m_file.type() == 0x0001;
        std::memset(&m_cell, 0, sizeof m_cell);
        if (INT2 code = record(m_file.type(), m_file.data(), m_file.size()); code != EFERR_NONE)
            return code;
        if (m_cell.iType == DT_EMPTY)
            continue;
        const int64_t column = m_cell.i4Col + m_columnOffset;
        if (column > std::numeric_limits<INT4>::max())
            return EFERR_INVALID_FILE_TYPE;
        m_cell.i4Col = static_cast<INT4>(column);
        if (m_read(&m_cell, m_user) == 0)
            return EFERR_OUT_OF_MEMORY;
    }
}

} // namespace

} // namespace kio

extern "C" {

bool IsQuattroProWks(const char* path) {
    kio::RecordFile file(path);
    return file.isOpen() && kio::quattroVersionOf(file) != kio::QPRO_NONE;
}

INT2 ReadQuattroProWks(const char* path, EFILE_READ_FN read, INT4 user) {
    if (!read || !path)
        return EFERR_INVALID_PARAMETERS;
    kio::RecordFile file(path);
    if (!file.isOpen())
        return EFERR_FILE_NOT_FOUND;
    const kio::QuattroVersion version = kio::quattroVersionOf(file);
    if (version == kio::QPRO_NONE)
        return EFERR_INVALID_FILE_TYPE;
    kio::QuattroReader reader(file, version, read, user, path);
    return reader.run();
}

} // extern "C"
