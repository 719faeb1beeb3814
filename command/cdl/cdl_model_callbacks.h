// Callbacks of the model commands (MIXREG, RSREGRESS, NEST and the model subcommands of OPTDES):
// they move the scanned model into the model object and check what the model language cannot:
// hierarchy of terms, mixture rules, levels of factors, blocks, amounts, process variables and
// the stepwise settings of mixture regression. Design dialogs check the command text they
// build with the same callbacks; while they do, the model-check mode sends every message to the
// dialog instead of the session.
#pragma once
#include "base/types.h"
#include "command/cdl/cdl_callbacks.h"

class CDLModel;
class CmVariable;

// 1 while a design dialog checks command text it built, 0 otherwise; the messages of the model
// callbacks are sent with it as their destination.
extern INT4 g_i4ModelCheckMode;
// Sets the model-check mode and returns it.
INT4 mSetModelCheckMode(INT4 mode);

bool mLoadModel(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                CDLCommandBase* command, CmString& patternName);
bool mMixRegValidateModelSubset(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                                CDLCommandBase* command, CmString& patternName);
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

// Shared with the optimal-design checks.
// The number of distinct values of a column over the rows a model check looks at.
INT4 mCountModelLevels(const CDLModel& model, const CmVariable& column);
// True when the model names the column (by number) among its fixed factors.
bool mIsModelFactor(const CDLModel& model, const CmVariable* column);
