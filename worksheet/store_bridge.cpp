#include "worksheet/store_bridge.h"

#include "base/assert.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/yield_loop.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/cell_store_sizing.h"
#include "worksheet/change_notices.h"
#include "worksheet/display_format.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_names.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <vector>

namespace {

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

INT4 bridgeLimitOf(INT4 kind) {
    return kind == COLUMN_VARIABLE ? kColumnLimit : kind == MATRIX_VARIABLE ? kMatrixLimit : kConstantLimit;
}

// Moves the object of `from` to `to` (deleting what `to` held) with, for columns, its width and
// hidden state in the data window, and gives the change notice for `to`. The format moves with
// the object, and with it the flags that the data window keeps there (bFlagB among them).
void moveVariable(CmWorksheet& worksheet, INT4 kind, INT4 from, INT4 to) {
    if (CmWorksheetView* view = worksheet.mGetView(); view != nullptr && kind == COLUMN_VARIABLE) {
        view->mSetColumnWidth(to, view->mGetColumnWidth(from), false);
        view->mShowColumns(to, to, view->mIsColumnHidden(from));
    }
    std::unique_ptr<CmVariable> variable = worksheet.mTakeVariable(kind, from);
    if (!variable) {
        worksheet.mDeleteVariable(kind, to);
        return;
    }
    worksheet.mSetVariable(to, variable.release(), kind);
    worksheet.mSetChangeMark(kind, to);
    mNoteVarChanged(kind, to);
}

// A number left without a variable: empty, and for a column of the standard width and shown.
void vacate(CmWorksheet& worksheet, INT4 kind, INT4 number) {
    worksheet.mDeleteVariable(kind, number);
    if (CmWorksheetView* view = worksheet.mGetView(); view != nullptr && kind == COLUMN_VARIABLE) {
        view->mResetColumnWidth(number);
        view->mShowColumns(number, number, false);
    }
}

} // namespace

// ---- display formats ----

INT4 mGetVarFormatWidth(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetWidth();
}

INT4 mGetVarColumnWidth(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetCharWidth();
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
    const INT4 limit = bridgeLimitOf(kind);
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
            vacate(*worksheet, kind, n);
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
            vacate(*worksheet, kind, n);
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
    worksheet->mUpdateUsedRange();
    if (last < bridgeLimitOf(kind) && last < worksheet->mGetLastInUse(kind))
        mShiftVariables(kind, last + 1, first - last - 1);
}

void mInsertVarsAfter(INT4 kind, INT4 after, INT4 count) {
    if (count > 0 && after + 1 <= bridgeLimitOf(kind))
        mShiftVariables(kind, after + 1, count);
}

// ---- worksheets ----

