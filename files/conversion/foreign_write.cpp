#include "files/conversion/foreign_write.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/printf_format.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The rows and columns a spreadsheet form holds, and its name; false for forms without limits.
bool formLimits(FILETYPES type, INT4& rows, INT4& columns, const char*& name) {
    columns = 256;
    switch (type) {
    case FILE_EXCEL:
        rows = 16384, name = "Excel 2.1";
        return true;
    case FILE_EXCEL95:
        rows = 16384, name = "Excel 95";
        return true;
    case FILE_EXCEL97:
        rows = 65536, name = "Excel 97";
        return true;
    case FILE_LOTUS:
        rows = 8192, name = "Lotus 1-2-3";
        return true;
    case FILE_QUATTRO:
        rows = 8192, name = "Quattro Pro";
        return true;
    default:
        return false;
    }
}

// The last part of a name in upper case from its last period, or empty.
std::string upperExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

void mNoteDateTimesOfForm(bool portable) {
    const INT4 last = mGetLastVarNumber(COLUMN_VARIABLE);
    for (INT4 c = std::max(mGetFirstVarNumber(COLUMN_VARIABLE), 1); c <= last; ++c) {
        if (!mIsRCVarInUse(COLUMN_VARIABLE, c) || mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0 ||
            mIsVarDateTime(COLUMN_VARIABLE, c) == 0)
            continue;
        const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, c);
        char name[40] = "";
        mGetLongVarLabel(COLUMN_VARIABLE, c, 33, name, 0, 0);
        if (portable) {
            if (rows > 0)
                mWriteMessageArgs(g_MessageCollector, MSG_NOTE_PORTABLE_DATE_TIMES, MSG_TO_SESSION, NOTE_MSG,
                                  {static_cast<int64_t>(c), std::string(name)});
            continue;
        }
        // The largest move of a value stored in single precision, in seconds, and its first row.
        double largest = 0;
        INT4 firstRow = 0;
        for (INT4 r = 1; r <= rows; ++r) {
            const double v = mGetNumericCell(c, r);
            if (v == kMissingValue)
                continue;
            const double moved = std::fabs(static_cast<double>(static_cast<float>(v)) - v) * 86400.0;
            if (moved >= 0.005 && firstRow == 0)
                firstRow = r;
            largest = std::max(largest, moved);
        }
        if (firstRow > 0) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.0f", std::max(1.0, std::ceil(largest)));
            mWriteMessageArgs(g_MessageCollector, MSG_NOTE_SINGLE_DATE_TIMES, MSG_TO_SESSION, NOTE_MSG,
                              {static_cast<int64_t>(c), std::string(name), std::string(seconds),
                               static_cast<int64_t>(firstRow)});
        }
    }
}

bool mSaveFormRefused(const std::string& path) {
    // The forms that reading refuses by their content, named by their usual extensions.
    static const struct {
        const char* extension;
        const char* form;
    } kUnwritten[] = {
        {".XLSX", "an xlsx workbook"},       {".XLSM", "an xlsx workbook"},
        {".XLSB", "a binary xlsx workbook"}, {".ODS", "an ods spreadsheet"},
        {".SAV", "a .sav system file"},      {".RDS", "R's saved objects"},
        {".RDATA", "R's saved objects"},     {".RDA", "R's saved objects"},
        {".PDF", "a PDF document"},          {".ZIP", "a zip archive"},
        {".GZ", "a gzip-compressed file"},
    };
    const std::string ext = upperExtension(path);
    const char* form = nullptr;
    for (const auto& known : kUnwritten)
        if (ext == known.extension)
            form = known.form;
    if (!form)
        return false;
    const std::string text =
        zul::formatPrintf(CmString(MSG_SAVE_FORM_NOT_WRITTEN).str(), {path, std::string(form)});
    mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
    return true;
}

INT4 mGetMaxRowCount() {
    INT4 rows = 0;
    const INT4 last = mGetLastVarNumber(COLUMN_VARIABLE);
    for (INT4 c = std::max(mGetFirstVarNumber(COLUMN_VARIABLE), 1); c <= last; ++c)
        if (mIsRCVarInUse(COLUMN_VARIABLE, c))
            rows = std::max(rows, mGetRCRowCt(COLUMN_VARIABLE, c));
    return rows;
}

