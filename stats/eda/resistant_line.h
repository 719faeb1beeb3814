// RLINE: the resistant line y = level + slope x through the medians of the left and right thirds
// of the points ordered by x, with the half-slope ratio; residuals, fits and coefficients can
// be stored.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mReadResistantLine(CellStore& store);
INT4 mExecResistantLine(CellStore& store);
