// What the frame and annotation drawers read of a graph's axis scales and tick marks, taken from
// the per-graph scale state (axis_scales_per_graph.h) and the tick results (tick_marks.h): the
// scale values of each axis at the data region's and the data area's edges and the axis's log
// flag. The tick drawer is reached through a step that does nothing until it is installed.
#pragma once
#include "base/types.h"

// The scale of one axis for the graph being drawn.
struct FrameAxisScale {
    double regionMin = 0.0, regionMax = 1.0; // the values at the data region's edges
    double scaleMin = 0.0, scaleMax = 1.0;   // the values at the data area's edges (log10 on a log axis)
    INT4 log = 0;                            // 1 on a logarithmic axis
    bool operator==(const FrameAxisScale&) const = default;
};
// Axis 1, 2 or 3 of the current graph's scale state.
FrameAxisScale mFrameAxisScale(const INT4& axis);
// Puts a scale into the current graph's scale state (the drawers of tests set their scales so).
void mSetFrameAxisScale(const INT4& axis, const FrameAxisScale& scale);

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
// Scales and tick results back to their start (in tests and the engine reset).
void mResetFrameInputs();
