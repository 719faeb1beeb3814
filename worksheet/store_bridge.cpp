#include "worksheet/store_bridge.h"

#include "app/cell_store_sizing.h"
#include "base/assert.h"
#include "host/win/msgbox.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

enum : int { IDS_WORKSHEET_FULL = 4108 };
constexpr double kBigValue = 1.001E18;
constexpr INT4 kFirstTempColumn = 2000;

// The current worksheet's variable without creating it, else the default variable.
const CmVariable& query(INT4 kind, INT4 number) {
    const CmVariable* variable =
        g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mFindVariable(number, kind) : nullptr;
    return variable != nullptr ? *variable : mGetDefaultVariable();
}

// The current worksheet's variable, created on first use; null without a current worksheet.
CmVariable* create(INT4 kind, INT4 number) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetVariable(number, kind) : nullptr;
}

INT4 limitOf(INT4 kind) {
    return kind == COLUMN_VARIABLE ? kColumnLimit : kind == MATRIX_VARIABLE ? kMatrixLimit : kConstantLimit;
}

// Moves the object of `from` to `to` (deleting what `to` held) and marks it changed there.
void moveVariable(CmWorksheet& worksheet, INT4 kind, INT4 from, INT4 to) {
    std::unique_ptr<CmVariable> variable = worksheet.mTakeVariable(kind, from);
    if (!variable) {
        worksheet.mDeleteVariable(kind, to);
        return;
    }
    worksheet.mSetVariable(to, variable.release(), kind);
    worksheet.mSetChangeMark(kind, to);
}

} // namespace

// ---- display formats ----

INT4 mGetVarFormatWidth(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetWidth();
}

void mSetVarFormatWidth(INT4 kind, INT4 number, INT4 width) {
    if (CmVariable* variable = create(kind, number)) {
        if (variable->mGetFormat()->mGetWidth() != width)
            variable->mSetWorksheetChanged(true);
        variable->mGetFormat()->mSetWidth(width);
    }
}

INT4 mGetVarFormatClass(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormatClass();
}

void mSetVarFormatClass(INT4 kind, INT4 number, INT4 displayClass) {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetVarFormatClass(kind, number, displayClass);
}

INT4 mGetVarFormatDecimals(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetDecimals();
}

void mSetVarFormatDecimals(INT4 kind, INT4 number, INT4 decimals) {
    if (CmVariable* variable = create(kind, number))
        variable->mGetFormat()->mSetDecimals(decimals);
}

void mGetVarTimePattern(INT4 kind, INT4 number, UINT4 pattern[3]) {
    query(kind, number).mGetFormat()->mGetPattern(pattern);
}

void mSetVarTimePattern(INT4 kind, INT4 number, const UINT4 pattern[3]) {
    if (CmVariable* variable = create(kind, number))
        variable->mGetFormat()->mSetPattern(pattern);
}

namespace {
// The display class, or -1 for an empty variable with an automatic format.
INT4 shownClass(INT4 kind, INT4 number) {
    const CmVariable& variable = query(kind, number);
    if (variable.cmVarData.mIsEmpty() && variable.mGetFormat()->mGetAutoFormat())
        return -1;
    return variable.mGetFormatClass();
}
} // namespace

INT4 mIsVarNumericFormat(INT4 kind, INT4 number) {
    const INT4 c = shownClass(kind, number);
    return c == CLASS_FIXED || c == CLASS_EXPONENTIAL || c == CLASS_INTEGER ? 1 : 0;
}

INT4 mIsVarDateTime(INT4 kind, INT4 number) {
    return shownClass(kind, number) == CLASS_DATETIME ? 1 : 0;
}

// ---- value orders ----

void mSetValueOrderKind(INT4 column, INT4 kind) {
    if (kind != ORDER_ALPHABETICAL && kind != ORDER_WORKSHEET) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    if (CmVariable* variable = create(COLUMN_VARIABLE, column))
        variable->cmVarData.mSetValueOrder(kind);
}

INT4 mGetValueOrderKind(INT4 column) {
    return query(COLUMN_VARIABLE, column).cmVarData.mGetValueOrder();
}

// ---- counting and ranges ----

INT4 mCountColumnMissing(INT4 column, bool rowSetOnly, INT4& present, INT4& missing, INT4& converted) {
    present = missing = converted = 0;
    CmVariable* variable = g_pCurrentWorksheet != nullptr
                               ? g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE)
                               : nullptr;
    if (variable == nullptr)
        return 0;
    CmVariableData& data = variable->cmVarData;
    const CmRowSet& rowSet = g_pCurrentWorksheet->mGetRowSet();
    const bool useSet = rowSetOnly && rowSet.mGetLength() > 0;
    const INT4 rows = useSet ? std::min(data.mGetRowCt(), rowSet.mGetLength()) : data.mGetRowCt();
    INT4 considered = 0;
    const bool text = data.mGeteDataType() == TEXT_DATA;
    for (INT4 r = 1; r <= rows; ++r) {
        if (useSet && !rowSet.mGetBits(r - 1))
            continue;
        ++considered;
        if (text) {
            CmString cell;
            data.mGetTextString(r, 1, cell);
            cell.mTrimLeadingAndTrailingBlanks();
            present += cell.IsEmpty() ? 0 : 1;
            continue;
        }
        double value = data.mGetNumeric(r, 1);
        if (value != kMissingValue && std::fabs(value) > kBigValue) {
            data.mSetNumeric(r, 1, kMissingValue, false);
            value = kMissingValue;
            ++converted;
        }
        present += value != kMissingValue ? 1 : 0;
    }
    missing = considered - present;
    return missing;
}

