// CENT: centring and scaling of columns (standardizing by default, or by given locations and
// scales, or mapping each column linearly onto a range).
#pragma once
#include "base/types.h"

class CellStore;

INT4 mParseCenter(CellStore& store);
INT4 mExecCenter(CellStore& store);
