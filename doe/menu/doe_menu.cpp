#include "doe/menu/doe_menu.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_cmnd_utilities.h"
#include "command/dialog/dialog_commands.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/design_load.h"
#include "doe/core/design_matrix.h"
#include "doe/core/design_state.h"
#include "doe/core/design_terms.h"
#include "doe/core/design_unit_columns.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/factor_recode.h"
#include "doe/core/fitted_models.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/mixture_unit_columns.h"
#include "doe/core/stored_models.h"
#include "doe/core/unit_conversions.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/display_design_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/factorial_plot_dialog.h"
#include "doe/dialogs/mixture_design_dialog.h"
#include "doe/dialogs/mixture_entries.h"
#include "doe/dialogs/modify_design_dialog.h"
#include "doe/dialogs/mropt_entry.h"
#include "doe/dialogs/optimal_design_dialog.h"
#include "doe/dialogs/optimal_design_state.h"
#include "doe/dialogs/overlaid_contour_dialog.h"
#include "doe/dialogs/rs_design_dialog.h"
#include "doe/dialogs/surface_plot_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

DOENoteHook g_note = nullptr;

// An entry whose dialogs are missing: the user is told, nothing changes.
void unavailable(const char* entry) {
    if (g_note != nullptr) {
        g_note(entry);
        return;
    }
    mMessageBox(kDesignNotAvailable, "KESTRIX", host::MB_OK | host::MB_ICONINFORMATION);
}

// Reads the factor names from the design's columns and checks the columns; false after the
// message of the first problem (the dialog then does not open).
bool designColumnsUsable(const CmWorksheet& worksheet, CmDesignBlock& design,
                         DesignRecount* recount = nullptr, bool deepCheck = false) {
    DesignLoadProblem problem;
    if (mLoadWorksheetDesign(worksheet, design, problem, recount, deepCheck))
        return true;
    mMessageBox(problem.message.c_str(), "KESTRIX",
                host::MB_OK | (problem.sessionError ? host::MB_ICONSTOP : host::MB_ICONEXCLAMATION));
    return false;
}

// The current worksheet and its design (stored or custom) when the worksheet holds a design of
// `family` (of any family for -1); otherwise null, after the no-design message when there is a
// worksheet. A custom design's columns are where the user named or the dialog made them.
CmWorksheet* worksheetWithDesign(INT4 family, CmDesignBlock& design, DesignRecount* recount = nullptr,
                                 bool deepCheck = false) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return nullptr;
    const CmDOEObj& doe = worksheet->mGetDesign();
    if (doe.designBlock.empty() || !mDecodeWorksheetDesign(doe, design) ||
        (family >= 0 && mDesignFamily(design.type) != family)) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return nullptr;
    }
    mUseCustomDesignColumns(doe, design);
    if (!designColumnsUsable(*worksheet, design, recount, deepCheck))
        return nullptr;
    return worksheet;
}

// A plot record the worksheet keeps; empty when it keeps none of that type.
CmDOEBlock storedPlotBlock(const CmDOEObj& doe, INT4 type) {
    const auto it = doe.plotBlocks.find(type);
    return it != doe.plotBlocks.end() ? it->second : CmDOEBlock{};
}

} // namespace

void mSetDOENoteHook(DOENoteHook hook) {
    g_note = hook;
}

bool mDOEEntryNoted(const char* entry) {
    if (g_note == nullptr)
        return false;
    g_note(entry);
    return true;
}

INT4 mGetDOEDesignType(const CmWorksheet* worksheet, DOEDesignState* state) {
    if (state != nullptr) {
        *state = DOEDesignState{};
        state->hasData = worksheet != nullptr && worksheet->mHasData();
        state->hasTaguchi = worksheet != nullptr && worksheet->mGetDesign().mHasTaguchiDesign();
        state->hasTaguchiAnalysis = state->hasTaguchi && !worksheet->mGetDesign().taguchiAnalysis.empty();
    }
    // A design made by the design dialogs or defined over existing columns.
    if (worksheet == nullptr || worksheet->mGetDesign().designBlock.empty())
        return -1;
    const CmDOEObj& doe = worksheet->mGetDesign();
    const CmDesignBlock design = mDecodeDesignBlock(doe.designBlock);
    const INT4 family = mDesignFamily(design.type);
    if (state != nullptr) {
        state->hasDesign = true;
        state->designType = design.type;
        state->storedInColumns = design.storeDesign;
        state->components = family == DESIGN_FAMILY_MIXTURE ? design.mFactorTotal() : 0;
        state->processVariables = static_cast<INT4>(design.processVariables.size());
        for (const CmDesignFactor& f : design.processVariables)
            state->numericProcessVariables += f.text ? 0 : 1;
        state->hasResponse =
            doe.mHasAnalysis() && !mDecodeAnalysisBlock(doe.analysis.block).responses.empty();
    }
    return family;
}

// Create Factorial (or Response Surface) Design: the dialog starts from the last design of its
// family accepted while this worksheet stayed current, else from the defaults; OK stores the
// design as the worksheet's (when asked to) and queues the design command that makes its columns.
void mDoCreateDesign(INT4 family) {
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE &&
        family != DESIGN_FAMILY_MIXTURE) {
        unavailable("mDoCreateDesign");
        return;
    }
    if (mDOEEntryNoted("mDoCreateDesign"))
        return;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    const CmDOEBlock* last = mLastDesign(family);
    const bool surface = family == DESIGN_FAMILY_SURFACE;
    CmDesignBlock design = last != nullptr                   ? mDecodeDesignBlock(*last)
                           : surface                         ? CmRSDesignDlg::mDefaultDesign()
                           : family == DESIGN_FAMILY_MIXTURE ? mDefaultMixtureDesign(true)
                                                             : CmFactorialDesignDlg::mDefaultDesign();
    if (family == DESIGN_FAMILY_MIXTURE) {
        // The bounds and constraints the design command finally used were written back into the
        // worksheet's design: the dialog shows those.
        const CmDOEObj& doe = worksheet->mGetDesign();
        if (last != nullptr && doe.mHasDesign() && !doe.mHasCustomDesign()) {
            const CmDesignBlock stored = mDecodeDesignBlock(doe.designBlock);
            if (mDesignFamily(stored.type) == DESIGN_FAMILY_MIXTURE && stored.designSpecified)
                design = stored;
        }
        CmMixDesignDlg dialog(design, true);
        if (!dialog.mDoModal(host::mainWindow()))
            return;
    } else if (surface) {
        // A remembered design was accepted, so its catalogue design is chosen already.
        CmRSDesignDlg dialog(design, last != nullptr);
        if (!dialog.mDoModal(host::mainWindow()))
            return;
    } else {
        CmFactorialDesignDlg dialog(design);
        if (!dialog.mDoModal(host::mainWindow()))
            return;
    }
    // A stored design goes to a new worksheet unless the current one is empty and untouched: the
    // one a session starts with, or one File > New has just opened (the file commands reuse only
    // the first; a design made after New belongs in the worksheet New made for it).
    if (design.storeDesign && !(worksheet->mIsEmpty() && worksheet->mIsUntouched())) {
        if (mOpenNewWorksheet() == 0)
            return;
        worksheet = mGetCurrentWorksheet();
        if (worksheet == nullptr)
            return;
    }
    design.version = "DOE_VERSION_3";
    // The design command leaves the rows in run order and the factors in their own units.
    design.runOrder = true;
    design.displayUnits = 0;
    const CmDOEBlock record = mEncodeDesignBlock(design, last != nullptr ? *last : mDefaultDesignBlock());
    mQueueDesignCommand(design);
    // The record takes the term list the queued command was made with.
    const CmDOEBlock stored = mEncodeDesignBlock(design, record);
    if (design.storeDesign) {
        mStoreWorksheetDesign(worksheet->mGetDesign(), stored);
        worksheet->mSetChanged(true);
    }
    mRememberLastDesign(family, stored);
    mBusyFlag(1);
}
// Define Custom Design: a factorial or response-surface design over columns the worksheet holds.
bool mDoDefineCustomDesign(INT4 family) {
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE &&
        family != DESIGN_FAMILY_MIXTURE) {
        unavailable("mDoDefineCustomDesign");
        return false;
    }
    if (mDOEEntryNoted("mDoDefineCustomDesign"))
        return false;
    if (family == DESIGN_FAMILY_MIXTURE)
        return mRunDefineCustomMixtureDesign();
    return mRunDefineCustomDesign(family);
}
namespace {

// The worksheet's columns as the analysis dialog sees them.
struct WorksheetColumns : CmDialogColumns {
    const CmDesignBlock& design;
    INT4 runs;

