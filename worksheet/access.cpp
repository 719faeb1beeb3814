#include "worksheet/access.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/string_manip.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/user_break.h"
#include "services/yield_loop.h"
#include "worksheet/display_format.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_names.h"
#include "worksheet/quiet_writes.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/window/worksheet_empty.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr INT4 kMaxTextChars = 80;

void reportWorksheetFull() {
    mMessageBox(MSG_WORKSHEET_FULL, nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

// Writers run only while no other worksheet is temporarily current and the yield loop is idle.
void checkWriter() {
    if (mCIsTempCurrentWorksheet() || mInYieldLoop())
        mAssert("mCIsTempCurrentWorksheet( ) == false && mInYieldLoop() == false", "BookC", 0);
}

// The command changes a variable of the worksheet: unless it is a temporary column, the user's
// break no longer stops it (services/user_break.h).
void noteStoring(INT4 kind, INT4 number) {
    if (mIsStoring() || !mBreakCatcherActive() || g_pCurrentWorksheet == nullptr)
        return;
    const CmVariable* variable = g_pCurrentWorksheet->mFindVariable(number, kind);
    if (variable == nullptr || !variable->mIsTemporary())
        mBeginStoring();
}

INT4 limitOf(INT4 kind) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return kMaxConstants;
    case COLUMN_VARIABLE:
        return kMaxColumns;
    case MATRIX_VARIABLE:
        return kMaxMatrices;
    default:
        return 0;
    }
}

bool validVar(INT4 kind, INT4 number) {
    return number >= 1 && number <= limitOf(kind);
}

// Cells are read through the variable objects instead of the store.
bool mustUseObjects() {
    CmWorksheet* current = g_pCurrentWorksheet;
    if (mCIsTempCurrentWorksheet())
        return true;
    CmWorkBook& book = mGetWorkBook();
    if (book.mFind(current->mGetOwner()) != current)
        return true;
    return book.mIsDataDeferred(current);
}

CmVariable* findVar(INT4 kind, INT4 number) {
    if (g_pCurrentWorksheet == nullptr || !validVar(kind, number))
        return nullptr;
    return g_pCurrentWorksheet->mFindVariable(number, kind);
}

CmVariable* getVar(INT4 kind, INT4 number) {
    if (g_pCurrentWorksheet == nullptr || !validVar(kind, number))
        return nullptr;
    return g_pCurrentWorksheet->mGetVariable(number, kind);
}

INT4 cellsPerRow(INT4 width) {
    return width > 0 ? (width - 1) / 8 + 1 : 1;
}

INT4 rowCountOf(const VarStorage& s) {
    return s.offset == 0 ? 0 : s.cells / cellsPerRow(s.width);
}

// After a write into a column's cells: the move-out copies it, the worksheet is modified, the
// data window and the DDE links learn of it, and its missing count must be counted again.
void noteColumnWritten(INT4 column) {
    mNoteVarChanged(COLUMN_VARIABLE, column);
    g_pCurrentWorksheet->mNoteColumnDataChanged(column);
    if (CmVariable* variable = findVar(COLUMN_VARIABLE, column))
        variable->cmVarData.mSetMissingCt(-1);
}

// After a write of one cell: as above, but a missing count already known stays known, moved by
// the one cell's change, so that a statement that sets one row of a long column does not have the
// whole column counted again at its end. A value too large for the data (which the end of the
// command turns into the missing value, with a note) leaves the count to be counted then.
void noteCellWritten(INT4 column, double before, double after) {
    // The variable's change mark and the column's data notice go with the variable's notice.
    mNoteVarChanged(COLUMN_VARIABLE, column);
    CmVariable* variable = findVar(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return;
    CmVariableData& data = variable->cmVarData;
    const INT4 missing = data.mGetMissingCt(false);
    if (missing < 0)
        return;
    if (mIsTooLargeForData(before) || mIsTooLargeForData(after)) {
        data.mSetMissingCt(-1);
        return;
    }
    data.mSetMissingCt(missing + (after == kMissingValue ? 1 : 0) - (before == kMissingValue ? 1 : 0));
}

// A resize that moved a block compacts the store to reclaim the old one, but only while the store
// held nothing but settled blocks: a compaction would discard the work areas and quoted texts of
// a running command. Otherwise the old block stays garbage until the end of the command. A block
// kept or grown in place leaves nothing to reclaim.
bool storeIsSettled() {
    return g_CellStoreState.mark == g_CellStoreState.top;
}

void compactWhenMoved(bool settled, INT4 oldOffset, INT4 newOffset) {
    if (settled && oldOffset != 0 && oldOffset != newOffset)
        mCompactCellStore(g_CellStore);
}

void fillMissing(INT4 first, INT4 last) {
    for (INT4 cell = first; cell <= last; ++cell)
        g_CellStore.setReal(cell, kMissingValue);
}

// A name or identifier label of (kind, number) in `size` bytes of `buffer`.
INT4 formatLabel(INT4 kind, INT4 number, INT4 size, char* buffer, INT4 labelFlags, INT4 formatFlags) {
    if (buffer == nullptr || size < 1)
        return 0;
    CmString label;
    if (const CmVariable* variable = findVar(kind, number)) {
        variable->mFormatName(size, label, labelFlags, 0);
    } else if (validVar(kind, number)) {
        // An absent variable is unnamed: only its identifier can show.
        const CmColumnVariable column(number, 0);
        const CmConstantVariable constant(number, 0);
        const CmMatrixVariable matrix(number, 0);
        const CmVariable& stand = kind == COLUMN_VARIABLE     ? static_cast<const CmVariable&>(column)
                                  : kind == CONSTANT_VARIABLE ? static_cast<const CmVariable&>(constant)
                                                              : static_cast<const CmVariable&>(matrix);
        stand.mFormatName(size, label, labelFlags, 0);
    }
    std::string text = label.str();
    text.resize(std::min<size_t>(text.size(), static_cast<size_t>(size) - 1));
    std::vector<char> field(static_cast<size_t>(size) + 1, '\0');
    std::memcpy(field.data(), text.data(), text.size());
    if (formatFlags != 0)
        mFormatString(field.data(), size - 1, formatFlags, false);
    const size_t length = std::min(std::strlen(field.data()), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, field.data(), length);
    buffer[length] = '\0';
    return static_cast<INT4>(length);
}

} // namespace

