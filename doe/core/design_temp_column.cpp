#include "doe/core/design_temp_column.h"

#include "command/command_feed.h"
#include "worksheet/temp_columns.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
INT4 g_column = 0;
INT4 g_pending = 0; // plots queued that have not ended yet
INT4 g_run = 0;     // the run of queued commands that holds those plots

// A mark taken for an earlier run of queued commands: its plots have run or were dropped (an
// error or an interrupt ended the run first), so nothing of it is left to erase.
void forgetStaleMark() {
    if (g_column > 0 && g_run != mQueueRunNumber())
        g_column = g_pending = 0;
}
} // namespace

void mSetDesignTempColumn(const INT4& column) {
    if (column <= 0) {
        g_column = g_pending = 0;
        return;
    }
    forgetStaleMark();
    if (column != g_column)
        g_pending = 0;
    g_column = column;
    g_run = mQueueRunNumber();
    ++g_pending;
}

INT4 mDesignTempColumn() {
    forgetStaleMark();
    return g_column;
}

// Each plot queued in one batch (a contour and a surface plot, a response trace) remembers the
// column, which every refit of the batch fills again; each plot command that ends erases it,
// and the column is forgotten once every plot of the batch has ended. The column was filled by
// the refit command queued before the plot (a model subcommand of an ordinary command), so it is
// erased as the plot's own although no temporary allocation made it; a column the user has named
// since is left alone. A plot command outside the batch (typed later, or run after the batch
// ended without running its plots) finds no mark and erases nothing.
INT4 mEraseDesignTempColumn() {
    forgetStaleMark();
    if (g_column <= 0 || g_pending <= 0)
        return 1;
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    CmVariable* variable =
        worksheet != nullptr ? worksheet->mFindVariable(g_column, COLUMN_VARIABLE) : nullptr;
    if (variable != nullptr && variable->mGetName(true).IsEmpty()) {
        variable->mSetTemporary(true);
        mFreeTempColumn(g_column);
    }
    if (--g_pending == 0)
        g_column = 0;
    return 1;
}