    INT4 refusal(INT4 n) const {
        if (const INT4 reason = numericColumnRefusal(n, runs, design); reason != 0)
            return reason;
        return mIsDesignColumn(design, n) ? REFUSE_DESIGN_COLUMN : 0;
    }
    // A column's mean (0), largest (1) or smallest (2) non-missing number; 0 when it has none.
    double setting(INT4 n, INT4 which) const {
        const CmVariable* v = column(n);
        if (v == nullptr || v->cmVarData.mGeteDataType() == TEXT_DATA)
            return 0;
        double sum = 0, low = 0, high = 0;
        INT4 count = 0;
        for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r) {
            if (v->cmVarData.mIsMissing(r, 1))
                continue;
            const double x = v->cmVarData.mGetNumeric(r, 1);
            low = count == 0 ? x : std::min(low, x);
            high = count == 0 ? x : std::max(high, x);
            sum += x;
            ++count;
        }
        if (count == 0)
            return 0;
        return which == 1 ? high : which == 2 ? low : sum / count;
    }
    // The same over the rows of the worksheet's row set, when one is active.
    double rowSetSetting(INT4 n, INT4 which) const {
        const CmVariable* v = column(n);
        if (v == nullptr || v->cmVarData.mGeteDataType() == TEXT_DATA)
            return 0;
        double low = 0, high = 0, mean = 0, sd = 0;
        v->cmVarData.mGetMinMax(1, low, high, true);
        v->cmVarData.mGetMeanStdDev(1, mean, sd, true);
        const double value = which == 1 ? high : which == 2 ? low : mean;
        return value == mGetConstsXMiss() ? 0 : value;
    }
};

// The covariates of the fitted models of the plot pages' responses, held from the columns' values.
PlotCovariateFacts covariateFacts(const WorksheetColumns& columns, const CmDOEFittedModels& models) {
    PlotCovariateFacts facts;
    facts.covariatesOf = [&columns, &models](INT4 response) {
        std::vector<INT4> out;
        for (const CmDOEFittedModel& m : models.entries) {
            if (m.key != response)
                continue;
            for (INT4 c : mParseVarList(m.model.str(), [&columns](const std::string& name) {
                     return columns.numberOfName(name);
                 }))
                if (std::find(out.begin(), out.end(), c) == out.end())
                    out.push_back(c);
        }
        return out;
    };
    facts.setting = [&columns](INT4 n, INT4 which) { return columns.rowSetSetting(n, which); };
    facts.name = [&columns](INT4 n) { return columns.displayName(n); };
    return facts;
}

} // namespace

