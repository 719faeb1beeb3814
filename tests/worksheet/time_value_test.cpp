#include "base/engine_text.h"
#include "worksheet/engine_constants.h"
#include "worksheet/time_locale.h"
#include "worksheet/time_value.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// "Now" in these tests: 15 March 2024, 10:30:00.
double fixedNow() {
    return mDayNumberFromDate(2024, 3, 15) + 37800.0 / 86400.0;
}

class TimeValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetNumberPunctuation();
        mSetTimeNowSource(fixedNow);
        mResetTimeState();
    }
    void TearDown() override {
        mSetTimeNowSource(nullptr);
        mResetTimeState();
    }
    std::string format(double v, const char* pattern = nullptr, bool dayNumber = false) {
        if (pattern) {
            EXPECT_TRUE(t.mSetPattern(pattern)) << pattern;
        }
        std::string out;
        t.mFormatValue(v, dayNumber, out);
        return out;
    }
    static double day(INT4 y, INT4 m, INT4 d) { return mDayNumberFromDate(y, m, d); }
    static double clock(int h, int mi, int s = 0, int hs = 0) {
        return (h * 360000.0 + mi * 6000.0 + s * 100.0 + hs) / kHundredthsPerDay;
    }
    mTimeCls& t = g_TimeCls;
    const double kMissing = mGetConstsXMiss();
};

struct SerialCase {
    INT4 year, month, day, serial;
};

// Serial day numbers from R: as.numeric(as.Date("y-m-d") - as.Date("1899-12-30")).
const SerialCase kSerials[] = {
    {1583, 1, 1, -115780},  {1582, 10, 15, -115858}, {1500, 3, 1, -146036},  {1600, 2, 29, -109512},
    {1700, 3, 1, -72987},   {1800, 12, 31, -36158},  {1899, 1, 1, -363},     {1899, 12, 30, 0},
    {1899, 12, 31, 1},      {1900, 1, 1, 2},         {1900, 2, 28, 60},      {1900, 3, 1, 61},
    {1970, 1, 1, 25569},    {2000, 2, 29, 36585},    {2024, 12, 31, 45657},  {2038, 1, 19, 50424},
    {4000, 12, 31, 767376}, {9999, 12, 31, 2958465}, {1626, 3, 16, -100000}, {1899, 12, 29, -1},
    {2023, 3, 15, 45000},
};

