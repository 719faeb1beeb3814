#include "doe/core/model_refit_text.h"

#include "command/dialog/dialog_commands.h"
#include "doe/core/command_text_values.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/fitted_models.h"
#include "doe/core/mixture_model_queries.h"
#include "services/run_state.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

// Whether the response's model includes factor i (from 0).
bool includesFactor(const CmDOEFittedModels& table, INT4 response, std::size_t i) {
    return mIsTermIncluded(table, response, static_cast<INT4>(i + 1));
}

} // namespace

std::string mBuildFFactorialFitText(const CmDesignBlock& d, const CmDOEFittedModels& table, INT4 response,
                                    INT4 storageColumn, const AnalysisTextContext& context) {
    std::string text = "FFactorial C" + std::to_string(response) + " = ";
    mAppendModelText(text, table, d, response);
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    if (m != nullptr && !mTextWithoutBlanks(m->model.str()).empty())
        mAppendVariableList(text, "  Covariates", m->model.str(), context);
    if (mHasBlocks(table, response))
        text += "  Blocks C" + std::to_string(mBlocksColumn(d)) + ";\n";
    if (mHasCenterPoint(table, response))
        text += "  FitC;\n";
    text += d.displayUnits != 0 ? "  InUnit 0;\n" : "  InUnit 1;\n";
    std::vector<bool> selected;
    for (std::size_t i = 0; i < d.factors.size(); ++i)
        selected.push_back(includesFactor(table, response, i));
    mAppendFactorLevels(text, d, selected, "  Levels ");
    if (mPointTypeColumn(d) > 0)
        text += "  CTPT C" + std::to_string(mPointTypeColumn(d)) + ";\n";
    text += "  Factorial C" + std::to_string(storageColumn) + ";\n";
    text += "  Brief 0.\n";
    return text;
}

std::string mBuildRSRegressFitText(const CmDesignBlock& d, const CmDOEFittedModels& table, bool coded,
                                   INT4 response, INT4 storageColumn) {
    std::string text = "RSRegress C" + std::to_string(response) + " = ";
    mAppendModelText(text, table, d, response);
    if (mHasBlocks(table, response))
        text += "  Blocks C" + std::to_string(mBlocksColumn(d)) + ";\n";
    text += "  Quadratic C" + std::to_string(storageColumn) + ";\n";
    text += "  InUnit " + std::string(d.displayUnits == 0 ? "1" : "0") + " " + (coded ? "0" : "1") + ";\n";
    text += "  Levels ";
    std::size_t count = 9;
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        if (!includesFactor(table, response, i))
            continue;
        const CmDesignFactor& f = d.factors[i];
        const std::string low = mValueInGroupFormat(f.low, {f.low, f.high}),
                          high = mValueInGroupFormat(f.high, {f.high});
        if (count + low.size() + high.size() > 80) {
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            text += " &\n";
            count = 0;
        }
        text += low + " " + high + " ";
        count += low.size() + high.size() + 1;
    }
    text += "; \nBrief 0.\n";
    return text;
}

std::string mBuildMixRegressFitText(const CmDesignBlock& d, const CmDOEModelList& models, INT4 response,
                                    INT4 storageColumn, INT4 unitsChoice,
                                    const std::function<std::string(INT4)>& nameOf,
                                    const std::string& stepwiseText) {
    const CmDOEStoredModel* stored = models.mLookup(response);
    if (stored == nullptr)
        return std::string();
    CmString modelText;
    stored->model.mGetModelText(modelText);
    std::string text = "MixRegress C" + std::to_string(response) + " = " + modelText.str();
    if (!d.processVariables.empty()) {
        INT4 count = 0;
        std::vector<INT4> used;
        mGetModelProcessVars(d, models, response, count, used);
        std::vector<std::string> names;
        std::vector<INT4> columns;
        mGetProcessVarNamesAndColumns(d, names, columns);
        if (!used.empty()) {
            text += "    Process";
            for (INT4 j : used)
                text += " C" + std::to_string(columns[static_cast<std::size_t>(j)]);
            text += ";\n";
        }
    } else if (d.mixtureTotals.size() >= 2) {
        const INT4 amount = mMixtureAmountColumn(d);
        const std::string name = nameOf ? mTextWithoutBlanks(nameOf(amount)) : std::string();
        text += "  Amount " + (name.empty() ? "C" + std::to_string(amount) : "'" + name + "'") + ";\n";
    }
    if (stored->blocks != 0)
        text += "  Block C" + std::to_string(mBlocksColumn(d)) + ";\n";
    text += "  Model C" + std::to_string(storageColumn) + ";\n";
    if (unitsChoice == 4)
        text += "  Pseudo;\n";
    text += stepwiseText;
    text += "  Brief 0.\n";
    return text;
}

bool mBuildMixRegressFit(INT4 response, INT4 storageColumn, INT4 unitsChoice) {
    MixturePlotContext context;
    mUseStoredMixtureModels(context);
    const std::string text = context.refitText(response, storageColumn, unitsChoice);
    if (text.empty())
        return false;
    mQueueRefit(text);
    return true;
}

namespace {

// The current worksheet's mixture design and stored models; false when it has none.
bool worksheetModels(CmDesignBlock& design, CmDOEModelList& models, CmWorksheet*& worksheet) {
    worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr || !mDecodeWorksheetDesign(worksheet->mGetDesign(), design))
        return false;
    mUseCustomDesignColumns(worksheet->mGetDesign(), design);
    return mDesignFamily(design.type) == DESIGN_FAMILY_MIXTURE &&
           mLoadModelList(worksheet->mGetDesign(), models);
}

} // namespace

void mUseStoredMixtureModels(MixturePlotContext& context) {
    context.refitText = [](INT4 response, INT4 column, INT4 units) {
        CmDesignBlock design;
        CmDOEModelList models;
        CmWorksheet* worksheet = nullptr;
        if (!worksheetModels(design, models, worksheet))
            return std::string();
        return mBuildMixRegressFitText(design, models, response, column, units, [worksheet](INT4 c) {
            const CmVariable* v = worksheet->mGetVariable(c, COLUMN_VARIABLE);
            return v != nullptr ? std::string(v->mGetName(false).str()) : std::string();
        });
    };
    context.modelProcessVars = [](INT4 response) {
        CmDesignBlock design;
        CmDOEModelList models;
        CmWorksheet* worksheet = nullptr;
        std::vector<INT4> used;
        INT4 count = 0;
        if (worksheetModels(design, models, worksheet))
            mGetModelProcessVars(design, models, response, count, used);
        return used;
    };
}

void mQueueRefit(const std::string& text) {
    mQueueCommandText(2, text);
    mBusyFlag(1);
}

std::string mColumnListText(const std::vector<INT4>& columns, bool quoteNames,
                            const std::function<std::string(INT4)>& nameOf) {
    std::string text;
    std::size_t count = 0;
    for (INT4 c : columns) {
        if (count > 70) {
            text += "&\n";
            count = 0;
        }
        const std::string name = quoteNames && nameOf ? nameOf(c) : std::string();
        if (!name.empty()) {
            text += "'" + name + "' ";
            count += name.size();
        } else {
            const std::string id = "C" + std::to_string(c);
            text += id + " ";
            count += id.size();
        }
    }
    return text;
}