// Analyze Factorial (or Response Surface) Design: the worksheet's stored design of that family and
// its analysis settings go to the dialog; OK keeps the settings with the worksheet and queues the
// analysis command, Cancel leaves both as they were.
void mDoAnalyzeDesign(INT4 family) {
    if (family == DESIGN_FAMILY_MIXTURE) {
        if (!mDOEEntryNoted("mDoAnalyzeDesign"))
            mDoAnalyzeMixtureDesign();
        return;
    }
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE) {
        unavailable("mDoAnalyzeDesign");
        return;
    }
    if (mDOEEntryNoted("mDoAnalyzeDesign"))
        return;
    CmDesignBlock design;
    DesignRecount recount;
    CmWorksheet* worksheet = worksheetWithDesign(family, design, &recount);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDesignAnalysis analysis = doe.mHasAnalysis() ? mDecodeAnalysisBlock(doe.analysis.block)
                                                   : CmAnalyzeDesignDlg::mDefaultAnalysis(design);
    // Blocks or centre points the design's columns hold now and the design had none of go into the model.
    mApplyDesignRecount(recount, analysis);
    if (analysis.terms.empty())
        analysis.terms = CmAnalyzeDesignDlg::mDefaultAnalysis(design).terms;
    if (design.termCodes.empty())
        design.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(design);
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    const ResponseColumnFacts facts =
        columns.responseFacts([&columns](INT4 n) { return columns.refusal(n); }, columns.runs);
    const std::vector<INT4> termsBefore = design.termCodes;
    CmAnalyzeDesignDlg dialog(design, analysis, facts);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    // The Terms page of a factorial design rewrites the design's term list; the blocks and centre
    // points recounted from the columns are kept too.
    if (design.termCodes != termsBefore || recount.countsChanged)
        doe.designBlock = mEncodeDesignBlock(design, doe.designBlock);
    doe.analysis.block = mEncodeAnalysisBlock(analysis, doe.analysis.block);
    worksheet->mSetChanged(true);
    // The settings stay with the worksheet even when the results find no room.
    AnalysisTextContext context;
    if (!columns.analysisTextContext(analysis, context))
        return;
    const std::string text = mBuildAnalysisCommandText(design, analysis, context);
    if (text.empty())
        return;
    mQueueCommandText(2, text);
    // The models fitted are remembered for the design's plots (contour, surface and overlaid) and
    // the Response Optimizer.
    // A factorial model's terms are named by the letters of their term codes.
    std::vector<std::string> shortNames;
    if (family == DESIGN_FAMILY_SURFACE) {
        for (const CmString& name : doe.termNames)
            shortNames.push_back(name.str());
    } else {
        for (INT4 code : design.termCodes)
            shortNames.push_back(mCodeToLetters(code, design.mFactorTotal()));
    }
    mStoreAnalysisModels(family == DESIGN_FAMILY_SURFACE ? doe.analysis.surface : doe.analysis.factorial,
                         design, analysis, shortNames);
    mBusyFlag(1);
}
// Contour/Surface (Wireframe) Plots: the worksheet's plot records (fresh ones the first time) go
// to the dialog; OK keeps each requested record with the worksheet and queues its plot, Cancel
// leaves the records as they were.
void mDoContourSurfacePlot(INT4 family) {
    if (family == DESIGN_FAMILY_MIXTURE) {
        if (!mDOEEntryNoted("mDoContourSurfacePlot"))
            mDoMixtureContourSurface();
        return;
    }
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE) {
        unavailable("mDoContourSurfacePlot");
        return;
    }
    if (mDOEEntryNoted("mDoContourSurfacePlot"))
        return;
    CmDesignBlock design;
    CmWorksheet* worksheet = worksheetWithDesign(family, design, nullptr, true);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    const CmDOEFittedModels& models =
        family == DESIGN_FAMILY_SURFACE ? doe.analysis.surface : doe.analysis.factorial;
    auto stored = [&doe](INT4 type) { return storedPlotBlock(doe, type); };
    ContourPlotRecord contour = mDecodeContourPlotRecord(stored(kContourPlotRecord));
    ContourPlotRecord surface = mDecodeContourPlotRecord(stored(kSurfacePlotRecord));
    if (family == DESIGN_FAMILY_FACTORIAL) {
        if (!contour.holdsInitialised)
            contour.holdSetting = 2;
        if (!surface.holdsInitialised)
            surface.holdSetting = 2;
    }
    CmRSPlotDlg dialog(design, models, contour, surface, [worksheet](INT4 c) {
        const CmVariable* v = worksheet->mFindVariable(c, COLUMN_VARIABLE);
        return v != nullptr && v->mIsInUse() ? v->mGetName(false).str() : std::string();
    });
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    dialog.covariates = covariateFacts(columns, models);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    const SurfacePlotSettings* contourPlot = nullptr;
    const SurfacePlotSettings* surfacePlot = nullptr;
    if (contour.requested && contour.settings.response != 0) {
        doe.plotBlocks[kContourPlotRecord] = mEncodeContourPlotRecord(contour, stored(kContourPlotRecord));
        contourPlot = &contour.settings;
    }
    if (surface.requested && surface.settings.response != 0) {
        doe.plotBlocks[kSurfacePlotRecord] = mEncodeContourPlotRecord(surface, stored(kSurfacePlotRecord));
        surfacePlot = &surface.settings;
    }
    worksheet->mSetChanged(true);
    // The covariates of a factorial model are held at the values of the settings page.
    PlotTextContext context = mWorksheetPlotContext();
    context.numberOfName = [&columns](const std::string& name) { return columns.numberOfName(name); };
    context.columnMean = [&columns](INT4 n) { return columns.setting(n, 0); };
    const PlotTexts texts =
        mBuildContourSurfaceCommands(design, doe.analysis, contourPlot, surfacePlot, context);
    mQueuePlotTexts(texts);
    mBusyFlag(1);
}
// Overlaid Contour Plot: the worksheet's overlaid plot record (a fresh one the first time) goes to
// the dialog; OK keeps it with the worksheet and queues the plot, Cancel leaves it as it was.
void mDoOverlaidContour(INT4 family) {
    if (family == DESIGN_FAMILY_MIXTURE) {
        if (!mDOEEntryNoted("mDoOverlaidContour"))
            mDoMixtureOverlaid();
        return;
    }
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE) {
        unavailable("mDoOverlaidContour");
        return;
    }
    if (mDOEEntryNoted("mDoOverlaidContour"))
        return;
    CmDesignBlock design;
    CmWorksheet* worksheet = worksheetWithDesign(family, design);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    const CmDOEFittedModels& models =
        family == DESIGN_FAMILY_SURFACE ? doe.analysis.surface : doe.analysis.factorial;
    if (family == DESIGN_FAMILY_FACTORIAL) {
        bool withoutCentre = false;
        for (const CmDOEFittedModel& m : models.entries)
            withoutCentre = withoutCentre || (m.key > 0 && !m.secondFlag);
        INT4 numeric = 0;
        for (const CmDesignFactor& f : design.factors)
            numeric += f.text ? 0 : 1;
        if (!withoutCentre || numeric < 2) {
            mMessageBox(!withoutCentre ? MSG_DOE_OVERLAID_CENTER_TERM : MSG_DOE_PLOTS_TWO_NUMERIC, "KESTRIX",
                        host::MB_OK | host::MB_ICONEXCLAMATION);
            return;
        }
    }
    const CmDOEBlock base = storedPlotBlock(doe, kOverlaidPlotRecord);
    ContourPlotRecord plot = mDecodeContourPlotRecord(base);
    plot.settings.kind = 2;
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    CmRSPlotOptimizeDlg dialog(
        design, models, plot, [&columns](const std::string& name) { return columns.numberOfName(name); },
        [worksheet](INT4 c) {
            const CmVariable* v = worksheet->mFindVariable(c, COLUMN_VARIABLE);
            return v != nullptr && v->mIsInUse() ? v->mGetName(false).str() : std::string();
        });
    dialog.covariates = covariateFacts(columns, models);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    doe.plotBlocks[kOverlaidPlotRecord] = mEncodeContourPlotRecord(plot, base);
    worksheet->mSetChanged(true);
    // The models of the responses are stored in free columns after the last one in use.
    PlotTextContext context = mWorksheetPlotContext();
    const INT4 last = columns.lastColumn();
    context.freeColumnsAfter = [last](INT4 count) { return last + count <= 4000 ? last + 1 : 0; };
    context.numberOfName = [&columns](const std::string& name) { return columns.numberOfName(name); };
    // The axes' bounds not given are the axis columns' extremes; covariates without a hold of
    // their own are held at their means.
    context.columnMean = [&columns](INT4 n) { return columns.setting(n, 0); };
    context.columnMax = [&columns](INT4 n) { return columns.setting(n, 1); };
    context.columnMin = [&columns](INT4 n) { return columns.setting(n, 2); };
    mQueuePlotTexts(mBuildOverlaidContourText(design, doe.analysis, plot.settings, context));
    mBusyFlag(1);
}
void mDoResponseOptimizer(INT4) {
    if (mDOEEntryNoted("mDoResponseOptimizer"))
        return;
    mRunResponseOptimizer();
}
// Factorial Plots: the worksheet's three plot records (fresh ones the first time) go to the
// dialog; OK keeps each requested plot that was set up with the worksheet and queues its macro,
// Cancel leaves the records as they were.
void mDoFactorialPlots() {
    if (mDOEEntryNoted("mDoFactorialPlots"))
        return;
    CmDesignBlock design;
    CmWorksheet* worksheet = worksheetWithDesign(-1, design);
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    // A mixture design's plots are over its process variables: it needs one at least.
    const bool mixture =
        mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE && !design.processVariables.empty();
    if (mDesignFamily(design.type) != DESIGN_FAMILY_FACTORIAL && !mixture) {
        unavailable("mDoFactorialPlots");
        return;
    }
    auto stored = [&doe](INT4 type) { return storedPlotBlock(doe, type); };
    FactorialPlotSettings plots[3];
    for (int k = 0; k < 3; ++k) {
        plots[k] = mDecodeFactorialPlotRecord(stored(kFactorialPlotRecords[k]));
        plots[k].kind = k;
    }
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    const ResponseColumnFacts facts =
        columns.responseFacts([&columns](INT4 n) { return columns.refusal(n); }, columns.runs);
    CmFactPlotDlg dialog(design, doe.analysis.factorial, plots, facts);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    const FactorialPlotSettings* chosen[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k) {
        if (!plots[k].chosen || plots[k].selectedCount == 0)
            continue;
        doe.plotBlocks[kFactorialPlotRecords[k]] =
            mEncodeFactorialPlotRecord(plots[k], stored(kFactorialPlotRecords[k]));
        chosen[k] = &plots[k];
    }
    worksheet->mSetChanged(true);
    mQueuePlotTexts(mBuildFactorialPlotCommands(design, doe.analysis, chosen, mWorksheetPlotContext()));
    mBusyFlag(1);
}
// Select Optimal Design: the settings live for the program run and are kept while the same design
// of the same worksheet is worked on; the model its Terms page chose is also kept with the
// worksheet's analysis settings, so that a later run finds it. OK queues the Name command of the
// selection indicator (when one is stored) and the OptDesign command.
void mDoSelectOptimalDesign() {
    if (mDOEEntryNoted("mDoSelectOptimalDesign"))
        return;
    CmDesignBlock design;
    CmWorksheet* worksheet = worksheetWithDesign(-1, design, nullptr, true);
    if (worksheet == nullptr)
        return;
    const INT4 family = mDesignFamily(design.type);
    if (family != DESIGN_FAMILY_SURFACE && family != DESIGN_FAMILY_MIXTURE) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    OptimalDesignColumns c;
    c.mixture = family == DESIGN_FAMILY_MIXTURE;
    // A custom design's columns are those its record names (its factors in the order given).
    for (INT4 i = 0; i < INT4{design.factorCount}; ++i)
        c.factors.push_back(mFactorColumn(design, i));
    // Process variables and the amount column: a custom design's are the columns its record names.
    std::vector<std::string> processNames;
    std::vector<INT4> processColumns;
    if (c.mixture)
        mGetProcessVarNamesAndColumns(design, processNames, processColumns);
    for (std::size_t i = 0; i < processColumns.size() && i < design.processVariables.size(); ++i) {
        c.process.push_back(processColumns[i]);
        c.processText.push_back(design.processVariables[i].text);
    }
    if (c.mixture && design.processVariables.empty() &&
        (mHasCustomColumns(design) ? design.customAmountColumn > 0 : design.mixtureTotals.size() >= 2))
        c.amount = mMixtureAmountColumn(design);
    c.blockCount = design.blocks;
    if (mBlocksColumn(design) > 0 && columns.column(mBlocksColumn(design)) != nullptr)
        c.blocks = mBlocksColumn(design);
    const INT4 pointType = mPointTypeColumn(design);
    for (INT4 n : {mStdOrderColumn(design), mRunOrderColumn(design)})
        if (n > 0 && columns.column(n) != nullptr &&
            std::find(c.carried.begin(), c.carried.end(), n) == c.carried.end())
            c.carried.push_back(n);
    if (c.mixture && pointType > 0 && columns.column(pointType) != nullptr &&
        std::find(c.carried.begin(), c.carried.end(), pointType) == c.carried.end() && pointType != c.blocks)
        c.pointType = pointType;
    c.runs = columns.runs;
    c.columnText = [&columns](INT4 n) -> std::string {
        const CmVariable* v = columns.column(n);
        if (v == nullptr)
            return std::string();
        const std::string name = v->mGetName(false).str();
        return name.empty() ? "C" + std::to_string(n) : "'" + name + "'";
    };
    c.numberOf = [&columns](const std::string& name) { return columns.numberOfName(name); };
    c.nameUsed = [&columns](const std::string& name) { return columns.numberOfName(name) != 0; };
    c.freeColumn = columns.lastColumn() < 4000 ? columns.lastColumn() + 1 : 0;
    // The design's responses (those of its analysis settings and of its fitted or stored models)
    // are no design columns: the lists leave them out.
    std::vector<INT4> responses;
    const CmDOEObj& doe = worksheet->mGetDesign();
    if (doe.mHasAnalysis())
        responses = mDecodeAnalysisBlock(doe.analysis.block).responseColumns;
    for (const CmDOEFittedModels* fitted : {&doe.analysis.factorial, &doe.analysis.surface})
        for (const CmDOEFittedModel& m : fitted->entries)
            responses.push_back(m.key);
    CmDOEModelList stored;
    std::vector<INT4> storedResponses;
    if (mLoadModelList(doe, stored))
        stored.mGetIds(storedResponses);
    responses.insert(responses.end(), storedResponses.begin(), storedResponses.end());
    c.responses = responses;
    for (INT4 n = 1; n <= columns.lastColumn(); ++n) {
        const CmVariable* v = columns.column(n);
        if (v == nullptr || v->cmVarData.mGetRowCt() != columns.runs ||
            std::find(responses.begin(), responses.end(), n) != responses.end())
            continue;
        const bool text = v->cmVarData.mGeteDataType() == TEXT_DATA;
        bool allMissing = true;
        for (INT4 r = 1; r <= columns.runs && allMissing; ++r)
            allMissing = text ? false : v->cmVarData.mIsMissing(r, 1);
        if (!allMissing) {
            c.listable.push_back({n, false, v->mGetName(false).str()});
            c.listableText.push_back(text);
        }
    }
    c.design = &design;
    // A mixture model's text names the worksheet's columns as the command reads them.
    c.mixtureModelText = [&columns](const std::vector<MixtureTerm>& terms) {
        CDLModelCommand model;
        if (!mBuildMixtureModel(
                terms, {}, 0, [&columns](INT4 n) { return columns.column(n); }, model))
            return std::string();
        CmString text;
        model.mGetModelText(text);
        return std::string(text.str());
    };
    // The design the settings were made for: the same worksheet with the same design record.
    static OptimalDesignSettings s_settings;
    static const CmWorksheet* s_worksheet = nullptr;
    static CmDOEBlock s_design;
    const CmDOEBlock& record = worksheet->mGetDesign().designBlock;
    if (s_worksheet != worksheet || s_design != record) {
        s_settings = CmSelectOptDesignDlg::mDefaults(c);
        // The model an earlier run chose is kept with the worksheet's analysis settings.
        mRestoreOptimalTerms(worksheet->mGetDesign().analysis, c, s_settings);
    }
    CmSelectOptDesignDlg dialog(s_settings, c);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    s_worksheet = worksheet;
    s_design = record;
    mKeepOptimalTerms(s_settings, c, worksheet->mGetDesign().analysis,
                      [&columns](INT4 n) { return columns.column(n); });
    worksheet->mSetChanged(true);
    const OptimalDesignText text = mBuildOptimalDesignText(s_settings, c);
    if (!text.name.empty())
        mQueueCommandText(2, text.name);
    mQueueCommandText(2, text.command);
    mBusyFlag(1);
}
void mDoSimplexDesignPlot() {
    if (!mDOEEntryNoted("mDoSimplexDesignPlot"))
        mDoMixtureSimplexPlot();
}
void mDoResponseTracePlot() {
    if (!mDOEEntryNoted("mDoResponseTracePlot"))
        mDoMixtureTracePlot();
}
namespace {

// The values of worksheet column `c` (empty when it is not in use).
DesignColumnValues readDesignColumnValues(const CmWorksheet& worksheet, INT4 c) {
    DesignColumnValues out;
    const CmVariable* v = worksheet.mFindVariable(c, COLUMN_VARIABLE);
    if (v == nullptr || !v->mIsInUse())
        return out;
    out.text = v->cmVarData.mGeteDataType() == TEXT_DATA;
    for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r) {
        if (out.text) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            out.texts.push_back(t.str());
        } else {
            out.numbers.push_back(v->cmVarData.mGetNumeric(r, 1));
        }
    }
    return out;
}

