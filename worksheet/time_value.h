// Date/time values: a double whose whole part is a day number (day 0 = 30 December 1899, day 2 =
// 1 January 1900) and whose fraction is the time of day, held in hundredths of a second. mTimeCls
// turns such values into text and back by a date/time pattern (worksheet/time_pattern.h) and does
// the calendar arithmetic of autofill, patterned data and the calculator's date functions.
// g_TimeCls is the one shared instance; the engine reaches it through the entry points at the end.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/time_pattern.h"

#include <string>

// ---- calendar ----
inline constexpr INT4 kHundredthsPerDay = 8640000;

// Leap years: every fourth year, and from 1583 on not the centuries unless divisible by 400.
bool mIsLeapYear(INT4 year);
INT4 mDaysInYear(INT4 year);
// Day number of a date (1 January 1900 is 2). Month 1-12, day 1-31 (not checked).
INT4 mDayNumberFromDate(INT4 year, INT4 month, INT4 day);
void mDateFromDayNumber(INT4 dayNumber, INT4& year, INT4& month, INT4& day);
// 0 Monday ... 6 Sunday.
INT4 mDayOfWeek(INT4 year, INT4 month, INT4 day);
// A value split into day number and hundredths of the day (0 to 8,639,999), and joined again.
// Values whose day number does not fit 32 bits give false.
bool mSplitTimeValue(double value, INT4& day, INT4& hundredths);
double mJoinTimeValue(INT4 day, INT4 hundredths);

// The source of "now": the local date and time of the run-time library unless a test installs a
// fixed value (a date/time value; null restores the clock).
void mSetTimeNowSource(double (*source)());

// An ODBC timestamp.
struct mTimestampRecord {
    INT2 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    UINT4 fraction = 0; // nanoseconds
};

class mTimeCls {
public:
    mTimeCls();

    // ---- values ----
    // The value as text in the current pattern ("*" for the missing value and years outside
    // 1000-4000); with `dayNumber` the date part shows as the day number.
    void mFormatValue(double value, bool dayNumber, std::string& out) const;
    // True when the text is empty, "*" or parses; false (value missing) otherwise. A built-in
    // pattern that matches becomes the current pattern.
    bool mParseValue(const char* text, double& value);
    // One part of the value (codes 0-18); returns the part's number, or -1 for another code.
    INT4 mFormatPart(double value, INT4 code, std::string& out) const;
    void mFormatNow(std::string& out) const;
    double mNow() const;
    double mToday() const;
    double mTimeOfDay() const;
    // The value of an ODBC timestamp; false (value missing) when a field is out of range.
    bool mValueFromTimestamp(const mTimestampRecord& timestamp, double& value) const;

    // ---- arithmetic; units are element types 1-13 ----
    void mAddInterval(double steps, INT4 unit, double start, double& out) const;
    double mCountSteps(double start, double end, double step, INT4 unit) const;
    void mDiffInUnits(double start, double end, INT4 unit, double& out) const;
    INT4 mDetectSeries(const double* values, LONG32 count, const UINT4 packed[3], double& start,
                       double& span);
    static INT4 mDaysInMonth(INT4 month, INT4 year);

    // ---- patterns ----
    bool mSetPattern(const char* text);
    bool mParsePattern(const char* text, mTimePattern& out) const;
    std::string mBuildPatternText(const mTimePattern& pattern) const;
    void mRebuildPattern();
    void mUseDatePattern();
    void mUseTimePattern();
    // The canonical text of the current pattern and the characters a formatted value takes.
    void mGetPatternWidth(std::string& text, LONG32& width, bool& hasDate, bool& hasTime) const;
    void mPackFormat(UINT4 packed[3]) const;
    // Loads a packed form as the current pattern; false (pattern unchanged) when its text is invalid.
    bool mUnpackFormat(const UINT4 packed[3]);
    void mInitFromLocale();

    // ---- the two process-wide pattern lists (0 and 1, at most 150 texts each) ----
    bool mAddToPatternList(const char* text, INT4 list);
    bool mRemoveFromPatternList(const char* text, INT4 list);
    void mCopyPatternList(INT4 direction);
    bool mNextPatternOfKind(INT4 kind, std::string& out, INT4 list);

