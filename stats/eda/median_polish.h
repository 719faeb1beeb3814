// MPOLISH: fits a two-way table given as response, row level and column level columns by
// alternately sweeping medians out of its rows and columns; the results go to columns and a
// stored constant.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mReadMedianPolish(CellStore& store);
INT4 mExecMedianPolish(CellStore& store);
