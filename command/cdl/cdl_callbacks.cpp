#include "command/cdl/cdl_callbacks.h"

#include "command/cdl/cdl_callback_names.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model_callbacks.h"
#include "command/cdl/cdl_optdes_callbacks.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "host/exports/exports.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <vector>

namespace {

template <typename Fn> Fn bind(const CmString& name) {
    Fn fn = host::findExportAs<Fn>(name.str());
    if (!fn)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_COMMAND_CHECK_MISSING, MSG_TO_SESSION, ERROR_MSG,
                                {name.str()});
    return fn;
}

void queue(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
}

template <typename Fn> void registerAs(std::string_view name, Fn fn) {
    host::registerExport(name, reinterpret_cast<host::ExportedFunction>(fn));
}

std::vector<CDLCallbackRegistrar>& registrars() {
    static std::vector<CDLCallbackRegistrar> list;
    return list;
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
            queue(MSG_COLUMN_LENGTH_NOT_RESPONSES);
            return false;
        }
    } else if (sub->m_vInputArgs.size() != responses) {
        queue(MSG_CONSTANTS_NOT_RESPONSES);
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
        queue(MSG_UNKNOWN_SUBCOMMAND, {subcommandName.str()});
        return false;
    }
    return true;
}

void mResetCDLCheckState() {
    mSetModelCheckMode(0);
    mResetOptDesCommandType();
}

void mRegisterCDLCallback(std::string_view name, CDLPreProcessFn fn) {
    registerAs(name, fn);
}
void mRegisterCDLCallback(std::string_view name, CDLValidationFn fn) {
    registerAs(name, fn);
}
void mRegisterCDLCallback(std::string_view name, CDLPostProcessFn fn) {
    registerAs(name, fn);
}
void mRegisterCDLCallback(std::string_view name, CDLFinishFn fn) {
    registerAs(name, fn);
}

void mAddCDLCallbackRegistrar(CDLCallbackRegistrar registrar) {
    std::vector<CDLCallbackRegistrar>& list = registrars();
    if (registrar != nullptr && std::find(list.begin(), list.end(), registrar) == list.end())
        list.push_back(registrar);
}

void mRegisterCDLCallbacks() {
    mRegisterCDLCallback("mDoArgsEqualNumRespVars", &mDoArgsEqualNumRespVars);
    mRegisterCDLCallback("mIsTransposeSubAllowed", &mIsTransposeSubAllowed);
    mRegisterCDLCallback("mLoadModel", &mLoadModel);
    mRegisterCDLCallback("mMixRegValidateModelSubset", &mMixRegValidateModelSubset);
    mRegisterCDLCallback("mFinishModelChecking", &mFinishModelChecking);
    mRegisterCDLCallback("mDoColsEqualModelRespCols", &mDoColsEqualModelRespCols);
    mRegisterCDLCallback("mDoInputColsEqualModelRowLength", &mDoInputColsEqualModelRowLength);
    mRegisterCDLCallback("mDoMixturesPseudoChecking", &mDoMixturesPseudoChecking);
    mRegisterCDLCallback("mDoBlockChecks", &mDoBlockChecks);
    mRegisterCDLCallback("mDoAmountChecking", &mDoAmountChecking);
    mRegisterCDLCallback("mDoProcessVariableChecking", &mDoProcessVariableChecking);
    mRegisterCDLCallback("mMixRegDoARemoveChecking", &mMixRegDoARemoveChecking);
    mRegisterCDLCallback("mMixRegNonConstResponses", &mMixRegNonConstResponses);
    mRegisterCDLCallback("mMixRegOnlyOneResponse", &mMixRegOnlyOneResponse);
    mRegisterCDLCallback("mOptDesSetCommandType", &mOptDesSetCommandType);
    mRegisterCDLCallback("mOptDesIsPermittedSub", &mOptDesIsPermittedSub);
    mRegisterCDLCallback("mOptDesValidateCarry", &mOptDesValidateCarry);
    mRegisterCDLCallback("mOptDesDoInputColsEqualDesignRows", &mOptDesDoInputColsEqualDesignRows);
    mRegisterCDLCallback("mOptDesDoBlockChecks", &mOptDesDoBlockChecks);
    mRegisterCDLCallback("mOptDesDoProcessVariableChecking", &mOptDesDoProcessVariableChecking);
    mRegisterCDLCallback("mOptDesDoAmountChecking", &mOptDesDoAmountChecking);
    mRegisterCDLCallback("mOptDesDoGenerateChecking", &mOptDesDoGenerateChecking);
    mRegisterCDLCallback("mOptDesFinishChecking", &mOptDesFinishChecking);
    mRegisterCDLCallback("mLoadStacking", &mLoadStacking);
    mRegisterCDLCallback("mLoadUnstacking", &mLoadUnstacking);
    mRegisterCDLCallback("mFinishLoadStacking", &mFinishLoadStacking);
    mRegisterCDLCallback("mFinishLoadUnstacking", &mFinishLoadUnstacking);
    mRegisterCDLCallback("mIsStackSubsColValid", &mIsStackSubsColValid);
    mRegisterCDLCallback("mIsUnstackSubsColValid", &mIsUnstackSubsColValid);
    for (const CDLCallbackRegistrar registrar : registrars())
        registrar();
}
