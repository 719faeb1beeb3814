// LVAL: the letter-value display of a column (median, hinges, eighths, ... and the extremes,
// with their mids and spreads), optionally stored in up to three columns.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecLetterValues(CellStore& store);
