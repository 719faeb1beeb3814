// The tick marks of one TICK element: the tick values of an axis (from the user, the categories,
// the histogram's intervals or the automatic scale), their positions in the data area, the major
// and minor marks on one side of the data region, the labels beside them, and the record of where
// everything went, so that grid lines, axis labels and legends can line up with it. Each element
// draws into the next segment "Set" under "Object/Frame/Tick", its marks in "Major" and "Minor".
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

// The level of the time series plot's time scale whose ticks are being drawn (1 innermost), 0
// while other ticks are drawn.
INT4 mTimeScaleLevelDrawn();
// The time axis of the time series plot being drawn (1, or 2 when transposed); 0 outside one.
INT4 mTimeSeriesTimeAxis();
// Draws the current tick element (g_GraphDraw.tick with the text settings of g_GraphDraw.attrs).
void mDrawTicks();
// The minor marks between (and beyond) the major positions of one axis and side: `count` between
// two majors; on a log axis at the multiples of each decade. Marks outside the data area are
// skipped. Returns the positions drawn.
std::vector<double> mDrawNumericMinorTicks(const INT4& axis, const INT4& side,
                                           const std::vector<double>& majors, const INT4& count,
                                           const double& inward, const double& outward);
// The minor marks around the first `n` category values: `count` marks at spacing `spacing`
// (missing: 1/(count + 1)). Returns the positions drawn.
std::vector<double> mDrawCategoryMinorTicks(const INT4& axis, const INT4& side,
                                            const std::vector<double>& values, const INT4& n,
                                            const INT4& count, const double& spacing, const double& inward,
                                            const double& outward);
// Keeps the positive tick values as their base-10 logarithms and brings the scale ends (data
// minimum a, maximum b) to log units.
void mConvertTicksToLog(const double& dataMin, const double& dataMax, double& scaleMin, double& scaleMax,
                        std::vector<double>& values);
// Position in figure units of value v on axis 1 or 2 (mapped through the axis's scale ends onto
// the data area).
double mTickPosition(const INT4& axis, const double& value);
// The same positions with the axis's scale and data area read once, for loops over many points:
// the same arithmetic in the same order, so every value lands where mTickPosition puts it.
class TickMapping {
public:
    explicit TickMapping(INT4 axis);
    double operator()(double value) const {
        return span_ == 0 ? low_ : low_ + (value - min_) * width_ / span_;
    }

private:
    double min_, span_, low_, width_;
};
