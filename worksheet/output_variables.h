// Command output variables across the open worksheets: a command computes into output objects
// held by each worksheet beside its numbered variables, and only after it succeeded are they
// committed over the worksheet's variables; a failed command discards them. The per-worksheet
// operations are members of CmWorksheet.
#pragma once
#include "base/types.h"

class CmVariable;

// Commits the outputs of every open worksheet, then compacts the cell store. False when a
// worksheet's outputs did not fit the store (message 29; that worksheet keeps its variables).
bool mCommitAllOutputs();
// Deletes the output and scratch objects of every open worksheet.
void mDiscardAllOutputs();
// Drops one use of a shared output object of any worksheet (all uses with `force`); the object
// goes with the last. False when the variable is no shared output object.
bool mReleaseOutputObject(const CmVariable* variable, bool force = false);
// True when the variable is an output or scratch object of an open worksheet.
bool mIsOutputVariable(const CmVariable* variable);
// Output and scratch objects held by the open worksheets.
INT4 mCountOutputVariables();
