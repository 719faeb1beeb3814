#include "worksheet/row_mask.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

INT4 mIsRowInMask(const INT4& row) {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    return worksheet == nullptr || worksheet->mGetRowSet().mIncludes(row) ? 1 : 0;
}

INT4 mRowMaskLength() {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    return worksheet == nullptr ? 0 : worksheet->mGetRowSet().mGetLength();
}

INT4 mCountRowsInMask(const INT4& n) {
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return n;
    const CmRowSet& mask = worksheet->mGetRowSet();
    INT4 count = n;
    for (INT4 r = 1; r <= n && r <= mask.mGetLength(); ++r)
        if (!mask.mContains(r))
            --count;
    return count;
}

void mClearRowMask(INT4& done) {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mGetRowSet().mClear();
    done = 1;
}