// ---- cells ----

double mGetNumericCell(INT4 column, INT4 row) {
    const CmVariable* variable = findVar(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return kMissingValue;
    if (mustUseObjects())
        return variable->cmVarData.mGetNumeric(row, 1);
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (row < 1 || row > rowCountOf(s) || s.width > 0) {
        mAssert("i4Row <= mGetRCRowCt( VT_COL, i4Col )", "BookC", 0);
        return kMissingValue;
    }
    return g_CellStore.real(s.offset + row);
}

bool mGetNumericCells(INT4 column, INT4 firstRow, INT4 count, double* values) {
    const CmVariable* variable = findVar(COLUMN_VARIABLE, column);
    if (variable == nullptr || firstRow < 1 || count < 0 || (count > 0 && values == nullptr))
        return false;
    if (mustUseObjects()) {
        if (variable->cmVarData.mGetTextWidth() > 0 || firstRow - 1 + count > variable->cmVarData.mGetRowCt())
            return false;
        for (INT4 i = 0; i < count; ++i)
            values[i] = variable->cmVarData.mGetNumeric(firstRow + i, 1);
        return true;
    }
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width > 0 || int64_t{firstRow} - 1 + count > rowCountOf(s))
        return false;
    if (count > 0)
        std::memcpy(values, g_CellStore.at(s.offset + firstRow),
                    static_cast<std::size_t>(count) * sizeof(double));
    return true;
}

double mGetNumericMatrixCell(INT4 matrix, INT4 row, INT4 col) {
    const CmVariable* variable = findVar(MATRIX_VARIABLE, matrix);
    if (variable == nullptr)
        return kMissingValue;
    if (mustUseObjects())
        return variable->cmVarData.mGetNumeric(row, col);
    const VarStorage s = mGetVarStorage(MATRIX_VARIABLE, matrix);
    const INT4 rows = s.cols > 0 ? s.cells / s.cols : 0;
    if (row < 1 || row > rows) {
        mAssert("i4Row <= i4RowCt", "BookC", 0);
        return kMissingValue;
    }
    if (col < 1 || col > s.cols) {
        mAssert("i4Col <= mGetRCColCt( VT_MAT, i4Matrix )", "BookC", 0);
        return kMissingValue;
    }
    return g_CellStore.real(mElementIndex(s.offset, rows, row, col));
}

INT4 mGetAlphaCell(INT4 column, INT4 row, INT4, char* buffer, INT4 size) {
    if (buffer == nullptr || size < 1)
        return 0;
    buffer[0] = '\0';
    const CmVariable* variable = findVar(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return 0;
    if (mustUseObjects())
        return variable->cmVarData.mGetText(row, 1, buffer, size);
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width <= 0 || row < 1 || row > rowCountOf(s))
        return 0;
    const INT4 perRow = cellsPerRow(s.width);
    const char* first = g_CellStore.text(s.offset + (row - 1) * perRow + 1);
    INT4 length = std::min(s.width, perRow * 8);
    while (length > 0 && (first[length - 1] == ' ' || first[length - 1] == '\0'))
        --length;
    const INT4 copied = std::min(length, size - 1);
    std::memcpy(buffer, first, static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return length;
}

bool mSetNumericCell(INT4 column, INT4 row, double value) {
    noteStoring(COLUMN_VARIABLE, column);
    checkWriter();
    if (!validVar(COLUMN_VARIABLE, column) || row < 1 || g_pCurrentWorksheet == nullptr)
        return false;
    if (mustUseObjects())
        return getVar(COLUMN_VARIABLE, column)->cmVarData.mSetNumeric(row, 1, value, true);
    VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    // A number never goes into the cells of a text row.
    if (s.width > 0)
        return false;
    if (row > s.cells) {
        if (!mResizeNumericCol(column, row))
            return false;
        s = mGetVarStorage(COLUMN_VARIABLE, column);
    }
    const double before = g_CellStore.real(s.offset + row);
    g_CellStore.setReal(s.offset + row, value);
    noteCellWritten(column, before, value);
    return true;
}

bool mSetNumericCells(INT4 column, INT4 firstRow, INT4 count, const double* values) {
    noteStoring(COLUMN_VARIABLE, column);
    checkWriter();
    if (!validVar(COLUMN_VARIABLE, column) || firstRow < 1 || count < 0 || values == nullptr ||
        g_pCurrentWorksheet == nullptr)
        return false;
    if (count == 0)
        return true;
    const INT4 last = firstRow + count - 1;
    if (mustUseObjects()) {
        CmVariable* variable = getVar(COLUMN_VARIABLE, column);
        for (INT4 i = 0; i < count; ++i)
            if (!variable->cmVarData.mSetNumeric(firstRow + i, 1, values[i], true))
                return false;
        return true;
    }
    VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.width > 0)
        return false;
    if (last > s.cells) {
        if (!mResizeNumericCol(column, last))
            return false;
        s = mGetVarStorage(COLUMN_VARIABLE, column);
    }
    std::memcpy(g_CellStore.at(s.offset + firstRow), values, static_cast<size_t>(count) * sizeof(double));
    noteColumnWritten(column);
    return true;
}

