// mTimeCls: calendar arithmetic of autofill, patterned data and the calculator's date functions.
// Units are the element types: 1 year, 2-3 quarter, 4-6 month, 7-8 week, 9 day, 10 hour,
// 11 minute, 12 second, 13 hundredth.
#include "worksheet/engine_constants.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>

namespace {

struct Split {
    INT4 day = 0, hundredths = 0, year = 0, month = 0, dom = 0;
};

bool split(double value, Split& s) {
    if (value == mGetConstsXMiss() || !mSplitTimeValue(value, s.day, s.hundredths))
        return false;
    mDateFromDayNumber(s.day, s.year, s.month, s.dom);
    return true;
}

// Hundredths in one clock unit (10 hour ... 13 hundredth), or 0 for calendar units.
INT4 hundredthsPerUnit(INT4 unit) {
    switch (unit) {
    case TIME_HOUR:
        return 360000;
    case TIME_MINUTE:
        return 6000;
    case TIME_SECOND:
        return 100;
    case TIME_HUNDREDTHS:
        return 1;
    default:
        return 0;
    }
}

// Keeps arithmetic within the years the calendar handles safely.
constexpr double kStepLimit = 1.0e7;

} // namespace

void mTimeCls::mAddInterval(double steps, INT4 unit, double start, double& out) const {
    out = mGetConstsXMiss();
    Split s;
    if (steps == mGetConstsXMiss() || !(std::fabs(steps) < kStepLimit * 400) || !split(start, s))
        return;
    INT4 perUnit = hundredthsPerUnit(unit);
    if (perUnit) {
        double total =
            static_cast<double>(s.day) * kHundredthsPerDay + s.hundredths + std::round(steps * perUnit);
        double day = std::floor(total / kHundredthsPerDay);
        if (!(std::fabs(day) < 2.0e9))
            return;
        out = mJoinTimeValue(static_cast<INT4>(day), static_cast<INT4>(total - day * kHundredthsPerDay));
        return;
    }
    double n = std::trunc(steps);
    if (std::fabs(n) > kStepLimit)
        return;
    INT4 whole = static_cast<INT4>(n);
    INT4 day = s.day;
    switch (unit) {
    case TIME_YEAR:
    case TIME_QUARTER_LABEL_LAST:
    case TIME_QUARTER_LABEL_FIRST_NUMBER:
    case TIME_MONTH:
    case TIME_MONTH_ABBREVIATED:
    case TIME_MONTH_FULL: {
        int64_t months = unit == TIME_YEAR ? 12LL * whole : unit <= 3 ? 3LL * whole : whole;
        int64_t position = static_cast<int64_t>(s.year) * 12 + (s.month - 1) + months;
        int64_t year = position >= 0 ? position / 12 : -((-position + 11) / 12);
        INT4 month = static_cast<INT4>(position - year * 12) + 1;
        if (std::llabs(year) > 1000000)
            return;
        INT4 y = static_cast<INT4>(year);
        day = mDayNumberFromDate(y, month, std::min(s.dom, mDaysInMonth(month, y)));
        break;
    }
    case TIME_WEEK_LABEL_FIRST:
    case TIME_WEEK_NUMBER_FIRST:
        day += 7 * whole;
        break;
    case TIME_DAY:
        day += whole;
        break;
    default:
        return;
    }
    out = mJoinTimeValue(day, s.hundredths);
}

void mTimeCls::mDiffInUnits(double start, double end, INT4 unit, double& out) const {
    out = 0;
    Split a, b;
    if (!split(start, a) || !split(end, b) || start >= end)
        return;
    INT4 perUnit = hundredthsPerUnit(unit);
    if (perUnit) {
        INT4 days = 0, hundredths = 0;
        if (!mSplitTimeValue(end - start + 5e-9, days, hundredths))
            return;
        out = static_cast<double>(days) * (kHundredthsPerDay / perUnit) + hundredths / perUnit;
        return;
    }
    INT4 years = b.year - a.year;
    switch (unit) {
    case TIME_YEAR:
        out = years;
        break;
    case TIME_QUARTER_LABEL_LAST:
    case TIME_QUARTER_LABEL_FIRST_NUMBER: {
        INT4 qa = (a.month - 1) / 3 + 1, qb = (b.month - 1) / 3 + 1;
        out = years == 0 ? qb - qa : 4 - qa + 4.0 * (years - 1) + qb;
        break;
    }
    case TIME_MONTH:
    case TIME_MONTH_ABBREVIATED:
    case TIME_MONTH_FULL:
        out = years == 0 ? b.month - a.month : 12 - a.month + 12.0 * (years - 1) + b.month;
        break;
    case TIME_WEEK_LABEL_FIRST:
    case TIME_WEEK_NUMBER_FIRST: {
        INT4 wa = weekNumber(a.year, a.month, a.dom, 15), wb = weekNumber(b.year, b.month, b.dom, 15);
        out = years == 0 ? wb - wa : 53 - wa + 53.0 * (years - 1) + wb;
        break;
    }
    case TIME_DAY:
        out = static_cast<double>(b.day) - a.day;
        break;
    default:
        break;
    }
}

