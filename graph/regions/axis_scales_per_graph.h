// The scales of a graph's axes, fixed once per graph before anything is drawn: the range of the
// data shown on each axis (from this graph alone or from all graphs of the request), the user's
// MIN and MAX, the widening by MARK points and explicit TICK positions, and the choice of an index,
// histogram, logarithmic or linear scale. The result is stretched over the data region so that
// every later drawing step can turn data values into positions: a value v of axis a lies at
// DataArea.lo + (v - g_AxisScaleMin)·(DataArea.hi - DataArea.lo)/(g_AxisScaleMax - g_AxisScaleMin).
#pragma once
#include "base/types.h"
#include "graph/requests/axis_scale_state.h"

#include <string>
#include <vector>

// Computes every axis of the current graph (g_GraphNumber of the request). Nothing happens when an
// error has been counted; an error counted on the way ends it at once.
void mSetupGraphScales();
// The range of the data shown on `axis` and the number of data values behind it.
void mGetAxisDataRange(const INT4& axis, double& minimum, double& maximum, INT4& count);
// The user's MIN and MAX of `axis` applied to a range in place.
void mApplyUserMinMax(const INT4& axis, double& minimum, double& maximum);
// The range widened by the MARK points and the explicit TICK positions of `axis`, on each side
// only where the user gave no MIN (or MAX) for the axis.
void mExtendRangeByAnnotations(const INT4& axis, double& minimum, double& maximum);
// The extent of the points of the MARK records (both coordinates present); false without any.
bool mMarkRecordRanges(double& xMin, double& xMax, double& yMin, double& yMax);
// The extent of the explicit TICK positions given for `axis` (only positive ones on a log axis);
// false without any.
bool mTickRecordRanges(const INT4& axis, double& minimum, double& maximum);
// Minimum and maximum, ignoring missing values, over columns given by their storage offsets and
// row counts (an offset of 0 or less stands for the index 1..rows). Without any value the missing
// value and its negative.
void mMinMaxOverColumns(const std::vector<INT4>& offsets, const std::vector<INT4>& rows, double& minimum,
                        double& maximum);
// While one lives, mMinMaxOverColumns answers columns it was asked about before (the same
// offsets and rows) with its answer of then: a graph's data range is asked for on each axis and
// side while its scales are set up and its frame drawn, and its columns do not change meanwhile.
class ColumnRangeMemo {
public:
    ColumnRangeMemo();
    ~ColumnRangeMemo();
    ColumnRangeMemo(const ColumnRangeMemo&) = delete;
    ColumnRangeMemo& operator=(const ColumnRangeMemo&) = delete;
};
INT4 mIsLogAxis(const INT4& axis);
// An element's axis argument resolved over the graphs of the request (mResolveAxisNumber): 0 both
// axes, n axis n, -v the axes on which variable v is plotted.
void mResolveRequestAxis(const INT4& argument, INT4& bothAxes, INT4& axis);
