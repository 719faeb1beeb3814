#include "worksheet/temp_columns.h"

#include "services/ksx_message.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
constexpr INT4 kFirstTempColumn = 2000;
} // namespace

void mAllocTempColumn(INT4& column) {
    column = -1;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    INT4 free = 0;
    for (INT4 c = kFirstTempColumn; c <= kMaxColumns && free == 0; ++c) {
        if (!worksheet->mIsVarInUse(COLUMN_VARIABLE, c))
            free = c;
    }
    if (free == 0)
        free = worksheet->mGetLastInUse(COLUMN_VARIABLE) + 1;
    if (free > kMaxColumns)
        return;
    CmVariable* variable = worksheet->mGetVariable(free, COLUMN_VARIABLE);
    if (variable == nullptr)
        return;
    variable->mSetTemporary(true);
    const INT4 severe = mGetSevereErrorCount();
    mAllocColumnStorage(1, free, ALLOC_NO_NOTICE, 1, g_CellStore);
    const VarStorage storage = mGetVarStorage(COLUMN_VARIABLE, free);
    if (mGetSevereErrorCount() != severe || storage.offset == 0) {
        // The store refused the cell: nothing is left behind.
        variable->mSetTemporary(false);
        worksheet->mDeleteVariable(COLUMN_VARIABLE, free);
        return;
    }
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
    const INT4 last = worksheet->mGetLastInUse(COLUMN_VARIABLE);
    INT4 free = 0;
    for (INT4 c = last; c >= 1 && free == 0; --c)
        if (!worksheet->mIsVarInUse(COLUMN_VARIABLE, c))
            free = c;
    if (free == 0)
        free = last + 1;
    if (free > kMaxColumns)
        return;
    CmVariable* variable = worksheet->mGetVariable(free, COLUMN_VARIABLE);
    if (variable == nullptr)
        return;
    variable->mSetTemporary(true);
    const INT4 severe = mGetSevereErrorCount();
    mAllocTextColumnStorage(rows, width, free, g_CellStore);
    const VarStorage storage = mGetVarStorage(COLUMN_VARIABLE, free);
    if (mGetSevereErrorCount() != severe || (rows > 0 && storage.offset == 0)) {
        variable->mSetTemporary(false);
        worksheet->mDeleteVariable(COLUMN_VARIABLE, free);
        return;
    }
    column = free;
    offset = storage.offset;
}

void mAllocTempMatrix(INT4& matrix) {
    constexpr INT4 kFirstTempMatrix = 50;
    matrix = -1;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    INT4 free = 0;
    for (INT4 m = kFirstTempMatrix; m <= kMaxMatrices && free == 0; ++m)
        if (!worksheet->mIsVarInUse(MATRIX_VARIABLE, m))
            free = m;
    if (free == 0)
        free = worksheet->mGetLastInUse(MATRIX_VARIABLE) + 1;
    if (free > kMaxMatrices)
        return;
    CmVariable* variable = worksheet->mGetVariable(free, MATRIX_VARIABLE);
    if (variable == nullptr)
        return;
    variable->mSetTemporary(true);
    const INT4 severe = mGetSevereErrorCount();
    mAllocMatrixStorage(1, 1, free, 0, 1, g_CellStore);
    if (mGetSevereErrorCount() != severe) {
        variable->mSetTemporary(false);
        worksheet->mDeleteVariable(MATRIX_VARIABLE, free);
        return;
    }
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
