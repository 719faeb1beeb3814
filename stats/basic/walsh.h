// WALS and WDIF: the Walsh averages of a column and the Walsh differences of two columns, with
// the row numbers they come from.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecWalshAverages(CellStore& store);
INT4 mExecWalshDifferences(CellStore& store);
