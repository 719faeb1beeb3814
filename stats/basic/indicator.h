// INDI: indicator columns of the rounded values of a column, one per value from its minimum to
// its maximum.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecIndicator(CellStore& store);
