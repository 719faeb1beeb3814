#include "io/excel/wks_family_writer.h"

#include "io/excel/le_bytes.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <algorithm>

namespace kio {

namespace {
// Where the range record's body starts: after the BOF record (6 bytes) and its own header.
constexpr std::size_t kRangeBody = 10;
} // namespace

INT2 writeWksFamilySheet(const char* path, EFILE_WRITE_FN write, INT4 user, WksFamilySheet sheet) {
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    IoOutputFile file;
    std::string& out = file.bytes;
    putU16(out, 0x0000); // BOF
    putU16(out, 2);
    putU16(out, sheet.version);
    putU16(out, 0x0006); // the range, filled in at the end
    putU16(out, 8);
    out.append(8, '\0');

    INT4 lowColumn = 0, lowRow = 0, highColumn = 0, highRow = 0;
    bool any = false;
    INT2 code = EFERR_NONE;
    mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            if (!sheet.limits.allows(cell) || !sheet.writeCell(out, cell))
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
    putU16(out, 0x0001); // EOF
    putU16(out, 0);
    if (any) {
        if (sheet.lowCorner) {
            setU16(out, kRangeBody, static_cast<uint16_t>(lowColumn));
            setU16(out, kRangeBody + 2, static_cast<uint16_t>(lowRow));
        }
        setU16(out, kRangeBody + 4, static_cast<uint16_t>(highColumn));
        setU16(out, kRangeBody + 6, static_cast<uint16_t>(highRow));
    }
    return file.mCommit(path);
}

} // namespace kio
