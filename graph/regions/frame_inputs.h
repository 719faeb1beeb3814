// What the frame and annotation drawers read of a graph's axis scales and tick marks, taken from
// the per-graph scale state (axis_scales_per_graph.h) and the tick results that the tick drawer
// (tick_marks.h) leaves: the scale values of each axis at the data region's and the data area's edges and the
// axis's log flag. The tick drawer is reached through a step that does nothing until it is installed.
#pragma once
#include "base/types.h"

#include <vector>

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

// What the ticks of one axis and side left for the graph (kept until the next graph).
struct TickSideResult {
    std::vector<double> majorPositions; // figure units, ascending: the major ticks inside the data area
    double increment = 0.0;             // major tick increment in scale units
    std::vector<double> minorPositions; // figure units, in the order drawn
    double outward = 0.0;     // outward length of the major ticks (or of the minor ones when longer)
    double labelExtent = 0.0; // largest label height (first axis) or width (second axis)
    double labelLeft = 1e300; // first axis: where its leftmost unturned label begins (figure units)
    INT4 ticksDrawn = 0, labelsDrawn = 0;
    INT4 scaleTickCount = 0;          // the tick count the axis scale chose for this side
    std::vector<double> presetValues; // tick values a histogram recorded for this side (its intervals)
    bool presetGiven = false;         // ... from intervals the command gave (MIDPOINTS, CUTPOINTS)
};
// [axis - 1][side - 1] for axes 1, 2 and sides 1 (low: bottom or left), 2 (high: top or right).
extern TickSideResult g_TickResults[2][2];
// Height of the test text measured after the last tick labels.
extern double g_TickTextHeight;

// Every axis and side back to nothing drawn (before each graph; tests).
void mResetTickResults();
