// The records of Excel worksheets that the reader handles, by version: BIFF5 names a record by the
// low byte of its type alone, the other versions by the whole type.
#pragma once
#include "io/excel/excel_workbook.h"

#include <cstdint>

namespace kio {

enum class XlsRecord {
    Other,
    Dimensions,
    Blank,
    Integer,
    Number,
    Label,
    BoolErr,
    Formula,
    StringResult,
    Format,
    Date1904,
    Xf,
    Rk,
    MulRk,
    MulBlank,
    Sst,
    LabelSst,
    FilePass,
    Continue,
    EndOfFile
};

XlsRecord classifyXlsRecord(BiffVersion version, uint16_t type);

// The value of an RK cell: a 30-bit integer or the upper 30 bits of a double, divided by 100 when
// bit 0 is set.
double decodeRk(uint32_t rk);

} // namespace kio
