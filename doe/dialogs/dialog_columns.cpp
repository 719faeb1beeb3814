#include "doe/dialogs/dialog_columns.h"

#include "base/assert.h"
#include "doe/core/design_block.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>

CmVariable* CmDialogColumns::column(INT4 n) const {
    CmVariable* v = n >= 1 && n <= 4000 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
    return v != nullptr && v->mIsInUse() ? v : nullptr;
}

INT4 CmDialogColumns::lastColumn() const {
    INT4 last = 0;
    for (INT4 c = 1; c <= 4000; ++c)
        if (column(c) != nullptr)
            last = c;
    return last;
}

INT4 CmDialogColumns::numberOfName(const std::string& typed) const {
    std::string name = typed;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    CmVariableId holder;
    if (worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
        return 0;
    return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
}

std::string CmDialogColumns::displayName(INT4 n) const {
    const CmVariable* v = column(n);
    const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
    return name.empty() ? "C" + std::to_string(n) : name;
}

DialogVariableFacts CmDialogColumns::facts(INT4 n, bool constant) const {
    DialogVariableFacts f;
    const INT4 highest = constant ? 1000 : 4000;
    const CmVariable* v = n >= 1 && n <= highest
                              ? worksheet.mFindVariable(n, constant ? CONSTANT_VARIABLE : COLUMN_VARIABLE)
                              : nullptr;
    if (v == nullptr || !v->mIsInUse()) {
        f.inUse = false;
        return f;
    }
    f.hidden = v->mIsHidden();
    const bool text = v->cmVarData.mGeteDataType() == TEXT_DATA;
    f.kind = text ? 2 : v->mGetFormatClass() == CLASS_DATETIME ? 4 : 1;
    f.rows = constant ? 1 : v->cmVarData.mGetRowCt();
    bool allMissing = true;
    for (INT4 r = 1; r <= std::max<INT4>(f.rows, 1) && allMissing; ++r) {
        if (text) {
            CmString cell;
            v->cmVarData.mGetTextString(r, 1, cell);
            allMissing = cell.str().empty();
        } else {
            allMissing = v->cmVarData.mIsMissing(r, 1);
        }
    }
    f.allMissing = allMissing;
    return f;
}

INT4 CmDialogColumns::numericColumnRefusal(INT4 n, INT4 runs, const CmDesignBlock& design) const {
    const CmVariable* v = column(n);
    if (v == nullptr)
        return REFUSE_NOT_IN_USE;
    DialogVariableFacts facts;
    facts.kind = v->cmVarData.mGeteDataType() == TEXT_DATA ? 2 : 1;
    facts.rows = v->cmVarData.mGetRowCt();
    bool allMissing = true;
    for (INT4 r = 1; r <= facts.rows && allMissing; ++r)
        allMissing = facts.kind == 2 || v->cmVarData.mIsMissing(r, 1);
    facts.allMissing = allMissing;
    DialogDesignContext context;
    context.design = &design;
    return mCheckColumnForDialog(n, facts,
                                 FILTER_NUMERIC_COLUMNS | FILTER_DATE_COLUMNS | FILTER_NOT_ALL_MISSING, runs,
                                 1, nullptr, context);
}

std::vector<CmVarListItem> CmDialogColumns::listItems(INT4 flags, INT4 requiredRows, INT4 lowest,
                                                      const DialogDesignContext& context,
                                                      const std::vector<INT4>* excluded,
                                                      const std::function<bool(INT4)>& keepColumn) const {
    std::vector<CmVarListItem> items;
    const auto shownName = [](const CmVariable* v) { return v->mGetName(false).str(); };
    const INT4 lastColumn = worksheet.mGetLastColumnInUse();
    for (INT4 c = std::max<INT4>(lowest, 1); c <= std::min<INT4>(lastColumn, 4000); ++c) {
        const DialogVariableFacts f = facts(c, false);
        if (!f.inUse || mCheckColumnForDialog(c, f, flags, requiredRows, lowest, excluded, context) != 0 ||
            (keepColumn && !keepColumn(c)))
            continue;
        items.push_back({c, false, shownName(worksheet.mFindVariable(c, COLUMN_VARIABLE))});
    }
    if ((flags & (FILTER_NUMERIC_CONSTANTS | FILTER_TEXT_CONSTANTS | FILTER_DATE_CONSTANTS)) == 0)
        return items;
    const INT4 lastConstant = worksheet.mGetLastConstantInUse();
    for (INT4 k = 1; k <= std::min<INT4>(lastConstant, 1000); ++k) {
        const DialogVariableFacts f = facts(k, true);
        if (!f.inUse || mCheckConstantForDialog(f, flags) != 0)
            continue;
        items.push_back({k, true, shownName(worksheet.mFindVariable(k, CONSTANT_VARIABLE))});
    }
    return items;
}

INT4 mStoredRunCount(const CmWorksheet& worksheet, const CmDesignBlock& design) {
    const CmVariable* v = worksheet.mFindVariable(mStdOrderColumn(design), COLUMN_VARIABLE);
    if (design.storeDesign && v != nullptr && v->mIsInUse() && v->cmVarData.mGetRowCt() > 0)
        return v->cmVarData.mGetRowCt();
    return mGetDesignRunCount(design);
}

ResponseColumnFacts CmDialogColumns::responseFacts(std::function<INT4(INT4)> refusal, INT4 runs) const {
    ResponseColumnFacts facts;
    facts.numberOfName = [this](const std::string& name) { return numberOfName(name); };
    facts.displayName = [this](INT4 n) { return displayName(n); };
    facts.refusal = std::move(refusal);
    facts.lastColumn = lastColumn();
    facts.runs = runs;
    return facts;
}

INT4 CmDialogColumns::freeNameSuffix(const std::string& prefix, INT4 count) const {
    return mFindFreeNameSuffix(prefix, count, [this](const std::string& name) {
        return !worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId());
    });
}