bool writeColumn(INT4 c, const DesignColumnValues& values) {
    if (!values.text)
        return mStoreDesignColumn(c, values.numbers);
    std::vector<std::string> levels;
    for (const std::string& t : values.texts)
        if (std::find(levels.begin(), levels.end(), t) == levels.end())
            levels.push_back(t);
    return mStoreDesignTextColumn(c, values.texts, levels);
}

// Where a design's rows are: the standard-order, run-order, point-type and blocks columns (0:
// none) and the factor columns; a custom design's from its custom record.
struct DesignColumnMap {
    INT4 stdOrder = kStdOrderColumn, runOrder = kRunOrderColumn, pointType = 0, blocks = 0;
    std::vector<INT4> factors;
    bool custom = false;
    CmCustomDesign customRecord;
    std::vector<INT4> copied; // further columns a copy of the design takes along
};

DesignColumnMap designColumnMap(const CmDOEObj& doe, const CmDesignBlock& design) {
    DesignColumnMap map;
    if (doe.mHasCustomDesign()) {
        map.custom = true;
        map.customRecord = mDecodeCustomBlock(doe.customBlock);
        const CmCustomDesign& c = map.customRecord;
        map.stdOrder = c.stdOrderColumn;
        map.runOrder = c.runOrderColumn;
        map.pointType = c.pointTypeColumn;
        map.blocks = c.blocksColumn;
        map.factors = c.factorColumns;
        return map;
    }
    const bool mixture = mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE;
    if (design.type <= DESIGN_PLACKETT_BURMAN || mixture)
        map.pointType = kPointTypeColumn;
    map.blocks = mDesignBlocksColumn(design);
    const INT4 first = mDesignFirstFactorColumn(design);
    for (std::size_t i = 0; i < design.factors.size(); ++i)
        map.factors.push_back(first + static_cast<INT4>(i));
    if (!mixture)
        return map;
    // A mixture's process variables follow its components, or its amounts column when it has
    // several totals; they are copied and replicated with the components. Its parameter columns
    // (totals, bounds, linear constraints) go with a copy of the design.
    INT4 next = first + static_cast<INT4>(design.factors.size());
    for (std::size_t j = 0; j < design.processVariables.size(); ++j)
        map.factors.push_back(next++);
    if (design.processVariables.empty() && design.mixtureTotals.size() > 1)
        map.factors.push_back(next++);
    if (design.storeParameters)
        for (std::size_t k = 0; k < 3 + design.constraints.size(); ++k)
            map.copied.push_back(next++);
    return map;
}

