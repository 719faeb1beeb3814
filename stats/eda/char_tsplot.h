// The character time series plots TSPL (one series) and MTSP (up to 20 series), character
// graphs: each series against its time index, the first series in period symbols, further series
// in letters, in panels of the output width.
#pragma once
#include "base/types.h"

INT4 mReadCharTSPlot(bool multiple);
INT4 mExecCharTSPlot();
