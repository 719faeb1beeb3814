// Definition callbacks of the response optimizer and the model-merging commands: they accept or
// refuse a command while it is read (a refusal queues its numbered message with severity 4 and
// returns false) and build the global model lists (doe/optimizer/model_lists.h) that the
// optimizers and the merge commands then read.
#pragma once
#include "command/cdl/cdl_callbacks.h"

#include <vector>

class CmVariable;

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

// Column `column` as a model variable of `rows` rows: exists, has data, text only when allowed
// (and then exactly two distinct values), the given length.
bool mCheckModelVariable(INT4 column, INT4 rows, bool textAllowed);
// The checks of the mixture model columns named by `subcommand`; with `content` also the
// component, process-variable and amount columns' data and the component sums.
bool mCheckMixtureModelColumns(CDLCommandBase* subcommand, INT4 rows, bool content);

// Registers the callbacks above under their names (a registrar of the command definitions).
void mRegisterOptimizerDefinitionChecks();