// A new worksheet, made current, holding copies of the design's columns under their own numbers
// and names, and the design with its analysis settings (no fitted models, stored models or plot
// settings: the copy has no responses yet). False when it cannot be made.
bool copyDesignToNewWorksheet(CmWorksheet& source, const DesignColumnMap& map) {
    const CmDOEObj state = source.mGetDesign();
    if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr || g_pCurrentWorksheet == &source)
        return false;
    CmWorksheet& target = *g_pCurrentWorksheet;
    std::vector<INT4> columns{map.stdOrder, map.runOrder, map.pointType, map.blocks};
    columns.insert(columns.end(), map.factors.begin(), map.factors.end());
    columns.insert(columns.end(), map.copied.begin(), map.copied.end());
    for (INT4 c : columns) {
        CmVariable* from = c > 0 ? source.mFindVariable(c, COLUMN_VARIABLE) : nullptr;
        if (from == nullptr || !from->mIsInUse())
            continue;
        CmVariable* to = target.mGetVariable(c, COLUMN_VARIABLE);
        if (to == nullptr)
            return false;
        from->mCopyTo(*to, true);
        CDLCmndUtilities::mCopyColumnValues(*from, *to);
    }
    CmDOEObj& copy = target.mGetDesign();
    copy = CmDOEObj();
    copy.designBlock = state.designBlock;
    copy.customBlock = state.customBlock;
    copy.hasTermNames = state.hasTermNames;
    copy.termNames = state.termNames;
    copy.analysis.block = state.analysis.block;
    target.mSetChanged(true);
    return true;
}

// After axial points were added to a two-level design: the current worksheet's design becomes a
// custom central composite design of the same factors and bookkeeping columns (no point-type
// column: the axial rows have none), with a new analysis record and no fitted models.
bool becomeCustomSurfaceDesign(const CmDesignBlock& design, const DesignColumnMap& map, double alpha) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    CmDesignBlock surface = design;
    surface.type = DESIGN_CENTRAL_COMPOSITE;
    surface.custom = true;
    surface.alpha = alpha;
    surface.customAlpha = true;
    const CmVariable* order = worksheet->mFindVariable(map.stdOrder, COLUMN_VARIABLE);
    if (order != nullptr && order->mIsInUse())
        surface.runs = static_cast<UINT2>(order->cmVarData.mGetRowCt());
    surface.termCodes.clear();
    surface.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(surface);
    CmCustomDesign custom = map.customRecord;
    custom.kind = 1;
    custom.factorColumns = map.factors;
    custom.blocksColumn = map.blocks;
    custom.stdOrderColumn = map.stdOrder;
    custom.runOrderColumn = map.runOrder;
    custom.pointTypeColumn = 0;
    custom.pointTypeText.clear();
    if (!map.custom)
        custom.uncoded = design.displayUnits != 1;
    CmDesignAnalysis analysis;
    analysis.effectsAlpha = 0.1;
    analysis.terms.assign(surface.termCodes.size(), true);
    CmDOEBlock analysisBlock = mEncodeAnalysisBlock(analysis, CmDOEBlock{});
    analysisBlock.resize(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 0);
    CmDOEObj& doe = worksheet->mGetDesign();
    const CmDOEBlock base = doe.designBlock;
    doe = CmDOEObj();
    mStoreWorksheetDesign(doe, mEncodeDesignBlock(surface, base));
    doe.customBlock = mEncodeCustomBlock(custom, CmDOEBlock{});
    doe.analysis.block = analysisBlock;
    worksheet->mSetChanged(true);
    return true;
}