bool mBuildExportColumns(const std::string& path) {
    const _EFILEOPTIONS& o = mSaveOptions();
    const INT4 n = mGetVarInUseCt(COLUMN_VARIABLE);
    const INT4 r = mGetMaxRowCount();
    if (n == 0 || (r == 0 && !o.bVarNames)) {
        const std::string text = zul::formatPrintf(CmString(MSG_NO_DATA_TO_SAVE).str(), {path});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        return false;
    }
    _PREVIEWINFO& state = mPreviewInfo();
    state.i4ColumnOffset = 0;
    state.u4Rows = static_cast<UINT4>(r + (o.bVarNames ? 1 : 0));
    state.u4Cols = static_cast<UINT4>(n);
    if (!mAllocateColumnInfo(static_cast<UINT4>(n), state)) {
        mPushRunTimeError(8);
        return false;
    }
    UINT4 k = 0;
    const INT4 last = mGetLastVarNumber(COLUMN_VARIABLE);
    for (INT4 c = std::max(mGetFirstVarNumber(COLUMN_VARIABLE), 1); c <= last && k < static_cast<UINT4>(n);
         ++c) {
        if (!mIsRCVarInUse(COLUMN_VARIABLE, c))
            continue;
        const bool text = mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0;
        const bool date = !text && mIsVarDateTime(COLUMN_VARIABLE, c) != 0;
        const TYPE type = text ? DT_TEXT : date ? DT_DATETIME : DT_REAL;
        char name[40] = "";
        if (o.bVarNames && mIsVarNamed(COLUMN_VARIABLE, c))
            mGetLongVarLabel(COLUMN_VARIABLE, c, 33, name, 0, 0);
        if (name[0] == '\0')
            std::snprintf(name, sizeof name, text ? "C%d-T" : date ? "C%d-D" : "C%d", c);
        mSetColumnInfo(k, type, name);
        _CINFO* d = nullptr;
        mGetColumnInfo(k, &d);
        d->i4Rows = mGetRCRowCt(COLUMN_VARIABLE, c);
        d->i4ColNumber = c;
        d->i4Width = mGetRCCharCt(COLUMN_VARIABLE, c);
        if (date) {
            UINT4 packed[3];
            mGetVarTimePattern(COLUMN_VARIABLE, c, packed);
            g_TimeCls.mUnpackFormat(packed);
            std::string pattern;
            LONG32 width = 0;
            bool hasDate = false, hasTime = false;
            g_TimeCls.mGetPatternWidth(pattern, width, hasDate, hasTime);
            d->i4Width = static_cast<INT4>(pattern.size());
        }
        ++k;
    }
    return true;
}