void mGetRowRange(INT4 kind, INT4 number, INT4& first, INT4& last) {
    const INT4 rows = query(kind, number).cmVarData.mGetRowCt();
    first = 1;
    last = rows;
    if (g_pCurrentWorksheet == nullptr || g_pCurrentWorksheet->mGetRowSet().mGetLength() == 0)
        return;
    const CmRowSet& rowSet = g_pCurrentWorksheet->mGetRowSet();
    first = last = 0;
    for (INT4 i = 0; i < rowSet.mGetLength(); ++i) {
        if (rowSet.mGetBits(i)) {
            if (first == 0)
                first = i + 1;
            last = i + 1;
        }
    }
    last = std::min(last, rows);
    if (first == 0 || first > last)
        first = last = 0;
}

INT4 mGetFirstVarNumber(INT4 kind) {
    if (g_pCurrentWorksheet == nullptr)
        return 0;
    const INT4 first = g_pCurrentWorksheet->mGetUsedRange(kind).first;
    return first == kUnusedFirst ? 0 : first;
}

INT4 mGetLastVarNumber(INT4 kind) {
    return g_pCurrentWorksheet != nullptr ? std::max(g_pCurrentWorksheet->mGetUsedRange(kind).last, 0) : 0;
}

// ---- temporary columns ----

INT4 mFindFreeTempColumn() {
    if (g_pCurrentWorksheet == nullptr)
        return 0;
    const auto free = [](INT4 c) { return !g_pCurrentWorksheet->mIsVarInUse(COLUMN_VARIABLE, c); };
    for (INT4 c = kFirstTempColumn; c <= kColumnLimit; ++c) {
        if (free(c))
            return c;
    }
    for (INT4 c = kFirstTempColumn - 1; c >= 1; --c) {
        if (free(c))
            return c;
    }
    return 0;
}

// ---- moving variables ----

void mShiftVariables(INT4 kind, INT4 start, INT4 shift) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    const INT4 limit = limitOf(kind);
    if (worksheet == nullptr || shift == 0)
        return;
    if (!(1 <= start && start <= limit)) {
        mAssert("( 1 <= i4StartID ) && ( i4StartID <= i4VariableCt)", __FILE__, __LINE__);
        return;
    }
    worksheet->mUpdateUsedRange();
    INT4 last = worksheet->mGetLastInUse(kind);
    if (kind == COLUMN_VARIABLE)
        last = std::max(last, worksheet->mGetLastFormattedColumn());
    last = std::min(last, shift > 0 ? limit - 1 : limit);
    if (shift > 0) {
        if (last + shift > limit) {
            mAssert("i4LastColWithData + i4ShiftCt <= i4VariableCt", __FILE__, __LINE__);
            return;
        }
        for (INT4 n = last; n >= start; --n)
            moveVariable(*worksheet, kind, n, n + shift);
        for (INT4 n = start; n < start + shift && n <= limit; ++n)
            worksheet->mDeleteVariable(kind, n);
        if (kind == COLUMN_VARIABLE && worksheet->mGetLastFormattedColumn() >= start)
            worksheet->mSetLastFormattedColumn(worksheet->mGetLastFormattedColumn() + shift);
    } else {
        if (start + shift < 1) {
            mAssert("1 <= i4StartID + i4ShiftCt", __FILE__, __LINE__);
            return;
        }
        for (INT4 n = start; n <= last; ++n)
            moveVariable(*worksheet, kind, n, n + shift);
        for (INT4 n = std::max(last + shift + 1, start); n <= last; ++n)
            worksheet->mDeleteVariable(kind, n);
    }
    worksheet->mUpdateUsedRange();
}

void mDeleteVarsAndShift(INT4 kind, INT4 first, INT4 last) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr || first < 1 || last < first)
        return;
    for (INT4 n = first; n <= last; ++n) {
        worksheet->mDeleteVariable(kind, n);
        worksheet->mSetChangeMark(kind, n);
    }
    if (last < limitOf(kind) && last < worksheet->mGetLastInUse(kind))
        mShiftVariables(kind, last + 1, first - last - 1);
    else
        worksheet->mUpdateUsedRange();
}

void mInsertVarsAfter(INT4 kind, INT4 after, INT4 count) {
    if (count > 0 && after + 1 <= limitOf(kind))
        mShiftVariables(kind, after + 1, count);
}

// ---- worksheets ----

void mReportWorksheetFull() {
    mMessageBox(IDS_WORKSHEET_FULL, nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

INT4 mOpenNewWorksheet() {
    if (!mGetWorkBook().mFitsInMemory(int64_t{mGetMinWorksheetCells()} * 16)) {
        mReportWorksheetFull();
        return 0;
    }
    if (mCreateDeditWindow() == 0)
        return 0;
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetFileName("");
    return 1;
}
