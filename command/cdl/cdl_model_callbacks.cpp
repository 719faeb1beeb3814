#include "command/cdl/cdl_model_callbacks.h"

#include "base/assert.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_model_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <set>

INT4 g_i4ModelCheckMode = 0;

INT4 mSetModelCheckMode(INT4 mode) {
    g_i4ModelCheckMode = mode;
    return mode;
}

namespace {

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, g_i4ModelCheckMode, ERROR_MSG, args);
    return false;
}

INT4 numberOf(const CmVariable* column) {
    return column ? column->cmVarId.mGetNumber() : 0;
}

bool sameColumn(const CmVariable* a, const CmVariable* b) {
    return a && b && numberOf(a) == numberOf(b);
}

bool contains(const std::vector<CmVariable*>& columns, const CmVariable* column) {
    return std::any_of(columns.begin(), columns.end(),
                       [column](const CmVariable* c) { return sameColumn(c, column); });
}

CDLModel* modelOf(CDLCommandBase* object) {
    auto* model = dynamic_cast<CDLModel*>(object);
    if (!model)
        mAssert("false", "CDLModelCallBacks", 0);
    return model;
}

const std::vector<CDLCommandArg>* inputsOf(CDLCommandBase* object) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(object);
    return standard ? &standard->m_vInputArgs : nullptr;
}

bool isOneOf(const CmString& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name.Compare(n) == 0; });
}

bool isMixtureModelName(const CmString& name) {
    return isOneOf(name, {"MIXREG", "MIXMODEL"});
}

// The model's column length: of its first response, else of its first fixed factor.
INT4 modelLength(const CDLModel& model) {
    if (!model.m_vpcmRespCols.empty() && model.m_vpcmRespCols.front())
        return model.m_vpcmRespCols.front()->cmVarData.mGetRowCt();
    if (!model.m_vpcmFixedFactorCols.empty() && model.m_vpcmFixedFactorCols.front())
        return model.m_vpcmFixedFactorCols.front()->cmVarData.mGetRowCt();
    mAssert("false", "CDLModelCallBacks", 0);
    return 0;
}

// A main effect of the column: a term other than an inverse term whose only crossed column it is,
// nested in at most one column.
bool hasMainEffect(const CDLModel& model, const CmVariable* column) {
    return std::any_of(model.m_vpModelTerms.begin(), model.m_vpModelTerms.end(),
                       [column](const CmModelTerm* t) {
                           return t->i4Type != TERM_INVERSE && t->m_vpCrossed.size() == 1 &&
                                  sameColumn(t->m_vpCrossed.front(), column) && t->m_vpNesting.size() <= 1;
                       });
}

bool checkMixtureComponents(const CDLModel& model) {
    for (const CmModelTerm* term : model.m_vpModelTerms) {
        if (term->i4Type == TERM_INVERSE) {
            const CmVariable* first = term->m_vpCrossed.empty() ? nullptr : term->m_vpCrossed.front();
            INT4 index = -1;
            if (!first || !model.mFindColumnIndex(std::abs(numberOf(first)), index))
                return fail(MSG_INVERSE_OF_NON_COMPONENT);
        }
        INT4 components = 0;
        std::set<INT4> distinct;
        for (const CmVariable* column : term->m_vpCrossed)
            if (mIsModelFactor(model, column)) {
                ++components;
                distinct.insert(numberOf(column));
            }
        const INT4 d = static_cast<INT4>(distinct.size());
        const bool acceptable = components <= 1 ||
                                ((components == 2 || components == 3) && d == components) ||
                                (components == 4 && d >= 3);
        if (!acceptable)
            return fail(MSG_TOO_MANY_INTERACTIONS);
    }
    if (model.m_vpcmFixedFactorCols.size() < 2)
        return fail(MSG_TOO_FEW_COMPONENTS, {int64_t{2}});
    return true;
}

bool checkComponentsNonNegative(const CDLModel& model) {
    for (const CmVariable* column : model.m_vpcmFixedFactorCols) {
        if (!column)
            continue;
        for (INT4 r : model.mGetRowsForChecks(*column))
            if (!column->cmVarData.mIsMissing(r, 1) && column->cmVarData.mGetNumeric(r, 1) < 0)
                return fail(MSG_NEGATIVE_COMPONENT);
    }
    return true;
}

