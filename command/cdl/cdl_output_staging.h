// Output variables of the running command-definition command. Each output argument gets an
// object of its own, kept apart from the worksheet's numbered variables: the command computes
// into it, and only after the command succeeded are the objects installed over the worksheet's
// variables (after a check that the cell store has room for them). A failed command discards
// them, so the worksheet stays as it was. A shared output object is counted; two output
// arguments that name one variable are refused before the command runs.
//
// The objects belong to no worksheet until they are installed (owner 0), so that names copied
// into them never touch a worksheet's name index.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

class CmVariable;
class CmWorksheet;

// The shared output object of (kind, number) of a worksheet, made on first use; every call adds
// one use. `existed` tells whether it was there already. With `copyData` it starts with the
// contents of the worksheet's variable, with `copyName` with its name.
CmVariable* mGetOutputVariable(CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData, bool& existed,
                               bool copyName);
// A new object private to one argument (a temporary copy), discarded with the outputs.
CmVariable* mNewScratchVariable(CmWorksheet& worksheet, INT4 number, INT4 kind, bool copyData, bool copyName);
// Drops one use of a shared output object (all uses with `force`); the object goes with the last.
// False when the variable is not a shared output object.
bool mReleaseOutputVariable(const CmVariable* variable, bool force = false);
// True when the object is a shared output or a scratch object of some worksheet.
bool mIsStagedVariable(const CmVariable* variable);
// True when an output object of the worksheet has more than one use; with `report` queues
// message 416 for each.
bool mCheckDuplicateOutputs(const CmWorksheet& worksheet, bool report);
// Installs the output objects of every open worksheet over its variables. A worksheet whose
// outputs do not fit in the cell store reports message 29 and keeps its variables.
bool mCommitAllOutputs();
// Deletes the output and scratch objects of every worksheet.
void mDiscardAllOutputs();
// Number of output and scratch objects held (tests).
INT4 mCountStagedVariables();
