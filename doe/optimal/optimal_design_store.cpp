#include "doe/optimal/optimal_design_store.h"

#include "base/missing_value.h"
#include "doe/core/design_block.h"
#include "doe/core/design_matrix.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ColumnCopy {
    INT4 number = 0;
    std::string name;
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts, order;
};

} // namespace

void mStoreOptimalDesign(INT4& rowCount, const INT4* rows, INT4& columnCount, const INT4* columns,
                         INT4& totalsFlag, const double* totals) {
    CmWorksheet* source = mGetCurrentWorksheet();
    if (source == nullptr || rowCount <= 0 || columnCount <= 0)
        return;
    // The selected rows of each column, read before the new worksheet becomes current.
    std::vector<ColumnCopy> copies;
    for (INT4 k = 0; k < columnCount; ++k) {
        const CmVariable* v = source->mFindVariable(columns[k], COLUMN_VARIABLE);
        if (v == nullptr || !v->mIsInUse())
            continue;
        ColumnCopy copy;
        copy.number = columns[k];
        copy.name = v->mGetName(false).str();
        copy.text = v->cmVarData.mGeteDataType() == TEXT_DATA;
        const INT4 available = v->cmVarData.mGetRowCt();
        for (INT4 i = 0; i < rowCount; ++i) {
            const INT4 r = rows[i];
            if (copy.text) {
                CmString t;
                if (r >= 1 && r <= available)
                    v->cmVarData.mGetTextString(r, 1, t);
                copy.texts.push_back(t.str());
                if (std::find(copy.order.begin(), copy.order.end(), t.str()) == copy.order.end())
                    copy.order.push_back(t.str());
            } else {
                copy.numbers.push_back(r >= 1 && r <= available ? v->cmVarData.mGetNumeric(r, 1)
                                                                : kMissingValue);
            }
        }
        copies.push_back(std::move(copy));
    }
    // The design state of the new worksheet: the source's, adjusted to the selection.
    CmDOEObj doe = source->mGetDesign();
    if (doe.mHasDesign() && !doe.mHasCustomDesign()) {
        CmDesignBlock design = mDecodeDesignBlock(doe.designBlock);
        design.baseRuns = static_cast<UINT2>(rowCount);
        design.runs = static_cast<UINT2>(rowCount);
        design.storeParameters = false;
        if (totalsFlag > 0 && totals != nullptr && totals[0] >= 1) {
            const INT4 count = static_cast<INT4>(totals[0]);
            const double oldTotal = design.mixtureTotals.empty() ? 1.0 : design.mixtureTotals.front();
            const double newTotal = totals[1];
            if (std::fabs(oldTotal - newTotal) > std::numeric_limits<double>::epsilon() && oldTotal != 0)
                for (CmDesignFactor& f : design.factors) {
                    f.low = f.low / oldTotal * newTotal;
                    f.high = f.high / oldTotal * newTotal;
                }
            design.mixtureTotals.assign(totals + 1, totals + 1 + count);
        }
        doe.designBlock = mEncodeDesignBlock(design, doe.designBlock);
    }
    const OwnerId owner = mCreateDeditWindow();
    if (owner == 0 || !mSetCurrentWorksheet(owner))
        return;
    CmWorksheet* target = mGetCurrentWorksheet();
    if (target == nullptr)
        return;
    for (const ColumnCopy& copy : copies) {
        const bool stored = copy.text ? mStoreDesignTextColumn(copy.number, copy.texts, copy.order)
                                      : mStoreDesignColumn(copy.number, copy.numbers);
        if (!stored)
            return;
        if (!copy.name.empty())
            target->mSetVarLabel(COLUMN_VARIABLE, copy.number, CmString(copy.name.c_str()), false, false);
    }
    target->mGetDesign() = doe;
    target->mSetChanged(true);
}
