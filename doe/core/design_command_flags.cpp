#include "doe/core/design_command_flags.h"

#include "doe/core/design_matrix.h"

namespace {
INT4 g_blocksColumn = 0;
} // namespace

void mRequestDefaultBlocksColumn(INT4 column) {
    g_blocksColumn = column;
}

INT4 mTakeDefaultBlocksColumn() {
    const INT4 column = g_blocksColumn;
    g_blocksColumn = 0;
    return column;
}

bool mStoreDefaultBlocksColumn(INT4 rows) {
    const INT4 column = mTakeDefaultBlocksColumn();
    return column == 0 ||
           mStoreDesignColumn(column, std::vector<double>(static_cast<std::size_t>(rows), 1.0));
}

void mResetDesignCommandFlags() {
    g_blocksColumn = 0;
}
