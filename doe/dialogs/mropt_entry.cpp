#include "doe/dialogs/mropt_entry.h"

#include "base/assert.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/design_load.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/model_refit_text.h"
#include "doe/core/stored_models.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/mropt_dialogs.h"
#include "doe/optimizer/mropt_settings.h"
#include "doe/optimizer/mroptimize_command_text.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// "C" and the column's number.
std::string columnNumberText(INT4 n) {
    std::string text(1, 'C');
    text += std::to_string(n);
    return text;
}

// The worksheet's columns as the optimizer's dialogs and command text see them.
struct OptimizerColumns {
    CmWorksheet& worksheet;

    const CmVariable* column(INT4 n) const {
        const CmVariable* v = n >= 1 && n <= 4000 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
        return v != nullptr && v->mIsInUse() ? v : nullptr;
    }
    std::string name(INT4 n) const {
        const CmVariable* v = column(n);
        return v != nullptr ? v->mGetName(false).str() : std::string();
    }
    std::string nameOrNumber(INT4 n) const {
        const std::string s = name(n);
        return s.empty() ? columnNumberText(n) : s;
    }
    INT4 numberOfName(const std::string& typed) const {
        std::string text = typed;
        if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
            text = text.substr(1, text.size() - 2);
        CmVariableId holder;
        if (worksheet.mGetLabelMgr().mIsNameFree(CmString(text.c_str()), CmVariableId(), holder))
            return 0;
        return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
    }
    // The non-missing numbers of a column.
    std::vector<double> values(INT4 n) const {
        std::vector<double> out;
        const CmVariable* v = column(n);
        if (v == nullptr || v->cmVarData.mGeteDataType() == TEXT_DATA)
            return out;
        for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r)
            if (!v->cmVarData.mIsMissing(r, 1))
                out.push_back(v->cmVarData.mGetNumeric(r, 1));
        return out;
    }
    // 0 the mean, 1 the largest, 2 the smallest value.
    double summary(INT4 n, INT4 which) const {
        const std::vector<double> v = values(n);
        if (v.empty())
            return 0;
        if (which == 1)
            return *std::max_element(v.begin(), v.end());
        if (which == 2)
            return *std::min_element(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        return sum / static_cast<double>(v.size());
    }
    INT4 lastColumn() const {
        INT4 last = 0;
        for (INT4 c = 1; c <= 4000; ++c)
            if (column(c) != nullptr)
                last = c;
        return last;
    }
};

std::string listText(const OptimizerColumns& columns, INT4 n) {
    char number[16];
    std::snprintf(number, sizeof number, "C%-6d", n);
    return std::string(number) + columns.name(n).substr(0, 32);
}

} // namespace