TEST_F(TimeValueTest, SerialDayNumbersAgreeWithTheReferenceCalendar) {
    for (const SerialCase& c : kSerials) {
        EXPECT_EQ(mDayNumberFromDate(c.year, c.month, c.day), c.serial)
            << c.year << "-" << c.month << "-" << c.day;
        INT4 y, m, d;
        mDateFromDayNumber(c.serial, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.serial;
    }
}

TEST_F(TimeValueTest, EveryFourthYearIsLeapBefore1583) {
    EXPECT_EQ(mTimeCls::mDaysInMonth(2, 1500), 29);
    EXPECT_EQ(mTimeCls::mDaysInMonth(2, 1700), 28);
    EXPECT_EQ(mTimeCls::mDaysInMonth(2, 1600), 29);
    EXPECT_EQ(mTimeCls::mDaysInMonth(2, 1900), 28);
    // 29 February 1500 exists, so days before it lie one further back than in the proleptic
    // Gregorian calendar (R gives -146037 for 28 February 1500).
    EXPECT_EQ(mDayNumberFromDate(1500, 2, 29), -146037);
    EXPECT_EQ(mDayNumberFromDate(1500, 2, 28), -146038);
    EXPECT_TRUE(t.mSetPattern("m/d/yyyy"));
    double v = 0;
    EXPECT_TRUE(t.mParseValue("2/29/1500", v));
    EXPECT_FALSE(t.mParseValue("2/29/1700", v));
    EXPECT_EQ(v, kMissing);
}

TEST_F(TimeValueTest, DayOfWeekCountsFromMonday) {
    EXPECT_EQ(mDayOfWeek(2024, 1, 1), 0);
    EXPECT_EQ(mDayOfWeek(1900, 1, 1), 0);
    EXPECT_EQ(mDayOfWeek(1583, 1, 1), 5);
    EXPECT_EQ(mDayOfWeek(2024, 3, 17), 6);
}

TEST_F(TimeValueTest, SplittingNudgesTheFractionAndCarriesDays) {
    struct {
        double v;
        INT4 day, hundredths;
    } cases[] = {{-0.25, -1, 6480000},
                 {0.5, 0, 4320000},
                 {1.0 / 3.0, 0, 2880000},
                 {2.75, 2, 6480000},
                 {-1.0, -1, 0},
                 {0.9999999999, 1, 0},
                 {45000.0 + 1.0 / 8640000, 45000, 1}};
    for (const auto& c : cases) {
        INT4 d = 0, h = 0;
        ASSERT_TRUE(mSplitTimeValue(c.v, d, h)) << c.v;
        EXPECT_EQ(d, c.day) << c.v;
        EXPECT_EQ(h, c.hundredths) << c.v;
    }
    INT4 d, h;
    EXPECT_FALSE(mSplitTimeValue(1e300, d, h));
    EXPECT_FALSE(mSplitTimeValue(std::nan(""), d, h));
}

struct FormatCase {
    const char* pattern;
    double value;
    const char* text;
};

TEST_F(TimeValueTest, FormatsByPattern) {
    const double noon = 0.5;
    const FormatCase cases[] = {
        {"m/d/yyyy h:mm:ss AM/PM", noon, "12/30/1899 12:00:00 PM"},
        {"h:mm:ss AM/PM", noon, "12:00:00 PM"},
        {"m/d/yyyy", 2, "1/1/1900"},
        {"m/d/yyyy", 1, "12/31/1899"},
        {"m/d/yyyy", 60, "2/28/1900"},
        {"m/d/yyyy", 61, "3/1/1900"},
        {"mm/dd/yy", day(2005, 7, 4), "07/04/05"},
        {"dd-mmm-yyyy", day(2024, 1, 9), "09-Jan-2024"},
        {"mmmm-yy", day(2024, 9, 30), "September-24"},
        {"h:mm AM/PM", clock(0, 5), "12:05 AM"},
        {"h:mm AM/PM", clock(12, 5), "12:05 PM"},
        {"h:mm am/pm", clock(13, 5), "1:05 pm"},
        {"hh:mmA/P", clock(9, 5), "09:05A"},
        {"h:mm a", clock(23, 59), "11:59 p"},
        {"hh:mm:ss.ss", clock(7, 8, 9, 12), "07:08:09.12"},
        {"h:mm", day(2024, 3, 15) + clock(18, 0), "18:00"},
        {"yyyyQq", day(2024, 8, 1), "2024Q3"},
        {"qQyyyy", day(2024, 12, 31), "4Q2024"},
        {"yyyyWkww", day(2024, 1, 1), "2024Wk01"},
        {"m/d/yyyy", day(999, 12, 31), "*"},
        {"m/d/yyyy", day(4001, 1, 1), "*"},
        {"m/d/yyyy", day(4000, 12, 31), "12/31/4000"},
        {"m/d/yyyy", mGetConstsXMiss(), "*"},
        {"m/d/yyyy", 1e300, "*"},
        {"m/d/yyyy h:mm", -0.25, "12/29/1899 18:00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
}

TEST_F(TimeValueTest, DayNumberFlagReplacesTheDatePart) {
    EXPECT_EQ(format(45000.75, "m/d/yyyy h:mm", true), "45000 18:00");
    EXPECT_EQ(format(45000.75, "m/d/yyyy", true), "45000");
}

TEST_F(TimeValueTest, TimeSeparatorAndOutputDecimalAreUsed) {
    mSetOutputDecimal(',');
    EXPECT_EQ(format(clock(1, 2, 3, 4), "h:mm:ss.ss"), "1:02:03,04");
}

TEST_F(TimeValueTest, WeeksCountFromThePeriodStartAndTheFirstDayOfTheWeek) {
    // 2024 begins on a Monday; the en-US week begins on Sunday, so 7 January starts week 2.
    std::string out;
    EXPECT_EQ(t.mFormatPart(day(2024, 1, 6), 7, out), 1);
    EXPECT_EQ(out, "Wk01");
    EXPECT_EQ(t.mFormatPart(day(2024, 1, 7), 8, out), 2);
    EXPECT_EQ(out, "02Wk");
    // Counted from 1 April: 31 March is in the period that started on 1 April 2023 (a Saturday).
    EXPECT_EQ(t.mFormatPart(day(2024, 3, 31), 16, out), 54);
    EXPECT_EQ(t.mFormatPart(day(2024, 4, 1), 16, out), 1);
}

TEST_F(TimeValueTest, FormatsSingleParts) {
    const double v = day(2024, 8, 5) + clock(14, 7, 9, 3);
    struct {
        INT4 code;
        INT4 number;
        const char* text;
    } cases[] = {{0, 24, "24"},    {1, 2024, "2024"}, {2, 3, "Q3"}, {3, 3, "3Q"},   {4, 8, "8"},
                 {5, 8, "August"}, {6, 8, "Aug"},     {9, 5, "5"},  {10, 0, "Mon"}, {11, 14, "14"},
                 {12, 7, "07"},    {13, 9, "09"},     {14, 3, "3"}, {19, -1, ""}};
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(t.mFormatPart(v, c.code, out), c.number) << c.code;
        EXPECT_EQ(out, c.text) << c.code;
    }
    ASSERT_TRUE(t.mSetPattern("mm/dd/yy hh:mm"));
    std::string out;
    t.mFormatPart(v, 4, out);
    EXPECT_EQ(out, "08");
    t.mFormatPart(v, 12, out);
    EXPECT_EQ(out, "07");
}

struct ParseCase {
    const char* pattern;
    const char* text;
    bool ok;
    double value;
    const char* patternAfter; // the current pattern after a match (nullptr: not checked)
};

TEST_F(TimeValueTest, ParsesTypedText) {
    const double m = mGetConstsXMiss();
    const ParseCase cases[] = {
        {"m/d/yy", "1/15/29", true, day(2029, 1, 15), "m/d/yy"},
        {"m/d/yy", "1/15/30", true, day(1930, 1, 15), "m/d/yy"},
        {"m/d/yy", "1/15/99", true, day(1999, 1, 15), nullptr},
        {"m/d/yy", "01/05/2024", true, day(2024, 1, 5), "mm/dd/yyyy"},
        {"m/d/yy", "1-15-2024", true, day(2024, 1, 15), "m-d-yyyy"},
        {"m/d/yy", "1.15.2024", true, day(2024, 1, 15), "m.d.yyyy"},
        {"m/d/yy", "1/15-2024", false, m, nullptr},
        {"m/d/yy", "2/30/2024", false, m, nullptr},
        {"m/d/yy", "13/1/2024", false, m, nullptr},
        {"m/d/yy", "1/15/202", false, m, nullptr},
        {"m/d/yy", "1/15/5000", false, m, nullptr},
        {"m/d/yyyy h:mm:ss AM/PM", "12:00", true, 0.5, "h:mm"},
        {"m/d/yyyy h:mm:ss AM/PM", "3:30 PM", true, clock(15, 30), "h:mm AM/PM"},
        {"m/d/yyyy h:mm:ss AM/PM", "12:15am", true, clock(0, 15), "h:mmam/pm"},
        {"m/d/yyyy h:mm:ss AM/PM", "12 AM", true, 0, nullptr},
        {"m/d/yyyy h:mm:ss AM/PM", "1/2/2024 7:05:09 p", true, day(2024, 1, 2) + clock(19, 5, 9), nullptr},
        {"m/d/yyyy h:mm:ss AM/PM", "1/2/2024 13:05 PM", false, m, nullptr},
        {"m/d/yyyy h:mm:ss AM/PM", "25:00", false, m, nullptr},
        {"m/d/yyyy h:mm:ss AM/PM", "10:5", false, m, nullptr},
        {"m/d/yyyy h:mm:ss", "10:05:07.25", true, clock(10, 5, 7, 25), "h:mm:ss.ss"},
        {"m/d/yyyy", "15-Jan-2024", true, day(2024, 1, 15), "d-mmm-yyyy"},
        {"m/d/yyyy", "15-jan.-24", true, day(2024, 1, 15), nullptr},
        {"m/d/yyyy", "15-January-24", true, day(2024, 1, 15), "d-mmmm-yy"},
        {"m/d/yyyy", "15-Jnu-24", false, m, nullptr},
        {"m/d/yyyy", "Feb-24", true, day(2024, 2, 1), "mmm-yy"},
        {"m/d/yyyy", "3/15", false, m, nullptr},
        {"m/d", "3/20", true, day(2024, 3, 20), nullptr}, // the year of the reference date
        {"yyyyQq", "2024Q3", true, day(2024, 7, 1), nullptr},
        {"qQyyyy", "2q2024", true, day(2024, 4, 1), nullptr},
        {"yyyyQq", "2024Q5", false, m, nullptr},
        {"yyyyWkww", "2024Wk03", true, day(2024, 1, 15), nullptr},
        {"dd.mm.yyyy", "31.12.2023", true, day(2023, 12, 31), nullptr},
        {"h:mm:ss", "1/1/2024", true, day(2024, 1, 1), "m/d/yyyy"},
    };
    for (const ParseCase& c : cases) {
        mResetTimeState();
        ASSERT_TRUE(t.mSetPattern(c.pattern)) << c.pattern;
        double v = 0;
        EXPECT_EQ(t.mParseValue(c.text, v), c.ok) << c.pattern << " / " << c.text;
        EXPECT_NEAR(v, c.value, 1e-9) << c.pattern << " / " << c.text;
        if (c.ok && c.patternAfter) {
            std::string text;
            LONG32 width;
            bool hasDate, hasTime;
            t.mGetPatternWidth(text, width, hasDate, hasTime);
            EXPECT_EQ(text, c.patternAfter) << c.pattern << " / " << c.text;
        }
        if (!c.ok) {
            EXPECT_EQ(t.mGetPatternText(), c.pattern) << "pattern restored after " << c.text;
        }
    }
}

// The forms R, Python and spreadsheets write read whatever the current pattern is; the values
// are R's: as.numeric(difftime(as.POSIXct(x, tz = "UTC"), as.POSIXct("1899-12-30", tz = "UTC"),
// units = "days")).
struct WrittenDateCase {
    const char* text;
    bool ok;
    double value;
    const char* patternAfter;
};

const WrittenDateCase kWrittenDates[] = {
    {"1973-05-01", true, 26785.0, "yyyy-mm-dd"},
    {"1973-05-01 14:30:00", true, 26785.6041666667, "yyyy-mm-dd hh:mm:ss"},
    {"1973-05-01T14:30:00", true, 26785.6041666667, "yyyy-mm-dd hh:mm:ss"},
    {"1973-05-01T14:30:00Z", true, 26785.6041666667, nullptr},
    {"1973-05-01 14:30", true, 26785.6041666667, "yyyy-mm-dd hh:mm"},
    {"2000-02-29 23:59:59.25", true, 36585.9999913194, nullptr},
    {"1973-05-01 14:30:00.999", true, 26785.6041782407, nullptr},
    {"2000-02-29 23:59:59.999", true, 36586.0, nullptr},
    {"1973/05/01", true, 26785.0, "yyyy/mm/dd"},
    {"  1999-12-31 ", true, 36525.0, nullptr},
    {"01.05.1973", true, 26785.0, "dd.mm.yyyy"},
    {"13.12.2001", true, 37238.0, nullptr},
    {"1.5.1973 14:30", true, 26785.6041666667, "dd.mm.yyyy hh:mm"},
    {"31.04.1973", false, 0, nullptr},
    {"May 1, 1973", true, 26785.0, nullptr},
    {"May 1 1973", true, 26785.0, nullptr},
    {"1 May 1973", true, 26785.0, nullptr},
    {"december 31, 1999", true, 36525.0, nullptr},
    {"May 1, 1973 2:30 PM", true, 26785.6041666667, nullptr},
    {"1973-02-29", false, 0, nullptr},
    {"1973-13-01", false, 0, nullptr},
    {"1973-05-01 25:00", false, 0, nullptr},
    {"1973-05/01", false, 0, nullptr},
    {"Mai 1, 1973", false, 0, nullptr},
    {"1973-05-01x", false, 0, nullptr},
};

TEST_F(TimeValueTest, ReadsTheDateFormsOtherProgramsWrite) {
    for (const char* current : {"m/d/yy", "dd.mm.yyyy", "h:mm:ss"}) {
        for (const WrittenDateCase& c : kWrittenDates) {
            mResetTimeState();
            ASSERT_TRUE(t.mSetPattern(current));
            double v = 0;
            EXPECT_EQ(t.mParseValue(c.text, v), c.ok) << current << " / " << c.text;
            if (!c.ok) {
                EXPECT_EQ(v, kMissing) << c.text;
                continue;
            }
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
            if (c.patternAfter) {
                EXPECT_EQ(t.mGetPatternText(), c.patternAfter) << c.text;
            }
            // Shown again in the pattern it set, the text reads back to the same value.
            std::string shown;
            t.mFormatValue(v, false, shown);
            double again = 0;
            EXPECT_TRUE(t.mParseValue(shown.c_str(), again)) << c.text << " shown as " << shown;
            EXPECT_NEAR(again, v, 1e-9) << c.text << " shown as " << shown;
        }
    }
}

TEST_F(TimeValueTest, EmptyAndStarAreTheMissingValue) {
    double v = 0;
    EXPECT_TRUE(t.mParseValue("", v));
    EXPECT_EQ(v, kMissing);
    EXPECT_TRUE(t.mParseValue("  *  ", v));
    EXPECT_EQ(v, kMissing);
    EXPECT_FALSE(t.mParseValue(nullptr, v));
}

TEST_F(TimeValueTest, NoonTypedAloneParsesToOneHalf) {
    double v = 0;
    EXPECT_TRUE(t.mParseValue("12:00:00 PM", v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_EQ(format(v), "12:00:00 PM");
}

TEST_F(TimeValueTest, RelativeTimesCountFromNow) {
    double v = 0;
    ASSERT_TRUE(t.mParseValue("+1", v));
    EXPECT_NEAR(v, fixedNow() + 1, 1e-9);
    ASSERT_TRUE(t.mParseValue("-0 12:00", v));
    EXPECT_NEAR(v, fixedNow() - 0.5, 1e-9);
    ASSERT_TRUE(t.mParseValue("+2 1:02:03.04", v));
    EXPECT_NEAR(v, fixedNow() + 2 + clock(1, 2, 3, 4), 1e-9);
    EXPECT_FALSE(t.mParseValue("+1.5", v));
    EXPECT_FALSE(t.mParseValue("+", v));
    EXPECT_FALSE(t.mParseValue("-1 24:00", v));
    EXPECT_FALSE(t.mParseValue("+99999999", v));
    INT4 refDay, refTime;
    t.mGetReferenceDate(refDay, refTime);
    EXPECT_EQ(refDay, day(2024, 3, 15));
}

TEST_F(TimeValueTest, ArithmeticKeepsTheCalendar) {
    double out = 0;
    t.mAddInterval(1, TIME_MONTH, day(2024, 1, 31), out);
    EXPECT_EQ(out, day(2024, 2, 29));
    t.mAddInterval(1, TIME_MONTH, day(2023, 1, 31) + 0.25, out);
    EXPECT_EQ(out, day(2023, 2, 28) + 0.25);
    t.mAddInterval(-2, TIME_MONTH, day(2024, 1, 15), out);
    EXPECT_EQ(out, day(2023, 11, 15));
    t.mAddInterval(1, TIME_YEAR, day(2024, 2, 29), out);
    EXPECT_EQ(out, day(2025, 2, 28));
    t.mAddInterval(2, TIME_QUARTER_LABEL_LAST, day(2024, 11, 30), out);
    EXPECT_EQ(out, day(2025, 5, 30));
    t.mAddInterval(3, TIME_WEEK_LABEL_FIRST, day(2024, 1, 1), out);
    EXPECT_EQ(out, day(2024, 1, 22));
    t.mAddInterval(1.9, TIME_DAY, day(2024, 1, 1), out);
    EXPECT_EQ(out, day(2024, 1, 2));
    t.mAddInterval(30, TIME_HOUR, day(2024, 1, 1), out);
    EXPECT_NEAR(out, day(2024, 1, 2) + 0.25, 1e-9);
    t.mAddInterval(-1, TIME_HUNDREDTHS, day(2024, 1, 1), out);
    EXPECT_NEAR(out, day(2023, 12, 31) + 8639999.0 / kHundredthsPerDay, 1e-12);
    t.mAddInterval(1, TIME_DAY, kMissing, out);
    EXPECT_EQ(out, kMissing);
    t.mAddInterval(1e30, TIME_YEAR, day(2024, 1, 1), out);
    EXPECT_EQ(out, kMissing);

    double span = 0;
    t.mDiffInUnits(day(2023, 11, 5), day(2025, 2, 1), TIME_MONTH, span);
    EXPECT_EQ(span, 15);
    t.mDiffInUnits(day(2023, 11, 5), day(2025, 2, 1), TIME_QUARTER_LABEL_LAST, span);
    EXPECT_EQ(span, 5);
    t.mDiffInUnits(day(2024, 1, 1), day(2024, 1, 3) + 0.5, TIME_HOUR, span);
    EXPECT_EQ(span, 60);
    t.mDiffInUnits(day(2024, 1, 3), day(2024, 1, 1), TIME_DAY, span);
    EXPECT_EQ(span, 0);

    EXPECT_EQ(t.mCountSteps(day(2024, 1, 31), day(2024, 12, 31), 1, TIME_MONTH), 12);
    EXPECT_EQ(t.mCountSteps(day(2024, 1, 31), day(2024, 12, 30), 1, TIME_MONTH), 11);
    EXPECT_EQ(t.mCountSteps(day(2024, 1, 1), day(2024, 1, 10), 3, TIME_DAY), 4);
    EXPECT_EQ(t.mCountSteps(day(2024, 1, 1), day(2024, 1, 1) + 0.5, 1, TIME_HOUR), 13);
    EXPECT_EQ(t.mCountSteps(day(2024, 1, 1), day(2024, 1, 10), 0, TIME_DAY), 0);
}

TEST_F(TimeValueTest, DetectsTheStepOfASeries) {
    UINT4 packed[3];
    ASSERT_TRUE(t.mSetPattern("m/d/yyyy h:mm"));
    t.mPackFormat(packed);
    double start = 0, span = 0;
    const double months[] = {day(2024, 1, 15), day(2024, 2, 15), day(2024, 3, 15)};
    EXPECT_EQ(t.mDetectSeries(months, 3, packed, start, span), TIME_MONTH);
    EXPECT_EQ(start, months[0]);
    EXPECT_EQ(span, 2);
    const double monthEnds[] = {day(2024, 1, 31), day(2024, 2, 29), day(2024, 3, 31)};
    EXPECT_EQ(t.mDetectSeries(monthEnds, 3, packed, start, span), TIME_MONTH);
    const double days[] = {day(2024, 1, 1), kMissing, day(2024, 1, 3)};
    EXPECT_EQ(t.mDetectSeries(days, 3, packed, start, span), TIME_DAY);
    EXPECT_EQ(span, 2);
    const double hours[] = {day(2024, 1, 1), day(2024, 1, 1) + clock(2, 0)};
    EXPECT_EQ(t.mDetectSeries(hours, 2, packed, start, span), TIME_HOUR);
    // Seconds are finer than the format shows: the format's finest unit (minutes) is used.
    const double seconds[] = {day(2024, 1, 1), day(2024, 1, 1) + clock(0, 0, 5)};
    EXPECT_EQ(t.mDetectSeries(seconds, 2, packed, start, span), TIME_MINUTE);
    EXPECT_EQ(t.mDetectSeries(nullptr, 0, packed, start, span), TIME_MINUTE);
    EXPECT_EQ(start, 0);
}

TEST_F(TimeValueTest, DisplayWidthCountsEveryCharacterOfTheLongestValue) {
    struct {
        const char* pattern;
        LONG32 width;
        const char* widest;
    } cases[] = {{"m/d/yyyy h:mm:ss AM/PM", 22, "12/31/2024 12:59:59 PM"},
                 {"dd-mmm-yy", 9, "31-Dec-24"},
                 {"mmmm d, yyyy", 0, nullptr},
                 {"mmmm-yyyy", 14, "September-2024"},
                 {"h:mm", 5, "23:59"}};
    for (const auto& c : cases) {
        if (!c.widest) {
            EXPECT_FALSE(t.mSetPattern(c.pattern));
            continue;
        }
        ASSERT_TRUE(t.mSetPattern(c.pattern));
        std::string text;
        LONG32 width = 0;
        bool hasDate = false, hasTime = false;
        t.mGetPatternWidth(text, width, hasDate, hasTime);
        EXPECT_EQ(width, c.width) << c.pattern;
        EXPECT_EQ(static_cast<LONG32>(strlen(c.widest)), c.width);
    }
}

TEST_F(TimeValueTest, RegionalDefaultsOfEnglishUnitedStates) {
    EXPECT_EQ(t.mGetLocaleDatePattern(), "m/d/yyyy");
    EXPECT_EQ(t.mGetLocaleTimePattern(), "h:mm:ss AM/PM");
    EXPECT_EQ(t.mGetPatternText(), "m/d/yyyy h:mm:ss AM/PM");
    EXPECT_EQ(t.mGetFirstDayOfWeek(), 6);
    ASSERT_EQ(t.mGetBuiltInCount(), 5);
    EXPECT_EQ(t.mGetBuiltInPattern(0).str(), "m/d/yyyy h:mm:ss");
    EXPECT_EQ(t.mGetBuiltInPattern(2).str(), "d-mmm-yy  h:mm:ss");
    EXPECT_EQ(t.mGetBuiltInPattern(4).str(), "h:mm:ss AM/PM");
    ASSERT_EQ(mPatternListCount(0), 5);
    EXPECT_EQ(mPatternListEntry(0, 1), "m/d/yy h:mm:ss");
    EXPECT_EQ(mPatternListCount(1), 5);
    // Rereading the regional settings adds nothing twice.
    t.mInitFromLocale();
    EXPECT_EQ(mPatternListCount(0), 5);
}

TEST_F(TimeValueTest, OtherRegionalSettingsGiveTheirPatternsAndNames) {
    mTimeLocaleInfo locale = mBuiltInTimeLocale();
    locale.languageName = "German (Germany)";
    locale.shortDatePattern = "dd.MM.yyyy";
    locale.timePattern = "HH:mm:ss";
    locale.am = "";
    locale.pm = "";
    locale.firstDayOfWeek = 0;
    locale.abbreviatedMonthNames[0] = "Jan.";
    locale.monthNames[0] = "Januar";
    mSetTimeLocale(locale);
    mLoadLocaleTimeNames();
    t.mInitFromLocale();
    EXPECT_EQ(t.mGetPatternText(), "dd.mm.yyyy hh:mm:ss");
    EXPECT_EQ(format(day(2024, 1, 5) + clock(17, 4, 3)), "05.01.2024 17:04:03");
    EXPECT_EQ(format(day(2024, 1, 5), "d-mmm-yy"), "5-Jan-24");
    EXPECT_EQ(format(day(2024, 1, 5), "d-mmmm-yy"), "5-Januar-24");
    double v = 0;
    EXPECT_TRUE(t.mParseValue("5-jan.-24", v));
    EXPECT_EQ(v, day(2024, 1, 5));
    EXPECT_TRUE(t.mParseValue("5-Januar-2024", v));
    EXPECT_EQ(v, day(2024, 1, 5));
    mResetTimeNames();
    EXPECT_EQ(mGetMonthNameSet(1).full, "January");
}

TEST_F(TimeValueTest, TimePatternsOfTheLocaleTakeItsDesignators) {
    struct {
        const char *timePattern, *am, *pm, *expected;
    } cases[] = {{"h:mm:ss tt", "AM", "PM", "h:mm:ss AM/PM"},
                 {"h:mm tt", "am", "pm", "h:mm am/pm"},
                 {"h:mm t", "AM", "PM", "h:mm A/P"},
                 {"h:mm tt", "", "", "h:mm AM/PM"},
                 {" HH:mm ", "", "", "hh:mm"},
                 {"H.mm.", "", "", "h.mm"}};
    for (const auto& c : cases) {
        mTimeLocaleInfo locale = mBuiltInTimeLocale();
        locale.timePattern = c.timePattern;
        locale.am = c.am;
        locale.pm = c.pm;
        mSetTimeLocale(locale);
        t.mInitFromLocale();
        EXPECT_EQ(t.mGetLocaleTimePattern(), c.expected) << c.timePattern;
    }
}

TEST_F(TimeValueTest, PatternListsHoldDistinctCanonicalTexts) {
    mClearPatternLists();
    EXPECT_TRUE(t.mAddToPatternList("M/D/YY", 0));
    EXPECT_TRUE(t.mAddToPatternList("m/d/yy", 0));
    EXPECT_EQ(mPatternListCount(0), 1);
    EXPECT_FALSE(t.mAddToPatternList("not a pattern", 0));
    EXPECT_FALSE(t.mAddToPatternList("m/d/yy", 2));
    EXPECT_TRUE(t.mAddToPatternList("h:mm", 0));
    EXPECT_TRUE(t.mAddToPatternList("m/d/yy h:mm", 0));
    EXPECT_TRUE(t.mSetPattern("yyyy"));

    std::string out;
    mResetPatternCursor(TIME_KIND_TIME);
    EXPECT_TRUE(t.mNextPatternOfKind(TIME_KIND_TIME, out, 0));
    EXPECT_EQ(out, "h:mm");
    EXPECT_FALSE(t.mNextPatternOfKind(TIME_KIND_TIME, out, 0));
    EXPECT_TRUE(t.mNextPatternOfKind(TIME_KIND_DATE_TIME, out, 0));
    EXPECT_EQ(out, "m/d/yy h:mm");
    EXPECT_EQ(t.mGetPatternText(), "yyyy");

    t.mCopyPatternList(0);
    EXPECT_EQ(mPatternListCount(1), 3);
    EXPECT_FALSE(t.mRemoveFromPatternList("M/D/YY", 1));
    EXPECT_TRUE(t.mRemoveFromPatternList("m/d/yy", 1));
    EXPECT_EQ(mPatternListEntry(1, 0), "h:mm");
    t.mCopyPatternList(1);
    EXPECT_EQ(mPatternListCount(0), 2);

    mClearPatternLists();
    int added = 0;
    for (int year = 0; year < 2 && added < 150; ++year)
        for (const char* sep : {"/", "-", "."})
            for (const char* m : {"m", "mm", "mmm", "mmmm"})
                for (const char* d : {"d", "dd"})
                    for (const char* y : {"yy", "yyyy"})
                        for (const char* time :
                             {"", " h:mm", " hh:mm", " h:mm:ss", " hh:mm:ss", " h:mm AM/PM"}) {
                            if (added >= 150)
                                break;
                            std::string p = std::string(year ? d : m) + sep + (year ? m : d) + sep + y + time;
                            if (t.mAddToPatternList(p.c_str(), 0))
                                ++added;
                        }
    ASSERT_EQ(mPatternListCount(0), 150);
    EXPECT_FALSE(t.mAddToPatternList("yyyyQq", 0));
}

TEST_F(TimeValueTest, PackedFormatsLoadTheirPattern) {
    ASSERT_TRUE(t.mSetPattern("dd-mmm-yyyy hh:mm:ss.ss am/pm"));
    UINT4 packed[3];
    t.mPackFormat(packed);
    ASSERT_TRUE(t.mSetPattern("h:mm"));
    ASSERT_TRUE(t.mUnpackFormat(packed));
    EXPECT_EQ(t.mGetPatternText(), "dd-mmm-yyyy hh:mm:ss.ss am/pm");
    const UINT4 invalid[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_FALSE(t.mUnpackFormat(invalid));
    EXPECT_EQ(t.mGetPatternText(), "dd-mmm-yyyy hh:mm:ss.ss am/pm");
}

TEST_F(TimeValueTest, TimestampsBecomeValues) {
    double v = 0;
    EXPECT_TRUE(t.mValueFromTimestamp({2024, 3, 15, 10, 30, 0, 250000000}, v));
    EXPECT_NEAR(v, fixedNow() + 25.0 / kHundredthsPerDay, 1e-12);
    EXPECT_FALSE(t.mValueFromTimestamp({2023, 2, 29, 0, 0, 0, 0}, v));
    EXPECT_EQ(v, kMissing);
    EXPECT_EQ(t.mToday(), day(2024, 3, 15));
    EXPECT_NEAR(t.mTimeOfDay(), 0.4375 + 5e-9, 1e-12);
}

TEST_F(TimeValueTest, EngineEntryPointsUseFixedLengthFields) {
    char field[30];
    LONG32 length = 0;
    mFormatTimeValueF(61.5, 0, field, 30, length);
    EXPECT_EQ(std::string(field, 30), "3/1/1900 12:00:00 PM          ");
    EXPECT_EQ(length, 20);

    double v = 0;
    const char typed[] = "1/15/29   ";
    EXPECT_EQ(mParseTimeValueF(typed, 10, v), 1);
    EXPECT_EQ(v, day(2029, 1, 15));

    EXPECT_EQ(mSetTimePatternF("h:mm   ", 7), 1);
    LONG32 textLength = 0, width = 0;
    mGetTimePatternF(field, 30, textLength, width);
    EXPECT_EQ(std::string(field, static_cast<size_t>(textLength)), "h:mm");
    EXPECT_EQ(width, 5);
    EXPECT_EQ(mSetTimePatternF("zz", 2), 0);

    UINT4 w0, w1, w2;
    mGetTimeFormatBits(w0, w1, w2);
    mUseDatePatternOnly();
    EXPECT_EQ(g_TimeCls.mGetPatternText(), "m/d/yyyy");
    mSetTimeFormatBits(w0, w1, w2);
    EXPECT_EQ(g_TimeCls.mGetPatternText(), "h:mm");

    double out = 0;
    LONG32 flag = 0;
    mTimeDateF(0, nullptr, 0, 45000.75, out, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(out, 45000);
    mTimeClockF(0, nullptr, 0, 45000.75, out, flag);
    EXPECT_DOUBLE_EQ(out, 0.75);
    mTimeValueF(0, nullptr, 0, mGetConstsXMiss(), out, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(out, kMissing);
    mTimeValueF(1, "3/1/1900 6:00:00 AM", 19, 0, out, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(out, 61.25);

    EXPECT_EQ(mFormatTimePartF(61.5, 1, 6, field), 1900);
    EXPECT_EQ(std::string(field, 6), "1900  ");
    mNowF(v);
    EXPECT_EQ(v, fixedNow());
}

// No typed text may crash the parser or reach outside its buffers.
TEST_F(TimeValueTest, OddTextNeverCrashes) {
    std::vector<std::string> texts = {"",
                                      " ",
                                      "/",
                                      "//",
                                      "::",
                                      "-",
                                      "+",
                                      "--",
                                      "++:",
                                      ".",
                                      "...",
                                      "a",
                                      "PM",
                                      "AM PM",
                                      "12 PM PM",
                                      "1/2/3/4",
                                      "1/2/3 4:5:6:7:8",
                                      "99999999999999999999/1/1",
                                      "1/99999999999999999999/2024",
                                      "12:99999999999999999999",
                                      "+99999999999999999999",
                                      "-1 99999999999999999999",
                                      std::string(1000, '1'),
                                      std::string(1000, '/'),
                                      std::string(1000, ':'),
                                      std::string(500, ' ').append("1"),
                                      std::string("1/1/2024").append(200, ' ').append("PM"),
                                      "\x80\x81\xff",
                                      "1\xe9/2\xe9/3",
                                      "Jan\xa0"
                                      "1",
                                      "\t1/1/2024\t",
                                      "1 /1/2024",
                                      "0/0/0",
                                      "0:0",
                                      "Q",
                                      "2024Q",
                                      "Wk",
                                      "2024Wk",
                                      "1/1/2024 12:00 XM",
                                      "12:00 AMX"};
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789/-.: APMapmQqWkJanDec*+\xe9\xff,";
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        size_t n = random() % 40;
        for (size_t k = 0; k < n; ++k)
            s += alphabet[random() % alphabet.size()];
        texts.push_back(s);
    }
    const char* patterns[] = {
        "m/d/yyyy h:mm:ss AM/PM", "yyyyQq", "wwWkyyyy", "mmm-yy", "h:mm:ss.ss", "dd.mm.yy"};
    for (const char* pattern : patterns) {
        for (const std::string& text : texts) {
            mResetTimeState();
            ASSERT_TRUE(t.mSetPattern(pattern));
            double v = 0;
            if (t.mParseValue(text.c_str(), v) && v != kMissing) {
                std::string shown;
                t.mFormatValue(v, false, shown);
                EXPECT_FALSE(shown.empty()) << text;
            }
            mTimePattern p;
            t.mParsePattern(text.c_str(), p);
        }
    }
}

} // namespace
