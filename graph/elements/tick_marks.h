// The tick marks of one TICK element: the tick values of an axis (from the user, the categories,
// the histogram's intervals or the automatic scale), their positions in the data area, the major
// and minor marks on one side of the data region, the labels beside them, and the record of where
// everything went, so that grid lines, axis labels and legends can line up with it. Each element
// draws into the next segment "Set" under "Object/Frame/Tick", its marks in "Major" and "Minor".
#pragma once
#include "base/types.h"
#include "graph/regions/tick_results.h"

#include <vector>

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