void mRunResponseOptimizer() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmDesignBlock design;
    if (!doe.mHasDesign() || !mDecodeWorksheetDesign(doe, design)) {
        mMessageBox(MSG_DOE_NO_DESIGN_DIALOG, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    const INT4 family = mDesignFamily(design.type);
    const bool mixture = family == DESIGN_FAMILY_MIXTURE;
    // The design's columns are checked first (a mixture's components against its bounds and
    // totals too); the factor names are those of the columns.
    {
        DesignLoadProblem problem;
        if (!mLoadWorksheetDesign(*worksheet, design, problem, nullptr, mixture)) {
            mMessageBox(problem.message.c_str(), "KESTRIX",
                        host::MB_OK | (problem.sessionError ? host::MB_ICONSTOP : host::MB_ICONEXCLAMATION));
            return;
        }
    }
    const OptimizerColumns columns{*worksheet};
    const CmDOEFittedModels& models =
        family == DESIGN_FAMILY_FACTORIAL ? doe.analysis.factorial : doe.analysis.surface;
    CmDOEModelList mixtureModels;
    if (mixture)
        mLoadModelList(doe, mixtureModels);

    MROptDialogFacts facts;
    facts.family = family;
    if (mixture) {
        std::vector<INT4> ids;
        mixtureModels.mGetIds(ids);
        for (INT4 id : ids)
            if (columns.column(id) != nullptr)
                facts.candidates.push_back(id);
    } else {
        for (const CmDOEFittedModel& m : models.entries)
            if (columns.column(m.key) != nullptr)
                facts.candidates.push_back(m.key);
    }
    std::sort(facts.candidates.begin(), facts.candidates.end());
    facts.candidates.erase(std::unique(facts.candidates.begin(), facts.candidates.end()),
                           facts.candidates.end());
    facts.listText = [&columns](INT4 n) { return listText(columns, n); };
    facts.coded = design.displayUnits == 1;
    const INT4 first = mDesignFirstFactorColumn(design);
    for (INT4 i = 0; i < design.mFactorTotal() && static_cast<std::size_t>(i) < design.factors.size(); ++i) {
        const CmDesignFactor& f = design.factors[static_cast<std::size_t>(i)];
        MROptDialogFacts::Factor row;
        row.name = f.name.empty() ? columnNumberText(first + i) : f.name;
        row.text = f.text;
        row.lowText = f.lowText;
        row.highText = f.highText;
        if (family == DESIGN_FAMILY_FACTORIAL) {
            row.low = facts.coded ? -1 : f.low;
            row.high = facts.coded ? 1 : f.high;
        } else {
            const std::vector<double> v = columns.values(first + i);
            row.low = v.empty() ? -std::numeric_limits<double>::max() : *std::min_element(v.begin(), v.end());
            row.high = v.empty() ? std::numeric_limits<double>::max() : *std::max_element(v.begin(), v.end());
        }
        facts.factors.push_back(row);
    }
    if (mixture) {
        // The components' rows, then one row per process variable.
        facts.components = static_cast<INT4>(facts.factors.size());
        facts.coded = design.processUnits == 1;
        facts.designPseudo = design.displayUnits == 4;
        facts.inAmounts = design.displayUnits == 2;
        facts.totals = design.mixtureTotals;
        facts.hasInverseTerm = [&mixtureModels](INT4 response) {
            return mModelHasInverseTerm(mixtureModels, response);
        };
        std::vector<std::string> names;
        std::vector<INT4> processColumns;
        mGetProcessVarNamesAndColumns(design, names, processColumns);
        for (std::size_t i = 0; i < design.processVariables.size() && i < processColumns.size(); ++i) {
            const CmDesignFactor& p = design.processVariables[i];
            MROptDialogFacts::Factor row;
            row.name = p.name.empty() ? columnNumberText(processColumns[i]) : p.name;
            row.text = p.text;
            row.lowText = p.lowText;
            row.highText = p.highText;
            const std::vector<double> v = columns.values(processColumns[i]);
            row.low = v.empty() ? -std::numeric_limits<double>::max() : *std::min_element(v.begin(), v.end());
            row.high = v.empty() ? std::numeric_limits<double>::max() : *std::max_element(v.begin(), v.end());
            facts.factors.push_back(row);
        }
        if (design.processVariables.empty() && design.mixtureTotals.size() > 1) {
            // One row for the amount total, within the amount column's values.
            const INT4 amount = mMixtureAmountColumn(design);
            MROptDialogFacts::Factor row;
            row.name = columns.nameOrNumber(amount);
            const std::vector<double> v = columns.values(amount);
            row.low = v.empty() ? -std::numeric_limits<double>::max() : *std::min_element(v.begin(), v.end());
            row.high = v.empty() ? std::numeric_limits<double>::max() : *std::max_element(v.begin(), v.end());
            facts.factors.push_back(row);
            facts.amountTotal = true;
        }
    }
    const auto covariatesOf = [&columns](const CmDOEFittedModel& m) {
        return mParseVarList(m.model.str(),
                             [&columns](const std::string& name) { return columns.numberOfName(name); });
    };
    facts.covariateColumns = [&doe, &covariatesOf]() {
        std::vector<INT4> all;
        for (const CmDOEFittedModel& m : doe.analysis.factorial.entries)
            for (INT4 c : covariatesOf(m))
                if (std::find(all.begin(), all.end(), c) == all.end())
                    all.push_back(c);
        std::sort(all.begin(), all.end());
        return all;
    };
    facts.columnName = [&columns](INT4 n) { return columns.nameOrNumber(n); };
    facts.covariateSetting = [&columns](INT4 n, INT4 hold) { return columns.summary(n, hold); };
    facts.layoutMode = g_EngineWords.layoutMode != 0;

    MROptFields working = doe.hasOptimizer ? mReadMROptSettings(doe.optimizer) : mDefaultMROptFields();
    CmMROptDlg dialog(working, facts);
    if (!dialog.mDoModal(host::mainWindow()))
        return;

    CmMROptCommandContext context;
    context.design = &design;
    context.factorialModels = &doe.analysis.factorial;
    context.surfaceModels = &doe.analysis.surface;
    context.analysis.isVariableName = [&columns](const std::string& name) {
        return columns.numberOfName(name) != 0;
    };
    // The stored desirability's name is one no variable holds: a constant or matrix named DESIR1
    // moves it on, as a column of that name does.
    context.analysis.freeNameSuffix = [worksheet](const std::string& prefix, INT4 count) {
        return CmDialogColumns{*worksheet}.freeNameSuffix(prefix, count);
    };
    context.analysis.firstFreeColumn = columns.lastColumn() + 1;
    // The refits store only their fits, in the temporary columns from C4000 down, and write the
    // covariates by name: no matrix is named, so none is looked for.
    context.columnInUse = [&columns](INT4 n) { return columns.column(n) != nullptr; };
    context.freeColumnAfter = [&columns]() {
        const INT4 next = columns.lastColumn() + 1;
        return next <= 4000 ? next : 0;
    };
    context.modelCovariates = [&doe, &covariatesOf](INT4 response) {
        for (const CmDOEFittedModel& m : doe.analysis.factorial.entries)
            if (m.key == response)
                return covariatesOf(m);
        return std::vector<INT4>{};
    };
    context.columnMean = [&columns](INT4 n) { return columns.summary(n, 0); };
    context.firstFactorColumn = first;
    if (mixture) {
        const INT4 units = working.units;
        context.mixtureRefit = [&design, &mixtureModels, &columns, units](INT4 response, INT4 column) {
            return mBuildMixRegressFitText(design, mixtureModels, response, column, units,
                                           [&columns](INT4 n) { return columns.name(n); });
        };
        context.mixtureProcessVars = [&design, &mixtureModels](INT4 response) {
            INT4 count = 0;
            std::vector<INT4> indices;
            mGetModelProcessVars(design, mixtureModels, response, count, indices);
            return indices;
        };
    }
    mBuildMROptimizeCommand(mMROptCommandSettings(working, facts.candidates), context);
    doe.optimizer = mWriteMROptSettings(working);
    doe.hasOptimizer = true;
    worksheet->mSetChanged(true);
}