double mTimeCls::mCountSteps(double start, double end, double step, INT4 unit) const {
    Split a, b;
    if (!split(start, a) || !split(end, b) || step == mGetConstsXMiss() || !(step > 0))
        return 0;
    double d = 0;
    INT4 perUnit = hundredthsPerUnit(unit);
    if (perUnit) {
        double diff = end - start;
        INT4 days = 0, hundredths = 0;
        if (!mSplitTimeValue(diff + (diff >= 0 ? 5e-9 : -5e-9), days, hundredths))
            return 0;
        d = static_cast<double>(days) * (kHundredthsPerDay / perUnit) +
            static_cast<double>(hundredths) / perUnit;
    } else if (unit == TIME_YEAR) {
        d = b.year - a.year;
    } else if (unit == TIME_QUARTER_LABEL_LAST || unit == TIME_QUARTER_LABEL_FIRST_NUMBER) {
        d = (b.year * 4.0 + (b.month - 1) / 3) - (a.year * 4.0 + (a.month - 1) / 3);
    } else if (unit >= TIME_MONTH && unit <= TIME_MONTH_FULL) {
        d = (b.year * 12.0 + b.month) - (a.year * 12.0 + a.month);
    } else if (unit == TIME_WEEK_LABEL_FIRST || unit == TIME_WEEK_NUMBER_FIRST) {
        d = (end - start) / 7;
    } else if (unit == TIME_DAY) {
        d = end - start;
    } else {
        return 0;
    }
    double c = std::floor(d / step) + 1;
    if (!(c >= 1))
        return 0;
    if (c > kStepLimit)
        return kStepLimit;
    double last = 0;
    mAddInterval((c - 1) * step, unit, start, last);
    return last != mGetConstsXMiss() && last > end ? c - 1 : c;
}

INT4 mTimeCls::mDetectSeries(const double* values, LONG32 count, const UINT4 packed[3], double& start,
                             double& span) {
    mUnpackFormat(packed);
    INT4 finest = 0;
    for (int i = 0; i < m_pattern.count; ++i)
        finest = std::max(finest, m_pattern.elements[i].type);
    start = 0;
    span = 0;
    if (!values || count < 1)
        return finest;
    double low = 0, high = 0;
    bool any = false;
    INT4 level = 0;
    Split first, second;
    bool haveFirst = false, haveSecond = false;
    for (LONG32 i = 0; i < count; ++i) {
        Split s;
        if (!split(values[i], s))
            continue;
        low = any ? std::min(low, values[i]) : values[i];
        high = any ? std::max(high, values[i]) : values[i];
        any = true;
        if (!haveFirst) {
            first = s;
            haveFirst = true;
            continue;
        }
        if (!haveSecond) {
            second = s;
            haveSecond = true;
        }
        INT4 l = 0;
        if (s.hundredths % 100 != first.hundredths % 100)
            l = 13;
        else if (s.hundredths / 100 % 60 != first.hundredths / 100 % 60)
            l = 12;
        else if (s.hundredths / 6000 % 60 != first.hundredths / 6000 % 60)
            l = 11;
        else if (s.hundredths / 360000 != first.hundredths / 360000)
            l = 10;
        else {
            bool dayDiffers = s.dom != first.dom;
            if (dayDiffers && second.dom > mDaysInMonth(second.month, second.year) - 3) {
                INT4 fromEnd = mDaysInMonth(s.month, s.year) - s.dom;
                INT4 firstFromEnd = mDaysInMonth(first.month, first.year) - first.dom;
                dayDiffers = fromEnd != firstFromEnd;
            }
            if (dayDiffers)
                l = 9;
            else if (s.month != first.month)
                l = 4;
            else if (s.year != first.year)
                l = 1;
        }
        level = std::max(level, l);
    }
    INT4 unit = level == 0 || level > finest ? finest : level;
    if (any) {
        start = low;
        mDiffInUnits(low, high, unit, span);
    }
    return unit;
}