bool mSetNumericMatrixCell(INT4 matrix, INT4 row, INT4 col, double value) {
    noteStoring(MATRIX_VARIABLE, matrix);
    checkWriter();
    if (!validVar(MATRIX_VARIABLE, matrix) || row < 1 || col < 1 || g_pCurrentWorksheet == nullptr)
        return false;
    if (mustUseObjects())
        return getVar(MATRIX_VARIABLE, matrix)->cmVarData.mSetNumeric(row, col, value, false);
    VarStorage s = mGetVarStorage(MATRIX_VARIABLE, matrix);
    INT4 rows = s.cols > 0 ? s.cells / s.cols : 0;
    if (row > rows || col > s.cols) {
        if (!mResizeNumericMatrix(matrix, std::max(row, rows), std::max(col, s.cols)))
            return false;
        s = mGetVarStorage(MATRIX_VARIABLE, matrix);
        rows = s.cells / s.cols;
    }
    g_CellStore.setReal(mElementIndex(s.offset, rows, row, col), value);
    mNoteVarChanged(MATRIX_VARIABLE, matrix);
    getVar(MATRIX_VARIABLE, matrix)->cmVarData.mSetMissingCt(-1);
    return true;
}

bool mSetAlphaCell(INT4 column, INT4 row, const char* text) {
    noteStoring(COLUMN_VARIABLE, column);
    checkWriter();
    if (!validVar(COLUMN_VARIABLE, column) || row < 1 || text == nullptr || g_pCurrentWorksheet == nullptr)
        return false;
    if (mustUseObjects())
        return getVar(COLUMN_VARIABLE, column)->cmVarData.mSetTextFromChars(row, 1, text, true);
    // A text cell holds at most 80 characters; longer texts are cut.
    const INT4 length = static_cast<INT4>(std::min<size_t>(std::strlen(text), kMaxTextChars));
    VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    const INT4 rows = s.width > 0 ? rowCountOf(s) : s.cells;
    if (s.width <= 0 || length > s.width || row > rows) {
        if (!mResizeAlphaCol(column, std::max(row, rows), std::max({length, s.width, 1})))
            return false;
        s = mGetVarStorage(COLUMN_VARIABLE, column);
    }
    const INT4 perRow = cellsPerRow(s.width);
    char* first = g_CellStore.text(s.offset + (row - 1) * perRow + 1);
    std::memset(first, ' ', static_cast<size_t>(perRow) * 8);
    std::memcpy(first, text, static_cast<size_t>(length));
    noteColumnWritten(column);
    return true;
}

// ---- storage ----

bool mAllocateColumn(INT4 column, INT4 rows, INT4 reuseFlags, INT4 noticeFlags) {
    checkWriter();
    if (!validVar(COLUMN_VARIABLE, column) || g_pCurrentWorksheet == nullptr)
        return false;
    mAllocColumnStorage(rows, column, noticeFlags, (reuseFlags & 2) != 0 ? 0 : 1, g_CellStore);
    return mGetErrorCount() == 0;
}

bool mAllocateMatrix(INT4 matrix, INT4 rows, INT4 cols, INT4 flags) {
    checkWriter();
    if (!validVar(MATRIX_VARIABLE, matrix) || g_pCurrentWorksheet == nullptr)
        return false;
    mAllocMatrixStorage(rows, cols, matrix, 0, (flags & 2) != 0 ? 0 : 1, g_CellStore);
    return mGetErrorCount() == 0;
}

bool mAllocateAlphaColumn(INT4 column, INT4 rows, INT4 width) {
    checkWriter();
    if (!validVar(COLUMN_VARIABLE, column) || g_pCurrentWorksheet == nullptr)
        return false;
    mAllocTextColumnStorage(rows, width, column, g_CellStore);
    return mGetErrorCount() == 0;
}

bool mResizeNumericCol(INT4 column, INT4 rows) {
    noteStoring(COLUMN_VARIABLE, column);
    if (!validVar(COLUMN_VARIABLE, column) || rows < 0 || g_pCurrentWorksheet == nullptr)
        return false;
    const bool settled = storeIsSettled();
    const VarStorage old = mGetVarStorage(COLUMN_VARIABLE, column);
    // The cells of a text column hold no numbers to keep.
    const INT4 oldRows = old.width > 0 ? 0 : old.cells;
    if (!mAllocateColumn(column, rows, 2, ALLOC_KEEP_FORMAT | ALLOC_NO_NOTICE)) {
        reportWorksheetFull();
        return false;
    }
    const VarStorage now = mGetVarStorage(COLUMN_VARIABLE, column);
    const INT4 kept = std::min(oldRows, rows);
    if (now.offset != old.offset && kept > 0)
        std::memmove(g_CellStore.at(now.offset + 1), g_CellStore.at(old.offset + 1),
                     static_cast<size_t>(kept) * 8);
    fillMissing(now.offset + kept + 1, now.offset + rows);
    // A count of missing values known before stays known when rows were only added, each of them
    // missing, so that the end of the command need not count the column again (a macro loop
    // that fills a column row after row would count it at every turn).
    if (old.width == 0 && old.missing >= 0 && old.cells > 0 && rows >= old.cells)
        mSetRCMissingCt(COLUMN_VARIABLE, column, old.missing + (rows - old.cells));
    compactWhenMoved(settled, old.offset, now.offset);
    return true;
}

