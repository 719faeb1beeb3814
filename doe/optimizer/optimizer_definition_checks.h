// Definition callbacks of the response optimizer and the model-merging commands. Their checks
// come with the response optimizer; until then each accepts its line.
#pragma once
#include "command/cdl/cdl_callbacks.h"

bool mCheckLayout(CDLCommandBase* command, const CmString& definitionName);
bool mAreTargetValuesValid(CDLCommandBase* command);
bool mAreCoeffColsValid(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mFactorialOrModelPostProcLevel(CDLCommandBase* command);
bool mCheckFLevelCt(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mCheckCovariateCt(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mCheckLinearCt(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mCheckTotalCt(CDLCommandBase* subcommand, CDLCommandBase* command);
bool mQMergeCheck(CDLCommandBase* command);
bool mFMergeCheck(CDLCommandBase* command);
bool mMMergeCheck(CDLCommandBase* command);

// Registers the callbacks above under their names (a registrar of the command definitions).
void mRegisterOptimizerDefinitionChecks();
