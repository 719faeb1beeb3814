// Writing one range of cells as a Quattro Pro WQ1 file: small whole numbers as INTEGER records,
// other numbers and dates (with a date or time format) as NUMBER records, texts as labels.
#include "io/excel/le_bytes.h"
#include "io/excel/sheet_limits.h"
#include "io/io_formats.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kio {

namespace {

constexpr std::size_t kDimensionsBody = 10;

void cellHead(std::string& out, uint16_t type, uint16_t length, uint8_t format, const _DATATYPE& cell) {
    putU16(out, type);
    putU16(out, length);
    putU8(out, format);
    putU8(out, static_cast<uint8_t>(cell.i4Col));
    putU8(out, 0); // page
    putU16(out, static_cast<uint16_t>(cell.i4Row));
}

void number(std::string& out, const _DATATYPE& cell, double value) {
    if (value == std::trunc(value) && value >= -32767 && value <= 32767) {
        cellHead(out, 0x000D, 7, 0x00, cell);
        putU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    } else {
        cellHead(out, 0x000E, 13, 0x00, cell);
        putF64(out, value);
    }
}

bool quattroCell(std::string& out, const _DATATYPE& cell) {
    switch (cell.iType) {
    case DT_INTEGER:
        number(out, cell, cell.u.i4Value);
        return true;
    case DT_REAL:
        number(out, cell, cell.u.dValue);
        return true;
    case DT_TEXT: {
        const std::size_t n = strnlen(cell.u.szValue, kMaxCellText);
        cellHead(out, 0x000F, static_cast<uint16_t>(n + 7), 0xFF, cell);
        putU8(out, '\'');
        putU8(out, static_cast<uint8_t>(n));
        out.append(cell.u.szValue, n);
        return true;
    }
    case DT_DATETIME: {
        const double value = cell.u.dValue;
        const double whole = std::trunc(value);
        // Special code 9 is a date, 11 a time.
        cellHead(out, 0x000E, 13, whole != 0 || whole == value ? 0x79 : 0x7B, cell);
        putF64(out, value);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

} // namespace kio

extern "C" {

INT2 CreateQuattroProWks(const char* path, EFILE_WRITE_FN write, INT4 user) {
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    IoOutputFile file;
    std::string& out = file.bytes;
    kio::putU16(out, 0x0000); // BOF
    kio::putU16(out, 2);
    kio::putU16(out, 0x5120);
    kio::putU16(out, 0x0006); // DIMENSIONS, filled in at the end
    kio::putU16(out, 8);
    out.append(8, '\0');

    kio::SheetLimits limits(256, 8192, MSG_IO_QUATTRO_MAX_COLUMNS, MSG_IO_QUATTRO_MAX_ROWS);
    INT4 highColumn = 0, highRow = 0;
    bool any = false;
    INT2 code = EFERR_NONE;
    mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            if (!limits.allows(cell) || !kio::quattroCell(out, cell))
                return EFERR_NONE;
            highColumn = any ? std::max(highColumn, cell.i4Col) : cell.i4Col;
            highRow = any ? std::max(highRow, cell.i4Row) : cell.i4Row;
            any = true;
            return EFERR_NONE;
        },
        [] { return INT2{EFERR_NONE}; }, code);
    if (code != EFERR_NONE)
        return code;
    kio::putU16(out, 0x0001); // EOF
    kio::putU16(out, 0);
    if (any) {
        kio::setU16(out, kio::kDimensionsBody + 4, static_cast<uint16_t>(highColumn));
        kio::setU16(out, kio::kDimensionsBody + 6, static_cast<uint16_t>(highRow));
    }
    return file.mCommit(path);
}

} // extern "C"