// The rows of the worksheet's design columns, and their storage back (into the current
// worksheet, which is a new one after copyToNewWorksheet).
DesignRowsAccess designRowsAccess(CmWorksheet& worksheet, const CmDesignBlock& design,
                                  const DesignColumnMap& map) {
    DesignRowsAccess access;
    access.read = [&worksheet, &design, map](DesignRows& rows) {
        rows = DesignRows{};
        rows.stdOrder = readDesignColumnValues(worksheet, map.stdOrder).numbers;
        rows.runOrder = readDesignColumnValues(worksheet, map.runOrder).numbers;
        if (rows.stdOrder.empty() || rows.runOrder.size() != rows.stdOrder.size())
            return false;
        if (map.pointType > 0)
            rows.pointType = readDesignColumnValues(worksheet, map.pointType).numbers;
        if (map.blocks > 0)
            rows.blocks = readDesignColumnValues(worksheet, map.blocks);
        for (std::size_t i = 0; i < map.factors.size(); ++i) {
            rows.factors.push_back(readDesignColumnValues(worksheet, map.factors[i]));
            if (i < design.factors.size())
                rows.levels.emplace_back(design.factors[i].low, design.factors[i].high);
        }
        return true;
    };
    access.write = [map](const DesignRows& rows) {
        DesignColumnValues column;
        column.numbers = rows.stdOrder;
        bool ok = writeColumn(map.stdOrder, column);
        column.numbers = rows.runOrder;
        ok = ok && writeColumn(map.runOrder, column);
        if (ok && map.pointType > 0 && !rows.pointType.empty()) {
            column.numbers = rows.pointType;
            ok = writeColumn(map.pointType, column);
        }
        if (ok && map.blocks > 0 && rows.blocks.size() > 0)
            ok = writeColumn(map.blocks, rows.blocks);
        for (std::size_t i = 0; ok && i < rows.factors.size() && i < map.factors.size(); ++i)
            if (rows.factors[i].size() > 0)
                ok = writeColumn(map.factors[i], rows.factors[i]);
        if (CmWorksheet* current = mGetCurrentWorksheet())
            current->mSetChanged(true);
        return ok;
    };
    access.copyToNewWorksheet = [&worksheet, map]() { return copyDesignToNewWorksheet(worksheet, map); };
    access.becomeSurface = [&design, map](double alpha) {
        return becomeCustomSurfaceDesign(design, map, alpha);
    };
    return access;
}

// The column number `c`'s name in the worksheet (empty when it has none).
std::string columnName(const CmWorksheet& worksheet, INT4 c) {
    const CmVariable* v = c > 0 ? worksheet.mFindVariable(c, COLUMN_VARIABLE) : nullptr;
    return v == nullptr ? std::string() : v->mGetName(false).str();
}

// The worksheet's design record replaced by `design`, its analysis settings kept.
void storeDesignRecord(CmWorksheet& worksheet, const CmDesignBlock& design) {
    CmDOEObj& doe = worksheet.mGetDesign();
    const std::vector<uint8_t> analysis = doe.analysis.block;
    doe.designBlock = mEncodeDesignBlock(design, doe.designBlock);
    doe.analysis.block = analysis;
    worksheet.mSetChanged(true);
}

