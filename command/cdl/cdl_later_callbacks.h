// Callbacks of the model, optimal-design and stack/unstack definitions. Their checks come with the
// model services and the stack/unstack command objects; until then each accepts its line, so
// that the definitions that name them work end to end.
#pragma once
#include "command/cdl/cdl_callbacks.h"

// Model checks.
bool mLoadModel(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&);
bool mMixRegValidateModelSubset(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&);
bool mFinishModelChecking(CDLCommandBase* command);
bool mDoColsEqualModelRespCols(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mDoInputColsEqualModelRowLength(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mDoMixturesPseudoChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mDoBlockChecks(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mDoAmountChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mDoProcessVariableChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mMixRegDoARemoveChecking(CDLCommandBase* command);
bool mMixRegNonConstResponses(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mMixRegOnlyOneResponse(CDLCommandBase* subcommand, CDLCommandBase* command);
// Optimal-design checks.
bool mOptDesSetCommandType(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesIsPermittedSub(CDLCommandBase* command, const CmString& subcommandName);
bool mOptDesValidateCarry(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&);
bool mOptDesDoInputColsEqualDesignRows(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoBlockChecks(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoProcessVariableChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoAmountChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoGenerateChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesFinishChecking(CDLCommandBase* command);
// Stack and unstack loaders.
bool mLoadStacking(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&);
bool mLoadUnstacking(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&);
bool mFinishLoadStacking(CDLCommandBase* command);
bool mFinishLoadUnstacking(CDLCommandBase* command);
bool mIsStackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mIsUnstackSubsColValid(CDLCommandBase* subcommand, CDLCommandBase* command);
