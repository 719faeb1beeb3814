#include "doe/core/mixture_write_back.h"

#include "command/dialog/dialog_design_command.h"
#include "doe/core/design_block.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

constexpr INT4 kMaxBlocks = 64;
constexpr UINT4 kMaxBlocksMessage = 334;
constexpr std::size_t kMaxConstraints = 10;

// Decodes the design the write-back may change: only under a dialog's design command and only a
// stored design of the first kind (a custom design keeps what its user gave it).
bool writableDesign(const CmDOEObj& doe, CmDesignBlock& design) {
    if (mIsDialogDesignCommand() == 0 || !doe.mHasDesign())
        return false;
    return mDecodeWorksheetDesign(doe, design);
}

// The record encoded over the old one, so its other fields and the analysis stay.
void storeDesign(CmDOEObj& doe, const CmDesignBlock& design) {
    doe.designBlock = mEncodeDesignBlock(design, doe.designBlock);
}

bool storeLevels(CmDOEObj& doe, const std::vector<double>& values, bool low) {
    CmDesignBlock design;
    if (!writableDesign(doe, design))
        return false;
    const std::size_t n = std::min(values.size(), design.factors.size());
    for (std::size_t i = 0; i < n; ++i)
        (low ? design.factors[i].low : design.factors[i].high) = values[i];
    storeDesign(doe, design);
    return true;
}

CmDOEObj* currentDesign() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    return worksheet != nullptr ? &worksheet->mGetDesign() : nullptr;
}

} // namespace

bool mStoreComponentLows(CmDOEObj& doe, const std::vector<double>& lows) {
    return storeLevels(doe, lows, true);
}

bool mStoreComponentHighs(CmDOEObj& doe, const std::vector<double>& highs) {
    return storeLevels(doe, highs, false);
}

bool mStoreLinearConstraints(CmDOEObj& doe, INT4 count, const std::vector<double>& values) {
    CmDesignBlock design;
    if (!writableDesign(doe, design))
        return false;
    const std::size_t q = design.factorCount;
    const std::size_t width = q + 2;
    // Never more constraints than the record holds or the values give.
    std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<INT4>(count, 0)), kMaxConstraints);
    n = std::min(n, values.size() / width);
    design.constraints.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const double* row = values.data() + k * width;
        CmDesignConstraint c;
        c.lower = row[0];
        c.coefficients.assign(row + 1, row + 1 + q);
        c.upper = row[q + 1];
        design.constraints.push_back(c);
    }
    CmDOEBlock record = mEncodeDesignBlock(design, doe.designBlock);
    mZeroDesignConstraintsFrom(record, n);
    doe.designBlock = record;
    return true;
}

bool mStoreComponentLows(const std::vector<double>& lows) {
    CmDOEObj* doe = currentDesign();
    return doe != nullptr && mStoreComponentLows(*doe, lows);
}

bool mStoreComponentHighs(const std::vector<double>& highs) {
    CmDOEObj* doe = currentDesign();
    return doe != nullptr && mStoreComponentHighs(*doe, highs);
}

bool mStoreLinearConstraints(INT4 count, const std::vector<double>& values) {
    CmDOEObj* doe = currentDesign();
    return doe != nullptr && mStoreLinearConstraints(*doe, count, values);
}

bool mCheckBlockCount(INT4 firstColumn, INT4 secondColumn, INT4 delivery, CmGrouping& grouping) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    std::vector<INT4> columns;
    INT4 rowCount = 0;
    for (INT4 column : {firstColumn, secondColumn}) {
        if (column <= 0)
            continue;
        columns.push_back(column);
        CmVariable* variable =
            worksheet != nullptr ? worksheet->mGetVariable(column, COLUMN_VARIABLE) : nullptr;
        if (variable != nullptr)
            rowCount = std::max(rowCount, variable->cmVarData.mGetRowCt());
    }
    // No column: a single block.
    if (columns.empty())
        return true;
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= rowCount; ++r)
        rows.push_back(r);
    if (!grouping.mInitialize(columns, rows, false, true))
        return false;
    if (grouping.mGetNumberOfGroups() <= kMaxBlocks)
        return true;
    mQueueMessageArgsUnique(g_MessageCollector, kMaxBlocksMessage, delivery, ERROR_MSG, {kMaxBlocks});
    return false;
}
