#include "doe/design_temp_column.h"

#include "worksheet/temp_columns.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
INT4 g_column = 0;
INT4 g_pendingPlots = 0;
} // namespace

void mSetDesignTempColumn(const INT4& column) {
    if (column <= 0) {
        g_column = 0;
        g_pendingPlots = 0;
        return;
    }
    if (column != g_column)
        g_pendingPlots = 0;
    g_column = column;
    ++g_pendingPlots;
}

INT4 mDesignTempColumn() {
    return g_column;
}

INT4 mEraseDesignTempColumn() {
    if (g_column <= 0 || g_pendingPlots <= 0) {
        g_column = 0;
        g_pendingPlots = 0;
        return 1;
    }
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    CmVariable* variable =
        worksheet != nullptr ? worksheet->mFindVariable(g_column, COLUMN_VARIABLE) : nullptr;
    if (variable != nullptr) {
        // The refit stored the model as an ordinary column: mark it so that it is erased.
        variable->mSetTemporary(true);
        mFreeTempColumn(g_column);
    }
    if (--g_pendingPlots <= 0) {
        g_column = 0;
        g_pendingPlots = 0;
    }
    return 1;
}
