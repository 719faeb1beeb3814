// Definition callbacks of the orthogonal-array design command OADESIGN: the checks of its main
// arguments and subcommands that the command-definition file names. Each returns true to accept
// the line; a refusal has queued its message.
#pragma once
#include "command/cdl/cdl_callbacks.h"

bool mOADEIsValidTDesign(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOADEPostProcXMatrix(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOADEPostProcLevels(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOADEPostProcColumns(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOADEPostProcSignal(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mOADEPostProcInteract(CDLCommandBase* subcommand, CDLCommandBase* command);

// Registers the callbacks above under their names (a registrar of the command definitions).
void mRegisterOADesignDefinitionChecks();
