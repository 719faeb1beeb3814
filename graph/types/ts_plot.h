// The time series plot: its state, read by the tick marks and tick labels of its time axis, and
// its least drawer, which draws each series against its index 1..n with the points connected in
// the order of the rows.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

// What the ticks and tick labels read of the time series plot being drawn.
struct TimeSeriesPlotState {
    INT4 mode = 0;            // a time series plot is drawn
    INT4 scaleKind = 0;       // 1 index, 2 second, ..., 8 year, 9 date/time
    INT4 stampColumn = 0;     // the column of the time stamps (0: none)
    double labelOffset = 0.0; // offset of the time scale's labels (figure units)
    INT4 monthLetters = 0;    // months labelled by their first letter
};
extern TimeSeriesPlotState g_TimeSeriesPlot;

// Back to no time series plot: the plot state, the levels of its time scale and the frame's
// time-series kind. Run before and after the TSPLOT command's graphs.
void mResetTsPlotState();
// Draws the current graph: dimension 2 the series, dimension 1 its index.
void mDrawTSPlot(const GraphDimensionResult dimensions[3]);
