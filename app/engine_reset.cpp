#include "app/engine_reset.h"

#include "app/cell_commit.h"
#include "app/cell_store_sizing.h"
#include "command/ksx_message.h"
#include "command/statement_state.h"
#include "session/output_line.h"
#include "worksheet/engine_constants.h"

#include <algorithm>

void mResetEngineState(CellIndex storeSize) {
    mResetMessageCollector();
    mClearPendingOutput();
    mResetStatementState();
    mResetEngineConstants();
    mResetCommitBudget();
    if (g_CellStore.base() == nullptr)
        mSizeCellStore();
    const CellIndex usable = g_CellStore.reservedCells() - 8;
    mSetCellStoreSize(storeSize > 0 ? std::min(storeSize, usable) : usable);
    CellStoreState empty;
    empty.top = 0;
    mDecommitAboveTop(empty);
    mInitCellStore(g_CellStore);
}