    // ---- state ----
    const std::string& mGetPatternText() const { return m_patternText; }
    const mTimePattern& mGetPattern() const { return m_pattern; }
    const std::string& mGetLocaleDatePattern() const { return m_localeDatePattern; }
    const std::string& mGetLocaleTimePattern() const { return m_localeTimePattern; }
    INT4 mGetBuiltInCount() const { return m_builtInCount; }
    const CmString& mGetBuiltInPattern(INT4 i) const { return m_builtIn[i]; }
    INT2 mGetFirstDayOfWeek() const { return m_firstDayOfWeek; }
    void mGetReferenceDate(INT4& day, INT4& hundredths) const;
    void mSetReferenceDate(INT4 day, INT4 hundredths);

private:
    enum class Match { Yes, FailForm, FailValue };
    struct Fields;
    Match matchText(const std::string& text, const mTimePattern& pattern, double& value,
                    mTimePattern& rebuilt) const;
    Match matchDate(const std::string& datePart, const mTimePattern& pattern, Fields& f) const;
    Match matchTime(const std::string& timePart, const mTimePattern& pattern, Fields& f) const;
    bool parseRelative(const std::string& text, double& value);
    mTimePatternLocale patternLocale() const;
    void applyPattern(const mTimePattern& pattern, const std::string& text);
    INT4 weekNumber(INT4 year, INT4 month, INT4 day, INT4 code) const;
    INT4 elementWidth(INT4 type) const;
    std::string quarterLabel() const;
    std::string weekLabel() const;
    std::string designatorText(bool afternoon) const;

    // The current pattern, as elements and as text.
    mTimePattern m_pattern;
    INT2 m_firstDayOfWeek = 6;
    CmString m_localeAM, m_localePM, m_localeAMLower, m_localePMLower;
    CmString m_fixedAM = "AM", m_fixedPM = "PM", m_fixedAMLower = "am", m_fixedPMLower = "pm";
    INT4 m_referenceDay = 0;
    INT4 m_referenceTime = 0;
    INT2 m_baseYear = 1900;
    std::string m_patternText;
    std::string m_localeDatePattern, m_localeTimePattern;
    INT4 m_builtInCount = 0;
    CmString m_builtIn[12];
};

// Empties both pattern lists; restarts the iteration of one kind (0 date, 1 time, 2 both).
void mClearPatternLists();
void mResetPatternCursor(INT4 kind);
// The texts of a pattern list, for inspection.
LONG32 mPatternListCount(INT4 list);
std::string mPatternListEntry(INT4 list, LONG32 i);

// The shared instance.
extern mTimeCls g_TimeCls;

// Puts the shared instance, the name tables, the locale table and the pattern lists back to their
// start (English (United States)), as a fresh process has them; the engine reset calls it.
void mResetTimeState();

// ---- engine entry points on g_TimeCls: arguments by reference, text as address and length ----
void mRebuildTimePattern();
void mUseDatePatternOnly();
void mUseTimePatternOnly();
void mInitTimeFromLocale();
LONG32 mSetTimePatternF(const char* text, const LONG32& length);
void mGetTimePatternF(char* text, const LONG32& fieldLength, LONG32& textLength, LONG32& width);
void mGetTimeFormatBits(UINT4& word0, UINT4& word1, UINT4& word2);
void mSetTimeFormatBits(const UINT4& word0, const UINT4& word1, const UINT4& word2);
INT4 mDetectTimeSeries(const double* values, const LONG32& count, const UINT4* packed, double& start,
                       double& span);
void mAddTimeInterval(const double& steps, const INT4& unit, const double& start, double& out);
double mCountTimeSteps(const double& start, const double& end, const double& step, const INT4& unit);
void mFormatTimeValueF(const double& value, const LONG32& dayNumber, char* text, const LONG32& fieldLength,
                       LONG32& outLength);
LONG32 mParseTimeValueF(const char* text, const LONG32& length, double& value);
void mNowF(double& value);
void mTodayF(double& value);
void mTimeOfDayF(double& value);
void mTimeValueF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                 LONG32& flag);
void mTimeDateF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                LONG32& flag);
void mTimeClockF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                 LONG32& flag);
INT4 mFormatTimePartF(const double& value, const INT4& code, const LONG32& fieldLength, char* text);
