// mTimeCls: the calendar, splitting values, formatting and parsing values.
#include "worksheet/time_value.h"

#include "base/engine_text.h"
#include "base/plain_text.h"
#include "host/resource/strings.h"
#include "worksheet/date_text_forms.h"
#include "worksheet/engine_constants.h"
#include "worksheet/time_locale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const int kCumulativeDays[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1 January of year 0 to 1 January of `year`.
int64_t daysBeforeYear(int64_t year) {
    int64_t leaps = floorDiv(year + 3, 4);
    if (year > 1583)
        leaps -= (floorDiv(year - 1, 100) - 15) - (floorDiv(year - 1, 400) - 3);
    return 365 * year + leaps;
}

int64_t dayNumber64(int64_t year, INT4 month, INT4 day) {
    int leap = mIsLeapYear(static_cast<INT4>(year)) ? 1 : 0;
    return daysBeforeYear(year) - daysBeforeYear(1900) + kCumulativeDays[leap][std::clamp(month, 1, 12) - 1] +
           day + 1;
}

double missing() {
    return mGetConstsXMiss();
}
bool isMissing(double v) {
    return v == mGetConstsXMiss();
}

double (*g_nowSource)() = nullptr;

std::string printNumber(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
std::string printPadded(int width, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", std::clamp(width, 0, 9), value);
    return buffer;
}

std::string timeTextUpper(std::string s) {
    for (char& c : s)
        c = mToUpper(c);
    return s;
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return mIsCharDigit(c); });
}
bool hasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return mIsCharAlpha(c); });
}
bool hasDigit(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return mIsCharDigit(c); });
}
// The value of a short run of digits (callers check the length first).
int digitsValue(const std::string& s) {
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace

// ---- calendar ----

bool mIsLeapYear(INT4 year) {
    if (floorDiv(year, 4) * 4 != year)
        return false;
    return year < 1583 || year % 100 != 0 || year % 400 == 0;
}

INT4 mDaysInYear(INT4 year) {
    return mIsLeapYear(year) ? 366 : 365;
}

INT4 mTimeCls::mDaysInMonth(INT4 month, INT4 year) {
    static const INT4 lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    month = std::clamp(month, 1, 12);
    return month == 2 && mIsLeapYear(year) ? 29 : lengths[month - 1];
}

INT4 mDayNumberFromDate(INT4 year, INT4 month, INT4 day) {
    int64_t n = dayNumber64(year, month, day);
    return static_cast<INT4>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void mDateFromDayNumber(INT4 dayNumber, INT4& year, INT4& month, INT4& day) {
    int64_t n = dayNumber;
    int64_t y = 1900 + floorDiv((n - 2) * 400, 146097);
    while (dayNumber64(y, 1, 1) > n)
        --y;
    while (dayNumber64(y + 1, 1, 1) <= n)
        ++y;
    int dayOfYear = static_cast<int>(n - dayNumber64(y, 1, 1)) + 1;
    int leap = mIsLeapYear(static_cast<INT4>(y)) ? 1 : 0;
    int m = 1;
    while (m < 12 && kCumulativeDays[leap][m] < dayOfYear)
        ++m;
    year = static_cast<INT4>(y);
    month = m;
    day = dayOfYear - kCumulativeDays[leap][m - 1];
}

INT4 mDayOfWeek(INT4 year, INT4 month, INT4 day) {
    if (month < 3) {
        month += 12;
        --year;
    }
    int64_t w = day + 2 * month + 3 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400;
    return static_cast<INT4>(((w % 7) + 7) % 7);
}

bool mSplitTimeValue(double value, INT4& day, INT4& hundredths) {
    if (!(std::fabs(value) < 2.0e9))
        return false;
    double whole = std::trunc(value);
    double f = std::fabs(value - whole);
    if (f != 0.0)
        f += value >= 0 ? 5e-9 : -5e-9;
    int64_t d = static_cast<int64_t>(whole);
    int64_t h = 0;
    if (value >= 0) {
        h = static_cast<int64_t>(std::floor(f * kHundredthsPerDay));
    } else if (f > 0) {
        d -= 1;
        h = static_cast<int64_t>(std::floor((1.0 - f) * kHundredthsPerDay));
    }
    d += floorDiv(h, kHundredthsPerDay);
    h -= floorDiv(h, kHundredthsPerDay) * kHundredthsPerDay;
    day = static_cast<INT4>(d);
    hundredths = static_cast<INT4>(h);
    return true;
}

double mJoinTimeValue(INT4 day, INT4 hundredths) {
    return static_cast<double>(day) + static_cast<double>(hundredths) / kHundredthsPerDay;
}

void mSetTimeNowSource(double (*source)()) {
    g_nowSource = source;
}

// ---- now ----

double mTimeCls::mNow() const {
    if (g_nowSource)
        return g_nowSource();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    INT4 year = local.tm_year <= 90 ? local.tm_year + 2000 : local.tm_year + 1900;
    INT4 day = mDayNumberFromDate(year, local.tm_mon + 1, local.tm_mday);
    INT4 hundredths = local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
                      static_cast<INT4>(ts.tv_nsec / 10000000);
    return mJoinTimeValue(day, hundredths);
}

double mTimeCls::mToday() const {
    INT4 day = 0, hundredths = 0;
    mSplitTimeValue(mNow(), day, hundredths);
    return day;
}

double mTimeCls::mTimeOfDay() const {
    INT4 day = 0, hundredths = 0;
    mSplitTimeValue(mNow(), day, hundredths);
    return static_cast<double>(hundredths) / kHundredthsPerDay + 5e-9;
}

bool mTimeCls::mValueFromTimestamp(const mTimestampRecord& t, double& value) const {
    value = missing();
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > mDaysInMonth(t.month, t.year) || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 ||
        t.fraction >= 1000000000u)
        return false;
    INT4 hundredths =
        t.hour * 360000 + t.minute * 6000 + t.second * 100 + static_cast<INT4>(t.fraction / 10000000u);
    value = mJoinTimeValue(mDayNumberFromDate(t.year, t.month, t.day), hundredths);
    return true;
}

void mTimeCls::mGetReferenceDate(INT4& day, INT4& hundredths) const {
    day = m_referenceDay;
    hundredths = m_referenceTime;
}

void mTimeCls::mSetReferenceDate(INT4 day, INT4 hundredths) {
    m_referenceDay = day;
    m_referenceTime = hundredths;
}

// ---- formatting ----

std::string mTimeCls::quarterLabel() const {
    // The string table does not change while the program runs: each label is read once.
    auto load = [](uint32_t id) {
        std::string label;
        bool loaded = host::loadString(id, label) && !label.empty();
        return loaded ? label : std::string(1, 'Q');
    };
    static const std::string us = load(753), other = load(754);
    return mTimeLocaleIsUSEnglish() ? us : other;
}

std::string mTimeCls::weekLabel() const {
    return mWeekPatternLabel(patternLocale());
}

INT4 mTimeCls::elementWidth(INT4 type) const {
    for (int i = 0; i < m_pattern.count; ++i)
        if (m_pattern.elements[i].type == type)
            return m_pattern.elements[i].width;
    return -1;
}

INT4 mTimeCls::weekNumber(INT4 year, INT4 month, INT4 day, INT4 code) const {
    static const INT4 startMonth[4] = {1, 4, 7, 10};
    INT4 periodMonth = startMonth[std::clamp(code, 15, 18) - 15];
    INT4 periodYear = month < periodMonth ? year - 1 : year;
    INT4 periodStart = mDayNumberFromDate(periodYear, periodMonth, 1);
    INT4 h = mDayNumberFromDate(year, month, day) - periodStart + 1;
    INT4 startWeekday = mDayOfWeek(periodYear, periodMonth, 1);
    INT4 i = ((m_firstDayOfWeek - startWeekday) % 7 + 7) % 7;
    return i == 0 ? (h - 1) / 7 + 1 : (h - i + 6) / 7 + 1;
}

std::string mTimeCls::designatorText(bool afternoon) const {
    switch (m_pattern.amPmStyle) {
    case 0:
        return afternoon ? " " + m_fixedPM.str() : " " + m_fixedAM.str();
    case 1:
        return afternoon ? " " + m_fixedPMLower.str() : " " + m_fixedAMLower.str();
    case 2:
        return afternoon ? m_fixedPM.str() : m_fixedAM.str();
    case 3:
        return afternoon ? m_fixedPMLower.str() : m_fixedAMLower.str();
    case 4:
        return afternoon ? " P" : " A";
    case 5:
        return afternoon ? " p" : " a";
    case 6:
        return afternoon ? "P" : "A";
    case 7:
        return afternoon ? "p" : "a";
    case 8:
        return " " + (afternoon ? m_localePM : m_localeAM).str();
    case 9:
        return " " + (afternoon ? m_localePMLower : m_localeAMLower).str();
    case 10:
        return (afternoon ? m_localePM : m_localeAM).str();
    case 11:
        return (afternoon ? m_localePMLower : m_localeAMLower).str();
    default:
        return {};
    }
}

void mTimeCls::mFormatValue(double value, bool dayNumber, std::string& out) const {
    out.assign(1, '*');
    INT4 day = 0, hundredths = 0;
    if (isMissing(value) || !mSplitTimeValue(value, day, hundredths))
        return;
    INT4 year, month, dom;
    mDateFromDayNumber(day, year, month, dom);
    if (year < 1000 || year > 4000)
        return;
    INT4 hour = hundredths / 360000, minute = hundredths / 6000 % 60, second = hundredths / 100 % 60,
         hundredth = hundredths % 100;
    bool label = mIsPatternLabel(m_pattern.dateSeparator, patternLocale());
    bool hourShown = false;
    std::string text;
    for (int i = 0; i < m_pattern.count; ++i) {
        const mTimeElement& e = m_pattern.elements[i];
        std::string piece;
        switch (e.type) {
        case TIME_YEAR:
            piece = e.width == 2 ? printNumber("%02.2i", year % 100) : printNumber("%04.4i", year);
            break;
        case TIME_QUARTER_LABEL_LAST:
            mFormatPart(value, 2, piece);
            break;
        case TIME_QUARTER_LABEL_FIRST_NUMBER:
            mFormatPart(value, 3, piece);
            break;
        case TIME_MONTH:
            piece = printPadded(e.width, month);
            break;
        case TIME_MONTH_ABBREVIATED:
            piece = mGetMonthNameSet(month).abbreviated;
            break;
        case TIME_MONTH_FULL:
            piece = mGetMonthNameSet(month).full;
            break;
        case TIME_WEEK_LABEL_FIRST:
            mFormatPart(value, 7, piece);
            break;
        case TIME_WEEK_NUMBER_FIRST:
            mFormatPart(value, 8, piece);
            break;
        case TIME_DAY:
            piece = printPadded(e.width, dom);
            break;
        case TIME_HOUR:
            hourShown = true;
            if (m_pattern.is24Hour)
                piece = printPadded(e.width, hour);
            else
                piece = printPadded(e.width, hour % 12 == 0 ? 12 : hour % 12);
            break;
        case TIME_MINUTE:
            piece = printPadded(e.width, minute);
            break;
        case TIME_SECOND:
            piece = printPadded(e.width, second);
            break;
        case TIME_HUNDREDTHS:
            piece = printPadded(e.width, hundredth);
            break;
        default:
            break;
        }
        if (mIsDateElement(e.type)) {
            if (dayNumber)
                text = std::to_string(day);
            else if (i == 0 || label)
                text += piece;
            else
                text += m_pattern.dateSeparator + piece;
            continue;
        }
        if (i > 0) {
            if (mIsDateElement(m_pattern.elements[i - 1].type))
                text += ' ';
            else if (e.type == TIME_HUNDREDTHS)
                text += mGetOutputDecimal();
            else
                text += m_pattern.timeSeparator;
        }
        text += piece;
    }
    if (!m_pattern.is24Hour && hourShown)
        text += designatorText(hour >= 12);
    out = text;
}

INT4 mTimeCls::mFormatPart(double value, INT4 code, std::string& out) const {
    out.assign(1, '*');
    INT4 day = 0, hundredths = 0;
    if (isMissing(value) || !mSplitTimeValue(value, day, hundredths))
        return -1;
    INT4 year, month, dom;
    mDateFromDayNumber(day, year, month, dom);
    auto number = [&](INT4 type, INT4 n) {
        INT4 width = elementWidth(type);
        out = width >= 0 ? printPadded(width, n) : printNumber("%d", n);
        return n;
    };
    auto week = [&](INT4 periodCode, bool labelFirst) {
        INT4 w = weekNumber(year, month, dom, periodCode);
        INT4 width = elementWidth(TIME_WEEK_LABEL_FIRST);
        if (width < 0)
            width = elementWidth(TIME_WEEK_NUMBER_FIRST);
        std::string n = width >= 0 ? printPadded(width, w) : printNumber("%2.2d", w);
        out = labelFirst ? weekLabel() + n : n + weekLabel();
        return w;
    };
    INT4 quarter = (month - 1) / 3 + 1;
    switch (code) {
    case 0:
        out = printNumber("%02d", ((year % 100) + 100) % 100);
        return ((year % 100) + 100) % 100;
    case 1:
        out = printNumber("%d", year);
        return year;
    case 2:
        out = quarterLabel() + printNumber("%d", quarter);
        return quarter;
    case 3:
        out = printNumber("%d", quarter) + quarterLabel();
        return quarter;
    case 4:
        return number(TIME_MONTH, month);
    case 5:
        out = mGetMonthNameSet(month).full;
        return month;
    case 6:
        out = mGetMonthNameSet(month).abbreviated;
        return month;
    case 7:
        return week(15, true);
    case 8:
        return week(15, false);
    case 9:
        return number(TIME_DAY, dom);
    case 10: {
        INT4 weekday = mDayOfWeek(year, month, dom);
        out = mGetDayNameSet(weekday).abbreviated;
        return weekday;
    }
    case 11:
        return number(TIME_HOUR, hundredths / 360000);
    case 12:
        return number(TIME_MINUTE, hundredths / 6000 % 60);
    case 13:
        return number(TIME_SECOND, hundredths / 100 % 60);
    case 14:
        return number(TIME_HUNDREDTHS, hundredths % 100);
    case 15:
    case 16:
    case 17:
    case 18:
        return week(code, true);
    default:
        out.clear();
        return -1;
    }
}

void mTimeCls::mFormatNow(std::string& out) const {
    mFormatValue(mNow(), false, out);
}

// ---- parsing ----

struct mTimeCls::Fields {
    bool hasDate = false;
    INT4 year = -1, month = -1, day = -1, week = -1;
    bool hasTime = false;
    INT4 hour = 0, minute = 0, second = 0, hundredths = 0;
    int designator = 0; // 0 none, 1 morning, 2 afternoon
    INT4 style = 0;
    bool typedHundredths = false;
    std::string dateSeparator;
    mTimePattern rebuilt;
};

namespace {
bool isAutoSeparator(char c) {
    return c == '/' || c == '-' || c == '.';
}
} // namespace

mTimeCls::Match mTimeCls::matchDate(const std::string& datePart, const mTimePattern& pattern,
                                    Fields& f) const {
    std::vector<mTimeElement> elements;
    for (int i = 0; i < pattern.count; ++i)
        if (mIsDateElement(pattern.elements[i].type))
            elements.push_back(pattern.elements[i]);
    if (datePart.empty())
        return Match::Yes;
    if (elements.empty())
        return Match::FailForm;

    // Cut the date part into tokens.
    std::vector<std::string> tokens;
    const std::string& sep = pattern.dateSeparator;
    f.dateSeparator = sep;
    if (mIsPatternLabel(sep, patternLocale())) {
        std::string upper = timeTextUpper(datePart), label = timeTextUpper(sep);
        size_t start = 0, at;
        while ((at = upper.find(label, start)) != std::string::npos) {
            tokens.push_back(datePart.substr(start, at - start));
            start = at + label.size();
        }
        tokens.push_back(datePart.substr(start));
        if (!tokens.empty() && tokens.front().empty())
            tokens.erase(tokens.begin());
        if (!tokens.empty() && tokens.back().empty())
            tokens.pop_back();
    } else if (sep.size() == 1 && isAutoSeparator(sep[0])) {
        char used = '\0';
        std::string token;
        for (size_t i = 0; i < datePart.size(); ++i) {
            char c = datePart[i];
            if (!isAutoSeparator(c)) {
                token += c;
                continue;
            }
            if (c == '.') {
                char before = i > 0 ? datePart[i - 1] : '\0';
                char after = i + 1 < datePart.size() ? datePart[i + 1] : '\0';
                if (i > 0 && !mIsCharDigit(before)) {
                    token += c; // the period of an abbreviated month name
                    continue;
                }
                if (after == '/' || after == '-')
                    continue;
            }
            if (used == '\0')
                used = c;
            else if (c != used)
                return Match::FailForm;
            tokens.push_back(token);
            token.clear();
        }
        tokens.push_back(token);
        if (used != '\0')
            f.dateSeparator.assign(1, used);
    } else if (!sep.empty()) {
        size_t start = 0, at;
        while ((at = datePart.find(sep, start)) != std::string::npos) {
            tokens.push_back(datePart.substr(start, at - start));
            start = at + sep.size();
        }
        tokens.push_back(datePart.substr(start));
    } else {
        tokens.push_back(datePart);
    }
    if (tokens.size() > 3 || tokens.size() != elements.size())
        return Match::FailForm;

    // A token of the wrong form lets the next pattern be tried, even when an earlier token holds
    // a value out of range, so every token's form is checked before any value.
    for (size_t k = 0; k < tokens.size(); ++k) {
        std::string tok = mTrimmed(tokens[k], " \t");
        INT4 type = elements[k].type;
        bool wrongForm = tok.empty();
        if (type == TIME_YEAR)
            wrongForm = wrongForm || (tok.size() != 2 && tok.size() != 4 && !allDigits(tok));
        else if (type == TIME_MONTH_ABBREVIATED || type == TIME_MONTH_FULL)
            wrongForm = wrongForm || tok.size() < 3 || hasDigit(tok);
        else
            wrongForm =
                wrongForm || hasLetter(tok) || ((type == TIME_MONTH || type == TIME_DAY) && tok.size() > 2);
        if (wrongForm)
            return Match::FailForm;
    }

    INT4 quarter = -1;
    for (size_t k = 0; k < tokens.size(); ++k) {
        std::string tok = mTrimmed(tokens[k], " \t");
        mTimeElement e = elements[k];
        if (tok.empty())
            return Match::FailForm;
        INT2 typed = static_cast<INT2>(tok.size() == 2 && tok[0] == '0' ? 2 : 1);
        switch (e.type) {
        case TIME_YEAR: {
            if (tok.size() != 2 && tok.size() != 4)
                return allDigits(tok) ? Match::FailValue : Match::FailForm;
            if (!allDigits(tok))
                return Match::FailValue;
            INT4 y = digitsValue(tok);
            if (y > 4000)
                return Match::FailValue;
            f.year = y < 30 ? 2000 + y : y < 100 ? 1900 + y : y;
            e.width = std::max<INT2>(e.width, static_cast<INT2>(tok.size()));
            break;
        }
        case TIME_QUARTER_LABEL_LAST:
        case TIME_QUARTER_LABEL_FIRST_NUMBER:
        case TIME_MONTH:
        case TIME_WEEK_LABEL_FIRST:
        case TIME_WEEK_NUMBER_FIRST:
        case TIME_DAY: {
            if (hasLetter(tok))
                return Match::FailForm;
            if ((e.type == TIME_MONTH || e.type == TIME_DAY) && tok.size() > 2)
                return Match::FailForm;
            if (!allDigits(tok) || tok.size() > 2)
                return Match::FailValue;
            INT4 n = digitsValue(tok);
            INT4 high = e.type == TIME_MONTH ? 12 : e.type == TIME_DAY ? 31 : e.type <= 3 ? 4 : 53;
            if (n < 1 || n > high)
                return Match::FailValue;
            if (e.type == TIME_MONTH)
                f.month = n;
            else if (e.type == TIME_DAY)
                f.day = n;
            else if (e.type <= 3)
                quarter = n;
            else
                f.week = n;
            if (e.type == TIME_WEEK_LABEL_FIRST || e.type == TIME_WEEK_NUMBER_FIRST)
                e.width = std::max<INT2>(e.width, static_cast<INT2>(tok.size()));
            else if (e.type == TIME_MONTH || e.type == TIME_DAY)
                e.width = std::max(e.width, typed);
            break;
        }
        case TIME_MONTH_ABBREVIATED:
        case TIME_MONTH_FULL: {
            if (tok.size() < 3 || hasDigit(tok))
                return Match::FailForm;
            std::string up = timeTextUpper(tok);
            std::string bare = up.back() == '.' ? up.substr(0, up.size() - 1) : up;
            INT4 found = -1;
            for (INT4 m = 1; m <= 12 && found < 0; ++m) {
                const mMonthNameSet& names = mGetMonthNameSet(m);
                if (up == names.abbreviatedUpperAsGiven || up == names.abbreviatedUpper ||
                    bare == names.abbreviatedUpper) {
                    found = m;
                    e = {TIME_MONTH_ABBREVIATED, 3};
                } else if (up == names.fullUpper) {
                    found = m;
                    e = {TIME_MONTH_FULL, 4};
                }
            }
            if (found < 0)
                return Match::FailValue;
            f.month = found;
            break;
        }
        default:
            return Match::FailForm;
        }
        f.rebuilt.elements[f.rebuilt.count++] = e;
    }
    f.hasDate = true;
    if (quarter > 0) {
        f.month = 3 * (quarter - 1) + 1;
        f.day = 1;
    }
    return Match::Yes;
}

mTimeCls::Match mTimeCls::matchTime(const std::string& timePart, const mTimePattern& pattern,
                                    Fields& f) const {
    std::vector<mTimeElement> elements;
    for (int i = 0; i < pattern.count; ++i)
        if (mIsTimeElement(pattern.elements[i].type))
            elements.push_back(pattern.elements[i]);
    if (timePart.empty())
        return f.designator ? Match::FailValue : Match::Yes;
    std::vector<std::string> tokens;
    char sep = pattern.timeSeparator ? pattern.timeSeparator : ':';
    size_t start = 0, at;
    while ((at = timePart.find(sep, start)) != std::string::npos) {
        tokens.push_back(timePart.substr(start, at - start));
        start = at + 1;
    }
    tokens.push_back(timePart.substr(start));
    if (tokens.size() > 4 || tokens.size() > elements.size())
        return Match::FailForm;
    bool hourMatched = false;
    for (size_t k = 0; k < tokens.size(); ++k) {
        std::string tok = mTrimmed(tokens[k], " \t");
        mTimeElement e = elements[k];
        if (tok.empty())
            return Match::FailForm;
        switch (e.type) {
        case TIME_HOUR: {
            if (!allDigits(tok) || tok.size() > 2)
                return Match::FailValue;
            INT4 h = digitsValue(tok);
            if (f.designator) {
                if (h < 1 || h > 12)
                    return Match::FailValue;
                if (f.designator == 1 && h == 12)
                    h = 0;
                else if (f.designator == 2 && h < 12)
                    h += 12;
            } else if (h > 23) {
                return Match::FailValue;
            }
            f.hour = h;
            hourMatched = true;
            e.width = std::max<INT2>(e.width, static_cast<INT2>(tok.size() == 2 && tok[0] == '0' ? 2 : 1));
            break;
        }
        case TIME_MINUTE:
        case TIME_HUNDREDTHS: {
            if (tok.size() != 2 || !allDigits(tok))
                return Match::FailValue;
            INT4 n = digitsValue(tok);
            if (e.type == TIME_MINUTE && n > 59)
                return Match::FailValue;
            (e.type == TIME_MINUTE ? f.minute : f.hundredths) = n;
            f.typedHundredths = f.typedHundredths || e.type == TIME_HUNDREDTHS;
            break;
        }
        case TIME_SECOND: {
            std::string seconds = tok.substr(0, 2), rest = tok.size() > 2 ? tok.substr(2) : "";
            if (seconds.size() != 2 || !allDigits(seconds) || digitsValue(seconds) > 59)
                return Match::FailValue;
            f.second = digitsValue(seconds);
            if (!rest.empty()) {
                if (rest.size() != 3 || rest[0] != mGetInputDecimal() || !allDigits(rest.substr(1)))
                    return Match::FailValue;
                f.hundredths = digitsValue(rest.substr(1));
                f.typedHundredths = true;
            }
            break;
        }
        default:
            return Match::FailForm;
        }
        f.rebuilt.elements[f.rebuilt.count++] = e;
    }
    if (f.typedHundredths && !f.rebuilt.mHas(TIME_HUNDREDTHS) && f.rebuilt.count < kMaxTimeElements)
        f.rebuilt.elements[f.rebuilt.count++] = {TIME_HUNDREDTHS, 2};
    if (f.designator && !hourMatched)
        return Match::FailValue;
    f.hasTime = true;
    return Match::Yes;
}

mTimeCls::Match mTimeCls::matchText(const std::string& text, const mTimePattern& pattern, double& value,
                                    mTimePattern& rebuilt) const {
    // Split into date part, time part and designator.
    const mTimePatternLocale locale = patternLocale();
    size_t designatorLimit = std::max<size_t>({2, locale.am.size(), locale.pm.size()});
    auto beginsDesignator = [&](char c) {
        char u = mToUpper(c);
        return u == 'A' || u == 'P' || (!locale.am.empty() && u == locale.am[0]) ||
               (!locale.pm.empty() && u == locale.pm[0]);
    };
    std::string datePart, timePart, designator;
    bool inTime = false, inDesignator = false, blankBefore = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char prev = i > 0 ? text[i - 1] : '\0';
        if (inDesignator) {
            designator += c;
            if (designator.size() > designatorLimit)
                return Match::FailForm;
            continue;
        }
        if (mIsCharAlpha(c) && (prev == ' ' || mIsCharDigit(prev)) && beginsDesignator(c)) {
            inDesignator = true;
            blankBefore = prev == ' ';
            designator += c;
            if (!inTime) {
                timePart = mTrimmed(datePart, " \t");
                datePart.clear();
                inTime = true;
            }
            continue;
        }
        if (c == ' ' && i + 1 < text.size() && mIsCharDigit(text[i + 1])) {
            if (inTime)
                return Match::FailForm;
            inTime = true;
            continue;
        }
        (inTime ? timePart : datePart) += c;
        if (datePart.size() > 22 || timePart.size() > 12)
            return Match::FailForm;
    }
    timePart = mTrimmed(timePart, " \t");
    datePart = mTrimmed(datePart, " \t");
    if (timePart.size() > 12)
        return Match::FailForm;
    char timeSep = pattern.timeSeparator ? pattern.timeSeparator : ':';
    if (timePart.empty() && !inTime && datePart.find(timeSep) != std::string::npos) {
        if (datePart.size() > 12)
            return Match::FailForm;
        std::swap(timePart, datePart);
    }

    Fields f;
    f.rebuilt.timeSeparator = pattern.timeSeparator;
    // A date part or a designator makes a failure on a value final.
    bool decisive = !datePart.empty() || !designator.empty();
    auto fail = [&](Match m) { return m == Match::FailValue && !decisive ? Match::FailForm : m; };

    if (!designator.empty()) {
        std::string up = timeTextUpper(mTrimmed(designator, " \t"));
        bool lower = mIsCharLower(designator[0]);
        int base;
        if (!locale.am.empty() && (up == locale.am || up == locale.pm) && up != "AM" && up != "PM") {
            base = 8;
            f.designator = up == locale.pm ? 2 : 1;
        } else if (up == "AM" || up == "PM") {
            base = 0;
            f.designator = up == "PM" ? 2 : 1;
        } else if (up == "A" || up == "P") {
            base = 4;
            f.designator = up == "P" ? 2 : 1;
        } else {
            return fail(Match::FailValue);
        }
        f.style = base + (blankBefore ? 0 : 2) + (lower ? 1 : 0);
    }
    if (datePart.empty() && timePart.empty())
        return Match::FailForm;

    Match m = matchDate(datePart, pattern, f);
    if (m != Match::Yes)
        return fail(m);
    m = matchTime(timePart, pattern, f);
    if (m != Match::Yes)
        return fail(m);

    INT4 day = 0;
    if (f.hasDate) {
        INT4 refYear, refMonth, refDay;
        mDateFromDayNumber(m_referenceDay, refYear, refMonth, refDay);
        INT4 year = f.year >= 0 ? f.year : refYear;
        if (f.week > 0) {
            day = mDayNumberFromDate(year, 1, 1) + 7 * (f.week - 1);
        } else {
            INT4 month = f.month > 0 ? f.month : refMonth;
            INT4 dom = f.day > 0 ? f.day : 1;
            if (dom > mDaysInMonth(month, year))
                return fail(Match::FailValue);
            day = mDayNumberFromDate(year, month, dom);
        }
    }
    INT4 hundredths = f.hour * 360000 + f.minute * 6000 + f.second * 100 + f.hundredths;
    value = mJoinTimeValue(day, hundredths);

    rebuilt = f.rebuilt;
    rebuilt.dateSeparator = f.dateSeparator;
    rebuilt.timeSeparator = pattern.timeSeparator ? pattern.timeSeparator : ':';
    rebuilt.is24Hour = f.designator == 0;
    rebuilt.amPmStyle = f.designator ? f.style : 0;
    return Match::Yes;
}