bool mResizeNumericMatrix(INT4 matrix, INT4 rows, INT4 cols) {
    noteStoring(MATRIX_VARIABLE, matrix);
    if (!validVar(MATRIX_VARIABLE, matrix) || rows < 0 || cols < 0 || g_pCurrentWorksheet == nullptr)
        return false;
    const bool settled = storeIsSettled();
    const VarStorage old = mGetVarStorage(MATRIX_VARIABLE, matrix);
    const INT4 oldRows = old.cols > 0 ? old.cells / old.cols : 0;
    if (!mAllocateMatrix(matrix, rows, cols, 3)) {
        reportWorksheetFull();
        return false;
    }
    const VarStorage now = mGetVarStorage(MATRIX_VARIABLE, matrix);
    const INT4 kept = std::min(oldRows, rows) * std::min(old.cols, cols);
    if (now.offset != old.offset && kept > 0)
        std::memmove(g_CellStore.at(now.offset + 1), g_CellStore.at(old.offset + 1),
                     static_cast<size_t>(kept) * 8);
    fillMissing(now.offset + kept + 1, now.offset + now.cells);
    compactWhenMoved(settled, old.offset, now.offset);
    return true;
}

bool mResizeAlphaCol(INT4 column, INT4 rows, INT4 width) {
    noteStoring(COLUMN_VARIABLE, column);
    if (!validVar(COLUMN_VARIABLE, column) || rows < -1 || g_pCurrentWorksheet == nullptr)
        return false;
    if (width != -1 && (width < 1 || width > kMaxTextChars))
        return false;
    const bool settled = storeIsSettled();
    const VarStorage old = mGetVarStorage(COLUMN_VARIABLE, column);
    const bool wasText = old.width > 0;
    const INT4 oldRows = wasText ? rowCountOf(old) : old.cells;
    const INT4 newRows = rows == -1 ? oldRows : rows;
    const INT4 newWidth = width == -1 ? std::max(old.width, 1) : width;
    if (!mAllocateAlphaColumn(column, newRows, newWidth)) {
        reportWorksheetFull();
        return false;
    }
    const VarStorage now = mGetVarStorage(COLUMN_VARIABLE, column);
    const INT4 oldPerRow = cellsPerRow(old.width);
    const INT4 newPerRow = cellsPerRow(newWidth);
    // Released blocks stay readable until the next compaction: the old rows are copied from there.
    const INT4 keptChars = wasText ? std::min(old.width, newWidth) : 0;
    for (INT4 r = 1; r <= newRows; ++r) {
        char* target = g_CellStore.text(now.offset + (r - 1) * newPerRow + 1);
        std::memset(target, ' ', static_cast<size_t>(newPerRow) * 8);
        if (r <= oldRows && keptChars > 0)
            std::memcpy(target, g_CellStore.text(old.offset + (r - 1) * oldPerRow + 1),
                        static_cast<size_t>(keptChars));
    }
    compactWhenMoved(settled, old.offset, now.offset);
    return true;
}

void mEraseVariable(INT4 kind, INT4 number) {
    noteStoring(kind, number);
    checkWriter();
    if (validVar(kind, number))
        mDropVariable(kind, number);
}

void mEraseData(INT4 kind, INT4 number) {
    checkWriter();
    if (validVar(kind, number))
        mDropVariableData(kind, number);
}

// ---- counts and properties ----

INT4 mGetRCRowCt(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    if (variable == nullptr)
        return 0;
    return kind == CONSTANT_VARIABLE ? 1 : variable->cmVarData.mGetRowCt();
}

INT4 mGetRCColCt(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    if (variable == nullptr)
        return 0;
    return kind == MATRIX_VARIABLE ? variable->cmVarData.mGetColCt() : 1;
}

INT4 mGetRCCharCt(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr ? std::max(variable->cmVarData.mGetTextWidth(), 0) : 0;
}

INT4 mGetRCMissingCt(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr ? variable->cmVarData.mGetMissingCt(false) : 0;
}

void mSetRCMissingCt(INT4 kind, INT4 number, INT4 count) {
    if (CmVariable* variable = getVar(kind, number))
        variable->cmVarData.mSetMissingCt(count);
}

INT4 UpdateMissing(INT4 column) {
    CmVariable* variable = findVar(COLUMN_VARIABLE, column);
    if (variable == nullptr || variable->cmVarData.mGetMissingCt(false) >= 0)
        return 0;
    CmVariableData& data = variable->cmVarData;
    const INT4 rows = data.mGetRowCt();
    INT4 missing = 0;
    INT4 converted = 0;
    if (data.mGeteDataType() == TEXT_DATA) {
        char text[kMaxTextChars + 1];
        for (INT4 r = 1; r <= rows; ++r)
            missing += mGetAlphaCell(column, r, 0, text, sizeof text) < 1 ? 1 : 0;
    } else if (mustUseObjects()) {
        for (INT4 r = 1; r <= rows; ++r) {
            const double v = data.mGetNumeric(r, 1);
            if (mIsTooLargeForData(v)) {
                data.mSetNumeric(r, 1, kMissingValue, false);
                ++converted;
            }
            missing += mIsMissingNumber(v) ? 1 : 0;
        }
    } else {
        const INT4 offset = data.mGetStoreOffset();
        // One tight pass over the column's cells; the rare missing or too large value takes the
        // branch.
        for (INT4 cell = offset + 1; offset != 0 && cell <= offset + rows; ++cell) {
            const double v = g_CellStore.real(cell);
            if (!(std::fabs(v) >= kBigValue || v == kMissingValue))
                continue;
            if (mIsTooLargeForData(v)) {
                g_CellStore.setReal(cell, kMissingValue);
                ++converted;
            }
            missing += mIsMissingNumber(v) ? 1 : 0;
        }
        if (converted > 0)
            mNoteVarChanged(COLUMN_VARIABLE, column);
    }
    data.mSetMissingCt(missing);
    return converted;
}

