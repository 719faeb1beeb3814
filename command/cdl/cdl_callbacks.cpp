#include "command/cdl/cdl_callbacks.h"

#include "command/cdl/cdl_callback_names.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model_callbacks.h"
#include "command/cdl/cdl_optdes_callbacks.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "services/ksx_message.h"
#include "doe/oadesign/oadesign_definition_checks.h"
#include "doe/optimizer/optimizer_definition_checks.h"
#include "host/exports/exports.h"
#include "stats/power/power_definition_hooks.h"
#include "worksheet/variable.h"

namespace {
constexpr UINT4 IDS_CDL_CALLBACK_MISSING = 48172;
constexpr UINT4 IDS_COLUMN_LENGTH_NOT_RESPONSES = 229;
constexpr UINT4 IDS_CONSTANTS_NOT_RESPONSES = 230;
constexpr UINT4 IDS_UNKNOWN_SUBCOMMAND = 102;

template <typename Fn> Fn bind(const CmString& name) {
    Fn fn = host::findExportAs<Fn>(name.str());
    if (!fn)
        mQueueMessageArgsUnique(g_MessageCollector, IDS_CDL_CALLBACK_MISSING, MSG_TO_SESSION, ERROR_MSG,
                                {name.str()});
    return fn;
}

void queue(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
}

template <typename Fn> host::ExportedFunction as(Fn fn) {
    return reinterpret_cast<host::ExportedFunction>(fn);
}
} // namespace

bool mCallPreProcess(const CmString& name, CDLCommandBase* command, const CmString& definitionName) {
    if (name.IsEmpty())
        return true;
    auto fn = bind<CDLPreProcessFn>(name);
    return fn && fn(command, definitionName);
}

bool mCallValidation(const CmString& name, CDLScanner* scanner, const CDLCmnd& definition,
                     CDLCommandBase* subcommand, CDLCommandBase* command, CmString& patternName) {
    if (name.IsEmpty())
        return true;
    auto fn = bind<CDLValidationFn>(name);
    return fn && fn(scanner, definition, subcommand, command, patternName);
}

bool mCallPostProcess(const CmString& name, CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (name.IsEmpty())
        return true;
    auto fn = bind<CDLPostProcessFn>(name);
    return fn && fn(subcommand, command);
}

bool mCallFinish(const CmString& name, CDLCommandBase* command) {
    if (name.IsEmpty())
        return true;
    auto fn = bind<CDLFinishFn>(name);
    return fn && fn(command);
}

bool mDoArgsEqualNumRespVars(CDLCommandBase* subcommand, CDLCommandBase* command) {
    auto* cmd = dynamic_cast<CDLKSXCommand*>(command);
    auto* sub = dynamic_cast<CDLKSXCommand*>(subcommand);
    if (!cmd || !sub)
        return true;
    size_t responses = cmd->m_vInputArgs.size();
    CmVariable* first = sub->m_vInputArgs.empty() ? nullptr : sub->m_vInputArgs.front().m_pcmWorksheetVar;
    if (first && first->cmVarId.mGeteVariable() == COLUMN_VARIABLE) {
        if (static_cast<size_t>(first->cmVarData.mGetRowCt()) != responses) {
            queue(IDS_COLUMN_LENGTH_NOT_RESPONSES);
            return false;
        }
    } else if (sub->m_vInputArgs.size() != responses) {
        queue(IDS_CONSTANTS_NOT_RESPONSES);
        return false;
    }
    return true;
}

bool mIsTransposeSubAllowed(CDLCommandBase* command, const CmString& subcommandName) {
    const CmString& pattern = command->mGetPatternName();
    bool matrixSide = pattern.Compare("MAT_MAT_PAT") == 0 || pattern.Compare("MAT_COL_PAT") == 0 ||
                      pattern.Compare("COL_MAT_PAT") == 0;
    auto* cmd = dynamic_cast<CDLKSXCommand*>(command);
    if (matrixSide && cmd && !cmd->m_vOutputArgs.empty()) {
        queue(IDS_UNKNOWN_SUBCOMMAND, {subcommandName.str()});
        return false;
    }
    return true;
}

void mResetCDLCheckState() {
    mSetModelCheckMode(0);
    mResetOptDesCommandType();
}

