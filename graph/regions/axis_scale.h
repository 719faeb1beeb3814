// The scale of one axis: from a data range and the scale settings, how many ticks to draw, where
// the axis begins and ends, where the first and last tick lie and the tick increment. The linear
// form scores every combination of a nice increment, a nice first tick and a tick count that the
// settings allow and keeps the cheapest; around it stand a logarithmic form (ticks at powers of
// ten), a date/time form (whole time units from an origin), a front end that picks one of them
// and a defaults-only form. Every axis, the histogram's intervals and the GSCALE command use it.
#pragma once
#include "base/types.h"

struct ScaleSettings {
    INT4 NMIN = 3;      // fewest ticks
    INT4 NMAX = 11;     // most ticks
    double MNLS = 0.15; // the scale minimum lies at most this fraction of the range below the data
    double MXLS = 0.02; // the scale maximum lies at least this fraction above the data
    double MNUS = 0.02; // the scale minimum lies at least this fraction below the data
    double MXUS = 0.15; // the scale maximum lies at most this fraction above the data
    double TOLL = 0.99; // the first tick lies at most this many increments above the scale minimum
    double TOLU = 0.99; // the last tick lies at most this many increments below the scale maximum
    double closeness = 1e-12;
};

struct ScaleResult {
    INT4 NTIC = 0;
    double SMIN = 0.0, SMAX = 0.0, TMIN = 0.0, TMAX = 0.0, TINC = 0.0;
};

// The linear form. `NMIN` below 2 counts as 2 (it would leave the largest increment undefined);
// tick counts above 1000 count as 1000.
void mComputeAxisScale(const INT4& nmin, const INT4& nmax, const double& dataMin, const double& dataMax,
                       const double& mnls, const double& mxls, const double& mnus, const double& mxus,
                       const double& toll, const double& tolu, const double& closeness, INT4& ntic,
                       double& smin, double& smax, double& tmin, double& tmax, double& tinc);
ScaleResult mComputeAxisScale(const ScaleSettings& settings, double dataMin, double dataMax);

// The graph fields that the log and date/time forms read or write: the number of minor ticks per
// log decade (0 = not chosen yet), whether the current graph is a histogram, and the date/time
// unit and origin of the first and second axis. The per-graph scale setup fills them.
struct ScaleGraphFields {
    INT4 logMinorTicks = 0;
    bool histogram = false;
    // The date/time slots of axes 1 and 2: the time unit and origin of a date/time axis, the
    // column behind it (0: the axis is not a date/time axis) and whether it is a category axis.
    INT4 timeUnit[2] = {0, 0};
    double timeOrigin[2] = {0.0, 0.0};
    INT4 timeVariable[2] = {0, 0};
    INT4 timeCategory[2] = {0, 0};
};
extern ScaleGraphFields g_ScaleGraphFields;
void mResetScaleGraphFields();

// The logarithmic form (base-10 exponents). Non-positive data queue an error and leave the outputs
// unchanged.
void mComputeLogAxisScale(const INT4& keepMinimum, const INT4& keepMaximum, const double& dataMin,
                          const double& dataMax, double& logMin, double& logMax, INT4& decades,
                          INT4& firstDecade, INT4& lastDecade);

// The scale ends (log units) of data from 10^logMin to 10^logMax spread over `decades` decades:
// widened by 1.5 percent of a decade per decade, and snapped to a whole decade when that is within
// a third of one, so that at least one whole decade lies inside.
void mSnapLogScaleEnds(const INT4& decades, const double& logMin, const double& logMax, double& scaleMin,
                       double& scaleMax);

// The date/time form: the data are counts of time units from the origin of axis 1 (`axis` 1) or
// axis 2; SMIN and SMAX come back as date/time values.
void mComputeTimeAxisScale(INT4& nmin, INT4& nmax, const double& dataMin, const double& dataMax,
                           const double& mnls, const double& mxls, const double& mnus, const double& mxus,
                           const double& toll, const double& tolu, const double& closeness, INT4& ntic,
                           double& smin, double& smax, double& tmin, double& tmax, double& tinc,
                           const INT4& axis);

// The front end: the log form when `logFlag` is set and the data span at least half a decade, else
// the linear form (with zero margins when `logFlag` is 1 and the span is smaller).
void mComputeScale(INT4& ntic, double& smin, double& smax, double& tmin, double& tmax, double& tinc,
                   const INT4& nmin, const INT4& nmax, const INT4& logFlag, const double& dataMin,
                   const double& dataMax, double& mnls, double& mxls, double& mnus, double& mxus,
                   const double& toll, const double& tolu, const double& closeness);

// The scale ends that the defaults give for a data range.
void mComputeDefaultScale(const double& dataMin, const double& dataMax, const INT4& logFlag, double& scaleMin,
                          double& scaleMax);

// Helpers exposed for their tests.
INT4 mDecimalExponent(double x);
// x rounded to the step table: up (the next entry at or above) or down.
double mRoundToStepTable(double x, bool up, double closeness);
