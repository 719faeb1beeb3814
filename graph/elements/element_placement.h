// Small routines the drawers of graph elements share: the attribute that group n takes when an
// element's attribute lists are shorter than its groups, the base line of filled areas, the
// mapping of data points into the data region, and the ordering of an element's points.
#pragma once
#include "base/types.h"

#include <vector>

// The scale limits of axes 1 to 3 that the axis scales set for the graph being drawn.
struct AxisScaleLimits {
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {1.0, 1.0, 1.0};
    INT4 baseAtZero[3] = {0, 0, 0}; // the scale set-up asks areas along the axis to start at 0
};
extern AxisScaleLimits g_AxisScaleLimits;
// The graph's kind code from the request (8, 9 and 10 base areas at 0).
extern INT4 g_GraphKindCode;

// Group n of lists of `length` entries: n mod length, or length when that is 0.
INT4 mCycleGroupIndex(const INT4& group, const INT4& length);
// The symbol type of group n: the cycled position, mapped through 4, 2, 5, 3, 1 when it is 1 to 5.
INT4 mCycleSymbolType(const INT4& group, const INT4& length);
// The fill of group n: kind 1 and pattern 0 for position 1, else kind 3 and pattern p = position
// - 1 (1 to 6 mapped through 4, 5, 6, 1, 2, 3).
void mCycleFillPattern(const INT4& group, const INT4& length, INT4& kind, INT4& pattern);
// The base value of filled areas along axis 1, 2 or 3.
double mGetAreaBase(const INT4& axis);
// The n points mapped from the axis scales into the data region (x, y exchanged when transposed).
void mScaleDataPoints(const double* x, const double* y, const INT4& n, const INT4& transposed, double* u,
                      double* v);
// The points (and their group numbers) in the order of x (mode 1) or y (mode 2); other modes keep
// the order. The sort is stable.
void mSortElementPoints(std::vector<double>& x, std::vector<double>& y, std::vector<INT4>& groups,
                        const INT4& mode);
