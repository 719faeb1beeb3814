// What the frame and annotation drawers read of a graph's axis scales and tick marks: the scale
// values of each axis at the data area's edges, the axis's log flag, and per axis and side where
// the tick marks went (positions in figure units, outward length, label extent, drawn marks).
// The axis-scale step and the tick-mark drawer fill them; the tick drawer is reached through a
// step that does nothing until it is installed.
#pragma once
#include "base/types.h"

#include <vector>

// The scale of one axis for the graph being drawn.
struct FrameAxisScale {
    double regionMin = 0.0, regionMax = 1.0; // linear axis: the values at the data region's edges
    double scaleMin = 0.0, scaleMax = 1.0;   // the values at the data area's edges (log10 on a log axis)
    INT4 log = 0;                            // 1 on a logarithmic axis
};
extern FrameAxisScale g_FrameAxisScales[3];

// Where the tick marks of one axis and side went.
struct FrameTickSide {
    std::vector<double> major, minor; // positions in figure units
    double outward = 0.0;             // outward length of the marks
    double labelExtent = 0.0;         // largest height (axis 1) or width (axis 2) of the labels
    INT4 ticksDrawn = 0, labelsDrawn = 0;
};
extern FrameTickSide g_FrameTicks[2][2]; // [axis - 1][side - 1]

// Steps of other graph parts that the frame drawer runs; nothing while one is not installed.
struct FrameSteps {
    void (*drawTicks)() = nullptr; // the tick element just loaded into the per-graph state
};
extern FrameSteps g_FrameSteps;

// The scale placement range of an axis: the region values on a linear axis, the scale ends on a
// log axis.
void mAxisPlacementRange(const INT4& axis, double& low, double& high);
// Clears the tick-drawn and label-drawn marks of both axes and sides.
void mClearTickMarks();
// Scales and tick results back to their start (before each graph and in tests).
void mResetFrameInputs();