// The columns of a subcommand that adds predictors to the model: distinct, as long as the
// model's columns, and neither responses nor factors of the model.
bool checkSubcommandColumns(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    const std::vector<CDLCommandArg>* inputs = inputsOf(subcommand);
    if (!model || !inputs)
        return true;
    for (size_t i = 0; i < inputs->size(); ++i)
        for (size_t j = i + 1; j < inputs->size(); ++j)
            if (sameColumn((*inputs)[i].m_pcmWorksheetVar, (*inputs)[j].m_pcmWorksheetVar))
                return fail(MSG_COLUMN_REPEATED);
    if (!mDoInputColsEqualModelRowLength(subcommand, command))
        return false;
    for (const CDLCommandArg& arg : *inputs)
        if (contains(model->m_vpcmRespCols, arg.m_pcmWorksheetVar) ||
            contains(model->m_vpcmFixedFactorCols, arg.m_pcmWorksheetVar))
            return fail(MSG_COLUMN_REPEATED);
    return true;
}

CmVariable* firstInput(CDLCommandBase* subcommand) {
    const std::vector<CDLCommandArg>* inputs = inputsOf(subcommand);
    return inputs && !inputs->empty() ? inputs->front().m_pcmWorksheetVar : nullptr;
}

// The first input value of a sub-subcommand of STEPWISE, or -1 when it was not given.
double stepwiseValue(CDLCommandBase& stepwise, const char* name) {
    auto* object = dynamic_cast<CDLKSXCommand*>(stepwise.mFindObject(name));
    if (!object || object->m_vInputArgs.empty())
        return -1;
    return object->mGetInputArgValue(0);
}
} // namespace

INT4 mCountModelLevels(const CDLModel& model, const CmVariable& column) {
    CmGroupColumn values;
    values.mLoadValues(const_cast<CmVariable*>(&column), model.mGetRowsForChecks(column), false);
    return values.mGetValueCt();
}

namespace {
// Whether the column takes at least two distinct values over the model's rows: a numeric column
// is scanned for a value other than its first (the count of distinct values, which orders them
// all, is the same question for numbers, and stops at no second value); a text column, or one
// holding a value that is not a number, is counted.
bool hasTwoModelLevels(const CDLModel& model, const CmVariable& column) {
    const CmVariableData& data = column.cmVarData;
    if (data.mGeteDataType() != NUMERIC_DATA)
        return mCountModelLevels(model, column) >= 2;
    const INT4 lastRow = data.mGetRowCt();
    bool seen = false, notANumber = false;
    double first = 0.0;
    const bool two = model.mAnyRowForChecks(column, [&](INT4 row) {
        if (row < 1 || row > lastRow)
            return false;
        const double v = data.mGetNumeric(row, 1);
        if (std::isnan(v)) {
            notANumber = true;
            return true;
        }
        if (!seen) {
            seen = true;
            first = v;
            return false;
        }
        return v < first || first < v;
    });
    if (notANumber)
        return mCountModelLevels(model, column) >= 2;
    return two;
}
} // namespace

bool mIsModelFactor(const CDLModel& model, const CmVariable* column) {
    INT4 index = -1;
    return column && numberOf(column) > 0 && model.mFindColumnIndex(numberOf(column), index);
}