bool mTimeCls::parseRelative(const std::string& text, double& value) {
    bool minus = text[0] == '-';
    size_t i = 1;
    auto number = [&](size_t maxDigits, INT4& out) {
        size_t start = i;
        while (i < text.size() && mIsCharDigit(text[i]) && i - start < maxDigits + 1)
            ++i;
        if (i == start || i - start > maxDigits)
            return false;
        out = digitsValue(text.substr(start, i - start));
        return true;
    };
    INT4 days = 0, hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (!number(7, days))
        return false;
    if (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i < text.size() && text[i] == ':')
            ++i;
        if (!number(2, hours) || hours > 23)
            return false;
        if (i < text.size() && text[i] == ':') {
            ++i;
            if (!number(2, minutes) || minutes > 59)
                return false;
            if (i < text.size() && text[i] == ':') {
                ++i;
                if (!number(2, seconds) || seconds > 59)
                    return false;
            }
        }
        if (i < text.size() && text[i] == mGetInputDecimal()) {
            ++i;
            if (!number(2, hundredths))
                return false;
        }
        if (i != text.size())
            return false;
    }
    INT4 nowDay = 0, nowTime = 0;
    if (!mSplitTimeValue(mNow(), nowDay, nowTime))
        return false;
    m_referenceDay = nowDay;
    m_referenceTime = nowTime;
    int64_t offset = static_cast<int64_t>(days) * kHundredthsPerDay + hours * 360000 + minutes * 6000 +
                     seconds * 100 + hundredths;
    int64_t total = static_cast<int64_t>(nowDay) * kHundredthsPerDay + nowTime + (minus ? -offset : offset);
    INT4 day = static_cast<INT4>(floorDiv(total, kHundredthsPerDay));
    value = mJoinTimeValue(day, static_cast<INT4>(total - static_cast<int64_t>(day) * kHundredthsPerDay));
    return true;
}

