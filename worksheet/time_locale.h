// The regional settings that date/time values use: the month and day names, the short date and time
// patterns, the morning and afternoon designators and the first day of the week.
//
// This host has no regional settings of its own, so the table in force is the built-in English
// (United States) one until the program (or a test) installs another with mSetTimeLocale; the
// locale-settings routine of the application then calls mLoadLocaleTimeNames.
#pragma once
#include "base/types.h"

#include <array>
#include <string>

struct mTimeLocaleInfo {
    std::string languageName;     // e.g. "English (United States)"
    std::string shortDatePattern; // the short date pattern, e.g. "M/d/yyyy"
    std::string timePattern;      // the time pattern, e.g. "h:mm:ss tt"
    std::string am, pm;           // morning and afternoon designators
    INT4 firstDayOfWeek = 6;      // 0 Monday ... 6 Sunday
    std::array<std::string, 12> monthNames, abbreviatedMonthNames;
    std::array<std::string, 7> dayNames, abbreviatedDayNames; // Monday first
};

// The built-in English (United States) table.
const mTimeLocaleInfo& mBuiltInTimeLocale();
// The table in force, and installing another (the names are taken over by mLoadLocaleTimeNames).
const mTimeLocaleInfo& mGetTimeLocale();
void mSetTimeLocale(const mTimeLocaleInfo& locale);
// True when the language of the table in force is English (United States), ignoring case.
bool mTimeLocaleIsUSEnglish();

// The process-wide name tables, English until mLoadLocaleTimeNames fills them from the locale.
struct mMonthNameSet {
    std::string abbreviatedUpperAsGiven; // upper case, with any trailing period (at most 7 characters)
    std::string abbreviatedUpper;        // upper case, without a trailing period
    std::string abbreviated;             // own case, without a trailing period ("Jan")
    std::string fullUpper;               // at most 31 characters
    std::string full;                    // own case ("January")
};
struct mDayNameSet {
    std::string abbreviatedAsGiven; // with any trailing period
    std::string abbreviated;        // without a trailing period ("Mon")
    std::string full;
};

void mLoadLocaleTimeNames();
// Puts the English names back (the state before mLoadLocaleTimeNames).
void mResetTimeNames();
const mMonthNameSet& mGetMonthNameSet(int month); // 1 to 12
const mDayNameSet& mGetDayNameSet(int weekday);   // 0 Monday to 6 Sunday
