// The time scale of a time series plot and what its time axis shows: the scale that TSPLOT's
// INDEX, CALENDAR, CLOCK and STAMP subcommands choose, the value each time unit of the scale has
// at a time index, the tick positions of each level of the scale, and the values their labels
// show (a period number, a stamp, or a date/time value taken from a stamp column).
//
// A calendar or clock scale has one to three levels, the innermost first (for example month,
// then year). Time index 1 is the scale's start; each further index advances the innermost unit
// by the increment, and the outer units follow by the calendar (or the clock).
#pragma once
#include "base/types.h"

#include <vector>

enum : INT4 { TS_SCALE_INDEX = 1, TS_SCALE_CALENDAR = 2, TS_SCALE_CLOCK = 3, TS_SCALE_STAMP = 4 };
// Units of calendar and clock scales.
enum : INT4 {
    TS_UNIT_SECOND = 1,
    TS_UNIT_MINUTE,
    TS_UNIT_HOUR,
    TS_UNIT_DAY,
    TS_UNIT_MONTH,
    TS_UNIT_QUARTER,
    TS_UNIT_YEAR
};

struct TsTimeScale {
    INT4 kind = TS_SCALE_INDEX;
    INT4 levels = 1;
    INT4 units[3] = {0, 0, 0}; // innermost first
    INT4 start[3] = {0, 0, 0}; // the value of each unit at time index 1
    INT4 increment = 1;        // innermost units from one time index to the next
    INT4 stampColumn = 0;      // STAMP's column
};
extern TsTimeScale g_TsTimeScale;

// Back to the index scale.
void mResetTsTimeScale();
// The lowest value a unit takes (0 for the clock's second, minute and hour, else 1), and its
// highest (0 for none: days of a clock and years).
INT4 mTimeUnitLowest(INT4 unit);
INT4 mTimeUnitHighest(INT4 unit);
// The name of a unit ("Month") and the axis's time-scale kind for it (2 second ... 8 year).
const char* mTimeUnitName(INT4 unit);
INT4 mTimeUnitAxisKind(INT4 unit);

// The value that `level` (1 = innermost) of a calendar or clock scale has at time index t
// (whole number, may lie outside the data).
INT4 mTimeScaleUnitValue(const TsTimeScale& scale, INT4 level, INT4 t);
// The time indexes of `level` at which ticks stand between the time limits `lower` and `upper`:
// every index where the level's unit changes (every index for the innermost level), thinned to
// the round steps of the unit (every 3 months, every 5 years, ...) so that at most 14 remain.
std::vector<double> mGetTimeSeriesTicks(const TsTimeScale& scale, INT4 level, double lower, double upper);
// What the label of the tick at time index t shows: the unit's value on a calendar or clock
// scale, the stamp taken cyclically from the stamp column on a stamp scale, t itself otherwise.
double mTimeSeriesLabelValue(const TsTimeScale& scale, INT4 level, INT4 t);
// The date/time value at time index t of a stamp column: its row t, interpolated between rows
// and extrapolated from the two end rows beyond them.
double mTimeSeriesTickDate(const TsTimeScale& scale, double t);
