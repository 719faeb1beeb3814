#include "command/cdl/cdl_optdes_callbacks.h"

#include "base/assert.h"
#include "base/printf_format.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_model_callbacks.h"
#include "command/cdl/cdl_scanner.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

INT4 eOptDesCmnd = OPTDES_UNKNOWN;

void mResetOptDesCommandType() {
    eOptDesCmnd = OPTDES_UNKNOWN;
}

namespace {

bool optdesFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

bool optdesNameIsOneOf(const CmString& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name.Compare(n) == 0; });
}

INT4 optdesColumnNumber(const CmVariable* column) {
    return column ? column->cmVarId.mGetNumber() : 0;
}

// Whether column `number` of the current worksheet exists without data.
bool isEmptyColumn(INT4 number) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* column = worksheet ? worksheet->mFindVariable(number, COLUMN_VARIABLE) : nullptr;
    return column != nullptr && column->cmVarData.mGetSize() == 0;
}

CDLKSXCommand* standard(CDLCommandBase* object) {
    return dynamic_cast<CDLKSXCommand*>(object);
}

const std::vector<CDLCommandArg>& optdesInputsOf(CDLCommandBase* object) {
    static const std::vector<CDLCommandArg> none;
    CDLKSXCommand* command = standard(object);
    return command ? command->m_vInputArgs : none;
}

CmVariable* optdesFirstInput(CDLCommandBase* object) {
    const std::vector<CDLCommandArg>& inputs = optdesInputsOf(object);
    return inputs.empty() ? nullptr : inputs.front().m_pcmWorksheetVar;
}

// The number of rows of the design: of the first candidate column, or of the design model's
// columns.
INT4 designLength(CDLCommandBase* command) {
    if (eOptDesCmnd == OPTDES_CANDIDATE) {
        const std::vector<CDLCommandArg>& inputs = optdesInputsOf(command);
        return inputs.size() >= 2 && inputs[1].m_pcmWorksheetVar
                   ? inputs[1].m_pcmWorksheetVar->cmVarData.mGetRowCt()
                   : 0;
    }
    const CDLModel* model = mFindModelSubcommand(command);
    if (!model) {
        mAssert("false", "CDLOptDesCallBacks", 0);
        return -1;
    }
    if (!model->m_vpcmRespCols.empty() && model->m_vpcmRespCols.front())
        return model->m_vpcmRespCols.front()->cmVarData.mGetRowCt();
    if (!model->m_vpcmFixedFactorCols.empty() && model->m_vpcmFixedFactorCols.front())
        return model->m_vpcmFixedFactorCols.front()->cmVarData.mGetRowCt();
    return 0;
}

// In the candidate form, one of the candidate columns; in the model forms, a crossed column of
// some term of the design model.
bool isColumnInDesign(CDLCommandBase* command, const CmVariable* column) {
    const INT4 number = optdesColumnNumber(column);
    if (eOptDesCmnd == OPTDES_CANDIDATE) {
        const std::vector<CDLCommandArg>& inputs = optdesInputsOf(command);
        return std::any_of(inputs.begin() + std::min<size_t>(1, inputs.size()), inputs.end(),
                           [number](const CDLCommandArg& arg) {
                               return optdesColumnNumber(arg.m_pcmWorksheetVar) == number;
                           });
    }
    const CDLModel* model = mFindModelSubcommand(command);
    if (!model)
        return false;
    for (const CmModelTerm* term : model->m_vpModelTerms)
        for (const CmVariable* crossed : term->m_vpCrossed)
            if (optdesColumnNumber(crossed) == number)
                return true;
    return false;
}

// The subcommand's columns as long as the design.
bool checkLength(CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (eOptDesCmnd == OPTDES_UNKNOWN)
        mAssert("eOptDesCmnd != OPTDES_UNKNOWN", "CDLOptDesCallBacks", 0);
    const CmVariable* first = optdesFirstInput(subcommand);
    if (first && first->cmVarData.mGetRowCt() != designLength(command))
        return optdesFail(MSG_DESIGN_LENGTH);
    return true;
}

bool candidateOrMixture() {
    if (eOptDesCmnd == OPTDES_MIX_MODEL || eOptDesCmnd == OPTDES_CANDIDATE)
        return true;
    return mAssert("(eOptDesCmnd == OPTDES_MIX_MODEL) || (eOptDesCmnd == OPTDES_CANDIDATE)",
                   "CDLOptDesCallBacks", 0);
}

INT4 levels(const CDLModel* model, const CmVariable& column) {
    static const CDLModel noModel;
    return mCountModelLevels(model ? *model : noModel, column);
}

std::string formatG(double value) {
    return zul::formatPrintf("%G", {value});
}
} // namespace

