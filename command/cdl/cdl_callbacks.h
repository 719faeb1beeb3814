// Callbacks of command definitions: functions the program registers by name and definitions name
// for their pre-process, validation, post-process and finish steps. The binders look the name up
// at every call. An empty name means no callback (success); a name the program does not provide
// is a definition fault: it is reported as an error and fails the command.
#pragma once
#include "base/cmstring.h"

#include <string_view>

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

// Registers one callback under `name`; one overload per kind, so that only a function of the
// kind's signature can be registered.
void mRegisterCDLCallback(std::string_view name, CDLPreProcessFn fn);
void mRegisterCDLCallback(std::string_view name, CDLValidationFn fn);
void mRegisterCDLCallback(std::string_view name, CDLPostProcessFn fn);
void mRegisterCDLCallback(std::string_view name, CDLFinishFn fn);

// A routine that registers the callbacks of one command family (with mRegisterCDLCallback).
// The checks of the command core are built in; the families above the command layer (designed
// experiments, power) add their registrars at start-up.
using CDLCallbackRegistrar = void (*)();
// Adds `registrar` to those mRegisterCDLCallbacks runs; adding one that is there changes nothing.
void mAddCDLCallbackRegistrar(CDLCallbackRegistrar registrar);

// Registers every callback of the list in cdl_callback_names.h under its name: the built-in
// checks, then those of every registrar added, in the order they were added. Without the
// registrars, a definition that names one of their callbacks fails as naming a missing one.
void mRegisterCDLCallbacks();

// The two built-in checks.
bool mDoArgsEqualNumRespVars(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mIsTransposeSubAllowed(CDLCommandBase* command, const CmString& subcommandName);
