#include "graph/requests/time_series_ticks.h"

#include "base/missing_value.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>

TsTimeScale g_TsTimeScale;

namespace {

constexpr INT4 kMostTicks = 14;
// A year for calendar scales without a year level (not a leap year).
constexpr INT4 kPlainYear = 2001;

// The position of a unit in the scale's levels (0-based), or -1.
INT4 timeTickLevelOf(const TsTimeScale& s, INT4 unit) {
    for (INT4 k = 0; k < s.levels && k < 3; ++k)
        if (s.units[k] == unit)
            return k;
    return -1;
}

INT4 startOf(const TsTimeScale& s, INT4 unit) {
    const INT4 k = timeTickLevelOf(s, unit);
    return k >= 0 ? s.start[k] : mTimeUnitLowest(unit);
}

// Whole seconds from the clock's origin at time index t.
long long clockSeconds(const TsTimeScale& s, INT4 t) {
    static constexpr long long kSeconds[] = {1, 60, 3600, 86400};
    const long long origin = (startOf(s, TS_UNIT_DAY) - 1) * 86400LL + startOf(s, TS_UNIT_HOUR) * 3600LL +
                             startOf(s, TS_UNIT_MINUTE) * 60LL + startOf(s, TS_UNIT_SECOND);
    const INT4 inner = std::clamp<INT4>(s.units[0], TS_UNIT_SECOND, TS_UNIT_DAY);
    return origin + static_cast<long long>(t - 1) * s.increment * kSeconds[inner - 1];
}

long long floorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Year, month and day of the calendar scale at time index t.
void calendarDate(const TsTimeScale& s, INT4 t, INT4& year, INT4& month, INT4& day) {
    year = timeTickLevelOf(s, TS_UNIT_YEAR) >= 0 ? startOf(s, TS_UNIT_YEAR) : kPlainYear;
    month = timeTickLevelOf(s, TS_UNIT_MONTH) >= 0     ? startOf(s, TS_UNIT_MONTH)
            : timeTickLevelOf(s, TS_UNIT_QUARTER) >= 0 ? (startOf(s, TS_UNIT_QUARTER) - 1) * 3 + 1
                                                       : 1;
    day = startOf(s, TS_UNIT_DAY);
    const long long steps = static_cast<long long>(t - 1) * s.increment;
    if (s.units[0] == TS_UNIT_DAY) {
        // days follow the calendar; a start day past the month's end stands for its last day
        day = std::min(day, mTimeCls::mDaysInMonth(month, year));
        const long long n = mDayNumberFromDate(year, month, day) + steps;
        mDateFromDayNumber(static_cast<INT4>(n), year, month, day);
        return;
    }
    const long long perStep = s.units[0] == TS_UNIT_YEAR ? 12 : s.units[0] == TS_UNIT_QUARTER ? 3 : 1;
    const long long months = static_cast<long long>(year) * 12 + (month - 1) + steps * perStep;
    year = static_cast<INT4>(floorDiv(months, 12));
    month = static_cast<INT4>(months - floorDiv(months, 12) * 12) + 1;
}

// The round steps of a unit's values.
std::vector<INT4> roundSteps(INT4 unit) {
    switch (unit) {
    case TS_UNIT_SECOND:
    case TS_UNIT_MINUTE:
        return {1, 2, 5, 10, 15, 30};
    case TS_UNIT_HOUR:
        return {1, 2, 3, 4, 6, 12};
    case TS_UNIT_MONTH:
        return {1, 2, 3, 4, 6, 12};
    case TS_UNIT_QUARTER:
        return {1, 2, 4};
    case TS_UNIT_DAY:
        return {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    default:
        return {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    }
}

} // namespace

void mResetTsTimeScale() {
    g_TsTimeScale = TsTimeScale{};
}

INT4 mTimeUnitLowest(INT4 unit) {
    return unit == TS_UNIT_SECOND || unit == TS_UNIT_MINUTE || unit == TS_UNIT_HOUR ? 0 : 1;
}

INT4 mTimeUnitHighest(INT4 unit) {
    switch (unit) {
    case TS_UNIT_SECOND:
    case TS_UNIT_MINUTE:
        return 59;
    case TS_UNIT_HOUR:
        return 23;
    case TS_UNIT_MONTH:
        return 12;
    case TS_UNIT_QUARTER:
        return 4;
    default:
        return 0;
    }
}

const char* mTimeUnitName(INT4 unit) {
    static const char* const kNames[] = {"Second", "Minute", "Hour", "Day", "Month", "Quarter", "Year"};
    return unit >= TS_UNIT_SECOND && unit <= TS_UNIT_YEAR ? kNames[unit - 1] : "Index";
}

INT4 mTimeUnitAxisKind(INT4 unit) {
    return unit >= TS_UNIT_SECOND && unit <= TS_UNIT_YEAR ? unit + 1 : 1;
}

INT4 mTimeScaleUnitValue(const TsTimeScale& scale, INT4 level, INT4 t) {
    if (level < 1 || level > scale.levels || level > 3)
        return 0;
    const INT4 unit = scale.units[level - 1];
    if (scale.kind == TS_SCALE_CLOCK) {
        const long long sec = clockSeconds(scale, t);
        switch (unit) {
        case TS_UNIT_SECOND:
            return static_cast<INT4>(sec - floorDiv(sec, 60) * 60);
        case TS_UNIT_MINUTE:
            return static_cast<INT4>(floorDiv(sec, 60) - floorDiv(sec, 3600) * 60);
        case TS_UNIT_HOUR:
            return static_cast<INT4>(floorDiv(sec, 3600) - floorDiv(sec, 86400) * 24);
        default:
            return static_cast<INT4>(floorDiv(sec, 86400)) + 1;
        }
    }
    INT4 year = 0, month = 0, day = 0;
    calendarDate(scale, t, year, month, day);
    switch (unit) {
    case TS_UNIT_DAY:
        return day;
    case TS_UNIT_MONTH:
        return month;
    case TS_UNIT_QUARTER:
        return (month - 1) / 3 + 1;
    default:
        return year;
    }
}

std::vector<double> mGetTimeSeriesTicks(const TsTimeScale& scale, INT4 level, double lower, double upper) {
    std::vector<double> ticks;
    if ((scale.kind != TS_SCALE_CALENDAR && scale.kind != TS_SCALE_CLOCK) || level < 1 ||
        level > scale.levels || !(upper >= lower) || upper - lower > 1e6)
        return ticks;
    const INT4 first = static_cast<INT4>(std::ceil(lower - 1e-9)),
               last = static_cast<INT4>(std::floor(upper + 1e-9));
    // the indexes where the level's unit takes a new value
    std::vector<INT4> changes;
    for (INT4 t = first; t <= last; ++t)
        if (level == 1 || mTimeScaleUnitValue(scale, level, t) != mTimeScaleUnitValue(scale, level, t - 1))
            changes.push_back(t);
    const INT4 unit = scale.units[level - 1];
    // years step from the round years, the other units from their lowest value
    const INT4 base = unit == TS_UNIT_YEAR ? 0 : mTimeUnitLowest(unit);
    for (const INT4 step : roundSteps(unit)) {
        std::vector<INT4> kept;
        for (const INT4 t : changes) {
            const INT4 v = mTimeScaleUnitValue(scale, level, t);
            const INT4 r = (v - base) % step;
            if (r == 0)
                kept.push_back(t);
        }
        if (static_cast<INT4>(kept.size()) <= kMostTicks || step == roundSteps(unit).back()) {
            for (const INT4 t : kept)
                ticks.push_back(t);
            break;
        }
    }
    return ticks;
}

double mTimeSeriesLabelValue(const TsTimeScale& scale, INT4 level, INT4 t) {
    if (scale.kind == TS_SCALE_CALENDAR || scale.kind == TS_SCALE_CLOCK)
        return mTimeScaleUnitValue(scale, level, t);
    if (scale.kind == TS_SCALE_STAMP && scale.stampColumn > 0) {
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, scale.stampColumn);
        if (n <= 0)
            return kMissingValue;
        const INT4 row = ((t - 1) % n + n) % n + 1;
        return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, scale.stampColumn) + row);
    }
    return t;
}

double mTimeSeriesTickDate(const TsTimeScale& scale, double t) {
    if (scale.stampColumn <= 0)
        return kMissingValue;
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, scale.stampColumn);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, scale.stampColumn);
    if (n <= 0)
        return kMissingValue;
    auto at = [&](INT4 row) { return g_CellStore.real(offset + row); };
    if (n == 1)
        return at(1);
    // the two rows around t (the two end rows outside the column)
    const INT4 low = std::clamp<INT4>(static_cast<INT4>(std::floor(t)), 1, n - 1);
    const double a = at(low), b = at(low + 1);
    if (a == kMissingValue || b == kMissingValue)
        return t == low ? a : t == low + 1 ? b : kMissingValue;
    return a + (t - low) * (b - a);
}
