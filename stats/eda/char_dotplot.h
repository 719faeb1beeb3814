// DOTPLOT: one row of stacked dots per column, or per BY group of a column, above a numbered
// axis, printed into the session as text.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mReadDotplot(CellStore& store);
INT4 mExecDotplot(CellStore& store);