INT4 mGetRCLastInUse(INT4 kind) {
    for (INT4 n = limitOf(kind); n >= 1; --n) {
        const CmVariable* variable = findVar(kind, n);
        if (variable != nullptr && variable->mIsInUse())
            return n;
    }
    return 0;
}

INT4 mGetVarInUseCt(INT4 kind) {
    const INT4 last = mGetRCLastInUse(kind);
    INT4 count = 0;
    for (INT4 n = 1; n <= last; ++n)
        count += mIsRCVarInUse(kind, n);
    return count;
}

INT4 mIsRCVarEmpty(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable == nullptr || variable->cmVarData.mIsEmpty() ? 1 : 0;
}

INT4 mIsRCVarInUse(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr && variable->mIsInUse() ? 1 : 0;
}

INT4 mIsRCVarAlpha(INT4 kind, INT4 number) {
    return mGetRCCharCt(kind, number) > 0 ? 1 : 0;
}

INT4 mIsVarNamed(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr && !variable->mGetName(false).IsEmpty() ? 1 : 0;
}

INT4 mGetAvailable(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return (variable != nullptr ? variable->mGetAvailable() : mGetDefaultVariable().mGetAvailable()) ? 1 : 0;
}

INT4 mGetVarLabel(INT4 kind, INT4 number, INT4 size, char* buffer, INT4 labelFlags, INT4 formatFlags) {
    return formatLabel(kind, number, size, buffer, labelFlags, formatFlags);
}

INT4 mGetLongVarLabel(INT4 kind, INT4 number, INT4 size, char* buffer, INT4 labelFlags, INT4 formatFlags) {
    return formatLabel(kind, number, size, buffer, labelFlags, formatFlags);
}

INT4 mSetVarLabel(INT4 kind, INT4 number, const char* text, INT4 makeUnique, INT4 last) {
    CmVariable* variable = getVar(kind, number);
    if (g_pCurrentWorksheet == nullptr)
        return 1;
    if (variable == nullptr || text == nullptr)
        return 0;
    const bool result = variable->mSetLabel(CmString(text), true, makeUnique != 0, false, last != 0);
    variable->mSetMacroName(false);
    return result ? 1 : 0;
}

INT4 mIsLabelUsed(const char* name, INT4* kind, INT4* number) {
    INT4 foundKind = 0;
    INT4 foundNumber = 0;
    CmVariableId holder;
    if (g_pCurrentWorksheet != nullptr && name != nullptr &&
        !g_pCurrentWorksheet->mGetLabelMgr().mIsNameFree(CmString(name), CmVariableId(), holder)) {
        foundKind = holder.mGeteVariable();
        foundNumber = holder.mGetNumber();
    }
    if (kind != nullptr)
        *kind = foundKind;
    if (number != nullptr)
        *number = foundNumber;
    return foundNumber != 0 ? 1 : 0;
}

// ---- constants ----

namespace {
bool holdsFixedNumber(const CmVariable& variable) {
    const CmWorkFormat* format = variable.mGetFormat();
    return format != nullptr && format->mGetKind() == FORMAT_NUMERIC && format->mGetStyle() == STYLE_FIXED &&
           variable.cmVarData.mHoldsConstantNumber();
}
} // namespace

INT4 mGetConstant(INT4 constant, double* value) {
    double v = kEmptyMarker;
    if (const CmVariable* variable = findVar(CONSTANT_VARIABLE, constant)) {
        const CmVariableData& data = variable->cmVarData;
        v = data.mHoldsConstantNumber() ? data.mConstantNumber()
            : data.mGetTextWidth() == 0 ? data.mGetNumeric(1, 1)
                                        : kEmptyMarker;
    }
    INT4 result = v != kEmptyMarker ? 1 : 0;
    if (result == 0 && constant >= 998 && constant <= 1000) {
        v = constant == 998 ? kMissingValue : constant == 999 ? g_EngineConstants.e : g_EngineConstants.pi;
        result = 1;
    }
    if (value != nullptr)
        *value = v;
    return result;
}

bool mGetHeldConstantNumber(INT4 constant, double& value) {
    const CmVariable* variable = findVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr || !variable->cmVarData.mHoldsConstantNumber())
        return false;
    value = variable->cmVarData.mConstantNumber();
    return true;
}

