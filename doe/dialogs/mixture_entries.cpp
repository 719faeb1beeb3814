#include "doe/dialogs/mixture_entries.h"

#include "base/assert.h"
#include "command/dialog/dialog_commands.h"
#include "doe/design_block.h"
#include "doe/design_command_text.h"
#include "doe/design_utilities.h"
#include "doe/dialog_filters.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "doe/mixture_model_queries.h"
#include "doe/stored_models.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/run_state.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

// The worksheet's columns as the mixture dialogs see them.
struct MixtureColumns {
    CmWorksheet& worksheet;
    const CmDesignBlock& design;
    INT4 runs;

    CmVariable* column(INT4 n) const {
        CmVariable* v = n >= 1 && n <= 4000 ? worksheet.mGetVariable(n, COLUMN_VARIABLE) : nullptr;
        return v != nullptr && v->mIsInUse() ? v : nullptr;
    }
    INT4 lastColumn() const {
        INT4 last = 0;
        for (INT4 c = 1; c <= 4000; ++c)
            if (column(c) != nullptr)
                last = c;
        return last;
    }
    INT4 numberOfName(const std::string& typed) const {
        std::string name = typed;
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        CmVariableId holder;
        if (worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
            return 0;
        return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
    }
    std::string displayName(INT4 n) const {
        const CmVariable* v = column(n);
        const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
        return name.empty() ? "C" + std::to_string(n) : name;
    }
    // The design's own columns: order, point type, blocks, components, process variables and the
    // amount column of several totals.
    bool designColumn(INT4 n) const {
        const INT4 last = mDesignFirstFactorColumn(design) + design.mFactorTotal() - 1 +
                          static_cast<INT4>(design.processVariables.size()) +
                          (design.mixtureTotals.size() > 1 ? 1 : 0);
        return n >= kStdOrderColumn && n <= last;
    }
    INT4 refusal(INT4 n) const {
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
        const INT4 reason = mCheckColumnForDialog(
            n, facts, FILTER_NUMERIC_COLUMNS | FILTER_DATE_COLUMNS | FILTER_NOT_ALL_MISSING, runs, 1, nullptr,
            context);
        if (reason != 0)
            return reason;
        return designColumn(n) ? REFUSE_DESIGN_COLUMN : 0;
    }
};

// The worksheet column numbers a model term is made of (its own difference column left out, an
// inverse column by its component's number).
std::vector<INT4> termColumns(const CmModelTerm& term) {
    std::vector<INT4> out;
    for (const CmVariable* v : term.m_vpCrossed) {
        if (v == nullptr)
            continue;
        const INT4 n = v->cmVarId.mGetNumber();
        if (term.mOwnsColumn(v) && term.i4Type != TERM_INVERSE)
            continue;
        out.push_back(n < 0 ? -n : n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The terms chosen by the model stored for `response`; false when none is stored.
bool chooseStoredTerms(const CmDOEModelList& models, INT4 response, std::vector<MixtureTerm>& terms) {
    const CmDOEStoredModel* stored = models.mLookup(response);
    if (stored == nullptr)
        return false;
    for (MixtureTerm& t : terms) {
        std::vector<INT4> mine = t.columns;
        std::sort(mine.begin(), mine.end());
        t.chosen = false;
        for (const CmModelTerm* s : stored->model.m_vpModelTerms)
            if (s != nullptr && s->i4Type == t.type && termColumns(*s) == mine)
                t.chosen = true;
    }
    return true;
}

} // namespace

void mDoAnalyzeMixtureDesign() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDesignBlock design;
    if (!doe.mHasDesign() || !mDecodeWorksheetDesign(doe, design) ||
        mDesignFamily(design.type) != DESIGN_FAMILY_MIXTURE) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    MixtureAnalysisState state;
    if (doe.mHasAnalysis()) {
        state.analysis = mDecodeAnalysisBlock(doe.analysis.block);
        state.mixture = mDecodeMixtureAnalysis(doe.analysis.block);
    }
    CmDOEModelList models;
    mLoadModelList(doe, models);
    if (!state.analysis.responseColumns.empty()) {
        const CmMixtureAnalysis& m = state.mixture;
        std::vector<MixtureTerm> terms =
            mListMixtureTerms(design, m.modelKind, std::max<INT4>(m.componentOrder, 1),
                              std::max<INT4>(m.processOrder, 1), std::max<INT4>(m.amountOrder, 1), m.inverse);
        if (chooseStoredTerms(models, state.analysis.responseColumns[0], terms))
            state.terms = std::move(terms);
    }
    // The runs: the rows of the standard-order column when the design is stored there (a
    // modified design has more rows than its record computes), else the record's.
    INT4 runs = mGetDesignRunCount(design);
    if (const CmVariable* order = worksheet->mGetVariable(kStdOrderColumn, COLUMN_VARIABLE);
        design.storeDesign && order != nullptr && order->mIsInUse() && order->cmVarData.mGetRowCt() > 0)
        runs = order->cmVarData.mGetRowCt();
    const MixtureColumns columns{*worksheet, design, runs};
    ResponseColumnFacts facts;
    facts.numberOfName = [&columns](const std::string& name) { return columns.numberOfName(name); };
    facts.displayName = [&columns](INT4 n) { return columns.displayName(n); };
    facts.refusal = [&columns](INT4 n) { return columns.refusal(n); };
    facts.lastColumn = columns.lastColumn();
    facts.runs = columns.runs;
    CmAnalyzeMixDsgnDlg dialog(design, state, facts);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    CDLModelCommand model;
    const INT4 blocks = state.analysis.blocksInModel ? mDesignBlocksColumn(design) : 0;
    if (!mBuildMixtureModel(
            state.terms, state.analysis.responseColumns, blocks,
            [&columns](INT4 c) { return columns.column(c); }, model))
        return;
    std::vector<uint8_t> record = mEncodeAnalysisBlock(state.analysis, doe.analysis.block);
    doe.analysis.block = mEncodeMixtureAnalysis(state.mixture, record);
    AnalysisTextContext context;
    context.isVariableName = [&columns](const std::string& name) { return columns.numberOfName(name) != 0; };
    context.freeNameSuffix = [&columns](const std::string& prefix, INT4 count) {
        for (INT4 k = 1;; ++k) {
            bool free = true;
            for (INT4 i = 0; i < count && free; ++i)
                free = columns.numberOfName(prefix + std::to_string(k + i)) == 0;
            if (free)
                return k;
        }
    };
    context.firstFreeColumn = columns.lastColumn() + 1;
    context.firstFreeMatrix = 1;
    const std::vector<std::string> texts =
        mBuildMixRegressTexts(design, state.analysis, state.mixture, model, context);
    if (texts.empty()) {
        mMessageBox(MSG_MIX_NO_FREE_COLUMNS, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    // The model of each response is kept for the plots and the Response Optimizer.
    models.mAddFromAnalysis(model, state.mixture.modelKind, state.mixture.pseudo, state.analysis.storeModel,
                            state.analysis.blocksInModel ? 1 : 0);
    mSaveModelList(doe, models);
    worksheet->mSetChanged(true);
    for (const std::string& text : texts)
        mQueueCommandText(2, text);
    mBusyFlag(1);
}
