// The frame of a two-dimensional graph: tick marks, grid lines, reference lines and axes (line
// and label), drawn from the graph's AXIS, TICK, GRID and REFERENCE records and the defaults, in
// a fixed order after the graph's set-up and before its data. Each element opens the next "Set"
// under "Object/Frame/Axis", "Object/Frame/Grid" or "Object/Frame/Reference" of the figure.
#pragma once
#include "base/types.h"

#include <string>

// Text size factor of axis labels while an AXIS element is drawn (1.25; 1.0 in time-series plots).
extern double g_AxisLabelScale;

// What the frame asks of the graph being drawn beyond the request: the plot's kind and, for a
// time-series plot, its time-scale kind and the label offset of its time axis.
struct FrameGraphKind {
    INT4 histogram = 0;     // a histogram (its value axis is labelled by its scale)
    INT4 timeSeries = 0;    // a time-series plot
    INT4 timeScaleKind = 0; // 1 index, 2 second, ..., 8 year, 9 date/time
    double timeLabelOffset = 0.0;
    // Axis drawn marks of the graph: [axis - 1][side - 1].
    INT4 axisDrawn[2][2] = {{0, 0}, {0, 0}};
};
extern FrameGraphKind g_FrameGraph;

// The frame of the current graph.
void mDrawGraphFrame();
// The frame of the current matrix-plot panel: the frame's order with the matrix plot's sides,
// its grid and reference lines only in panels that are drawn.
void mDrawMatrixPanelFrame();
// The frame of a mixture contour or overlaid contour plot: the triangle's value labels and grid
// lines (unless the frame's defaults are off) and its component names, drawn by the simplex steps.
void mDrawSimplexFrame();
// The current element of that kind (loaded into the per-graph state).
void mDrawAxis();
void mDrawGridLines();
void mDrawReferenceLines();
// The label text of axis 1, 2 or 3 of the current graph (blank-padded to 80 characters in
// `text`); `length` receives its length without trailing blanks.
void mGetAxisLabelText(const INT4& axis, INT4& length, std::string& text);
// The value axis's default label of the current chart: "Percent", "Cumulative Percent", the
// statistic's name with its column ("Sum of Sales", "Count"), or empty for a plain value column
// (whose name is then the label). `text` is blank-padded to 80 characters.
void mGetChartAxisLabel(std::string& text, INT4& length);
// Back to the start. For tests and the engine reset.
void mResetGraphFrame();