void mGetExportCell(_DATATYPE& cell, UINT4 row, UINT4 index) {
    const _EFILEOPTIONS& o = mSaveOptions();
    _CINFO* d = nullptr;
    std::memset(&cell, 0, sizeof cell);
    cell.i4Row = static_cast<INT4>(row);
    cell.i4Col = static_cast<INT4>(index);
    if (!mGetColumnInfo(index, &d))
        return;
    INT4 sheetRow = static_cast<INT4>(row) + 1;
    if (o.bVarNames) {
        if (row == 0) {
            mSetCellText(cell, d->szName, std::strlen(d->szName), DT_TEXT);
            return;
        }
        sheetRow = static_cast<INT4>(row);
    }
    if (sheetRow > d->i4Rows) {
        cell.iType = DT_EMPTY;
        return;
    }
    if (d->iType == DT_TEXT) {
        char text[kMaxCellText + 2] = "";
        mGetAlphaCell(d->i4ColNumber, sheetRow, 0, text, sizeof text);
        if (o.szTextMissFrom[0] != '\0' || o.szTextMissTo[0] != '\0') {
            if (std::strcmp(text, o.szTextMissFrom) == 0) {
                // The replacement, cut to a cell's length, always ends the text.
                const std::size_t n = strnlen(o.szTextMissTo, kMaxCellText);
                std::memcpy(text, o.szTextMissTo, n);
                text[n] = '\0';
            }
        }
        mSetCellText(cell, text, std::strlen(text), DT_TEXT);
        return;
    }
    cell.iType = d->iType;
    cell.u.dValue = mGetNumericCell(d->i4ColNumber, sheetRow);
    if (d->iType == DT_DATETIME) {
        UINT4 packed[3];
        mGetVarTimePattern(COLUMN_VARIABLE, d->i4ColNumber, packed);
        g_TimeCls.mUnpackFormat(packed);
        // A value the column's pattern shows only in part (a time of day under a date pattern,
        // a date under a time pattern) is written with the date and the time, so that the file
        // keeps it whole: a text file holds what the pattern writes and nothing more.
        const double v = cell.u.dValue;
        if (v != kMissingValue) {
            std::string pattern;
            LONG32 width = 0;
            bool hasDate = false, hasTime = false;
            g_TimeCls.mGetPatternWidth(pattern, width, hasDate, hasTime);
            const double day = std::floor(v);
            if ((!hasTime && v - day > 1E-8) || (!hasDate && day != 0.0))
                g_TimeCls.mRebuildPattern();
        }
    }
    if (cell.u.dValue == kMissingValue) {
        if (o.i4NumMissFromKind == 0) {
            if (o.i4NumMissToKind == 0)
                cell.iType = DT_EMPTY;
            else
                cell.u.dValue = o.dNumMissTo;
        }
    } else if (o.i4NumMissFromKind == 1 && cell.u.dValue == o.uNumMissFrom.dValue) {
        if (o.i4NumMissToKind == 0)
            cell.iType = DT_EMPTY;
        else
            cell.u.dValue = o.dNumMissTo;
    }
}

INT2 mWriteCellCallback(_DATATYPE* cell, UINT4 row, UINT4 column, INT4) {
    const _PREVIEWINFO& state = mPreviewInfo();
    if (!cell || row >= state.u4Rows || column >= state.u4Cols)
        return 0;
    mGetExportCell(*cell, row, column);
    return mGetRunTimeErrorCount() > 0 ? 0 : 1;
}

bool mConvertFileOut(const std::string& path, FILETYPES type) {
    if (!mBindConversionLibrary())
        return false;
    const ConversionLibrary& lib = mIOLibrary();
    _EFILEOPTIONS& options = mSaveOptions();
    if (!lib.EFileGetSaveOptionSettings(mIOHandle(), path.c_str(), &options, &mPreviewInfo()))
        return false;
    // The writers set the date/time object's pattern to each date column's (and the spreadsheet
    // writers to a style of their own for some values): the session's pattern comes back after,
    // or the columns that show in it would show only a date or a time from then on.
    UINT4 sessionPattern[3];
    g_TimeCls.mPackFormat(sessionPattern);
    if (!mBuildExportColumns(path)) {
        g_TimeCls.mUnpackFormat(sessionPattern);
        return false;
    }
    // A spreadsheet form that cannot hold the worksheet would be written cut: refused before
    // anything is written, so that a file of that name stays as it was.
    INT4 rows = 0, columns = 0;
    const char* form = nullptr;
    const _PREVIEWINFO& state = mPreviewInfo();
    if (formLimits(type, rows, columns, form) &&
        (state.u4Rows > static_cast<UINT4>(rows) || state.u4Cols > static_cast<UINT4>(columns))) {
        const std::string text =
            zul::formatPrintf(CmString(MSG_SAVE_FORM_TOO_SMALL).str(),
                              {path, static_cast<int64_t>(state.u4Rows), static_cast<int64_t>(state.u4Cols),
                               std::string(form), static_cast<int64_t>(rows), static_cast<int64_t>(columns)});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        g_TimeCls.mUnpackFormat(sessionPattern);
        mFreePreviewStore();
        return false;
    }
    const bool ok = lib.EFileConvertTo(&mConversionTime(), mIOHandle(), path.c_str(), type,
                                       mWriteCellCallback, mColumnInfoCallback);
    g_TimeCls.mUnpackFormat(sessionPattern);
    if (!ok)
        mPushRunTimeError(mMapConversionError(lib.EFileGetLastError(mIOHandle())));
    mFreePreviewStore();
    return ok;
}
