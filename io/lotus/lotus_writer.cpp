// Writing one range of cells as a 1-2-3 WKS file. Dates keep their day (with a date format);
// pure times keep their fraction (with a time format).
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

constexpr std::size_t kRangeBody = 10;

void cellHead(std::string& out, uint16_t type, uint16_t length, uint8_t format, const _DATATYPE& cell) {
    putU16(out, type);
    putU16(out, length);
    putU8(out, format);
    putU16(out, static_cast<uint16_t>(cell.i4Col));
    putU16(out, static_cast<uint16_t>(cell.i4Row));
}

// Appends the cell's record; false when its kind is not written.
bool lotusCell(std::string& out, const _DATATYPE& cell) {
    switch (cell.iType) {
    case DT_INTEGER:
        cellHead(out, 0x000D, 7, 0x01, cell);
        putU16(out, static_cast<uint16_t>(cell.u.i4Value & 0xFFFF));
        return true;
    case DT_REAL:
        cellHead(out, 0x000E, 13, 0x05, cell);
        putF64(out, cell.u.dValue);
        return true;
    case DT_TEXT:
    case DT_DATETIME_TEXT: {
        const std::size_t n = strnlen(cell.u.szValue, kMaxCellText);
        cellHead(out, 0x000F, static_cast<uint16_t>(n + 7), 0x01, cell);
        putU8(out, '\'');
        out.append(cell.u.szValue, n);
        putU8(out, 0);
        return true;
    }
    case DT_DATETIME: {
        const double value = cell.u.dValue;
        const double whole = std::trunc(value);
        if (whole != 0 || whole == value) {
            cellHead(out, 0x000E, 13, 0xF9, cell); // protected, a date
            putF64(out, whole);
        } else {
            cellHead(out, 0x000E, 13, 0xFB, cell); // protected, a time
            putF64(out, value);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

} // namespace kio

extern "C" {

INT2 CreateLotusWks(const char* path, EFILE_WRITE_FN write, INT4 user) {
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    IoOutputFile file;
    std::string& out = file.bytes;
    kio::putU16(out, 0x0000); // BOF
    kio::putU16(out, 2);
    kio::putU16(out, 0x0404);
    kio::putU16(out, 0x0006); // RANGE, filled in at the end
    kio::putU16(out, 8);
    out.append(8, '\0');

    kio::SheetLimits limits(256, 8192, MSG_IO_LOTUS_MAX_COLUMNS, MSG_IO_LOTUS_MAX_ROWS);
    INT4 lowColumn = 0, lowRow = 0, highColumn = 0, highRow = 0;
    bool any = false;
    INT2 code = EFERR_NONE;
    mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            if (!limits.allows(cell) || !kio::lotusCell(out, cell))
                return EFERR_NONE;
            if (!any) {
                lowColumn = highColumn = cell.i4Col;
                lowRow = highRow = cell.i4Row;
                any = true;
            } else {
                lowColumn = std::min(lowColumn, cell.i4Col);
                highColumn = std::max(highColumn, cell.i4Col);
                lowRow = std::min(lowRow, cell.i4Row);
                highRow = std::max(highRow, cell.i4Row);
            }
            return EFERR_NONE;
        },
        [] { return INT2{EFERR_NONE}; }, code);
    if (code != EFERR_NONE)
        return code;
    kio::putU16(out, 0x0001); // EOF
    kio::putU16(out, 0);
    if (any) {
        kio::setU16(out, kio::kRangeBody, static_cast<uint16_t>(lowColumn));
        kio::setU16(out, kio::kRangeBody + 2, static_cast<uint16_t>(lowRow));
        kio::setU16(out, kio::kRangeBody + 4, static_cast<uint16_t>(highColumn));
        kio::setU16(out, kio::kRangeBody + 6, static_cast<uint16_t>(highRow));
    }
    return file.mCommit(path);
}

} // extern "C"
