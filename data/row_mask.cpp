#include "data/row_mask.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

INT4 mIsRowInMask(const INT4& row) {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    return worksheet == nullptr || worksheet->mGetRowSet().mIncludes(row) ? 1 : 0;
}
