// Writing one range of cells as a 1-2-3 WKS file. Dates keep their day and time of day (with a
// date format); pure times keep their fraction (with a time format).
#include "io/excel/le_bytes.h"
#include "io/excel/wks_family_writer.h"
#include "io/io_formats.h"
#include "messages/message_ids.h"

#include <cmath>
#include <cstring>

namespace kio {

namespace {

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
        // A date keeps its time of day: the date format shows the day, and the value read back
        // is the whole date and time.
        const double value = cell.u.dValue;
        const double whole = std::trunc(value);
        if (whole != 0 || whole == value) {
            cellHead(out, 0x000E, 13, 0xF9, cell); // protected, a date
            putF64(out, value);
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
    return kio::writeWksFamilySheet(
        path, write, user,
        {0x0404, kio::SheetLimits(256, 8192, MSG_IO_LOTUS_MAX_COLUMNS, MSG_IO_LOTUS_MAX_ROWS), true,
         kio::lotusCell});
}

} // extern "C"
