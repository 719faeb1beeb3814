// The checks that a time series plot makes of the frame subcommands given to it: which directions
// its axes accept (the time axis has one direction per level of its time scale: 11, 12 and 13)
// and which tick positions its time axis accepts.
#pragma once
#include "base/types.h"

// What the checks read of the time series plot being read.
struct TsPlotScaleState {
    INT4 levels = 1; // levels of the time scale (1 to 3)
};
extern TsPlotScaleState g_TsPlotScale;

// The direction of a frame subcommand in a time series plot: 11 becomes 1 on a one-level time
// scale; `message` the number of the message that refuses the direction, else 0.
void mCheckTsPlotDirection(INT4& direction, INT4& message);
// Tick positions of a time series plot's time axis: whole numbers (31) in ascending order (148),
// and from 1 (147) for a column as direction when the plot has no time stamps; the value axis
// takes any. `message` 0 when they pass.
void mCheckTsPlotTickPositions(const INT4& direction, const double* positions, const INT4& count,
                               INT4& message);

// What the ticks and tick labels read of the time series plot being drawn.
struct TimeSeriesPlotState {
    INT4 mode = 0;            // a time series plot is drawn
    INT4 scaleKind = 0;       // 1 index, 2 second, ..., 8 year, 9 date/time
    INT4 stampColumn = 0;     // the column of the time stamps (0: none)
    double labelOffset = 0.0; // offset of the time scale's labels (figure units)
    INT4 monthLetters = 0;    // months labelled by their first letter
};
extern TimeSeriesPlotState g_TimeSeriesPlot;
