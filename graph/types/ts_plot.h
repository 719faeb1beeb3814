// The time series plot: its state, read by the tick marks and tick labels of its time axis, and
// its least drawer, which draws each series against its index 1..n with the points connected in
// the order of the rows.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/ts_plot_checks.h"

// Back to no time series plot: the plot state, the levels of its time scale and the frame's
// time-series kind. Run before and after the TSPLOT command's graphs.
void mResetTsPlotState();
// Draws the current graph: dimension 2 the series, dimension 1 its index.
void mDrawTSPlot(const GraphDimensionResult dimensions[3]);
