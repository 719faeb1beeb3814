// The Response Optimizer entry of the design menus: the worksheet's factorial or response-surface
// design and its optimizer settings go to the Response Optimizer dialog; OK keeps the settings
// with the worksheet and queues the re-fits and the MROptimize command built from them, Cancel
// leaves the worksheet as it was.
#pragma once
#include "base/types.h"

void mRunResponseOptimizer();