bool mTimeCls::mParseValue(const char* text, double& value) {
    value = missing();
    if (!text)
        return false;
    std::string s = mTrimmed(text, " \t");
    if (s.empty() || s == "*")
        return true;
    // The forms other programs write (ISO 8601 above all) read in any current pattern; the
    // pattern that shows them as written becomes the current one.
    if (mDateTextForm form; mReadDateTextForm(s, form)) {
        const INT4 day = mDayNumberFromDate(form.year, form.month, form.day);
        const INT4 hundredths = form.hour * 360000 + form.minute * 6000 + form.second * 100 + form.hundredths;
        value = mJoinTimeValue(day, hundredths);
        if (mTimePattern p; mParsePattern(form.pattern.c_str(), p))
            applyPattern(p, form.pattern);
        return true;
    }
    if (s[0] == '+' || s[0] == '-') {
        if (parseRelative(s, value))
            return true;
        value = missing();
        return false;
    }
    if (s.size() > static_cast<size_t>(kMaxPatternTextLength))
        s.resize(static_cast<size_t>(kMaxPatternTextLength));

    std::vector<mTimePattern> candidates{m_pattern};
    for (INT4 i = 0; i < m_builtInCount; ++i) {
        mTimePattern p;
        if (mParsePattern(m_builtIn[i].c_str(), p))
            candidates.push_back(p);
    }
    for (const mTimePattern& candidate : candidates) {
        mTimePattern rebuilt;
        double v = missing();
        Match m = matchText(s, candidate, v, rebuilt);
        if (m == Match::Yes) {
            std::string rebuiltText = mBuildPatternText(rebuilt);
            mTimePattern check;
            if (mParsePattern(rebuiltText.c_str(), check))
                applyPattern(check, rebuiltText);
            else
                applyPattern(candidate, mBuildPatternText(candidate));
            value = v;
            return true;
        }
        if (m == Match::FailValue)
            break;
    }
    return false;
}