void mSetConstant(INT4 constant, double value) {
    noteStoring(CONSTANT_VARIABLE, constant);
    checkWriter();
    if ((constant == 998 && value == kMissingValue) || (constant == 999 && value == g_EngineConstants.e) ||
        (constant == 1000 && value == g_EngineConstants.pi))
        return;
    // A constant that holds a number shown in the fixed style (one set before, at every turn of
    // a macro's loop) only takes the new value: its format, its place and its kind stay, and of
    // what the project manager lists for it only the value changed.
    if (CmVariable* held = findVar(CONSTANT_VARIABLE, constant); held != nullptr && holdsFixedNumber(*held)) {
        g_pCurrentWorksheet->mNoteVariableInUse(constant, CONSTANT_VARIABLE);
        held->cmVarData.mSetConstantNumber(value);
        mNoteConstantValueChanged(constant);
        return;
    }
    CmVariable* variable = getVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr)
        return;
    variable->cmVarData.mSetNumericValues(1, 1, &value, false);
    variable->mSetFormatKind(CLASS_FIXED);
    mNoteVarChanged(CONSTANT_VARIABLE, constant);
}

INT4 mGetAlphaConstant(INT4 constant, INT4 size, char* buffer) {
    const CmVariable* variable = findVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr || variable->cmVarData.mGetTextWidth() <= 0)
        return 0;
    if (buffer == nullptr || size < variable->cmVarData.mGetTextWidth()) {
        mAssert("false", "BookC", 0);
        return 1;
    }
    variable->cmVarData.mGetText(1, 1, buffer, size);
    return 1;
}

void mSetAlphaConstant(INT4 constant, const char* text) {
    noteStoring(CONSTANT_VARIABLE, constant);
    checkWriter();
    CmVariable* variable = getVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr || text == nullptr)
        return;
    variable->cmVarData.mFreeBuffers();
    variable->cmVarData.mSetTextFromChars(1, 1, text, false);
    variable->mSetFormatKind(CLASS_TEXT);
    mNoteVarChanged(CONSTANT_VARIABLE, constant);
}

// ---- by-reference twins ----

INT4 mGetRCRowCtByRef(const INT4& kind, const INT4& number) {
    return mGetRCRowCt(kind, number);
}
INT4 mGetRCColCtByRef(const INT4& kind, const INT4& number) {
    return mGetRCColCt(kind, number);
}
INT4 mGetRCCharCtByRef(const INT4& kind, const INT4& number) {
    return mGetRCCharCt(kind, number);
}
INT4 mGetRCMissingCtByRef(const INT4& kind, const INT4& number) {
    return mGetRCMissingCt(kind, number);
}
void mSetRCMissingCtByRef(const INT4& kind, const INT4& number, const INT4& count) {
    mSetRCMissingCt(kind, number, count);
}

INT4 mGetVarCellCt(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr ? variable->cmVarData.mGetSize() : 0;
}

INT4 mGetVarOffset(INT4 kind, INT4 number) {
    const CmVariable* variable = findVar(kind, number);
    return variable != nullptr ? variable->cmVarData.mGetStoreOffset() : 0;
}

INT4 mGetVarCellCtByRef(const INT4& kind, const INT4& number) {
    return mGetVarCellCt(kind, number);
}
INT4 mGetVarOffsetByRef(const INT4& kind, const INT4& number) {
    return mGetVarOffset(kind, number);
}

void mSetVarOffset(INT4 kind, INT4 number, INT4 offset) {
    if (CmVariable* variable = getVar(kind, number))
        variable->cmVarData.mSetOffset(offset);
}

void mSetVarCellCt(INT4 kind, INT4 number, INT4 cells) {
    if (CmVariable* variable = getVar(kind, number))
        variable->cmVarData.mSetCellCt(cells);
}

void mSetVarColCt(INT4 kind, INT4 number, INT4 cols) {
    if (CmVariable* variable = getVar(kind, number))
        variable->cmVarData.mSetColCt(cols);
}

void mSetVarCharCt(INT4 kind, INT4 number, INT4 width) {
    CmVariable* variable = getVar(kind, number);
    if (variable == nullptr)
        return;
    CmVariableData& data = variable->cmVarData;
    const bool wasText = data.mGetTextWidth() > 0;
    data.mSetTextWidth(width);
    if (kind != COLUMN_VARIABLE)
        return;
    if (width > 0) {
        variable->mSetFormatKind(CLASS_TEXT);
    } else if (wasText) {
        // Text becomes numbers: the value orders go, a numeric style or date/time stays.
        data.mClearOrders(false);
        const INT4 displayClass =
            variable->mGetFormat() != nullptr ? variable->mGetFormatClass() : CLASS_NONE;
        if (displayClass != CLASS_EXPONENTIAL && displayClass != CLASS_DATETIME)
            variable->mSetFormatKind(CLASS_FIXED);
    }
}

void mSetVarOffsetByRef(const INT4& kind, const INT4& number, const INT4& offset) {
    mSetVarOffset(kind, number, offset);
}
void mSetVarCellCtByRef(const INT4& kind, const INT4& number, const INT4& cells) {
    mSetVarCellCt(kind, number, cells);
}
void mSetVarColCtByRef(const INT4& kind, const INT4& number, const INT4& cols) {
    mSetVarColCt(kind, number, cols);
}
void mSetVarCharCtByRef(const INT4& kind, const INT4& number, const INT4& width) {
    mSetVarCharCt(kind, number, width);
}