CDLModel* mFindModelSubcommand(CDLCommandBase* command) {
    if (!command)
        return nullptr;
    for (const auto& sub : command->mGetSubcommands())
        if (optdesNameIsOneOf(sub->mGetName(), {"MIXMODEL", "RESMODEL"}))
            return dynamic_cast<CDLModel*>(sub.get());
    return nullptr;
}

bool mOptDesSetCommandType(CDLCommandBase*, CDLCommandBase* command) {
    const std::vector<CDLCommandArg>& inputs = optdesInputsOf(command);
    const INT4 count = static_cast<INT4>(inputs.size());
    if (count < 2) {
        eOptDesCmnd = OPTDES_UNKNOWN;
        return true;
    }
    eOptDesCmnd = OPTDES_CANDIDATE;
    bool ok = true;
    if (count == 2)
        ok = optdesFail(MSG_TOO_FEW_ARGUMENTS, {int64_t{0}, int64_t{count}});
    if (standard(command)->mGetInputArgInt(0) <= 0)
        ok = optdesFail(MSG_INVALID_VALUE, {"0"});
    return ok;
}

bool mOptDesIsPermittedSub(CDLCommandBase*, const CmString& subcommandName) {
    switch (eOptDesCmnd) {
    case OPTDES_UNKNOWN:
        if (subcommandName.Compare("MIXMODEL") == 0)
            eOptDesCmnd = OPTDES_MIX_MODEL;
        else if (subcommandName.Compare("RESMODEL") == 0)
            eOptDesCmnd = OPTDES_RES_MODEL;
        else
            return optdesFail(MSG_MODEL_SUBCOMMAND_FIRST);
        return true;
    case OPTDES_CANDIDATE:
        if (optdesNameIsOneOf(subcommandName, {"EVALUATE", "BLOCK", "GENERATE", "SEQUENTIAL", "EXCHANGE",
                                               "FEDOROV", "MIXMODEL", "RESMODEL"}))
            return optdesFail(MSG_SUBCOMMAND_EXCLUDED, {subcommandName.str()});
        return true;
    default:
        return true;
    }
}

bool mOptDesValidateCarry(CDLScanner* scanner, const CDLCmnd&, CDLCommandBase* subcommand, CDLCommandBase*,
                          CmString&) {
    auto* groups = dynamic_cast<CDLParenGroupScanner*>(scanner);
    auto* carry = dynamic_cast<CDLStackUnstack*>(subcommand);
    if (!groups || !carry)
        return mAssert("false", "CDLOptDesCallBacks", 0);
    if (groups->mGetGroupCount() != 2)
        return optdesFail(MSG_CARRY_FORMAT);
    // A column without data has nothing to carry: it and the column it would go to are passed
    // over. A design typed at the prompt leaves its unused blocks column empty, where a design
    // made by a dialog fills it with ones, and the dialogs carry that column.
    std::vector<INT4> emptyAt;
    INT4 position = 0;
    for (INT4 n = 0; n < groups->mGetNumArgs(); ++n) {
        const CDLUserArgument* argument = groups->mGetArg(n);
        if (!argument || groups->mGetGroupNum(n) != 1)
            continue;
        if (argument->m_eArgType == COLUMN_ARG && isEmptyColumn(argument->mGetVariableNumber()))
            emptyAt.push_back(position);
        ++position;
    }
    INT4 sourceAt = 0, destinationAt = 0;
    for (INT4 n = 0; n < groups->mGetNumArgs(); ++n) {
        CDLUserArgument* argument = groups->mGetArg(n);
        const bool source = groups->mGetGroupNum(n) == 1;
        const INT4 at = source ? sourceAt++ : destinationAt++;
        if (std::find(emptyAt.begin(), emptyAt.end(), at) != emptyAt.end())
            continue;
        if (!argument || !carry->mAddToGroup(*argument, 1, source, true))
            return false;
    }
    if (sourceAt != destinationAt)
        return optdesFail(MSG_CARRY_FORMAT);
    const INT4 sources = carry->m_vpSrcGroups.empty() ? 0 : carry->m_vpSrcGroups.front()->mGetSize();
    const INT4 destinations = carry->m_vpDstGroups.empty() ? 0 : carry->m_vpDstGroups.front()->mGetSize();
    if (sources != destinations)
        return optdesFail(MSG_CARRY_FORMAT);
    return true;
}

bool mOptDesDoInputColsEqualDesignRows(CDLCommandBase* subcommand, CDLCommandBase* command) {
    return checkLength(subcommand, command);
}

