// What the tick drawer (graph/elements/tick_marks.h) leaves of each axis and side for the rest
// of the graph: the positions of its major and minor ticks, their lengths, the room its labels
// take and the tick values a histogram recorded. The axis scales and the frame read them.
#pragma once
#include "base/types.h"

#include <vector>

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
