// Small session commands on the worksheet's variables and the session: ERASE, the yes/no
// question YESNO, and two command numbers that are placeholders.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecEraseVariables(CellStore& store);
INT4 mExecYesNoQuestion();
INT4 mExecReservedCommand();
INT4 mExecNotImplemented();
