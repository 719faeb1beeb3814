// The count of predictors that STEPWISE and BREG may state as their second argument (after the
// response column): whether one is given and whether it agrees with the columns that follow.
#pragma once
#include "base/types.h"

namespace regargs {

// True when the second argument is a number or a constant (a stated count of predictors).
bool countGiven();
// True when no count is given or the given count is k; false when reading it failed, or (with
// the illegal-argument message queued at `grade`) when it differs from k.
bool statedCountAgrees(INT4 k, INT4 grade);

} // namespace regargs
