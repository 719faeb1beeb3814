#include "command/cdl/cdl_later_callbacks.h"

bool mLoadModel(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&) {
    return true;
}
bool mMixRegValidateModelSubset(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&) {
    return true;
}
bool mFinishModelChecking(CDLCommandBase*) {
    return true;
}
bool mDoColsEqualModelRespCols(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mDoInputColsEqualModelRowLength(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mDoMixturesPseudoChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mDoBlockChecks(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mDoAmountChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mDoProcessVariableChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mMixRegDoARemoveChecking(CDLCommandBase*) {
    return true;
}
bool mMixRegNonConstResponses(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mMixRegOnlyOneResponse(CDLCommandBase*, CDLCommandBase*) {
    return true;
}

bool mOptDesSetCommandType(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesIsPermittedSub(CDLCommandBase*, const CmString&) {
    return true;
}
bool mOptDesValidateCarry(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&) {
    return true;
}
bool mOptDesDoInputColsEqualDesignRows(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesDoBlockChecks(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesDoProcessVariableChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesDoAmountChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesDoGenerateChecking(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mOptDesFinishChecking(CDLCommandBase*) {
    return true;
}

bool mLoadStacking(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&) {
    return true;
}
bool mLoadUnstacking(CDLScanner*, const CDLCmnd&, CDLCommandBase*, CDLCommandBase*, CmString&) {
    return true;
}
bool mFinishLoadStacking(CDLCommandBase*) {
    return true;
}
bool mFinishLoadUnstacking(CDLCommandBase*) {
    return true;
}
bool mIsStackSubsColValid(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
bool mIsUnstackSubsColValid(CDLCommandBase*, CDLCommandBase*) {
    return true;
}
