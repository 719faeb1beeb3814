#include "worksheet/temp_columns.h"

#include "services/ksx_message.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <functional>

namespace {
constexpr INT4 kFirstTempMatrix = 50;

// The first number of `kind` from `first` up to `most` that is not in use, else the one after
// the last in use.
INT4 firstFreeFrom(const CmWorksheet& worksheet, INT4 kind, INT4 first, INT4 most) {
    for (INT4 n = first; n <= most; ++n)
        if (!worksheet.mIsVarInUse(kind, n))
            return n;
    return worksheet.mGetLastInUse(kind) + 1;
}

// Makes variable `free` of `kind` a temporary one and gives it its storage through `allocate`
// (false when the store refused it, or a severe error came); true when it holds. A variable the
// store refused is not left behind.
bool makeTemporary(CmWorksheet& worksheet, INT4 kind, INT4 free, INT4 most,
                   const std::function<bool()>& allocate) {
    if (free > most)
        return false;
    CmVariable* variable = worksheet.mGetVariable(free, kind);
    if (variable == nullptr)
        return false;
    variable->mSetTemporary(true);
    const INT4 severe = mGetSevereErrorCount();
    if (!allocate() || mGetSevereErrorCount() != severe) {
        variable->mSetTemporary(false);
        worksheet.mDeleteVariable(kind, free);
        return false;
    }
    return true;
}

} // namespace

void mAllocTempColumn(INT4& column) {
    column = -1;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    const INT4 free = firstFreeFrom(*worksheet, COLUMN_VARIABLE, kFirstTempColumn, kMaxColumns);
    VarStorage storage{};
    if (!makeTemporary(*worksheet, COLUMN_VARIABLE, free, kMaxColumns, [&] {
            mAllocColumnStorage(1, free, ALLOC_NO_NOTICE, 1, g_CellStore);
            storage = mGetVarStorage(COLUMN_VARIABLE, free);
            return storage.offset != 0;
        }))
        return;
    g_CellStore.setReal(storage.offset + 1, 0.0);
    column = free;
}

void mFreeTempColumn(const INT4& column) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    CmVariable* variable = worksheet != nullptr ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (variable == nullptr || !variable->mIsTemporary())
        return;
    mDropVariableData(COLUMN_VARIABLE, column);
    variable->cmVarData.mSetTextWidth(0);
    if (!variable->mGetName(true).IsEmpty())
        variable->mSetNameUnchecked(CmString());
    variable->mSetTemporary(false);
    worksheet->mDeleteVariable(COLUMN_VARIABLE, column);
}

void mCreateTempTextColumn(const INT4& rows, const INT4& width, INT4& column, INT4& offset) {
    column = -1;
    offset = 0;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    // The highest free column below the last in use, else the one after it.
    const INT4 last = worksheet->mGetLastInUse(COLUMN_VARIABLE);
    INT4 free = 0;
    for (INT4 c = last; c >= 1 && free == 0; --c)
        if (!worksheet->mIsVarInUse(COLUMN_VARIABLE, c))
            free = c;
    if (free == 0)
        free = last + 1;
    VarStorage storage{};
    if (!makeTemporary(*worksheet, COLUMN_VARIABLE, free, kMaxColumns, [&] {
            mAllocTextColumnStorage(rows, width, free, g_CellStore);
            storage = mGetVarStorage(COLUMN_VARIABLE, free);
            return rows <= 0 || storage.offset != 0;
        }))
        return;
    column = free;
    offset = storage.offset;
}

void mAllocTempMatrix(INT4& matrix) {
    matrix = -1;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    const INT4 free = firstFreeFrom(*worksheet, MATRIX_VARIABLE, kFirstTempMatrix, kMaxMatrices);
    if (makeTemporary(*worksheet, MATRIX_VARIABLE, free, kMaxMatrices, [free] {
            mAllocMatrixStorage(1, 1, free, 0, 1, g_CellStore);
            return true;
        }))
        matrix = free;
}

void mFreeTempMatrix(const INT4& matrix) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    CmVariable* variable = worksheet != nullptr ? worksheet->mFindVariable(matrix, MATRIX_VARIABLE) : nullptr;
    if (variable == nullptr || !variable->mIsTemporary())
        return;
    mDropVariableData(MATRIX_VARIABLE, matrix);
    variable->mSetTemporary(false);
    worksheet->mDeleteVariable(MATRIX_VARIABLE, matrix);
}