bool modifyFailedBox() {
    mMessageBox(MSG_DOE_MODIFY_DESIGN_FAILED, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

// The current worksheet's factor column `c` recoded from the factor `before` to `after` (the
// worksheet holds uncoded values); a column whose kind is not the factor's is left alone.
bool recodeFactorColumn(INT4 c, const CmDesignFactor& before, const CmDesignFactor& after, bool generalFull) {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    const DesignColumnValues values = readDesignColumnValues(*worksheet, c);
    if (values.size() == 0 || values.text != before.text)
        return true;
    FactorColumn in;
    in.numbers = values.numbers;
    in.words = values.texts;
    const FactorColumn out = mRecodeFactorColumn(before, after, generalFull, in);
    if (!before.text)
        return mStoreDesignColumn(c, out.numbers);
    const std::vector<std::string> order = generalFull
                                               ? mParseLevelWords(after.levelText)
                                               : std::vector<std::string>{after.lowText, after.highText};
    return mStoreDesignTextColumn(c, out.words, order);
}

// Modify Design's "Modify factors" of a two-level, Plackett-Burman, response-surface or general
// full factorial design: the factors page; on its OK (first copying the design into a new
// worksheet when asked) the factor columns take the new names, their values follow the new levels
// when the worksheet holds uncoded values, and the changed design is stored.
bool modifyDesignFactors(CmWorksheet& worksheet, const CmDesignBlock& design, const DesignColumnMap& map,
                         host::WindowId parent, bool newWorksheet) {
    CmDesignBlock changed = design;
    for (std::size_t i = 0; i < changed.factors.size() && i < map.factors.size(); ++i) {
        CmDesignFactor& f = changed.factors[i];
        const std::string name = columnName(worksheet, map.factors[i]);
        if (!name.empty())
            f.name = name;
        // A general full factorial factor without a level list has the levels 1 to n.
        if (design.type == DESIGN_GENERAL_FULL && f.levelText.find_first_not_of(' ') == std::string::npos) {
            f.levelText.clear();
            for (INT4 level = 1; level <= f.levelCount; ++level)
                f.levelText += (level > 1 ? " " : "") + std::to_string(level);
        }
    }
    const CmDesignBlock before = changed;
    auto nameFree = [&map](INT4 index, const std::string& name) {
        const INT4 column = static_cast<std::size_t>(index) < map.factors.size()
                                ? map.factors[static_cast<std::size_t>(index)]
                                : 0;
        return mValidateNewVarName(COLUMN_VARIABLE, column, name.c_str()) == 1;
    };
    const bool generalFull = design.type == DESIGN_GENERAL_FULL;
    bool accepted = false;
    if (generalFull) {
        CmGeneralFactorialDlg page(changed, nameFree);
        accepted = page.mDoModal(parent);
    } else {
        CmDesignFactorsDlg page(changed, nameFree);
        accepted = page.mDoModal(parent);
    }
    if (!accepted)
        return false;
    if (design.type == DESIGN_BOX_BEHNKEN || design.type == DESIGN_CENTRAL_COMPOSITE) {
        changed.levelsGiven = false;
        for (const CmDesignFactor& f : changed.factors)
            changed.levelsGiven = changed.levelsGiven || f.text || f.low != -1 || f.high != 1;
    }
    if (newWorksheet && !copyDesignToNewWorksheet(worksheet, map))
        return modifyFailedBox();
    CmWorksheet* target = mGetCurrentWorksheet();
    if (target == nullptr)
        return modifyFailedBox();
    for (std::size_t i = 0; i < changed.factors.size() && i < map.factors.size(); ++i) {
        const std::string& name = changed.factors[i].name;
        if (!name.empty() && name != columnName(*target, map.factors[i]))
            mSetVarNameFromText(COLUMN_VARIABLE, map.factors[i], name.c_str(), static_cast<INT4>(name.size()),
                                1);
    }
    const bool uncoded = map.custom ? map.customRecord.uncoded : design.displayUnits == 0;
    for (std::size_t i = 0; uncoded && i < changed.factors.size() && i < map.factors.size(); ++i)
        if (!recodeFactorColumn(map.factors[i], before.factors[i], changed.factors[i], generalFull)) {
            storeDesignRecord(*target, changed);
            return modifyFailedBox();
        }
    storeDesignRecord(*target, changed);
    return true;
}

// The current worksheet's process-variable column `c` after the variable's settings changed: a
// row holding the old low setting takes the new low one, every other row the new high one (a
// missing value stays missing).
bool recodeProcessVariable(INT4 c, const CmDesignFactor& before, const CmDesignFactor& after) {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    DesignColumnValues values = readDesignColumnValues(*worksheet, c);
    if (values.size() == 0 || values.text != before.text)
        return true;
    if (values.text) {
        for (std::string& t : values.texts)
            if (!t.empty())
                t = t == before.lowText ? after.lowText : after.highText;
        return mStoreDesignTextColumn(c, values.texts, {after.lowText, after.highText});
    }
    for (double& x : values.numbers)
        if (x != kMissingValue)
            x = x == before.low ? after.low : after.high;
    return mStoreDesignColumn(c, values.numbers);
}

} // namespace

// Modify Variables of a mixture design: new names of the components and process variables (and
// new settings of the process variables) go into the design, first copied into a new worksheet
// when asked; the process-variable columns follow the new settings and the columns take the new
// names.
bool modifyMixtureVariables(CmWorksheet& worksheet, const CmDesignBlock& design, host::WindowId parent,
                            bool newWorksheet) {
    const INT4 first = mDesignFirstFactorColumn(design);
    const WorksheetColumns columns{{worksheet}, design, mStoredRunCount(worksheet, design)};
    auto nameFree = [&columns, first](INT4 index, const std::string& name) {
        if (name.empty())
            return true;
        const INT4 holder = columns.numberOfName(name);
        if (holder == 0 || holder == first + index)
            return true;
        CmString message;
        mFormatMessageText(g_MessageCollector, MSG_NAME_ALREADY_USED, message,
                           {zul::FormatArg(name), zul::FormatArg(std::string("Column")),
                            zul::FormatArg(std::to_string(holder))});
        mMessageBox(message.str().c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    };
    CmDesignBlock changed = design;
    CmModifyMixVarsDlg dialog(changed, nameFree);
    if (!dialog.mDoModal(parent))
        return false;
    if (newWorksheet && !copyDesignToNewWorksheet(worksheet, designColumnMap(worksheet.mGetDesign(), design)))
        return modifyFailedBox();
    CmWorksheet* target = mGetCurrentWorksheet();
    if (target == nullptr)
        return modifyFailedBox();
    storeDesignRecord(*target, changed);
    if (design.processUnits == 0) {
        INT4 c = first + static_cast<INT4>(design.factors.size());
        for (std::size_t j = 0; j < design.processVariables.size() && j < changed.processVariables.size();
             ++j)
            if (!recodeProcessVariable(c++, design.processVariables[j], changed.processVariables[j]))
                return modifyFailedBox();
    }
    // The columns take the new names (a name left empty keeps the column's name).
    std::string text = "Name";
    INT4 column = first;
    auto add = [&text, &column](const std::string& name) {
        if (!name.empty())
            text += " C" + std::to_string(column) + " '" + name + "'";
        ++column;
    };
    for (const CmDesignFactor& f : changed.factors)
        add(f.name);
    for (const CmDesignFactor& p : changed.processVariables)
        add(p.name);
    if (text == "Name")
        return true;
    // Long lists go on continued lines.
    std::string wrapped;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = text.find(" C", at + 1);
        if (next == std::string::npos)
            next = text.size();
        if (next - lineStart > 78 && at > lineStart) {
            wrapped += " &\n";
            lineStart = at;
        }
        wrapped += text.substr(at, next - at);
        at = next;
    }
    mQueueCommandText(2, wrapped + "\n");
    mBusyFlag(1);
    return true;
}

// Modify Design: modifies the factors (a mixture's variables), replicates, randomizes, folds or
// renumbers the worksheet's stored design in its columns; a Taguchi design has a dialog of its
// own.
void mDoModifyDesign() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (g_note == nullptr && worksheet != nullptr && !worksheet->mGetDesign().mHasDesign() &&
        mDoTaguchiModify())
        return;
    if (mDOEEntryNoted("mDoModifyDesign") || worksheet == nullptr)
        return;
    // A custom factorial or response-surface design is modified in the columns of its custom
    // record; custom mixture designs are not offered.
    CmDesignBlock design;
    const CmDOEObj& doe = worksheet->mGetDesign();
    if (!mDecodeWorksheetDesign(doe, design) || !design.storeDesign ||
        (doe.mHasCustomDesign() && mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE)) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    // The design's columns are checked before it is modified (a mixture's components against its
    // bounds and totals too); the factor names and the run count are taken from the columns.
    {
        CmDesignBlock loaded = design;
        mUseCustomDesignColumns(doe, loaded);
        if (!designColumnsUsable(*worksheet, loaded, nullptr,
                                 mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE))
            return;
        for (std::size_t i = 0; i < design.factors.size() && i < loaded.factors.size(); ++i)
            design.factors[i].name = loaded.factors[i].name;
        for (std::size_t j = 0; j < design.processVariables.size() && j < loaded.processVariables.size(); ++j)
            design.processVariables[j].name = loaded.processVariables[j].name;
        design.runs = loaded.runs;
    }
    const DesignColumnMap map = designColumnMap(doe, design);
    DesignRowsAccess access = designRowsAccess(*worksheet, design, map);
    if (mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE) {
        access.modifyFactors = [worksheet, &design](host::WindowId parent, bool newWorksheet) {
            return modifyMixtureVariables(*worksheet, design, parent, newWorksheet);
        };
    } else {
        access.modifyFactors = [worksheet, &design, &map](host::WindowId parent, bool newWorksheet) {
            return modifyDesignFactors(*worksheet, design, map, parent, newWorksheet);
        };
    }
    // Renumbered rows are shown in run order (in the worksheet that holds them).
    access.renumbered = []() {
        CmWorksheet* current = mGetCurrentWorksheet();
        CmDesignBlock stored;
        if (current == nullptr || !mDecodeWorksheetDesign(current->mGetDesign(), stored))
            return false;
        stored.runOrder = true;
        storeDesignRecord(*current, stored);
        return true;
    };
    CmModifyDesignDlg dialog(design, access);
    dialog.mDoModal(host::mainWindow());
}
namespace {

// Sorts the rows of every column of the design's length (except the excluded ones) by the
// order column; false after a storage failure.
bool sortDesignRows(CmWorksheet& worksheet, INT4 rows, INT4 byColumn, const std::vector<INT4>& excluded) {
    const CmVariable* key = worksheet.mFindVariable(byColumn, COLUMN_VARIABLE);
    if (key == nullptr || !key->mIsInUse() || key->cmVarData.mGetRowCt() != rows)
        return false;
    std::vector<INT4> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [key](INT4 a, INT4 b) {
        return key->cmVarData.mGetNumeric(a, 1) < key->cmVarData.mGetNumeric(b, 1);
    });
    for (INT4 c = 1; c <= 4000; ++c) {
        const CmVariable* v = worksheet.mFindVariable(c, COLUMN_VARIABLE);
        if (v == nullptr || !v->mIsInUse() || v->cmVarData.mGetRowCt() != rows ||
            std::find(excluded.begin(), excluded.end(), c) != excluded.end())
            continue;
        if (v->cmVarData.mGeteDataType() == TEXT_DATA) {
            std::vector<std::string> values, levels;
            for (INT4 r = 1; r <= rows; ++r) {
                CmString t;
                v->cmVarData.mGetTextString(r, 1, t);
                if (std::find(levels.begin(), levels.end(), t.str()) == levels.end())
                    levels.push_back(t.str());
            }
            for (INT4 r : order) {
                CmString t;
                v->cmVarData.mGetTextString(r, 1, t);
                values.push_back(t.str());
            }
            if (!mStoreDesignTextColumn(c, values, levels))
                return false;
        } else {
            std::vector<double> values;
            for (INT4 r : order)
                values.push_back(v->cmVarData.mGetNumeric(r, 1));
            if (!mStoreDesignColumn(c, values))
                return false;
        }
    }
    return true;
}

} // namespace