INT4 mVarExists(INT4 kind, INT4 number) {
    return findVar(kind, number) != nullptr ? 1 : 0;
}
INT4 mIsVarNamedByRef(const INT4& kind, const INT4& number) {
    return mIsVarNamed(kind, number);
}
INT4 mIsRCVarInUseByRef(const INT4& kind, const INT4& number) {
    return mIsRCVarInUse(kind, number);
}
INT4 mVarExistsByRef(const INT4& kind, const INT4& number) {
    return mVarExists(kind, number);
}
INT4 mGetConstantByRef(const INT4& constant, double& value) {
    return mGetConstant(constant, &value);
}
void mSetConstantByRef(const INT4& constant, const double& value) {
    mSetConstant(constant, value);
}

INT4 mGetAlphaConstantByRef(const INT4& constant, char* field, const INT4& fieldLength, INT4& length) {
    length = 0;
    if (field == nullptr || fieldLength < 1)
        return 0;
    std::memset(field, ' ', static_cast<size_t>(fieldLength));
    char text[121] = {};
    if (mGetAlphaConstant(constant, sizeof text, text) == 0)
        return 0;
    length = static_cast<INT4>(std::min<size_t>(std::strlen(text), static_cast<size_t>(fieldLength)));
    std::memcpy(field, text, static_cast<size_t>(length));
    return 1;
}

void mSetAlphaConstantByRef(const INT4& constant, const char* text, const INT4& length) {
    if (text == nullptr || length < 0)
        return;
    mSetAlphaConstant(constant, std::string(text, static_cast<size_t>(length)).c_str());
}

INT4 mIsConstantTextByRef(const INT4& constant) {
    return mGetRCCharCt(CONSTANT_VARIABLE, constant) > 0 ? 1 : 0;
}

INT4 UpdateMissingByRef(const INT4& column) {
    return UpdateMissing(column);
}

INT4 mGetAlphaCellLength(INT4 column, INT4 row) {
    char text[121];
    return mGetAlphaCell(column, row, 0, text, sizeof text);
}

INT4 mAllocateWorkArea(INT4 count, INT4 mode) {
    INT4 index = 0;
    mAllocWorkArea(count, mode, index);
    return index;
}

INT4 mGetRCCellsPerRow(INT4 kind, INT4 number) {
    return mGetCellsPerRow(kind, number);
}

void mEraseColumnC(INT4 column) {
    mEraseVariable(COLUMN_VARIABLE, column);
}

void mGetVarLabelString(INT4 kind, INT4 number, CmString& label, INT4 labelFlags, INT4 formatFlags) {
    char text[33];
    mGetVarLabel(kind, number, sizeof text, text, labelFlags, formatFlags);
    label = text;
}

// ---- the variable data's store calls ----

namespace {

INT4 getAlphaCellText(INT4 column, INT4 row, std::string& text) {
    char buffer[kMaxTextChars + 1];
    const INT4 length = mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
    text = buffer;
    return length;
}

bool setAlphaCellText(INT4 column, INT4 row, const std::string& text) {
    return mSetAlphaCell(column, row, text.c_str());
}

// The variable data keeps its own formats and notices.
bool allocateColumnQuietly(INT4 column, INT4 rows) {
    return mAllocateColumn(column, rows, 0, ALLOC_KEEP_FORMAT | ALLOC_NO_NOTICE);
}

bool allocateMatrixFresh(INT4 matrix, INT4 rows, INT4 cols) {
    return mAllocateMatrix(matrix, rows, cols, 0);
}

} // namespace

constexpr VariableStoreCalls kCellStoreCalls = {.mSetNumericCell = mSetNumericCell,
                                                .mSetNumericMatrixCell = mSetNumericMatrixCell,
                                                .mGetAlphaCell = getAlphaCellText,
                                                .mSetAlphaCell = setAlphaCellText,
                                                .mAllocateColumn = allocateColumnQuietly,
                                                .mAllocateAlphaColumn = mAllocateAlphaColumn,
                                                .mAllocateMatrix = allocateMatrixFresh,
                                                .mResizeNumericCol = mResizeNumericCol,
                                                .mResizeNumericMatrix = mResizeNumericMatrix,
                                                .mResizeAlphaCol = mResizeAlphaCol};

VariableStoreCalls g_VariableStoreCalls = kCellStoreCalls;

// ---- change notices for class code ----

void mNoteVarChangedC(INT4 kind, INT4 number) {
    mNoteVarChanged(kind, number);
}

void mClearWorksheetModified() {
    mMarkWorksheetUnmodified();
}

void mSetWorksheetModifiedC() {
    mMarkWorksheetModified();
}

// ---- the callback table of add-in libraries ----

namespace {
// A quiet store grows a column only while it stays far from the limits, where the ordinary store
// reports what it cannot do.
constexpr INT4 kMaxQuietRows = 100000000;
constexpr INT4 kQuietRoom = 4096;
} // namespace

const double* CmQuietWrites::constantValue(INT4 constant) const {
    CmVariable* variable = findVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr || !variable->cmVarData.mHoldsConstantNumber())
        return nullptr;
    return variable->cmVarData.mConstantNumberCell();
}

CmQuietConstant* CmQuietWrites::constant(INT4 constant) {
    for (CmQuietConstant& c : constants_)
        if (c.number == constant)
            return &c;
    // K998 to K1000 ignore a store of the missing value, e and pi.
    if (constant >= 998 && constant <= 1000)
        return nullptr;
    CmVariable* variable = findVar(CONSTANT_VARIABLE, constant);
    if (variable == nullptr || !holdsFixedNumber(*variable) || mCIsTempCurrentWorksheet() || mInYieldLoop())
        return nullptr;
    constants_.push_back({constant, variable->cmVarData.mConstantNumberCell(), false});
    return &constants_.back();
}

