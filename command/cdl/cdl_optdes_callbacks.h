// Callbacks of the optimal-design command OPTDES. The command comes in three forms: OPTDES K
// C..C selects K points from candidate columns; OPTDES K; with MIXMODEL or RESMODEL works on a
// mixture or response-surface model. The main line's check sets the form, the first model
// subcommand may change it, and every subcommand line is checked against it.
#pragma once
#include "base/types.h"
#include "command/cdl/cdl_callbacks.h"

class CDLModel;

enum OptDesCommandType : INT4 {
    OPTDES_UNKNOWN = 0,   // fewer than 2 arguments on the main line, no model subcommand yet
    OPTDES_CANDIDATE = 1, // K followed by the candidate design columns
    OPTDES_MIX_MODEL = 2, // a MIXMODEL subcommand gives the model
    OPTDES_RES_MODEL = 3, // a RESMODEL subcommand gives the model
};

// The form of the OPTDES command read last; kept after the command.
extern INT4 eOptDesCmnd;
void mResetOptDesCommandType();

// The design model: the command's first MIXMODEL or RESMODEL subcommand object, or null.
CDLModel* mFindModelSubcommand(CDLCommandBase* command);

bool mOptDesSetCommandType(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesIsPermittedSub(CDLCommandBase* command, const CmString& subcommandName);
bool mOptDesValidateCarry(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                          CDLCommandBase* command, CmString& patternName);
bool mOptDesDoInputColsEqualDesignRows(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoBlockChecks(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoProcessVariableChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoAmountChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesDoGenerateChecking(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOptDesFinishChecking(CDLCommandBase* command);