// Display Design: the worksheet's rows put in run or standard order and its factors shown in coded
// or uncoded units, as the dialog chooses; the choice is recorded in the design.
void mDoDisplayDesign() {
    if (mDOEEntryNoted("mDoDisplayDesign"))
        return;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    // A Taguchi design is displayed by its own dialog.
    if (!worksheet->mGetDesign().mHasDesign() && !worksheet->mGetDesign().mHasCustomDesign() &&
        mDoTaguchiDisplay())
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDesignBlock design;
    if (doe.designBlock.empty() || !mDecodeWorksheetDesign(doe, design)) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    const bool mixture = mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE;
    // A custom design is sorted and converted in the columns its record names.
    mUseCustomDesignColumns(doe, design);
    // Units are converted from the factor columns' levels: those of two-level and general full
    // factorial designs are checked first.
    const bool checkLevels = design.type == DESIGN_FF_FULL || design.type == DESIGN_FF_FRACTIONAL ||
                             design.type == DESIGN_GENERAL_FULL || mixture;
    if (!designColumnsUsable(*worksheet, design, nullptr, checkLevels))
        return;
    const WorksheetColumns columns{{*worksheet}, design, mStoredRunCount(*worksheet, design)};
    auto parseExcluded = [&columns](const std::string& text, std::vector<INT4>* out) {
        std::string bad;
        std::vector<std::string> shownAs; // each column as the message names it (as typed)
        const std::vector<INT4> numbers = mParseVarList(
            text,
            [&columns, &bad](const std::string& name) {
                const INT4 n = columns.numberOfName(name);
                if (n == 0 && bad.empty() && !(name.size() > 1 && (name[0] == 'C' || name[0] == 'c')))
                    bad = name;
                return n;
            },
            shownAs);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const INT4 n = numbers[k];
            if (bad.empty() && (columns.column(n) == nullptr || mIsDesignColumn(columns.design, n)))
                bad = k < shownAs.size() ? shownAs[k] : "C" + std::to_string(n);
        }
        if (!bad.empty()) {
            CmString message;
            mFormatMessageText(g_MessageCollector, MSG_DOE_EXCLUDE_NOT_COLUMN, message, {bad});
            return message.str();
        }
        if (out != nullptr)
            *out = numbers;
        return std::string();
    };
    DisplayDesignChoice choice;
    choice.runOrder = design.runOrder;
    choice.units = mixture ? design.displayUnits : design.displayUnits == 1 ? 1 : 0;
    // The columns left out of the sort are kept with the design's analysis settings (and so with
    // the worksheet and its file).
    choice.excluded =
        doe.mHasAnalysis() ? mDecodeAnalysisBlock(doe.analysis.block).excludedColumns : std::string();
    choice.mixture = mixture;
    choice.processVariables = mixture && !design.processVariables.empty();
    choice.processCoded = design.processUnits == 1;
    // The Options page lists the columns of the design's length that are not the design's own.
    for (INT4 n = 1; n <= columns.lastColumn(); ++n) {
        const CmVariable* v = columns.column(n);
        if (v != nullptr && v->cmVarData.mGetRowCt() == columns.runs && !mIsDesignColumn(design, n)) {
            const std::string name = v->mGetName(false).str();
            choice.listed.push_back({n, false, name});
        }
    }
    CmDisplayDesignDlg dialog(
        choice, [&parseExcluded](const std::string& text) { return parseExcluded(text, nullptr); });
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    if (!doe.mHasAnalysis())
        doe.mCreateDefaultAnalysis();
    if (mDecodeAnalysisBlock(doe.analysis.block).excludedColumns != choice.excluded) {
        mSetExcludedColumnsText(doe.analysis.block, choice.excluded);
        worksheet->mSetChanged(true);
    }
    CmDesignBlock changed = design;
    if (mixture) {
        // The parameter columns (totals, bounds, constraints) follow the units while they still
        // hold what the design says; otherwise they are left alone from now on.
        const MixtureParameterColumns parameters = mMixtureParameterColumns(doe, design);
        const bool unitsChange = choice.units != design.displayUnits &&
                                 !(choice.units == UNITS_AMOUNTS && design.displayUnits == UNITS_UNCODED);
        if (design.storeParameters && unitsChange &&
            !mMixtureParameterColumnsMatch(*worksheet, design, parameters, design.displayUnits)) {
            changed.storeParameters = false;
            mQueueMessageArgsUnique(g_MessageCollector,
                                    design.constraints.empty() ? MSG_DOE_PARAMETER_COLUMNS_CORRUPT
                                                               : MSG_DOE_PARAMETER_LINEAR_CORRUPT,
                                    MSG_TO_SESSION, WARNING_MSG, {});
        }
        // Components into amounts, proportions or pseudocomponents, process variables coded or not.
        const INT4 processUnits = choice.processCoded ? 1 : 0;
        if (!mConvertMixtureDesignColumns(*worksheet, design, choice.units,
                                          choice.processVariables ? processUnits : design.processUnits)) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_DOE_MODIFY_DESIGN_FAILED, MSG_TO_BOX, ERROR_MSG,
                                    {});
            return;
        }
        if (choice.processVariables)
            changed.processUnits = processUnits;
        if (changed.storeParameters && unitsChange &&
            !mWriteMixtureParameterColumns(*worksheet, design, parameters, choice.units)) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_DOE_MODIFY_DESIGN_FAILED, MSG_TO_BOX, ERROR_MSG,
                                    {});
            return;
        }
    } else if (!mConvertDesignUnits(changed, choice.units, false)) {
        return;
    }
    changed.displayUnits = choice.units;
    std::vector<INT4> excluded;
    parseExcluded(choice.excluded, &excluded);
    if (!sortDesignRows(*worksheet, columns.runs,
                        choice.runOrder ? mRunOrderColumn(design) : mStdOrderColumn(design), excluded))
        return;
    changed.runOrder = choice.runOrder;
    const std::vector<uint8_t> analysis = doe.analysis.block;
    doe.designBlock = mEncodeDesignBlock(changed, doe.designBlock);
    doe.analysis.block = analysis;
    worksheet->mSetChanged(true);
}
