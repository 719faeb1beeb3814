// Writing one range of cells as a Quattro Pro WQ1 file: small whole numbers as INTEGER records,
// other numbers and dates (with a date or time format) as NUMBER records, texts as labels.
#include "io/excel/le_bytes.h"
#include "io/excel/wks_family_writer.h"
#include "io/io_formats.h"
#include "messages/message_ids.h"

#include <cmath>
#include <cstring>

namespace kio {

namespace {

void quattroCellHead(std::string& out, uint16_t type, uint16_t length, uint8_t format,
                     const _DATATYPE& cell) {
    putU16(out, type);
    putU16(out, length);
    putU8(out, format);
    putU8(out, static_cast<uint8_t>(cell.i4Col));
    putU8(out, 0); // page
    putU16(out, static_cast<uint16_t>(cell.i4Row));
}

void number(std::string& out, const _DATATYPE& cell, double value) {
    if (value == std::trunc(value) && value >= -32767 && value <= 32767) {
        quattroCellHead(out, 0x000D, 7, 0x00, cell);
        putU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    } else {
        quattroCellHead(out, 0x000E, 13, 0x00, cell);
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
        quattroCellHead(out, 0x000F, static_cast<uint16_t>(n + 7), 0xFF, cell);
        putU8(out, '\'');
        putU8(out, static_cast<uint8_t>(n));
        out.append(cell.u.szValue, n);
        return true;
    }
    case DT_DATETIME: {
        const double value = cell.u.dValue;
        const double whole = std::trunc(value);
        // Special code 9 is a date, 11 a time.
        quattroCellHead(out, 0x000E, 13, whole != 0 || whole == value ? 0x79 : 0x7B, cell);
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
    return kio::writeWksFamilySheet(
        path, write, user,
        {0x5120, kio::SheetLimits(256, 8192, MSG_IO_QUATTRO_MAX_COLUMNS, MSG_IO_QUATTRO_MAX_ROWS), false,
         kio::quattroCell});
}

} // extern "C"