void mRegisterCDLCallbacks() {
    struct Entry {
        const char* name;
        host::ExportedFunction fn;
    };
    static const Entry entries[] = {
        {"mDoArgsEqualNumRespVars", as(&mDoArgsEqualNumRespVars)},
        {"mIsTransposeSubAllowed", as(&mIsTransposeSubAllowed)},
        {"mLoadModel", as(&mLoadModel)},
        {"mMixRegValidateModelSubset", as(&mMixRegValidateModelSubset)},
        {"mFinishModelChecking", as(&mFinishModelChecking)},
        {"mDoColsEqualModelRespCols", as(&mDoColsEqualModelRespCols)},
        {"mDoInputColsEqualModelRowLength", as(&mDoInputColsEqualModelRowLength)},
        {"mDoMixturesPseudoChecking", as(&mDoMixturesPseudoChecking)},
        {"mDoBlockChecks", as(&mDoBlockChecks)},
        {"mDoAmountChecking", as(&mDoAmountChecking)},
        {"mDoProcessVariableChecking", as(&mDoProcessVariableChecking)},
        {"mMixRegDoARemoveChecking", as(&mMixRegDoARemoveChecking)},
        {"mMixRegNonConstResponses", as(&mMixRegNonConstResponses)},
        {"mMixRegOnlyOneResponse", as(&mMixRegOnlyOneResponse)},
        {"mOptDesSetCommandType", as(&mOptDesSetCommandType)},
        {"mOptDesIsPermittedSub", as(&mOptDesIsPermittedSub)},
        {"mOptDesValidateCarry", as(&mOptDesValidateCarry)},
        {"mOptDesDoInputColsEqualDesignRows", as(&mOptDesDoInputColsEqualDesignRows)},
        {"mOptDesDoBlockChecks", as(&mOptDesDoBlockChecks)},
        {"mOptDesDoProcessVariableChecking", as(&mOptDesDoProcessVariableChecking)},
        {"mOptDesDoAmountChecking", as(&mOptDesDoAmountChecking)},
        {"mOptDesDoGenerateChecking", as(&mOptDesDoGenerateChecking)},
        {"mOptDesFinishChecking", as(&mOptDesFinishChecking)},
        {"mLoadStacking", as(&mLoadStacking)},
        {"mLoadUnstacking", as(&mLoadUnstacking)},
        {"mFinishLoadStacking", as(&mFinishLoadStacking)},
        {"mFinishLoadUnstacking", as(&mFinishLoadUnstacking)},
        {"mIsStackSubsColValid", as(&mIsStackSubsColValid)},
        {"mIsUnstackSubsColValid", as(&mIsUnstackSubsColValid)},
        {"mCheckLayout", as(&mCheckLayout)},
        {"mAreTargetValuesValid", as(&mAreTargetValuesValid)},
        {"mAreCoeffColsValid", as(&mAreCoeffColsValid)},
        {"mFactorialOrModelPostProcLevel", as(&mFactorialOrModelPostProcLevel)},
        {"mCheckFLevelCt", as(&mCheckFLevelCt)},
        {"mCheckCovariateCt", as(&mCheckCovariateCt)},
        {"mCheckLinearCt", as(&mCheckLinearCt)},
        {"mCheckTotalCt", as(&mCheckTotalCt)},
        {"mQMergeCheck", as(&mQMergeCheck)},
        {"mFMergeCheck", as(&mFMergeCheck)},
        {"mMMergeCheck", as(&mMMergeCheck)},
        {"mOADEIsValidTDesign", as(&mOADEIsValidTDesign)},
        {"mOADEPostProcXMatrix", as(&mOADEPostProcXMatrix)},
        {"mOADEPostProcLevels", as(&mOADEPostProcLevels)},
        {"mOADEPostProcColumns", as(&mOADEPostProcColumns)},
        {"mOADEPostProcSignal", as(&mOADEPostProcSignal)},
        {"mOADEPostProcInteract", as(&mOADEPostProcInteract)},
        {"mPOWEPostProcSSqMeans", as(&mPOWEPostProcSSqMeans)},
    };
    for (const Entry& entry : entries)
        host::registerExport(entry.name, entry.fn);
}
