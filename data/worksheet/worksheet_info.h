// INFO: a summary of the current worksheet's columns, stored constants and matrices.
#pragma once
#include "base/types.h"

class CellStore;

// The command: without arguments every variable that holds something, with arguments the given
// columns, constants and matrices in argument order. Returns 0.
INT4 mExecWorksheetInfo(CellStore& store);
// The line of one column, constant or matrix; nothing when, without arguments, the variable holds
// nothing worth listing.
void mPrintColumnInfo(INT4 column, bool marker, bool missing, bool givenByArgument);
void mPrintConstantInfo(INT4 constant, bool marker, bool givenByArgument);
void mPrintMatrixInfo(INT4 matrix, bool marker, bool givenByArgument);
