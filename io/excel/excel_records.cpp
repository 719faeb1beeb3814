#include "io/excel/excel_records.h"

#include <cstring>

namespace kio {

namespace {

struct RecordType {
    XlsRecord record;
    // The type in BIFF2, BIFF3, BIFF4, BIFF5 and BIFF8; 0xFFFF where the version has none.
    uint16_t types[5];
};

constexpr uint16_t kNone = 0xFFFF;

constexpr RecordType kTypes[] = {
    {XlsRecord::Dimensions, {0x0000, 0x0200, 0x0200, 0x0200, 0x0200}},
    {XlsRecord::Blank, {0x0001, 0x0201, 0x0201, 0x0201, 0x0201}},
    {XlsRecord::Integer, {0x0002, kNone, kNone, kNone, kNone}},
    {XlsRecord::Number, {0x0003, 0x0203, 0x0203, 0x0203, 0x0203}},
    {XlsRecord::Label, {0x0004, 0x0204, 0x0204, 0x0204, 0x0204}},
    {XlsRecord::BoolErr, {0x0005, 0x0205, 0x0205, 0x0205, 0x0205}},
    {XlsRecord::Formula, {0x0006, 0x0206, 0x0406, 0x0006, 0x0006}},
    {XlsRecord::StringResult, {0x0007, 0x0207, 0x0207, 0x0207, 0x0207}},
    {XlsRecord::Format, {0x001E, 0x001E, 0x041E, 0x041E, 0x041E}},
    {XlsRecord::Date1904, {0x0022, 0x0022, 0x0022, 0x0022, 0x0022}},
    {XlsRecord::Xf, {0x0043, 0x0243, 0x0443, 0x00E0, 0x00E0}},
    {XlsRecord::Rk, {kNone, 0x027E, 0x027E, 0x027E, 0x027E}},
    {XlsRecord::MulRk, {kNone, kNone, kNone, 0x00BD, 0x00BD}},
    {XlsRecord::MulBlank, {kNone, kNone, kNone, 0x00BE, 0x00BE}},
    {XlsRecord::Sst, {kNone, kNone, kNone, kNone, 0x00FC}},
    {XlsRecord::LabelSst, {kNone, kNone, kNone, kNone, 0x00FD}},
    {XlsRecord::FilePass, {0x002F, 0x002F, 0x002F, 0x002F, 0x002F}},
    {XlsRecord::Continue, {0x003C, 0x003C, 0x003C, 0x003C, 0x003C}},
    {XlsRecord::EndOfFile, {0x000A, 0x000A, 0x000A, 0x000A, 0x000A}},
};

} // namespace

XlsRecord classifyXlsRecord(BiffVersion version, uint16_t type) {
    if (version < BIFF2 || version > BIFF8)
        return XlsRecord::Other;
    const int column = version - BIFF2;
    for (const RecordType& entry : kTypes) {
        const uint16_t t = entry.types[column];
        if (t == kNone)
            continue;
        if (version == BIFF5 ? (t & 0xFF) == (type & 0xFF) : t == type)
            return entry.record;
    }
    return XlsRecord::Other;
}

double decodeRk(uint32_t rk) {
    double value;
    if (rk & 0x02) {
        value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    if (rk & 0x01)
        value /= 100.0;
    return value;
}

} // namespace kio
