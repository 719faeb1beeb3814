// Writing one worksheet as an Excel 2.0 - 4.0 file (BIFF2) or as an Excel 5.0 - 7.0 or Excel 97
// workbook (BIFF5 or BIFF8 in a compound file). The whole file is built in memory and put in
// place of the old one only when it is complete, so a failed write leaves the old file as it was.
#include "host/storage/storage.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"
#include "io/excel/excel_dates.h"
#include "io/excel/excel_workbook.h"
#include "io/excel/le_bytes.h"
#include "io/excel/sheet_limits.h"
#include "io/excel/sheet_text.h"
#include "io/io_formats.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <string>

namespace kio {

namespace {

// Begins a record; endRecord fills in its body length.
std::size_t beginRecord(std::string& out, uint16_t type) {
    putU16(out, type);
    putU16(out, 0);
    return out.size();
}
void endRecord(std::string& out, std::size_t bodyStart) {
    setU16(out, bodyStart - 2, static_cast<uint16_t>(out.size() - bodyStart));
}

// Excel's built-in currency formats (numbers 5 to 8) and accounting formats (42, 41, 44, 43).
constexpr const char* kCurrencyFormats[4] = {
    "\"$\"#,##0_);\\(\"$\"#,##0\\)",
    "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
    "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)",
    "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
};
struct NumberedFormat {
    uint16_t number;
    const char* text;
};
constexpr NumberedFormat kAccountingFormats[4] = {
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
};

// The formats of a BIFF2 file, numbers 0 to 23.
const char* const kBiff2Formats[24] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    kCurrencyFormats[0],
    kCurrencyFormats[1],
    kCurrencyFormats[2],
    kCurrencyFormats[3],
    "0%",
    "0.00%",
    "0.00E+00",
    "m/d/yy",
    "d\\-mmm\\-yy",
    "d\\-mmm",
    "mmm\\-yy",
    "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy\\ h:mm",
    "##0.0E+0",
    "mm:ss",
    "@",
};

// ---------------------------------------------------------------------------------------------
// BIFF2

constexpr std::size_t kBiff2DimensionsBody = 12;

void biff2Prologue(std::string& out) {
    std::size_t at = beginRecord(out, 0x0009); // BOF: version 0, a worksheet
    putU16(out, 0);
    putU16(out, 0x0010);
    endRecord(out, at);
    at = beginRecord(out, 0x0000); // DIMENSIONS, filled in at the end
    out.append(8, '\0');
    endRecord(out, at);
    at = beginRecord(out, 0x001F); // FORMATCOUNT
    putU16(out, 21);
    endRecord(out, at);
    for (const char* format : kBiff2Formats) {
        at = beginRecord(out, 0x001E);
        const std::string text(format);
        putU8(out, static_cast<uint8_t>(text.size()));
        out += text;
        endRecord(out, at);
    }
    for (int xf = 0; xf < 10; ++xf) {
        at = beginRecord(out, 0x0043);
        putU8(out, 0); // font
        putU8(out, 0);
        putU8(out, static_cast<uint8_t>(0x40 | (xf == 0 ? 0 : 11 + xf))); // locked, format
        putU8(out, 0);
        endRecord(out, at);
    }
}

INT2 biff2Cell(std::string& out, IoDateTime* time, const _DATATYPE& cell) {
    auto head = [&](uint16_t type, uint8_t a0, uint8_t a1) {
        const std::size_t at = beginRecord(out, type);
        putU16(out, static_cast<uint16_t>(cell.i4Row));
        putU16(out, static_cast<uint16_t>(cell.i4Col));
        putU8(out, a0);
        putU8(out, a1);
        putU8(out, 0);
        return at;
    };
    std::size_t at;
    switch (cell.iType) {
    case DT_INTEGER:
        at = head(0x0002, 0, 0);
        putU16(out, static_cast<uint16_t>(cell.u.i4Value));
        break;
    case DT_REAL:
        at = head(0x0003, 0, 0);
        putF64(out, cell.u.dValue);
        break;
    case DT_TEXT: {
        at = head(0x0004, 0, 0);
        const std::size_t n = strnlen(cell.u.szValue, kMaxCellText);
        putU8(out, static_cast<uint8_t>(n));
        out.append(cell.u.szValue, n);
        break;
    }
    case DT_BOOLEAN:
        at = head(0x0005, 0, 0);
        putU8(out, static_cast<uint8_t>(cell.u.bValue & 0xFF));
        putU8(out, 0);
        break;
    case DT_DATETIME: {
        const int style = dateStyleFor(time, cell.u.dValue);
        at = head(0x0003, static_cast<uint8_t>(style), static_cast<uint8_t>(biff2DateFormat(style)));
        putF64(out, cell.u.dValue);
        break;
    }
    default:
        return EFERR_NONE;
    }
    endRecord(out, at);
    return EFERR_NONE;
}

// ---------------------------------------------------------------------------------------------
// BIFF5 and BIFF8 workbooks

constexpr uint32_t kBiff5GlobalsSize = 1247;
constexpr uint32_t kBiff8GlobalsSize = 1748;

void bof(std::string& out, uint16_t version, uint16_t document, uint16_t build, uint16_t year) {
    const std::size_t at = beginRecord(out, 0x0809);
    putU16(out, version);
    putU16(out, document);
    putU16(out, build);
    putU16(out, year);
    endRecord(out, at);
}

void font(std::string& out, bool biff8, bool bold, bool italic, uint8_t underline, uint16_t colour) {
    const std::size_t at = beginRecord(out, 0x0031);
    putU16(out, 200);                      // height in twips
    putU16(out, italic ? 0x0002 : 0x0000); // options
    putU16(out, colour);
    putU16(out, bold ? 700 : 400);
    putU16(out, 0); // escapement
    putU8(out, underline);
    putU8(out, 0); // family
    putU8(out, 0); // character set
    putU8(out, 0);
    if (biff8) {
        static constexpr char kName[] = "MS Sans Serif";
        putU8(out, static_cast<uint8_t>(sizeof kName - 1));
        putU8(out, 0x01); // 16-bit characters
        for (const char* c = kName; *c; ++c)
            putU16(out, static_cast<uint8_t>(*c));
        // The record keeps its full size of 64 bytes.
        out.append(64 - (out.size() - at), '\0');
    } else {
        putU8(out, 5);
        out += "Arial";
    }
    endRecord(out, at);
}

void numberFormat(std::string& out, bool biff8, uint16_t number, const std::string& text) {
    const std::size_t at = beginRecord(out, 0x041E);
    putU16(out, number);
    if (biff8) {
        putU16(out, static_cast<uint16_t>(text.size()));
        putU8(out, 0);
    } else {
        putU8(out, static_cast<uint8_t>(text.size()));
    }
    out += text;
    endRecord(out, at);
}

// An XF record. `style` marks a style record (no parent); a cell record's parent is XF 0.
void xfRecord(std::string& out, bool biff8, uint16_t fontIndex, uint16_t format, bool style) {
    const std::size_t at = beginRecord(out, 0x00E0);
    putU16(out, fontIndex);
    putU16(out, format);
    putU16(out, style ? 0xFFF5 : 0x0001); // locked; a style with no parent, or a cell of XF 0
    if (biff8) {
        putU8(out, 0x20); // bottom aligned
        putU8(out, 0);
        putU8(out, 0);
        putU8(out, style ? 0x00 : (format != 0 ? 0x04 : 0x00)); // a cell's own number format
        putU32(out, 0);
        putU32(out, 0);
        putU16(out, 0x20C0); // pattern colours: the system's window colours
    } else {
        putU16(out, static_cast<uint16_t>(0x0020 | (!style && format != 0 ? 0x0400 : 0)));
        putU32(out, 0x000020C0); // pattern colours: the system's window colours
        putU32(out, 0);
    }
    endRecord(out, at);
}

void styleRecord(std::string& out, uint16_t xf, uint8_t builtIn) {
    const std::size_t at = beginRecord(out, 0x0293);
    putU16(out, static_cast<uint16_t>(0x8000 | xf));
    putU8(out, builtIn);
    putU8(out, 0xFF);
    endRecord(out, at);
}

void workbookGlobals(std::string& out, bool biff8) {
    if (biff8)
        bof(out, 0x0600, 0x0005, 2519, 1995);
    else
        bof(out, 0x0500, 0x0005, 2408, 1993);
    std::size_t at;
    if (!biff8) {
        at = beginRecord(out, 0x005C); // WRITEACCESS
        putU8(out, 7);
        std::string user = "Kestrix";
        user.resize(31, ' ');
        out += user;
        endRecord(out, at);
    }
    static constexpr uint8_t kWindow5[18] = {0x00, 0x00, 0x24, 0x00, 0x40, 0x1D, 0x2C, 0x10, 0x38,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x58, 0x02};
    static constexpr uint8_t kWindow8[18] = {0x68, 0x01, 0x4B, 0x00, 0x9F, 0x42, 0x4E, 0x2A, 0x38,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x58, 0x02};
    at = beginRecord(out, 0x003D);
    out.append(reinterpret_cast<const char*>(biff8 ? kWindow8 : kWindow5), 18);
    endRecord(out, at);

    font(out, biff8, false, false, 0, 0x7FFF);
    font(out, biff8, true, false, 0, 0x7FFF);
    font(out, biff8, false, true, 0, 0x7FFF);
    font(out, biff8, true, true, 0, 0x7FFF);
    font(out, biff8, false, false, 0, 0x7FFF);
    if (biff8) {
        font(out, biff8, false, false, 1, 12);
        font(out, biff8, false, false, 1, 14);
    }

    for (int i = 0; i < 4; ++i)
        numberFormat(out, biff8, static_cast<uint16_t>(5 + i), kCurrencyFormats[i]);
    for (const NumberedFormat& f : kAccountingFormats)
        numberFormat(out, biff8, f.number, f.text);

    // XF 0 to 14: style records (fonts as Excel numbers them: 4 is never used).
    static constexpr uint16_t kStyleFonts[15] = {0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint16_t fontIndex : kStyleFonts)
        xfRecord(out, biff8, fontIndex, 0, true);
    xfRecord(out, biff8, 0, 0, false); // XF 15: the ordinary cell
    if (biff8) {
        xfRecord(out, biff8, 5, 43, true);
        xfRecord(out, biff8, 5, 41, true);
        xfRecord(out, biff8, 5, 44, true);
        xfRecord(out, biff8, 5, 42, true);
        xfRecord(out, biff8, 7, 0, true);
        xfRecord(out, biff8, 6, 0, true);
        xfRecord(out, biff8, 5, 9, true);
    } else {
        xfRecord(out, biff8, 1, 43, true);
        xfRecord(out, biff8, 1, 41, true);
        xfRecord(out, biff8, 1, 44, true);
        xfRecord(out, biff8, 1, 42, true);
        xfRecord(out, biff8, 1, 9, true);
        xfRecord(out, biff8, 0, 39, false); // XF 21
    }
    for (uint16_t format = 14; format <= 22; ++format)
        xfRecord(out, biff8, 0, format, false);

    styleRecord(out, 16, 3);
    styleRecord(out, 17, 6);
    styleRecord(out, 18, 4);
    styleRecord(out, 19, 7);
    if (biff8) {
        styleRecord(out, 20, 9);
        styleRecord(out, 21, 8);
        styleRecord(out, 0, 0);
        styleRecord(out, 22, 5);
    } else {
        styleRecord(out, 0, 0);
        styleRecord(out, 20, 5);
    }

    at = beginRecord(out, 0x0085); // BOUNDSHEET
    putU32(out, biff8 ? kBiff8GlobalsSize : kBiff5GlobalsSize);
    putU8(out, 0); // visible
    putU8(out, 0); // a worksheet
    putU8(out, 6);
    if (biff8)
        putU8(out, 0);
    out += "Sheet1";
    endRecord(out, at);
    at = beginRecord(out, 0x000A);
    endRecord(out, at);
}

void workbookCell(std::string& out, bool biff8, IoDateTime* time, const _DATATYPE& cell) {
    std::size_t at;
    switch (cell.iType) {
    case DT_REAL:
    case DT_DATETIME: {
        const uint16_t xf =
            cell.iType == DT_REAL
                ? 15
                : static_cast<uint16_t>(dateStyleFor(time, cell.u.dValue) + (biff8 ? 22 : 21));
        at = beginRecord(out, 0x0203);
        putU16(out, static_cast<uint16_t>(cell.i4Row));
        putU16(out, static_cast<uint16_t>(cell.i4Col));
        putU16(out, xf);
        putF64(out, cell.u.dValue);
        break;
    }
    case DT_TEXT: {
        at = beginRecord(out, 0x0204);
        putU16(out, static_cast<uint16_t>(cell.i4Row));
        putU16(out, static_cast<uint16_t>(cell.i4Col));
        putU16(out, 15);
        const std::size_t n = strnlen(cell.u.szValue, kMaxCellText);
        putU16(out, static_cast<uint16_t>(n));
        const std::string_view text(cell.u.szValue, n);
        // BIFF8 8-bit characters are Latin-1; a text with Windows-1252 characters that Latin-1
        // lacks (the euro sign, typographic quotes) goes in 16-bit characters.
        const bool needsWide = biff8 && std::any_of(text.begin(), text.end(), [](char c) {
                                   const auto b = static_cast<uint8_t>(c);
                                   return b >= 0x80 && b <= 0x9F;
                               });
        if (needsWide) {
            putU8(out, 0x01);
            for (uint16_t unit : cp1252ToUtf16(text))
                putU16(out, unit);
        } else {
            if (biff8)
                putU8(out, 0);
            out += text;
        }
        break;
    }
    default: // integers, booleans and date/time texts are not written to workbooks
        return;
    }
    endRecord(out, at);
}

// Stores the workbook stream in a compound file and puts it in place of `path`.
INT2 commitWorkbook(const std::string& path, const char* streamName, const std::string& stream) {
    const std::string temporary = host::createTemporaryFile("ksxbook");
    if (temporary.empty())
        return EFERR_CANNOT_CREATE;
    INT2 code = EFERR_NONE;
    host::Storage* root = nullptr;
    if (host::createStorageFile(temporary,
                                host::STGM_CREATE | host::STGM_SHARE_EXCLUSIVE | host::STGM_READWRITE,
                                &root) != host::S_OK) {
        code = EFERR_CANNOT_CREATE;
    } else {
        host::Stream* out = nullptr;
        if (root->createStream(streamName,
                               host::STGM_CREATE | host::STGM_SHARE_EXCLUSIVE | host::STGM_READWRITE,
                               &out) != host::S_OK) {
            code = EFERR_CANNOT_CREATE;
        } else {
            uint32_t done = 0;
            if (out->write(stream.data(), static_cast<uint32_t>(stream.size()), &done) != host::S_OK ||
                done != stream.size())
                code = EFERR_READ_WRITE;
            out->release();
        }
        if (code == EFERR_NONE && root->commit() != host::S_OK)
            code = EFERR_READ_WRITE;
        root->release();
    }
    if (code == EFERR_NONE) {
        IoOutputFile file;
        if (host::readWholeFile(temporary, file.bytes) != 0)
            code = EFERR_READ_WRITE;
        else
            code = file.mCommit(path);
    }
    host::removeTemporaryFile(temporary);
    return code;
}

INT2 writeWorkbook(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user, bool biff8) {
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    std::string out;
    workbookGlobals(out, biff8);
    bof(out, biff8 ? 0x0600 : 0x0500, 0x0010, biff8 ? 2519 : 0, biff8 ? 1995 : 0);
    const std::size_t dimensions = beginRecord(out, 0x0200);
    out.append(biff8 ? 14 : 10, '\0');
    endRecord(out, dimensions);

    SheetLimits limits(256, biff8 ? 65536 : 16384, MSG_IO_EXCEL_MAX_COLUMNS, MSG_IO_EXCEL_MAX_ROWS);
    INT2 code = EFERR_NONE;
    const IoWriterLoopResult loop = mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            if (limits.allows(cell))
                workbookCell(out, biff8, time, cell);
            return EFERR_NONE;
        },
        [] { return INT2{EFERR_NONE}; }, code);
    if (code != EFERR_NONE)
        return code;

    std::size_t at = beginRecord(out, 0x023E); // WINDOW2
    putU16(out, 0x06B6);
    if (biff8) {
        putU16(out, 0);
        putU16(out, 0);
        putU16(out, 0x0040);
        out.append(10, '\0');
    } else {
        out.append(8, '\0');
    }
    endRecord(out, at);
    at = beginRecord(out, 0x000A);
    endRecord(out, at);

    const uint32_t rows = loop.rowsAsked - loop.rowsSkipped;
    const uint16_t columns = static_cast<uint16_t>(std::min<UINT4>(loop.widest, 0xFFFF));
    if (biff8) {
        setU32(out, dimensions, 0);
        setU32(out, dimensions + 4, rows);
        setU16(out, dimensions + 8, 0);
        setU16(out, dimensions + 10, columns);
    } else {
        setU16(out, dimensions, 0);
        setU16(out, dimensions + 2, static_cast<uint16_t>(std::min<uint32_t>(rows, 0xFFFF)));
        setU16(out, dimensions + 4, 0);
        setU16(out, dimensions + 6, columns);
    }
    return commitWorkbook(path, biff8 ? "Workbook" : "Book", out);
}

} // namespace

} // namespace kio