bool mLoadModel(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                CDLCommandBase* command, CmString& patternName) {
    CDLModel* model = modelOf(subcommand ? subcommand : command);
    auto* modelScanner = dynamic_cast<CDLModelScanner*>(scanner);
    if (!model || !modelScanner)
        return mAssert("false", "CDLModelCallBacks", 0);
    const CDLModelChecks* checks = definition.mGetModelChecks();
    if (!checks)
        return mAssert("pcmModelChecks != 0", "CDLModelCallBacks", 0);
    // The checks below go by the model's name, which the object otherwise gets after its line.
    if (model->mGetName().IsEmpty())
        model->mSetNames(definition.sName, patternName);
    for (CmVariable* response : modelScanner->mGetResponses())
        model->m_vpcmRespCols.push_back(response);
    for (const auto& term : modelScanner->mGetTerms())
        model->mAdoptTerm(std::make_unique<CmModelTerm>(*term));
    for (const CmModelTerm* term : model->m_vpModelTerms) {
        const std::vector<CmVariable*>& columns =
            term->m_vpNesting.empty() ? term->m_vpCrossed : term->m_vpNesting;
        for (CmVariable* column : columns) {
            if (checks->bFactorsFixed) {
                if (numberOf(column) > 0 && !mIsModelFactor(*model, column))
                    model->m_vpcmFixedFactorCols.push_back(column);
            } else {
                mAssert("false", "CDLModelCallBacks", 0);
                model->m_vpcmThirdCols.push_back(column);
            }
        }
    }
    if (isOneOf(model->mGetName(), {"RSREGRESS", "NEST"}))
        return mFinishModelChecking(command);
    return true;
}

bool mMixRegValidateModelSubset(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                                CDLCommandBase* command, CmString& patternName) {
    if (!mLoadModel(scanner, definition, subcommand, command, patternName))
        return false;
    const CDLModel* subset = modelOf(subcommand);
    const CDLModel* model = modelOf(command);
    if (!subset || !model)
        return false;
    for (INT4 t = 0; t < subset->mGetNumTerms(); ++t) {
        const CmModelTerm* term = subset->m_vpModelTerms[static_cast<size_t>(t)];
        const bool found = std::any_of(model->m_vpModelTerms.begin(), model->m_vpModelTerms.end(),
                                       [term](const CmModelTerm* other) { return term->mIsEqual(*other); });
        if (!found) {
            CmString text;
            subset->mGetTermText(t + 1, text, true, true, 0, false);
            return fail(MSG_TERM_NOT_IN_MIXREG_MODEL, {text.str()});
        }
    }
    return true;
}

bool mFinishModelChecking(CDLCommandBase* command) {
    CDLModel* model = modelOf(command);
    if (!model)
        return false;
    const CmString& name = model->mGetName();
    const bool mixture = isMixtureModelName(name);
    const bool nested = name.Compare("NEST") == 0;
    for (const CmModelTerm* term : model->m_vpModelTerms) {
        for (size_t k = 1; k <= term->m_vpCrossed.size(); ++k) {
            const bool generated =
                (k == 3 && (term->i4Type == TERM_DIFFERENCE || term->i4Type == TERM_SQ_DIFFERENCE)) ||
                (k == 1 && term->i4Type == TERM_INVERSE);
            const CmVariable* column = term->m_vpCrossed[k - 1];
            if (generated || !mIsModelFactor(*model, column))
                continue;
            if (!hasMainEffect(*model, column))
                return fail(mixture ? MSG_LINEAR_COMPONENTS_REQUIRED : MSG_MAIN_EFFECT_REQUIRED);
            if (!hasTwoModelLevels(*model, *column))
                return fail(MSG_TOO_FEW_DISTINCT_VALUES, {int64_t{2}});
            if ((term->i4Type == TERM_DIFFERENCE || term->i4Type == TERM_SQ_DIFFERENCE) && k >= 4)
                return fail(MSG_DIFFERENCE_CROSSED);
            if (term->i4Type == TERM_INVERSE && k >= 2)
                return fail(MSG_INVERSE_CROSSED);
        }
    }
    if (mixture && !(checkMixtureComponents(*model) && checkComponentsNonNegative(*model)))
        return false;
    // Only the nested analysis reads nesting; anywhere else it is an inconsistency.
    if (!nested)
        for (const CmModelTerm* term : model->m_vpModelTerms)
            for (size_t n = 0; n < term->m_vpNesting.size(); ++n)
                mAssert("false", "CDLModelCallBacks", 0);
    if (!nested)
        for (const CmVariable* column : model->m_vpcmFixedFactorCols)
            if (column && column->cmVarData.mGeteDataType() == TEXT_DATA)
                return fail(MSG_ILLEGAL_TEXT_DATA);
    return true;
}