bool mOptDesDoBlockChecks(CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (!checkLength(subcommand, command))
        return false;
    CmVariable* block = optdesFirstInput(subcommand);
    if (block && isColumnInDesign(command, block))
        return optdesFail(MSG_COLUMN_REPEATED);
    CDLModel* model = mFindModelSubcommand(command);
    if (!model)
        return mAssert("false", "CDLOptDesCallBacks", 0), true;
    model->mSetBlocksColumn(block);
    return model->mLoadBlocks(MSG_TO_SESSION);
}

bool mOptDesDoProcessVariableChecking(CDLCommandBase* subcommand, CDLCommandBase* command) {
    candidateOrMixture();
    CDLModel* model = mFindModelSubcommand(command);
    if (eOptDesCmnd == OPTDES_MIX_MODEL && !model)
        mAssert("pcmModel != 0", "CDLOptDesCallBacks", 0);
    if (!checkLength(subcommand, command))
        return false;
    const CmVariable* first = optdesFirstInput(subcommand);
    for (const CDLCommandArg& arg : optdesInputsOf(subcommand)) {
        const CmVariable* column = arg.m_pcmWorksheetVar;
        if (!column)
            continue;
        if (!isColumnInDesign(command, column))
            return optdesFail(MSG_NOT_IN_DESIGN);
        if (levels(model, *column) != 2)
            return optdesFail(MSG_PROCESS_LEVELS);
        if (eOptDesCmnd == OPTDES_CANDIDATE && first && first->cmVarData.mGeteDataType() == TEXT_DATA)
            return optdesFail(MSG_NUMERIC_EXPECTED);
        if (eOptDesCmnd == OPTDES_MIX_MODEL && model &&
            !model->mRemoveFixedFactor(optdesColumnNumber(column))) {
            CmString name;
            column->mFormatName(80, name, 0, 0);
            name.mTrimTrailingBlanks();
            return optdesFail(MSG_PROCESS_NOT_COMPONENT, {name.str()});
        }
    }
    return !model || mFinishModelChecking(model);
}

bool mOptDesDoAmountChecking(CDLCommandBase* subcommand, CDLCommandBase* command) {
    candidateOrMixture();
    CDLModel* model = mFindModelSubcommand(command);
    if (!checkLength(subcommand, command))
        return false;
    const CmVariable* amount = optdesFirstInput(subcommand);
    bool ok = true;
    if (amount && !isColumnInDesign(command, amount)) {
        ok = optdesFail(MSG_NOT_IN_DESIGN);
    } else if (amount) {
        const INT4 count = levels(model, *amount);
        if (count < 2 || count > 5)
            ok = optdesFail(MSG_AMOUNT_LEVELS);
    }
    if (eOptDesCmnd != OPTDES_MIX_MODEL)
        return ok;
    if (!model)
        return mAssert("pcmModel != 0", "CDLOptDesCallBacks", 0), ok;
    for (const CDLCommandArg& arg : optdesInputsOf(subcommand))
        model->mRemoveFixedFactor(optdesColumnNumber(arg.m_pcmWorksheetVar));
    return ok && mFinishModelChecking(model);
}

bool mOptDesDoGenerateChecking(CDLCommandBase* subcommand, CDLCommandBase*) {
    const std::vector<CDLCommandArg>& inputs = optdesInputsOf(subcommand);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const CmVariable* variable = inputs[i].m_pcmWorksheetVar;
        if (!variable)
            continue;
        const double value = variable->cmVarData.mGetNumeric(1, 1);
        if (i < 2 && value != std::floor(value))
            return optdesFail(MSG_VALUES_MUST_BE_INTEGER);
        const double highest = i == 0 ? 100 : i == 1 ? 25 : HUGE_VAL;
        const double lowest = i < 2 ? 1 : 0;
        if (!(value >= lowest && value <= highest))
            return optdesFail(MSG_INVALID_VALUE, {formatG(value)});
    }
    return true;
}

bool mOptDesFinishChecking(CDLCommandBase* command) {
    switch (eOptDesCmnd) {
    case OPTDES_UNKNOWN:
        return optdesFail(MSG_OPTDES_FORM);
    case OPTDES_MIX_MODEL:
    case OPTDES_RES_MODEL: {
        CDLModel* model = mFindModelSubcommand(command);
        if (!model)
            return mAssert("false", "CDLOptDesCallBacks", 0);
        if (!mFinishModelChecking(model))
            return false;
        CDLKSXCommand* main = standard(command);
        const bool noPoints = main && !main->m_vInputArgs.empty() && main->mGetInputArgInt(0) == 0;
        if (noPoints && !command->mFindObject("AUGMENT") && !command->mFindObject("EVALUATE"))
            return optdesFail(MSG_OPTIMAL_POINTS_REQUIRED);
        return true;
    }
    default:
        return true;
    }
}
