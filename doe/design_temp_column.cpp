#include "doe/design_temp_column.h"

#include "worksheet/temp_columns.h"

namespace {
INT4 g_column = 0;
} // namespace

void mSetDesignTempColumn(const INT4& column) {
    g_column = column;
}

INT4 mDesignTempColumn() {
    return g_column;
}

INT4 mEraseDesignTempColumn() {
    if (g_column > 0)
        mFreeTempColumn(g_column);
    g_column = 0;
    return 1;
}