INT4 CmDialogColumns::freeColumns(INT4 count) const {
    const INT4 after = mFindFreeGap(count, 4000, false, [this](INT4 n) { return column(n) != nullptr; });
    return after + count <= 4000 ? after + 1 : 0;
}

INT4 CmDialogColumns::freeMatrices(INT4 count) const {
    const INT4 after = mFindFreeGap(count, 100, true, [this](INT4 n) {
        const CmVariable* v = worksheet.mFindVariable(n, MATRIX_VARIABLE);
        return v != nullptr && v->mIsInUse();
    });
    return after + count <= 100 ? after + 1 : 0;
}

AnalysisTextContext CmDialogColumns::analysisTextContext() const {
    AnalysisTextContext context;
    context.isVariableName = [this](const std::string& name) { return numberOfName(name) != 0; };
    context.freeNameSuffix = [this](const std::string& prefix, INT4 count) {
        return freeNameSuffix(prefix, count);
    };
    context.firstFreeColumn = lastColumn() + 1;
    context.firstFreeMatrix = freeMatrices(1);
    return context;
}

bool CmDialogColumns::analysisTextContext(const CmDesignAnalysis& analysis,
                                          AnalysisTextContext& context) const {
    context = analysisTextContext();
    INT4 columns = 0, matrices = 0;
    mCountAnalysisStorage(analysis, columns, matrices);
    if (columns > 0) {
        context.firstFreeColumn = freeColumns(columns);
        if (context.firstFreeColumn == 0) {
            // No command runs that would write a queued message: it is shown at once, in a box.
            mWriteMessageArgs(g_MessageCollector, MSG_DOE_NOT_ENOUGH_FREE_COLUMNS, MSG_TO_BOX, ERROR_MSG, {});
            return false;
        }
    }
    if (matrices > 0) {
        context.firstFreeMatrix = freeMatrices(matrices);
        if (context.firstFreeMatrix == 0) {
            mMessageBox(MSG_DOE_NOT_ENOUGH_FREE_MATRICES, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

UINT4 mVarListDashMessage(INT4 fault) {
    switch (fault) {
    case DASH_AFTER_RANGE:
        return MSG_DLG_USED_IN_CONSTRUCT;
    case DASH_WITHOUT_ITEM:
        return MSG_DLG_NOT_THROUGH_CONSTRUCT;
    default:
        return 0;
    }
}

UINT4 mResponseRefusalMessage(INT4 reason) {
    switch (reason) {
    case REFUSE_DESIGN_COLUMN:
        return MSG_DOE_RESPONSE_DESIGN_COLUMN;
    case REFUSE_RESPONSE:
        return MSG_AD_COVARIATE_IS_RESPONSE;
    case REFUSE_PROCESS_VARIABLE:
        return MSG_DOE_RESPONSE_PROCESS_VAR;
    case REFUSE_ROWS:
        return MSG_DOE_RESPONSE_ROWS;
    case REFUSE_COLUMN_KIND:
    case REFUSE_ALL_MISSING:
        return MSG_DOE_RESPONSE_NOT_NUMERIC;
    default:
        return MSG_DOE_RESPONSE_NOT_COLUMN;
    }
}
