#include "stats/anova/residual_options.h"

#include "command/output_section.h"
#include "graph/types/residual_graphs.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "stats/anova/anova_text.h"
#include "worksheet/temp_columns.h"

namespace {

// A temporary column into `column`, marked temporary; false when none is free.
bool allocTemporary(INT4& column, INT4& temporary) {
    if (column != 0)
        return true;
    INT4 fresh = 0;
    mAllocTempColumn(fresh);
    if (fresh <= 0)
        return false;
    column = fresh;
    temporary = 1;
    return true;
}

} // namespace

void ResidualOptions::mTakeStorageArguments(INT4 count, INT4 first) {
    if (count < first)
        return;
    mSetSeverityLevel(4);
    i4ResidColumn = mGetArgId(first);
    if (count == first + 1)
        i4FitsColumn = mGetArgId(first + 1);
}

bool ResidualOptions::mNeedResiduals() {
    return allocTemporary(i4ResidColumn, bResidTemporary);
}

bool ResidualOptions::mNeedFits() {
    return allocTemporary(i4FitsColumn, bFitsTemporary);
}

void ResidualOptions::mAskGraph(ResidualGraphKind graph) {
    if (!mNeedResiduals())
        return;
    switch (graph) {
    case ResidualGraphKind::Histogram:
        bGraphHist = 1;
        break;
    case ResidualGraphKind::Normal:
        bGraphNormal = 1;
        break;
    case ResidualGraphKind::VersusFits:
        if (mNeedFits())
            bGraphFits = 1;
        break;
    case ResidualGraphKind::VersusOrder:
        bGraphOrder = 1;
        break;
    }
}

void ResidualOptions::mFreeTemporaryColumns() {
    if (bFitsTemporary != 0 && i4FitsColumn > 0)
        mFreeTempColumn(i4FitsColumn);
    if (bResidTemporary != 0 && i4ResidColumn > 0)
        mFreeTempColumn(i4ResidColumn);
    bFitsTemporary = bResidTemporary = 0;
}

void ResidualOptions::mFreeTemporaryColumnsAfterRun() {
    const INT4 errors = mGetErrorCount(), severe = mGetSevereErrorCount();
    mSetErrorCount(0);
    mSetSevereErrorCount(0);
    mFreeTemporaryColumns();
    mSetErrorCount(errors);
    mSetSevereErrorCount(severe);
}

void ResidualOptions::mDrawResidualGraphs(INT4 response, double errorMeanSquare, INT4 fitsColumn,
                                          INT4 firstId, const char* noNormalNote) const {
    const INT4 kind = COLUMN_VARIABLE, type = 1;
    if (bGraphHist != 0) {
        mSetLucidoraGraphId(firstId);
        mPlotResidualHistogram(kind, i4ResidColumn, response, type);
    }
    if (bGraphNormal != 0) {
        if (errorMeanSquare == 0.0) {
            aovtext::writeLine(noNormalNote);
            aovtext::emptyLine();
        } else {
            mSetLucidoraGraphId(firstId + 1);
            mPlotResidualNormal(kind, i4ResidColumn, response, type);
        }
    }
    if (bGraphFits != 0) {
        mSetLucidoraGraphId(firstId + 2);
        mPlotResidualsVsFits(i4ResidColumn, fitsColumn, response, type);
    }
    if (bGraphOrder != 0) {
        mSetLucidoraGraphId(firstId + 3);
        const INT4 order = 0;
        mPlotResidualsVsOrder(order, i4ResidColumn, response, type);
    }
    if (bGraphVars != 0) {
        mSetLucidoraGraphId(firstId + 4);
        const INT4 count = static_cast<INT4>(graphVars.size());
        mPlotResidualsVsVariable(type, i4ResidColumn, response, count, graphVars.data());
    }
}