CmQuietColumn* CmQuietWrites::find(INT4 column) {
    for (CmQuietColumn& c : columns_)
        if (c.number == column)
            return &c;
    if (g_pCurrentWorksheet == nullptr || !validVar(COLUMN_VARIABLE, column) || mustUseObjects() ||
        mInYieldLoop())
        return nullptr;
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.offset <= 0 || s.cells <= 0 || s.width != 0)
        return nullptr;
    columns_.push_back({this, column, g_CellStore.at(s.offset + 1), s.cells, false, 0, false});
    return &columns_.back();
}

const CmQuietColumn* CmQuietWrites::columnToRead(INT4 column) {
    return find(column);
}

CmQuietColumn* CmQuietWrites::column(INT4 column) {
    CmQuietColumn* c = find(column);
    if (c == nullptr)
        return nullptr;
    if (!c->writable) {
        const CmVariable* variable = findVar(COLUMN_VARIABLE, column);
        if (!storeIsSettled() || !mIsVarChangeNoticed(COLUMN_VARIABLE, column) || variable == nullptr ||
            variable->cmVarData.mGetMissingCt(false) < 0)
            return nullptr;
        c->writable = true;
    }
    return c;
}

bool CmQuietColumn::set(INT4 row, double v) {
    if (row < 1 || (row > rows && !owner->grow(*this, row)))
        return false;
    std::byte* cell = cells + (static_cast<std::size_t>(row) - 1) * sizeof(double);
    double before = 0.0;
    std::memcpy(&before, cell, sizeof before);
    if (mIsTooLargeForData(before) || mIsTooLargeForData(v))
        return false;
    std::memcpy(cell, &v, sizeof v);
    missingChange += (v == kMissingValue ? 1 : 0) - (before == kMissingValue ? 1 : 0);
    written = true;
    return true;
}

bool CmQuietWrites::grow(CmQuietColumn& column, INT4 rows) {
    // Room for the whole column elsewhere, so that the resize cannot fail (and report it); the
    // store must be settled, so that a move compacts it at once, as the ordinary store finds it.
    if (rows > kMaxQuietRows || !storeIsSettled() || mGetFreeCellCount() < rows + kQuietRoom ||
        !mResizeNumericCol(column.number, rows))
        return false;
    grew_ = true;
    for (CmQuietColumn& c : columns_) {
        const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, c.number);
        c.cells = s.offset > 0 ? g_CellStore.at(s.offset + 1) : nullptr;
        c.rows = s.offset > 0 && s.width == 0 ? s.cells : 0;
    }
    return column.rows >= rows && storeIsSettled();
}

void CmQuietWrites::end() {
    // Each constant is stored once more with the number it holds: what its last ordinary store
    // would have done.
    for (const CmQuietConstant& c : constants_)
        if (c.written)
            mSetConstant(c.number, *c.value);
    // What the ordinary store of the column's last cell tells (noteCellWritten), with the count of
    // missing values moved by every cell written.
    for (const CmQuietColumn& c : columns_) {
        if (!c.written)
            continue;
        noteStoring(COLUMN_VARIABLE, c.number);
        mNoteVarChanged(COLUMN_VARIABLE, c.number);
        if (CmVariable* variable = findVar(COLUMN_VARIABLE, c.number)) {
            CmVariableData& data = variable->cmVarData;
            if (const INT4 missing = data.mGetMissingCt(false); missing >= 0)
                data.mSetMissingCt(missing + c.missingChange);
        }
    }
    constants_.clear();
    columns_.clear();
}

void mFillAddInCallbackTable(AddInFunction table[kAddInCallbackCount]) {
    if (table == nullptr)
        return;
    const AddInFunction functions[kAddInCallbackCount] = {
        reinterpret_cast<AddInFunction>(&mGetAlphaCell),
        reinterpret_cast<AddInFunction>(&mGetNumericCell),
        reinterpret_cast<AddInFunction>(&mGetRCLastInUse),
        reinterpret_cast<AddInFunction>(&mGetVarInUseCt),
        reinterpret_cast<AddInFunction>(&mGetAlphaConstant),
        reinterpret_cast<AddInFunction>(&mGetConstant),
        reinterpret_cast<AddInFunction>(&mGetRCCharCt),
        reinterpret_cast<AddInFunction>(&mGetRCColCt),
        reinterpret_cast<AddInFunction>(&mGetRCMissingCt),
        reinterpret_cast<AddInFunction>(&mGetRCRowCt),
        reinterpret_cast<AddInFunction>(&mGetVarLabel),
        reinterpret_cast<AddInFunction>(&mGetLongVarLabel),
        reinterpret_cast<AddInFunction>(&mIsLabelUsed),
        reinterpret_cast<AddInFunction>(&mIsRCVarAlpha),
        reinterpret_cast<AddInFunction>(&mGetAvailable),
        reinterpret_cast<AddInFunction>(&mIsRCVarEmpty),
        reinterpret_cast<AddInFunction>(&mIsRCVarInUse),
        reinterpret_cast<AddInFunction>(&mIsVarNamed),
        reinterpret_cast<AddInFunction>(&mIsWSEmpty),
        reinterpret_cast<AddInFunction>(&mCheckVarNameSyntax),
        reinterpret_cast<AddInFunction>(&mShouldOpenNewWorksheet),
        reinterpret_cast<AddInFunction>(&mCreateDeditWindow),
        reinterpret_cast<AddInFunction>(&mBringAWindowToTop)};
    std::copy(std::begin(functions), std::end(functions), table);
}
