// Callbacks of command definitions: functions the program registers by name and definitions name
// for their pre-process, validation, post-process and finish steps. The binders look the name up
// at every call. An empty name means no callback (success); a name the program does not provide
// is a definition fault: it is reported as an error and fails the command.
#pragma once
#include "base/cmstring.h"

class CDLCmnd;
class CDLCommandBase;
class CDLScanner;

using CDLPreProcessFn = bool (*)(CDLCommandBase* command, const CmString& definitionName);
using CDLValidationFn = bool (*)(CDLScanner* scanner, const CDLCmnd& definition, CDLCommandBase* subcommand,
                                 CDLCommandBase* command, CmString& patternName);
using CDLPostProcessFn = bool (*)(CDLCommandBase* subcommand, CDLCommandBase* command);
using CDLFinishFn = bool (*)(CDLCommandBase* command);

bool mCallPreProcess(const CmString& name, CDLCommandBase* command, const CmString& definitionName);
bool mCallValidation(const CmString& name, CDLScanner* scanner, const CDLCmnd& definition,
                     CDLCommandBase* subcommand, CDLCommandBase* command, CmString& patternName);
bool mCallPostProcess(const CmString& name, CDLCommandBase* subcommand, CDLCommandBase* command);
bool mCallFinish(const CmString& name, CDLCommandBase* command);

// Puts the state the callbacks keep between lines back to its start: the model-check mode and
// the form of the last OPTDES command.
void mResetCDLCheckState();

// Registers every callback of the list in cdl_callback_names.h under its name.
void mRegisterCDLCallbacks();

// The two built-in checks.
bool mDoArgsEqualNumRespVars(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mIsTransposeSubAllowed(CDLCommandBase* command, const CmString& subcommandName);