bool mDoColsEqualModelRespCols(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    auto* sub = dynamic_cast<CDLKSXCommand*>(subcommand);
    if (!model || !sub)
        return true;
    if (static_cast<INT4>(sub->m_vOutputArgs.size()) != model->mGetNumRespCols())
        return fail(MSG_COLUMNS_NOT_RESPONSES);
    return true;
}

bool mDoInputColsEqualModelRowLength(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    const CmVariable* first = firstInput(subcommand);
    if (!model || !first)
        return true;
    if (first->cmVarData.mGetRowCt() != modelLength(*model))
        return fail(MSG_DESIGN_LENGTH);
    return true;
}

bool mDoMixturesPseudoChecking(CDLCommandBase*, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    if (!model)
        return true;
    for (const CmModelTerm* term : model->m_vpModelTerms)
        if (term->i4Type == TERM_INVERSE)
            return fail(MSG_INVERSE_NOT_ALLOWED);
    return true;
}

bool mDoBlockChecks(CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (!checkSubcommandColumns(subcommand, command))
        return false;
    CDLModel* model = modelOf(command);
    if (!model)
        return true;
    model->mSetBlocksColumn(firstInput(subcommand));
    return model->mLoadBlocks(g_i4ModelCheckMode);
}

bool mDoAmountChecking(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CDLModel* model = modelOf(command);
    const CmVariable* amount = firstInput(subcommand);
    if (!model || !amount)
        return true;
    const INT4 levels = mCountModelLevels(*model, *amount);
    if (levels < 2 || levels > 5)
        return fail(MSG_AMOUNT_LEVELS);
    model->mRemoveFixedFactor(numberOf(amount));
    return mFinishModelChecking(command) && checkSubcommandColumns(subcommand, command);
}

bool mDoProcessVariableChecking(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CDLModel* model = modelOf(command);
    const std::vector<CDLCommandArg>* inputs = inputsOf(subcommand);
    if (!model || !inputs)
        return true;
    for (const CDLCommandArg& arg : *inputs) {
        const CmVariable* column = arg.m_pcmWorksheetVar;
        if (!column)
            continue;
        if (mCountModelLevels(*model, *column) != 2)
            return fail(MSG_PROCESS_LEVELS);
        if (!model->mRemoveFixedFactor(numberOf(column))) {
            CmString name;
            column->mFormatName(80, name, 0, 0);
            name.mTrimTrailingBlanks();
            return fail(MSG_PROCESS_NOT_COMPONENT, {name.str()});
        }
    }
    return checkSubcommandColumns(subcommand, command) && mFinishModelChecking(command);
}

bool mMixRegDoARemoveChecking(CDLCommandBase* command) {
    CDLCommandBase* stepwise = command ? command->mFindObject("STEPWISE") : nullptr;
    if (!stepwise)
        return mAssert("pcmStepwiseCmnd != 0", "CDLModelCallBacks", 0);
    const double enter = stepwiseValue(*stepwise, "AENTER");
    const double remove = stepwiseValue(*stepwise, "AREMOVE");
    if (enter != -1 && remove != -1 && remove < enter)
        return fail(MSG_AREMOVE_BELOW_AENTER);
    return true;
}

bool mMixRegNonConstResponses(CDLCommandBase*, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    if (!model)
        return true;
    for (const CmVariable* response : model->m_vpcmRespCols) {
        if (!response)
            continue;
        const CmVariableData& data = response->cmVarData;
        bool constant = true;
        for (INT4 r = 2; r <= data.mGetRowCt() && constant; ++r)
            constant = data.mIsMissing(r, 1) == data.mIsMissing(1, 1) &&
                       (data.mIsMissing(r, 1) || data.mGetNumeric(r, 1) == data.mGetNumeric(1, 1));
        if (constant)
            return fail(MSG_CONSTANT_RESPONSE);
    }
    return true;
}

bool mMixRegOnlyOneResponse(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const CDLModel* model = modelOf(command);
    if (model && model->mGetNumRespCols() >= 2)
        return fail(MSG_ONE_RESPONSE_ONLY);
    return mMixRegNonConstResponses(subcommand, command);
}
