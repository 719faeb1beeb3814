// Dotplots and boxplots of data by level that the analysis-of-variance commands request: mode 1
// a response column and a factor column (columns(0), columns(1)), mode 2 one column per level.
// Each is one graph request of the sample graphs, with a row per level and the level means marked.
#pragma once
#include "base/types.h"

class CellStore;

enum : INT4 { GROUP_PLOT_STACKED = 1, GROUP_PLOT_UNSTACKED = 2 };

void mPlotGroupDotplots(const INT4& mode, const INT4& count, const INT4* columns, CellStore& store);
void mPlotGroupBoxplots(const INT4& mode, const INT4& count, const INT4* columns, CellStore& store);