void mReportWorksheetFull() {
    mMessageBox(MSG_WORKSHEET_FULL, nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

INT4 mOpenNewWorksheet() {
    if (!mGetWorkBook().mFitsInMemory(int64_t{mGetMinWorksheetCells()} * 16)) {
        mReportWorksheetFull();
        return 0;
    }
    const OwnerId owner = mCreateDeditWindow();
    if (owner == 0)
        return 0;
    // The new worksheet's window comes to the top as the active window.
    mBringNewWorksheetWindowToTop(owner);
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetFileName("");
    return 1;
}

// ---- format flags and variable marks ----

INT4 mGetVarFlagB(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetFlagB() ? 1 : 0;
}

void mSetVarFlagB(INT4 kind, INT4 number, INT4 flag) {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetVarFlagB(kind, number, flag != 0);
}

INT4 mGetVarAutoFormat(INT4 kind, INT4 number) {
    return query(kind, number).mGetFormat()->mGetAutoFormat() ? 1 : 0;
}

void mSetVarAutoFormat(INT4 kind, INT4 number, INT4 flag) {
    if (CmVariable* variable = create(kind, number))
        variable->mGetFormat()->mSetAutoFormat(flag != 0);
}

void mSetTempVariable(INT4 kind, INT4 number, INT4 flag) {
    CmVariable* variable = create(kind, number);
    if (variable == nullptr)
        return;
    if (flag == 0 && variable->mIsTemporary())
        mDropVariableData(kind, number);
    variable->mSetTemporary(flag != 0);
}

INT4 mIsTempVariable(INT4 kind, INT4 number) {
    return query(kind, number).mIsTemporary() ? 1 : 0;
}

void mSetVarMacroMark(INT4 kind, INT4 number, INT4 flag) {
    if (CmVariable* variable = create(kind, number))
        variable->mSetEngineInUse(flag != 0);
}

INT4 mGetVarMacroMark(INT4 kind, INT4 number) {
    return query(kind, number).mGetEngineInUse() ? 1 : 0;
}

INT4 mGetVarDisplayMark(INT4 kind, INT4 number) {
    return query(kind, number).mGetEngineFlag() ? 1 : 0;
}

INT4 mIsNameSuppressed(INT4 kind, INT4 number) {
    return query(kind, number).mIsMacroName() ? 1 : 0;
}

INT4 mGetVarPresenceFlag(INT4 kind, INT4 number) {
    return query(kind, number).cmVarData.mHasData() ? 1 : 0;
}

void mSetHasDataC(INT4 column, INT4 flag) {
    if (CmVariable* variable = create(COLUMN_VARIABLE, column))
        variable->cmVarData.mSetHasData(flag != 0);
}

void mResetEmptyColumn(INT4 column) {
    CmVariable* variable = create(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return;
    CmVariableData& data = variable->cmVarData;
    if (data.mGetRowCt() > 0) {
        data.mSetHasData(true);
        return;
    }
    variable->mSetFormatKind(CLASS_NONE);
    variable->mGetFormat()->mSetAutoFormat(true);
    data.mSetTextWidth(0);
    data.mSetHasData(false);
}

// ---- save blocks ----

struct CmFormatSaveBlock {
    std::vector<std::unique_ptr<CmWorkFormat>> formats;
};

struct CmValueLists {
    std::vector<double> numbers;
    std::vector<CmString> texts;
};

struct CmLegalValuesSaveBlock {
    std::vector<CmValueLists> lists;
};

struct CmValueOrderSaveBlock {
    std::vector<CmValueLists> orders;
    std::vector<INT4> kinds;
};

namespace {

// The display class that a format gives.
INT4 classOfFormat(const CmWorkFormat& format) {
    switch (format.mGetKind()) {
    case FORMAT_TEXT:
        return CLASS_TEXT;
    case FORMAT_TIME:
        return CLASS_DATETIME;
    case FORMAT_NUMERIC:
        return format.mGetStyle() == STYLE_EXPONENTIAL ? CLASS_EXPONENTIAL
               : format.mGetStyle() == STYLE_INTEGER   ? CLASS_INTEGER
                                                       : CLASS_FIXED;
    default:
        return CLASS_NONE;
    }
}

// Runs `save` and gives its block, or null after the worksheet-full box when memory is short.
template <typename Block, typename Save> Block* saveBlock(Save save) {
    try {
        auto block = std::make_unique<Block>();
        save(*block);
        return block.release();
    } catch (const std::bad_alloc&) {
        mReportWorksheetFull();
        return nullptr;
    }
}

template <typename Block> void freeBlock(Block*& block, const char* assertion) {
    if (block == nullptr) {
        mAssert(assertion, __FILE__, __LINE__);
        return;
    }
    delete block;
    block = nullptr;
}

} // namespace

CmFormatSaveBlock* mSaveColumnFormats(const INT4* columns, INT4 count) {
    return saveBlock<CmFormatSaveBlock>([&](CmFormatSaveBlock& block) {
        for (INT4 i = 0; i < count; ++i) {
            if (CmVariable* variable = create(COLUMN_VARIABLE, columns[i]);
                variable && variable->mIsTemporary())
                variable->mDeriveAutoFormat();
            CmWorkFormat* copy = nullptr;
            query(COLUMN_VARIABLE, columns[i]).mGetFormat()->mClone(&copy);
            block.formats.emplace_back(copy);
        }
    });
}

void mRestoreColumnFormats(const CmFormatSaveBlock* hFormat, const INT4* columns, INT4 count) {
    if (hFormat == nullptr) {
        mAssert("hFormat != NULL", __FILE__, __LINE__);
        return;
    }
    const INT4 n = std::min(count, static_cast<INT4>(hFormat->formats.size()));
    for (INT4 i = 0; i < n; ++i) {
        CmVariable* variable = create(COLUMN_VARIABLE, columns[i]);
        if (variable == nullptr)
            continue;
        const CmWorkFormat& saved = *hFormat->formats[static_cast<size_t>(i)];
        variable->mSetFormatKind(classOfFormat(saved));
        CmWorkFormat& format = *variable->mGetFormat();
        format.mCopySettings(saved);
        if (saved.mGetKind() == FORMAT_NUMERIC) {
            format.mSetDecimals(saved.mGetDecimals());
            format.mSetDigits(saved.mGetDigits());
        } else if (saved.mGetKind() == FORMAT_TIME) {
            UINT4 pattern[3];
            saved.mGetPattern(pattern);
            format.mSetPattern(pattern);
        }
        format.mSetAutoWidth(true);
        variable->mSetChanged(true);
        if (CmWorksheetView* view = g_pCurrentWorksheet->mGetView()) {
            view->mSetColumnWidth(columns[i], format.mGetRealWidth(), false);
            view->mShowColumns(columns[i], columns[i], format.mGetHidden());
        }
    }
}

void mFreeColumnFormats(CmFormatSaveBlock*& hFormat) {
    freeBlock(hFormat, "hFormat != NULL");
}

CmLegalValuesSaveBlock* mSaveLegalValues(const INT4* columns, INT4 count) {
    return saveBlock<CmLegalValuesSaveBlock>([&](CmLegalValuesSaveBlock& block) {
        for (INT4 i = 0; i < count; ++i) {
            const CmVariableData& data = query(COLUMN_VARIABLE, columns[i]).cmVarData;
            CmValueLists lists;
            INT4 n = 0;
            INT4 width = 0;
            data.mGetLegalNumbers(lists.numbers, n);
            data.mGetLegalTexts(lists.texts, n, width);
            block.lists.push_back(std::move(lists));
        }
    });
}

void mRestoreLegalValues(const CmLegalValuesSaveBlock* hLValues, const INT4* columns, INT4 count) {
    if (hLValues == nullptr) {
        mAssert("hLValues != NULL", __FILE__, __LINE__);
        return;
    }
    const INT4 n = std::min(count, static_cast<INT4>(hLValues->lists.size()));
    for (INT4 i = 0; i < n; ++i) {
        CmVariable* variable = create(COLUMN_VARIABLE, columns[i]);
        if (variable == nullptr)
            continue;
        const CmValueLists& lists = hLValues->lists[static_cast<size_t>(i)];
        CmVariableData& data = variable->cmVarData;
        data.mClearLegalValues(false);
        if (!lists.numbers.empty())
            data.mSetLegalNumbers(lists.numbers.data(), static_cast<INT4>(lists.numbers.size()), false);
        if (!lists.texts.empty())
            data.mSetLegalTexts(lists.texts.data(), static_cast<INT4>(lists.texts.size()), false);
    }
}

void mFreeLegalValues(CmLegalValuesSaveBlock*& hLValues) {
    freeBlock(hLValues, "hLValues != NULL");
}

CmValueOrderSaveBlock* mSaveValueOrders(const INT4* columns, INT4 count) {
    return saveBlock<CmValueOrderSaveBlock>([&](CmValueOrderSaveBlock& block) {
        for (INT4 i = 0; i < count; ++i) {
            const CmVariableData& data = query(COLUMN_VARIABLE, columns[i]).cmVarData;
            CmValueLists orders;
            INT4 n = 0;
            INT4 width = 0;
            data.mGetNumericOrder(orders.numbers, n);
            data.mGetTextOrder(orders.texts, n, width);
            block.orders.push_back(std::move(orders));
            block.kinds.push_back(data.mGetValueOrder());
        }
    });
}

void mRestoreValueOrders(const CmValueOrderSaveBlock* hOValues, const INT4* columns, INT4 count) {
    if (hOValues == nullptr) {
        mAssert("hOValues != NULL", __FILE__, __LINE__);
        return;
    }
    const INT4 n = std::min(count, static_cast<INT4>(hOValues->orders.size()));
    for (INT4 i = 0; i < n; ++i) {
        CmVariable* variable = create(COLUMN_VARIABLE, columns[i]);
        if (variable == nullptr)
            continue;
        const CmValueLists& orders = hOValues->orders[static_cast<size_t>(i)];
        CmVariableData& data = variable->cmVarData;
        data.mClearOrders(false);
        if (!orders.numbers.empty())
            data.mSetNumericOrder(orders.numbers.data(), static_cast<INT4>(orders.numbers.size()), false);
        if (!orders.texts.empty())
            data.mSetTextOrder(orders.texts.data(), static_cast<INT4>(orders.texts.size()), false);
        data.mSetValueOrder(hOValues->kinds[static_cast<size_t>(i)]);
    }
}

void mFreeValueOrders(CmValueOrderSaveBlock*& hOValues) {
    freeBlock(hOValues, "hOValues != NULL");
}

// ---- cells formatted by the column's display format ----

namespace {

// The text of row `row` of the column as its format shows it ("" past the end).
std::string formattedCell(INT4 column, INT4 row) {
    const CmVariable& variable = query(COLUMN_VARIABLE, column);
    const CmVariableData& data = variable.cmVarData;
    if (row < 1 || row > data.mGetRowCt())
        return std::string();
    if (data.mGeteDataType() == TEXT_DATA) {
        CmString text;
        data.mGetTextString(row, 1, text);
        return text.str();
    }
    return data.mIsMissing(row, 1) ? std::string("*") : variable.mFormatValue(data.mGetNumeric(row, 1));
}

INT4 toBuffer(const std::string& text, char* buffer, INT4 size) {
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<INT4>(text.size());
}

} // namespace

INT4 mFormatColumnCell(INT4 column, INT4 row, char* buffer, INT4 size) {
    return toBuffer(formattedCell(column, row), buffer, size);
}

INT4 mFormatValueAsColumn(INT4 column, double value, char* buffer, INT4 size) {
    const std::string text =
        value == kMissingValue ? std::string("*") : query(COLUMN_VARIABLE, column).mFormatValue(value);
    return toBuffer(text, buffer, size);
}

INT4 mFormatColumnCellByRef(const INT4& column, const INT4& row, char* field, const INT4& fieldLength) {
    if (field == nullptr || fieldLength <= 0)
        return 0;
    const std::string text = formattedCell(column, row);
    const INT4 n = std::min(static_cast<INT4>(text.size()), fieldLength);
    std::memcpy(field, text.data(), static_cast<size_t>(n));
    std::memset(field + n, ' ', static_cast<size_t>(fieldLength - n));
    return n;
}

std::string mFormatColumnCellRaw(INT4 column, INT4 row) {
    CmVariable* variable = g_pCurrentWorksheet != nullptr
                               ? g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE)
                               : nullptr;
    std::string text;
    if (variable == nullptr) {
        text.assign(static_cast<size_t>(CmWorkFormat::mGetStandardWidth()), ' ');
        return text;
    }
    const INT4 width = variable->mGetDisplayText(row, text);
    if (row > variable->cmVarData.mGetRowCt())
        text.assign(static_cast<size_t>(width), ' ');
    else if (static_cast<INT4>(text.size()) < width)
        text.insert(text.begin(), static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

// ---- refresh after commands ----

void mRefreshChangedColumns(bool all, INT4 column) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    std::vector<INT4> columns;
    if (all || column <= 0) {
        for (INT4 c = 1; c <= worksheet->mGetLastInUse(COLUMN_VARIABLE); ++c)
            columns.push_back(c);
    } else {
        columns.push_back(column);
    }
    bool handled = false;
    for (const INT4 c : columns) {
        CmVariable* variable = worksheet->mFindVariable(c, COLUMN_VARIABLE);
        if (variable == nullptr || variable->mIsTemporary() || !(all || variable->mIsChanged()))
            continue;
        handled = true;
        variable->mSetChanged(false);
        mResetEmptyColumn(c);
        if (!variable->cmVarData.mHasData())
            continue;
        CmWorkFormat& format = *variable->mGetFormat();
        if (!format.mGetAutoFormat())
            format.mSetFlagB(true);
        else if (format.mGetFlagB())
            format.mSetFlagB(false);
        else
            variable->mDeriveAutoFormat();
    }
    // Extremes found while columns were read served the formats just derived, and no more.
    mForgetKnownExtremes();
    if (handled) {
        worksheet->mUpdateUsedRange();
        mSendChangeNotice({.kind = CmChangeKind::Folders, .worksheet = worksheet});
    }
}

// ---- temporary columns ----

INT4 mAllocTempColumnC() {
    INT4 column = -1;
    mAllocTempColumn(column);
    if (column <= 0) {
        mReportWorksheetFull();
        return 0;
    }
    return column;
}

void mFreeTempColumnC(INT4 column) {
    mFreeTempColumn(column);
}

INT4 mCopyVarToTempColumn(const CmVariable& variable) {
    INT4 count = 0;
    std::vector<double> values;
    variable.cmVarData.mCopyNumericValues(1, count, values);
    const INT4 column = mAllocTempColumnC();
    if (column == 0)
        return 0;
    CmVariable* copy = g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE);
    // mSetNumericValues shows the worksheet-full box itself when the store refuses the cells.
    if (copy == nullptr || !copy->cmVarData.mSetNumericValues(count, 1, values.data(), false)) {
        mFreeTempColumnC(column);
        return 0;
    }
    copy->mSetNameUnchecked(variable.mGetName(false));
    return column;
}

// ---- moving columns ----

void mMoveColumns(INT4 kind, const INT4* sources, const INT4* targets, INT4 count) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (kind != COLUMN_VARIABLE) {
        mAssert("FALSE", __FILE__, __LINE__);
        return;
    }
    if (worksheet == nullptr || count <= 0)
        return;
    const bool fromEnd = sources[0] < targets[0];
    for (INT4 k = 0; k < count; ++k) {
        const INT4 i = fromEnd ? count - 1 - k : k;
        const INT4 source = sources[i];
        const INT4 target = targets[i];
        if (source < 1 || source > kColumnLimit || target < 1 || target > kColumnLimit || source == target)
            continue;
        std::unique_ptr<CmVariable> variable = worksheet->mTakeVariable(COLUMN_VARIABLE, source);
        mDeleteVarsAndShift(COLUMN_VARIABLE, source, source);
        if (worksheet->mFindVariable(target, COLUMN_VARIABLE) != nullptr)
            mInsertVarsAfter(COLUMN_VARIABLE, target - 1, 1);
        if (!variable)
            continue;
        CmVariable* moved = variable.release();
        worksheet->mSetVariable(target, moved, COLUMN_VARIABLE);
        moved->mGetFormat()->mSetVarId(&moved->cmVarId);
        worksheet->mSetChangeMark(COLUMN_VARIABLE, target);
        mNoteVarChanged(COLUMN_VARIABLE, target);
    }
    worksheet->mUpdateUsedRange();
}

// ---- resetting and restarting ----

void mResetWorksheetVariables() {
    if (mCIsTempCurrentWorksheet() || mInYieldLoop()) {
        mAssert("mCIsTempCurrentWorksheet( ) == false && !mInYieldLoop( )", __FILE__, __LINE__);
        return;
    }
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    mSendChangeNotice({.kind = CmChangeKind::VariablesReset, .worksheet = worksheet});
    for (const INT4 kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE}) {
        for (INT4 n = worksheet->mGetSlotCount(kind); n >= 1; --n)
            mEraseVariable(kind, n);
    }
    mSetConstant(1000, std::numbers::pi);
    mSetConstant(999, std::numbers::e);
    mSetConstant(998, kMissingValue);
    for (INT4 n = worksheet->mGetSlotCount(MATRIX_VARIABLE); n >= 1; --n)
        mEraseVariable(MATRIX_VARIABLE, n);
    mCompactCellStore(g_CellStore);
    worksheet->mUpdateUsedRange();
}

namespace {
constinit CmEngineRestartHooks s_restartHooks{};
} // namespace

void mSetEngineRestartHooks(const CmEngineRestartHooks& hooks) {
    s_restartHooks = hooks;
}

INT4 mRestartEngine() {
    if (s_restartHooks.mayRestart != nullptr && !s_restartHooks.mayRestart())
        return 0;
    // The session's reset empties the store: the current worksheet's data goes to its objects
    // first and comes back afterwards, so that no variable is left pointing at lost cells.
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet != nullptr && !mCIsTempCurrentWorksheet() && !worksheet->mMoveOutOfStore())
        return 0;
    if (s_restartHooks.resetSession != nullptr)
        s_restartHooks.resetSession();
    if (worksheet != nullptr && !mCIsTempCurrentWorksheet() && !worksheet->mMoveIntoStore(true))
        return 0;
    if (s_restartHooks.afterRestart != nullptr)
        s_restartHooks.afterRestart();
    return 1;
}
