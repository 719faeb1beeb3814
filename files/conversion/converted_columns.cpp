#include "files/conversion/converted_columns.h"

#include "base/missing_value.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool nativeForm() {
    const FILETYPES t = mWorkingOpenOptions().enFileType;
    return t == FILE_KSP || t == FILE_KSW11 || t == FILE_KSW12 || t == FILE_KSW;
}

bool isData(INT4 tag) {
    return tag == DT_REAL || tag == DT_TEXT || tag == DT_DATETIME_TEXT || tag == DT_DATETIME;
}

UINT4 storeRows() {
    return mPreviewInfo().u4Rows;
}

UINT4 firstDataRow() {
    const INT4 f = mWorkingOpenOptions().i4FirstDataRow;
    return f < 0 ? 0 : static_cast<UINT4>(f);
}

void markRowSkipped(UINT4 row) {
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    cell.iType = DT_SKIP_ROW;
    for (UINT4 c = 0; c < mPreviewInfo().u4Cols; ++c)
        mPutPreviewCell(cell, row, c);
}

INT4 previewTag(UINT4 row, UINT4 col) {
    _DATATYPE cell;
    mGetPreviewCell(cell, row, col, true);
    return cell.iType;
}

} // namespace

bool mNearlyEqual(double a, double b, double relative, double tolerance) {
    return std::fabs(a - b) <= tolerance + 0.01 * relative * std::max(std::fabs(a), std::fabs(b));
}

void mSignificantDigits(double value, INT4 wanted, INT4& digits, INT4& decimals) {
    static const double factors[] = {0, 1.05265, 1.00504, 1.00051, 1.00006, 1.000015, 1.00001};
    if (value >= kMissingValue) {
        digits = 1;
        decimals = 0;
        return;
    }
    if (value == 0) {
        digits = 1;
        decimals = 9;
        return;
    }
    digits = std::min(std::max(wanted, 1), 6) + 1;
    INT4 e = 0;
    do {
        e = std::min(digits - 1, 6);
        const double g = std::fabs(value) * factors[e];
        digits = g >= 1 ? static_cast<INT4>(std::trunc(std::log10(g) + 1))
                        : static_cast<INT4>(std::trunc(std::log10(g)));
    } while (e < digits - 1 && e < 6);
    decimals = std::max(e - digits, 0);
    digits = std::max(digits, 1);
}

INT2 mFindDecimalPlaces(UINT4 index, double x) {
    if (!(x > 0) || storeRows() == 0)
        return 0;
    const double tolerance = x * 5E-8;
    const INT4 p0 = static_cast<INT4>(std::trunc(std::log10(x) + 1));
    INT4 p = p0;
    for (UINT4 r = firstDataRow(); r < storeRows() && p > p0 - 9; ++r) {
        _DATATYPE cell;
        mGetPreviewCell(cell, r, index, true);
        if (cell.iType != DT_REAL && cell.iType != DT_DATETIME)
            continue;
        const double v = cell.u.dValue;
        while (p > p0 - 9) {
            const double h = std::pow(10.0, p);
            if (!(h > 0))
                break;
            const double k = std::round(v / h);
            if (mNearlyEqual(v, k * h, 1E-6, tolerance))
                break;
            --p;
        }
    }
    return static_cast<INT2>(p);
}

