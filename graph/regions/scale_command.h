// The GSCALE command: the axis scale calculation for a data minimum and maximum, with its settings
// given as subcommands, storing the tick count, scale ends, first and last tick and increment in
// stored constants.
#pragma once
#include "base/types.h"

void mReadScaleCommand();
void mExecScaleCommand();
