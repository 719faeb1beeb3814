// What the sources of the column utilities share: the module name their internal errors carry and
// the look-up of a column of the current worksheet.
#pragma once
#include "base/types.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <string_view>

inline constexpr std::string_view kUtilityModule = "UTILITY ";

// Column `column` of the current worksheet; null when there is no worksheet or no such column.
inline const CmVariable* currentWorksheetColumn(INT4 column) {
    return g_pCurrentWorksheet == nullptr ? nullptr
                                          : g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE);
}
