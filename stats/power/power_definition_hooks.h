// Definition callbacks of the power and sample size command.
#pragma once
#include "command/cdl/cdl_callbacks.h"

// Post-process hook that the power command's definition names; it accepts every command.
bool mPOWEPostProcSSqMeans(CDLCommandBase* subcommand, CDLCommandBase* command);

// Registers the hook above under its name (a registrar of the command definitions).
void mRegisterPowerDefinitionHooks();