extern "C" {

INT2 CreateExcelWks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user) {
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    IoOutputFile file;
    kio::biff2Prologue(file.bytes);
    kio::SheetLimits limits(256, 16384, MSG_IO_EXCEL_MAX_COLUMNS, MSG_IO_EXCEL_MAX_ROWS);
    INT2 code = EFERR_NONE;
    const IoWriterLoopResult loop = mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            return limits.allows(cell) ? kio::biff2Cell(file.bytes, time, cell) : INT2{EFERR_NONE};
        },
        [] { return INT2{EFERR_NONE}; }, code);
    if (code != EFERR_NONE)
        return code;
    const std::size_t at = kio::beginRecord(file.bytes, 0x000A);
    kio::endRecord(file.bytes, at);
    const uint32_t rows = loop.rowsAsked - loop.rowsSkipped;
    kio::setU16(file.bytes, kio::kBiff2DimensionsBody, 0);
    kio::setU16(file.bytes, kio::kBiff2DimensionsBody + 2,
                static_cast<uint16_t>(std::min<uint32_t>(rows, 0xFFFF)));
    kio::setU16(file.bytes, kio::kBiff2DimensionsBody + 4, 0);
    kio::setU16(file.bytes, kio::kBiff2DimensionsBody + 6,
                static_cast<uint16_t>(std::min<UINT4>(loop.widest, 0xFFFF)));
    return file.mCommit(path);
}

INT2 CreateExcel95Wks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user) {
    return kio::writeWorkbook(time, path, write, user, false);
}

INT2 CreateExcel97Wks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user) {
    return kio::writeWorkbook(time, path, write, user, true);
}

} // extern "C"