bool mInferDisplayFormat(UINT4 index) {
    _CINFO* d = nullptr;
    if (!mGetColumnInfo(index, &d))
        return false;
    double largest = 0, smallest = 0;
    for (UINT4 r = firstDataRow(); r < storeRows(); ++r) {
        _DATATYPE cell;
        mGetPreviewCell(cell, r, index, true);
        if (cell.iType == DT_SKIP_ROW)
            continue;
        const double v = cell.iType == DT_REAL || cell.iType == DT_DATETIME ? cell.u.dValue : 0.0;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    const double x = std::max(largest, -smallest);
    const INT4 p = mFindDecimalPlaces(index, x);
    INT4 digits = 1, decimals = 0;
    if (x != 0)
        mSignificantDigits(x, 6, digits, decimals);
    if (digits > 10) {
        std::strcpy(d->szFormat, "% 12.5e");
    } else {
        INT4 n = std::min({-p, decimals, 7});
        if (n < 0)
            n = 0;
        std::snprintf(d->szFormat, sizeof d->szFormat, "%% 12.%uf", static_cast<unsigned>(n));
    }
    return false;
}

bool mMarkBlankPreviewRows() {
    _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    for (UINT4 r = 0; r < state.u4Rows; ++r) {
        bool blank = true;
        for (UINT4 c = 0; c < state.u4Cols && blank; ++c) {
            const INT4 t = previewTag(r, c);
            blank = t == DT_EMPTY || t == DT_BLANK;
        }
        if (!blank)
            continue;
        markRowSkipped(r);
        if (r >= firstDataRow())
            ++state.i4BlankRowsAfter;
        else if (static_cast<INT4>(r) > o.i4NamesRow)
            ++state.i4BlankRowsBefore;
    }
    return true;
}

bool mLimitPreviewRows() {
    _PREVIEWINFO& state = mPreviewInfo();
    const INT4 wanted = mWorkingOpenOptions().i4DataRows;
    INT4 count = 0;
    for (UINT4 r = firstDataRow(); r < state.u4Rows; ++r) {
        if (state.u4Cols > 0 && previewTag(r, 0) == DT_SKIP_ROW)
            continue;
        if (++count > wanted) {
            markRowSkipped(r);
            ++state.i4BlankRowsAfter;
        }
    }
    return true;
}

INT4 mColumnKindOfPreview(UINT4 column) {
    bool numbers = false, dates = false, texts = false;
    for (UINT4 r = firstDataRow(); r < storeRows() && !texts; ++r) {
        _DATATYPE cell;
        mGetPreviewCell(cell, r, column, true);
        if (cell.iType == DT_REAL)
            numbers = true;
        else if (cell.iType == DT_DATETIME || cell.iType == DT_DATETIME_TEXT)
            dates = true;
        else if (cell.iType == DT_TEXT && !mIsMissingText(cell.u.szValue))
            texts = true;
    }
    if (texts || (numbers && dates))
        return DT_TEXT;
    if (dates)
        return DT_DATETIME;
    return numbers ? DT_REAL : 0;
}

bool mPrepareConvertedColumns() {
    _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    state.i4BlankRowsAfter = 0;
    state.i4BlankRowsBefore = 0;
    if (o.bIgnoreBlankRows)
        mMarkBlankPreviewRows();
    if (o.i4DataRows > 0)
        mLimitPreviewRows();
    for (UINT4 c = 0; c < state.u4Cols; ++c) {
        _CINFO* d = nullptr;
        if (!mGetColumnInfo(c, &d))
            break;
        TYPE type = mColumnKindOfPreview(c);
        if (type == 0)
            type = nativeForm() && d->i4SourceRows != 0 ? DT_REAL : DT_TEXT;
        char name[64] = "        ";
        std::string written;
        if (o.bVarNames && o.i4NamesRow >= 0 && static_cast<UINT4>(o.i4NamesRow) < state.u4Rows) {
            _DATATYPE cell;
            mGetPreviewCell(cell, static_cast<UINT4>(o.i4NamesRow), c, true);
            if (isData(cell.iType))
                mCellToText(cell, name);
            written =
                cell.iType == DT_TEXT || cell.iType == DT_DATETIME_TEXT ? std::string(cell.u.szValue) : name;
        }
        std::string sanitised = name;
        mSanitiseColumnName(sanitised);
        // Names the preview shows as the loading pass gives them: cut, and repeated ones numbered.
        if (sanitised.find_first_not_of(' ') != std::string::npos)
            mMakeFileColumnName(c, state.i4ColumnOffset + static_cast<INT4>(c) + 1, written, sanitised);
        mSetColumnInfo(c, type == DT_DATETIME_TEXT ? DT_DATETIME : type, sanitised.c_str());
        if (type == DT_REAL)
            mInferDisplayFormat(c);
        if (!mRegisterColumnName(d->szName, c) || !mRegisterColumnId(*d, c)) {
            mPushRunTimeError(8);
            return false;
        }
    }
    return true;
}

void mRemoveBlankRows() {
    _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    const UINT4 columns = std::min(state.u4Cols, mColumnInfoCount());
    INT4 remaining = static_cast<INT4>(state.u4Rows) - (o.bVarNames ? 1 : 0);
    INT4 row = 1;
    char buffer[96];
    while (remaining-- > 0) {
        bool blank = true, reached = false;
        for (UINT4 c = 0; c < columns && blank; ++c) {
            const _CINFO& d = state.pCInfo[c];
            if (d.i4ColNumber == 0 || !d.bCreated || row > d.i4Rows)
                continue;
            reached = true;
            if (d.iType == DT_TEXT)
                blank = mGetAlphaCell(d.i4ColNumber, row, 0, buffer, sizeof buffer) == 0 ||
                        std::string(buffer).find_first_not_of(' ') == std::string::npos;
            else
                blank = mGetNumericCell(d.i4ColNumber, row) == kMissingValue;
        }
        if (!blank || !reached) {
            ++row;
            continue;
        }
        for (UINT4 c = 0; c < columns; ++c) {
            _CINFO& d = state.pCInfo[c];
            if (d.i4ColNumber == 0 || !d.bCreated || row > d.i4Rows)
                continue;
            for (INT4 r = row; r < d.i4Rows; ++r) {
                if (d.iType == DT_TEXT) {
                    mGetAlphaCell(d.i4ColNumber, r + 1, 0, buffer, sizeof buffer);
                    mSetAlphaCell(d.i4ColNumber, r, buffer);
                } else {
                    mSetNumericCell(d.i4ColNumber, r, mGetNumericCell(d.i4ColNumber, r + 1));
                }
            }
            --d.i4Rows;
            if (d.i4Missing > 0)
                --d.i4Missing;
        }
    }
}

void mLimitDataRows() {
    _PREVIEWINFO& state = mPreviewInfo();
    const INT4 wanted = mWorkingOpenOptions().i4DataRows;
    const UINT4 columns = std::min(state.u4Cols, mColumnInfoCount());
    char buffer[96];
    for (UINT4 c = 0; c < columns; ++c) {
        _CINFO& d = state.pCInfo[c];
        if (d.i4Rows <= wanted)
            continue;
        d.i4Rows = wanted;
        if (d.iType == 0) {
            d.i4Missing = 1;
            continue;
        }
        INT4 missing = 0;
        for (INT4 r = 1; r <= wanted; ++r) {
            if (d.iType == DT_TEXT)
                missing += mGetAlphaCell(d.i4ColNumber, r, 0, buffer, sizeof buffer) == 0 ? 1 : 0;
            else
                missing += mGetNumericCell(d.i4ColNumber, r) == kMissingValue ? 1 : 0;
        }
        d.i4Missing = missing;
    }
}

bool mFinishConvertedColumns() {
    _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    if (o.bIgnoreBlankRows)
        mRemoveBlankRows();
    if (o.i4DataRows > 0)
        mLimitDataRows();
    const UINT4 columns = std::min(state.u4Cols, mColumnInfoCount());
    // A text file is a table of rows: an empty field at the end of a column is a missing value
    // of its row, so every column holds as many rows as the longest (a spreadsheet's columns
    // keep their own lengths).
    INT4 tableRows = 0;
    if (o.enFileType == FILE_TEXT)
        for (UINT4 c = 0; c < columns; ++c)
            if (state.pCInfo[c].i4ColNumber != 0 && state.pCInfo[c].bCreated)
                tableRows = std::max(tableRows, state.pCInfo[c].i4Rows);
    for (UINT4 c = 0; c < columns; ++c) {
        _CINFO& d = state.pCInfo[c];
        if (d.i4ColNumber == 0)
            continue;
        if (d.bCreated && d.i4Rows < tableRows) {
            const bool ok = d.iType == DT_TEXT
                                ? mResizeAlphaCol(d.i4ColNumber, tableRows, std::max(d.i4Width, 1))
                                : mResizeNumericCol(d.i4ColNumber, tableRows);
            if (!ok)
                return false;
            for (INT4 r = d.i4Rows + 1; r <= tableRows; ++r) {
                if (d.iType == DT_TEXT)
                    mSetAlphaCell(d.i4ColNumber, r, "  ");
                else
                    mSetNumericCell(d.i4ColNumber, r, kMissingValue);
            }
            d.i4Missing += tableRows - d.i4Rows;
            d.i4Rows = tableRows;
        }
        const INT4 b = d.i4Rows;
        const bool text = d.iType == DT_TEXT;
        if (d.iType == DT_DATETIME && b > 0 && mGetNumericCell(d.i4ColNumber, 1) == kMissingValue)
            g_TimeCls.mRebuildPattern();
        if (d.bCreated && b != mGetRCRowCt(COLUMN_VARIABLE, d.i4ColNumber) && b != 0) {
            const bool ok = text ? mResizeAlphaCol(d.i4ColNumber, b, std::max(d.i4Width, 1))
                                 : mResizeNumericCol(d.i4ColNumber, b);
            if (!ok)
                return false;
        }
        if (nativeForm() && b != d.i4SourceRows && d.i4SourceRows > b) {
            const INT4 n = d.i4SourceRows;
            bool ok = true;
            if (!d.bCreated && (!state.bColumnsPrepared || !text)) {
                ok = mAllocateColumn(d.i4ColNumber, n, 0, 0);
            } else if (text) {
                ok = b == 0 ? mAllocateAlphaColumn(d.i4ColNumber, n, 2)
                            : mResizeAlphaCol(d.i4ColNumber, n, std::max(d.i4Width, 1));
                for (INT4 r = b + 1; ok && r <= n; ++r)
                    mSetAlphaCell(d.i4ColNumber, r, "  ");
            } else {
                ok = mResizeNumericCol(d.i4ColNumber, n);
            }
            if (!ok)
                return false;
            d.i4Missing += n - b;
            d.i4Rows = n;
        }
        if (d.bCreated || d.i4Rows > 0)
            mSetRCMissingCt(COLUMN_VARIABLE, d.i4ColNumber, d.i4Missing);
    }
    mNoteColumnChanges();
    // The grid would cut a read text longer than its column without a mark: its column shows it
    // whole, as the project saved with these columns' widths shows it when opened again.
    for (UINT4 c = 0; c < columns; ++c)
        if (state.pCInfo[c].i4ColNumber != 0 && state.pCInfo[c].iType == DT_TEXT)
            mShowDataWindowTextsWhole(state.pCInfo[c].i4ColNumber);
    return true;
}
