// The number of characters that a packed date/time pattern shows.
#pragma once
#include "base/types.h"

INT4 mGetPackedPatternWidth(const UINT4 pattern[3]);
