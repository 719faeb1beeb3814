#include "worksheet/time_locale.h"

#include "base/engine_text.h"

#include <algorithm>

namespace {

mTimeLocaleInfo makeEnglishUS() {
    mTimeLocaleInfo l;
    l.languageName = "English (United States)";
    l.shortDatePattern = "M/d/yyyy";
    l.timePattern = "h:mm:ss tt";
    l.am = "AM";
    l.pm = "PM";
    l.firstDayOfWeek = 6;
    l.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    l.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.dayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    l.abbreviatedDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return l;
}

mTimeLocaleInfo& localeInForce() {
    static mTimeLocaleInfo locale = makeEnglishUS();
    return locale;
}

struct NameTables {
    std::array<mMonthNameSet, 12> months;
    std::array<mDayNameSet, 7> days;
};

std::string upper(std::string s) {
    for (char& c : s)
        c = mToUpper(c);
    return s;
}

std::string withoutPeriod(std::string s) {
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string cut(std::string s, size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

NameTables tablesFrom(const mTimeLocaleInfo& l) {
    NameTables t;
    for (size_t m = 0; m < 12; ++m) {
        const std::string& abbr = l.abbreviatedMonthNames[m];
        t.months[m] = {cut(upper(abbr), 7), cut(upper(withoutPeriod(abbr)), 7), cut(withoutPeriod(abbr), 7),
                       cut(upper(l.monthNames[m]), 31), cut(l.monthNames[m], 31)};
    }
    for (size_t d = 0; d < 7; ++d)
        t.days[d] = {l.abbreviatedDayNames[d], withoutPeriod(l.abbreviatedDayNames[d]), l.dayNames[d]};
    return t;
}

NameTables& tables() {
    static NameTables t = tablesFrom(makeEnglishUS());
    return t;
}

} // namespace

const mTimeLocaleInfo& mBuiltInTimeLocale() {
    static const mTimeLocaleInfo locale = makeEnglishUS();
    return locale;
}

const mTimeLocaleInfo& mGetTimeLocale() {
    return localeInForce();
}

void mSetTimeLocale(const mTimeLocaleInfo& locale) {
    localeInForce() = locale;
}

bool mTimeLocaleIsUSEnglish() {
    return mStrCompareIgnore(localeInForce().languageName.c_str(), "English (United States)") == 0;
}

void mLoadLocaleTimeNames() {
    tables() = tablesFrom(localeInForce());
}

void mResetTimeNames() {
    tables() = tablesFrom(makeEnglishUS());
}

const mMonthNameSet& mGetMonthNameSet(int month) {
    return tables().months[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}

const mDayNameSet& mGetDayNameSet(int weekday) {
    return tables().days[static_cast<size_t>(std::clamp(weekday, 0, 6))];
}
