#include "doe/dialogs/mixture_entries.h"

#include "base/assert.h"
#include "command/cdl/cdl_model_callbacks.h"
#include "command/dialog/dialog_commands.h"
#include "doe/core/design_block.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_load.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/mixture_analysis.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/mixture_plot_record.h"
#include "doe/core/model_refit_text.h"
#include "doe/core/plot_command_text.h"
#include "doe/core/stored_models.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/mixture_plot_dialogs.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

// The worksheet's columns as the mixture dialogs see them.
struct MixtureColumns : CmDialogColumns {
    const CmDesignBlock& design;
    INT4 runs;

    // The design's own columns: order, point type, blocks, components, process variables and the
    // amount column of several totals.
    bool designColumn(INT4 n) const {
        if (!design.customFactorColumns.empty())
            return mIsDesignColumn(design, n);
        const INT4 last = mDesignFirstFactorColumn(design) + design.mFactorTotal() - 1 +
                          static_cast<INT4>(design.processVariables.size()) +
                          (design.mixtureTotals.size() > 1 ? 1 : 0);
        return n >= kStdOrderColumn && n <= last;
    }
    INT4 refusal(INT4 n) const {
        if (const INT4 reason = numericColumnRefusal(n, runs, design); reason != 0)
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
    if (!(doe.mHasDesign() || doe.mHasCustomDesign()) || !mDecodeWorksheetDesign(doe, design) ||
        mDesignFamily(design.type) != DESIGN_FAMILY_MIXTURE) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    // A custom design's columns are where the user named or the dialog made them.
    mUseCustomDesignColumns(doe, design);
    DesignLoadProblem problem;
    DesignRecount recount;
    if (!mLoadWorksheetDesign(*worksheet, design, problem, &recount, true)) {
        mMessageBox(problem.message.c_str(), "KESTRIX",
                    host::MB_OK | (problem.sessionError ? host::MB_ICONSTOP : host::MB_ICONEXCLAMATION));
        return;
    }
    MixtureAnalysisState state;
    if (doe.mHasAnalysis()) {
        state.analysis = mDecodeAnalysisBlock(doe.analysis.block);
        state.mixture = mDecodeMixtureAnalysis(doe.analysis.block);
    }
    // Blocks the design's columns hold now and the design had none of go into the model.
    mApplyDesignRecount(recount, state.analysis);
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
    const MixtureColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    const ResponseColumnFacts facts =
        columns.responseFacts([&columns](INT4 n) { return columns.refusal(n); }, columns.runs);
    CmAnalyzeMixDsgnDlg dialog(design, state, facts);
    // Stepwise, forward and backward selection refuse a constant response, as the command does.
    dialog.checkResponses = [&columns](const std::vector<INT4>& responses) {
        CDLModelCommand probe;
        for (INT4 r : responses)
            if (CmVariable* v = columns.column(r); v != nullptr)
                probe.m_vpcmRespCols.push_back(v);
        const INT4 mode = g_i4ModelCheckMode;
        mSetModelCheckMode(1);
        const bool ok = mMixRegNonConstResponses(nullptr, &probe);
        mSetModelCheckMode(mode);
        // The refusal is shown now, while the dialog stays open.
        if (!ok)
            mFlushMessagesKeepState();
        return ok;
    };
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    CDLModelCommand model;
    const INT4 blocks = state.analysis.blocksInModel ? mBlocksColumn(design) : 0;
    if (!mBuildMixtureModel(
            state.terms, state.analysis.responseColumns, blocks,
            [&columns](INT4 c) { return columns.column(c); }, model))
        return;
    std::vector<uint8_t> record = mEncodeAnalysisBlock(state.analysis, doe.analysis.block);
    doe.analysis.block = mEncodeMixtureAnalysis(state.mixture, record);
    // The stored results go into free columns and matrices (a gap below when they would reach
    // C3999 after the last column in use).
    AnalysisTextContext context = columns.analysisTextContext();
    INT4 storageColumns = 0, storageMatrices = 0;
    mCountMixtureStorage(state.analysis, state.mixture, storageColumns, storageMatrices);
    if (storageColumns > 0 && (context.firstFreeColumn = columns.freeColumns(storageColumns)) == 0) {
        mMessageBox(MSG_MIX_NO_FREE_COLUMNS, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    if (storageMatrices > 0 && (context.firstFreeMatrix = columns.freeMatrices(storageMatrices)) == 0) {
        mMessageBox(MSG_DOE_NOT_ENOUGH_FREE_MATRICES, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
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

namespace {

// The current worksheet and its mixture design (stored or custom, a custom design's columns
// where its record names them); null after the no-design message or the message of a problem
// with the design's columns.
CmWorksheet* mixtureWorksheet(CmDesignBlock& design) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return nullptr;
    const CmDOEObj& doe = worksheet->mGetDesign();
    if (doe.designBlock.empty() || !mDecodeWorksheetDesign(doe, design) ||
        mDesignFamily(design.type) != DESIGN_FAMILY_MIXTURE) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return nullptr;
    }
    mUseCustomDesignColumns(doe, design);
    // The plots draw the design's points: its component columns must still hold a mixture.
    DesignLoadProblem problem;
    if (!mLoadWorksheetDesign(*worksheet, design, problem, nullptr, true)) {
        mMessageBox(problem.message.c_str(), "KESTRIX",
                    host::MB_OK | (problem.sessionError ? host::MB_ICONSTOP : host::MB_ICONEXCLAMATION));
        return nullptr;
    }
    return worksheet;
}

// The plot context of the worksheet with its stored mixture models.
MixturePlotContext mixturePlotContext() {
    const PlotTextContext plot = mWorksheetPlotContext();
    MixturePlotContext context;
    context.findFreeTempColumn = plot.findFreeTempColumn;
    context.freeColumnsAfter = plot.freeColumnsAfter;
    mUseStoredMixtureModels(context);
    return context;
}

// A record the worksheet keeps, or an empty one.
CmDOEBlock storedRecord(const CmDOEObj& doe, INT4 type) {
    const auto it = doe.plotBlocks.find(type);
    return it != doe.plotBlocks.end() ? it->second : CmDOEBlock{};
}

// What the plot dialogs ask of the stored models: a response's name, whether its model has an
// inverse term or uses process variables or the amount, and the process variables it uses.
void describeModels(TraceResponses& responses, CmWorksheet& worksheet, const CmDesignBlock& design,
                    const CmDOEModelList& models) {
    CmWorksheet* const w = &worksheet;
    const CmDesignBlock* const d = &design;
    const CmDOEModelList* const m = &models;
    responses.name = [w](INT4 c) {
        const CmVariable* v = w->mGetVariable(c, COLUMN_VARIABLE);
        const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
        return name.empty() ? "C" + std::to_string(c) : name;
    };
    responses.hasInverse = [m](INT4 r) { return mModelHasInverseTerm(*m, r); };
    responses.usesProcessOrAmount = [d, m](INT4 r) {
        INT4 count = 0;
        std::vector<INT4> used;
        return mGetModelProcessVars(*d, *m, r, count, used) || mModelUsesAmount(*d, *m, r);
    };
    responses.modelProcessVars = [d, m](INT4 r) {
        INT4 count = 0;
        std::vector<INT4> used;
        mGetModelProcessVars(*d, *m, r, count, used);
        return used;
    };
}

} // namespace

// Simplex Design Plot: the worksheet's simplex record (a fresh one the first time) goes to the
// dialog; OK keeps it with the worksheet and queues the plot, Cancel leaves it as it was.
void mDoMixtureSimplexPlot() {
    CmDesignBlock design;
    CmWorksheet* worksheet = mixtureWorksheet(design);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    const CmDOEBlock base = storedRecord(doe, kSimplexPlotRecord);
    MixPlotRecord plot = mDecodeMixPlotRecord(base);
    plot.settings.kind = 3;
    CmSimplexPlotDlg dialog(design, plot);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    doe.plotBlocks[kSimplexPlotRecord] = mEncodeMixPlotRecord(plot, base);
    worksheet->mSetChanged(true);
    mQueuePlotTexts(mBuildMixturePlotCommand(design, "Simplex", plot.settings, mixturePlotContext()));
    mBusyFlag(1);
}

// Response Trace Plot: the responses with a stored mixture model are offered; OK keeps the trace
// record with the worksheet and queues the refit and the plot.
void mDoMixtureTracePlot() {
    CmDesignBlock design;
    CmWorksheet* worksheet = mixtureWorksheet(design);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDOEModelList models;
    mLoadModelList(doe, models);
    TraceResponses responses;
    models.mGetIds(responses.columns);
    if (responses.columns.empty()) {
        mMessageBox(MSG_MIX_NO_MODEL, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    describeModels(responses, *worksheet, design, models);
    responses.runs = mStoredRunCount(*worksheet, design);
    responses.analysedInPseudo = doe.mHasAnalysis() && mDecodeMixtureAnalysis(doe.analysis.block).pseudo;
    const CmDOEBlock base = storedRecord(doe, kTracePlotRecord);
    MixPlotRecord plot = mDecodeMixPlotRecord(base);
    plot.settings.kind = 2;
    CmTracePlotDlg dialog(design, plot, responses);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    doe.plotBlocks[kTracePlotRecord] = mEncodeMixPlotRecord(plot, base);
    worksheet->mSetChanged(true);
    const PlotTexts texts = mBuildMixturePlotCommand(design, "Trace", plot.settings, mixturePlotContext());
    // The builder marked the trace plot's model column, erased once the plot has been drawn.
    mQueuePlotTexts(texts);
    mBusyFlag(1);
}

// Contour/Surface (Wireframe) Plots: the worksheet's two records (fresh ones the first time) go
// to the dialog; OK keeps each chosen, set-up record with the worksheet and queues its refit and
// plot, Cancel leaves the records as they were.
// The first row's blend in amounts (empty when a component column lacks it): the component
// values are in the design's units, which are a linear function of the amount.
static std::vector<double> firstRowBlend(CmWorksheet& worksheet, const CmDesignBlock& design) {
    std::vector<double> blend;
    for (std::size_t i = 0; i < design.factors.size(); ++i) {
        const auto component = static_cast<INT4>(i);
        const CmVariable* v = worksheet.mGetVariable(mFactorColumn(design, component), COLUMN_VARIABLE);
        if (v == nullptr || v->cmVarData.mGeteDataType() == TEXT_DATA || v->cmVarData.mGetRowCt() < 1 ||
            v->cmVarData.mIsMissing(1, 1))
            return {};
        const double atZero = mMixtureValueInUnits(design, 0.0, component);
        const double slope = mMixtureValueInUnits(design, 1.0, component) - atZero;
        const double value = v->cmVarData.mGetNumeric(1, 1);
        blend.push_back(slope != 0.0 ? (value - atZero) / slope : value);
    }
    return blend;
}

void mDoMixtureContourSurface() {
    CmDesignBlock design;
    CmWorksheet* worksheet = mixtureWorksheet(design);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDOEModelList models;
    mLoadModelList(doe, models);
    TraceResponses responses;
    std::vector<INT4> ids;
    models.mGetIds(ids);
    // A two-component design needs a model with two numeric process variables.
    for (INT4 r : ids)
        if (design.factors.size() > 2 || mCountNumericModelProcessVars(design, models, r) > 1)
            responses.columns.push_back(r);
    describeModels(responses, *worksheet, design, models);
    responses.analysedInPseudo = doe.mHasAnalysis() && mDecodeMixtureAnalysis(doe.analysis.block).pseudo;
    responses.runs = mStoredRunCount(*worksheet, design);
    responses.firstRow = firstRowBlend(*worksheet, design);
    const CmDOEBlock contourBase = storedRecord(doe, kMixContourRecord);
    const CmDOEBlock surfaceBase = storedRecord(doe, kMixSurfaceRecord);
    MixPlotRecord contour = mDecodeMixPlotRecord(contourBase);
    MixPlotRecord surface = mDecodeMixPlotRecord(surfaceBase);
    contour.settings.kind = 0;
    surface.settings.kind = 1;
    CmMixPlotDlg dialog(design, contour, surface, responses);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    const MixturePlotSettings* contourPlot = nullptr;
    const MixturePlotSettings* surfacePlot = nullptr;
    if (contour.chosen && contour.settings.response != 0) {
        doe.plotBlocks[kMixContourRecord] = mEncodeMixPlotRecord(contour, contourBase);
        contourPlot = &contour.settings;
    }
    if (surface.chosen && surface.settings.response != 0) {
        doe.plotBlocks[kMixSurfaceRecord] = mEncodeMixPlotRecord(surface, surfaceBase);
        surfacePlot = &surface.settings;
    }
    worksheet->mSetChanged(true);
    const PlotTexts texts =
        mBuildMixtureContourSurfaceCommands(design, contourPlot, surfacePlot, mixturePlotContext());
    mQueuePlotTexts(texts);
    mBusyFlag(1);
}

// Overlaid Contour Plot: the worksheet's overlaid record (a fresh one the first time) goes to the
// dialog; OK keeps it with the worksheet and queues the refits and the plot, Cancel leaves it.
void mDoMixtureOverlaid() {
    CmDesignBlock design;
    CmWorksheet* worksheet = mixtureWorksheet(design);
    if (worksheet == nullptr)
        return;
    INT4 numeric = 0;
    for (const CmDesignFactor& f : design.processVariables)
        numeric += f.text ? 0 : 1;
    if (design.factors.size() < 3 && numeric < 2) {
        mMessageBox(MSG_MIX_OVERLAID_NEEDS, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDOEModelList models;
    mLoadModelList(doe, models);
    TraceResponses responses;
    models.mGetIds(responses.columns);
    describeModels(responses, *worksheet, design, models);
    responses.modelUsesColumn = [&models](INT4 r, INT4 column) {
        const CmDOEStoredModel* stored = models.mLookup(r);
        if (stored == nullptr)
            return false;
        for (const CmModelTerm* t : stored->model.m_vpModelTerms)
            for (const CmVariable* v : t->m_vpCrossed)
                if (v != nullptr && !t->mOwnsColumn(v) && v->cmVarId.mGetNumber() == column)
                    return true;
        return false;
    };
    responses.analysedInPseudo = doe.mHasAnalysis() && mDecodeMixtureAnalysis(doe.analysis.block).pseudo;
    responses.runs = mStoredRunCount(*worksheet, design);
    responses.firstRow = firstRowBlend(*worksheet, design);
    const CmDOEBlock base = storedRecord(doe, kMixOverlaidRecord);
    MixPlotRecord plot = mDecodeMixPlotRecord(base);
    CmMixOverlaidContourDlg dialog(design, plot, responses);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    doe.plotBlocks[kMixOverlaidRecord] = mEncodeMixPlotRecord(plot, base);
    worksheet->mSetChanged(true);
    // The models of the responses are refitted into free columns after the last one in use.
    MixturePlotContext context = mixturePlotContext();
    INT4 last = 0;
    for (INT4 c = 1; c <= 4000; ++c)
        if (const CmVariable* v = worksheet->mGetVariable(c, COLUMN_VARIABLE); v != nullptr && v->mIsInUse())
            last = c;
    context.freeColumnsAfter = [last](INT4 count) { return last + count <= 4000 ? last + 1 : 0; };
    mQueuePlotTexts(mBuildMixtureOverlaidText(design, plot.settings, context));
    mBusyFlag(1);
}
