// Date/time data on the axes of plots, histograms, box plots and charts: the time unit that steps
// through a date/time column, the axes that get a date/time scale, their tick labels written as
// dates, and the common scales (SAME, XYSAME, OVERLAY) that date/time data do not allow.
#pragma once
#include "base/types.h"

#include <string>

// The time unit (the unit codes of date/time arithmetic) that steps through the `count` values
// from `data`, read with the column's date/time pattern (`pattern` null: the current one); the
// origin is the smallest value and the span the largest measured in that unit from it.
INT4 mFindTimeScaleUnit(const double* data, const INT4& count, const UINT4* pattern, double& origin,
                        double& span);
// How many time units of `unit` (fractions included) `value` lies after `origin`: the inverse of
// stepping from the origin by date/time arithmetic (negative before the origin).
double mTimeUnitsFromOrigin(double value, INT4 unit, double origin);
// Whether column `variable` holds date/time values.
bool mIsDateTimeColumn(INT4 variable);
// The date/time slot (0 or 1) of `axis` when the axis is a date/time axis, else -1.
INT4 mDateTimeSlot(INT4 axis);
// A date/time value written as column `variable` shows its values (its own pattern).
std::string mFormatLikeColumn(INT4 variable, double value);
// On the first graph of a request: SAME, XYSAME and OVERLAY are turned off, with one note, when
// a graph of the request has a date/time first or second variable.
void mCheckSameWithDateTime();
