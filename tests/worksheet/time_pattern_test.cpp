#include "base/engine_text.h"
#include "worksheet/time_pattern.h"

#include <gtest/gtest.h>

namespace {

class TimePatternTest : public ::testing::Test {
protected:
    void SetUp() override { mResetNumberPunctuation(); }
    void TearDown() override { mResetNumberPunctuation(); }
    mTimePatternLocale locale; // en-US: AM/PM
};

struct PatternCase {
    const char* text;
    const char* canonical; // nullptr: invalid
};

TEST_F(TimePatternTest, ParsesValidPatternsToTheirCanonicalText) {
    const PatternCase cases[] = {
        {"m/d/yy h:mm:ss AM/PM", "m/d/yy h:mm:ss AM/PM"},
        {"M/D/YY H:MM:SS AM/PM", "m/d/yy h:mm:ss AM/PM"},
        {"  m/d/yyyy  ", "m/d/yyyy"},
        {"dd-mmm-yy", "dd-mmm-yy"},
        {"mmmm d, yyyy", nullptr}, // month name, day, year: blanks are no separator
        {"d.m.yyyy", "d.m.yyyy"},
        {"h:mm:ss", "h:mm:ss"},
        {"hh:mm am/pm", "hh:mm am/pm"},
        {"h:mmAM/PM", "h:mmAM/PM"},
        {"h:mm a/p", "h:mm a/p"},
        {"h:mm A", "h:mm A/P"},
        {"h:mm:ss.ss", "h:mm:ss.ss"},
        {"mm:ss", "mm:ss"},
        {"yyyyQq", "yyyyQq"},
        {"qQyyyy", "qQyyyy"},
        {"Qqyyyy", nullptr}, // year directly after a label-first quarter
        {"yyyyqQ", nullptr}, // number-first quarter must come first
        {"yyyyWkww", "yyyyWkww"},
        {"wWkyyyy", "wWkyyyy"},
        {"Wkwyyyy", nullptr},
        {"d mmm yyyy", nullptr}, // two or more date elements need a separator
        {"m/d/yy/", nullptr},
        {"/m/d", nullptr},
        {"m//d", nullptr},
        {"m/-d", nullptr},
        {"m/d-yy", nullptr},
        {"h:m", nullptr},
        {"h mm", nullptr},   // two clock elements need ":"
        {"h:mm d", nullptr}, // a date element after a time element
        {"mm:h", nullptr},
        {"ss:mm", nullptr},
        {"h:ss", nullptr},
        {"mmm h", nullptr},
        {"m/d AM/PM", nullptr}, // a designator needs an hour
        {"yyy", nullptr},
        {"ddd", nullptr},
        {"mmmmm", nullptr},
        {"yyyyQq h:mm", nullptr},
        {"m/d/yy h:mm:ss:ss", nullptr},
        {"m/d/y#", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const PatternCase& c : cases) {
        mTimePattern p;
        bool ok = mParsePatternText(c.text, locale, p);
        EXPECT_EQ(ok, c.canonical != nullptr) << '"' << c.text << '"';
        if (ok && c.canonical) {
            EXPECT_EQ(mBuildPatternText(p, locale), c.canonical) << '"' << c.text << '"';
        }
    }
}

TEST_F(TimePatternTest, TheTwelveHourPatternHasItsElementsAndSeparators) {
    mTimePattern p;
    ASSERT_TRUE(mParsePatternText("m/d/yy h:mm:ss AM/PM", locale, p));
    ASSERT_EQ(p.count, 6);
    const INT4 types[] = {TIME_MONTH, TIME_DAY, TIME_YEAR, TIME_HOUR, TIME_MINUTE, TIME_SECOND};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.elements[i].type, types[i]);
    EXPECT_EQ(p.dateSeparator, "/");
    EXPECT_EQ(p.timeSeparator, ':');
    EXPECT_EQ(p.amPmStyle, 0);
    EXPECT_FALSE(p.is24Hour);
    EXPECT_EQ(p.mKind(), TIME_KIND_DATE_TIME);

    ASSERT_TRUE(mParsePatternText("h:mm:ss", locale, p));
    EXPECT_TRUE(p.is24Hour);
    EXPECT_EQ(p.mKind(), TIME_KIND_TIME);
}

TEST_F(TimePatternTest, MinutesAfterAnHourAndMonthsBeforeASeparator) {
    mTimePattern p;
    ASSERT_TRUE(mParsePatternText("mm/dd hh:mm", locale, p));
    EXPECT_EQ(p.elements[0].type, TIME_MONTH);
    EXPECT_EQ(p.elements[0].width, 2);
    EXPECT_EQ(p.elements[3].type, TIME_MINUTE);
}

TEST_F(TimePatternTest, HundredthsFollowTheInputDecimalCharacter) {
    mTimePattern p;
    ASSERT_TRUE(mParsePatternText("h:mm:ss.ss", locale, p));
    EXPECT_EQ(p.elements[3].type, TIME_HUNDREDTHS);
    mSetInputDecimal(',');
    EXPECT_FALSE(mParsePatternText("h:mm:ss.ss", locale, p));
    EXPECT_TRUE(mParsePatternText("h:mm:ss,ss", locale, p));
}

TEST_F(TimePatternTest, LocaleDesignatorsGiveStylesEightToEleven) {
    mTimePatternLocale german{"VORM.", "NACHM.", "vorm.", "nachm.", false};
    mTimePattern p;
    ASSERT_TRUE(mParsePatternText("h:mm VORM./NACHM.", german, p));
    EXPECT_EQ(p.amPmStyle, 8);
    EXPECT_EQ(mBuildPatternText(p, german), "h:mm VORM./NACHM.");
    ASSERT_TRUE(mParsePatternText("h:mmvorm./nachm.", german, p));
    EXPECT_EQ(p.amPmStyle, 11);
    EXPECT_FALSE(mParsePatternText("h:mm VORM.", german, p));
}

TEST_F(TimePatternTest, TooLongTextIsInvalid) {
    std::string text = "m/d/yy" + std::string(80, ' ');
    mTimePattern p;
    EXPECT_FALSE(mParsePatternText(text.c_str(), locale, p));
    EXPECT_FALSE(mParsePatternText(nullptr, locale, p));
}

TEST_F(TimePatternTest, PackingAndUnpackingReproducesTheCanonicalText) {
    const char* patterns[] = {"m/d/yy h:mm:ss AM/PM",
                              "dd-mmm-yyyy hh:mm:ss.ss",
                              "yyyyWkww",
                              "qQyyyy",
                              "mmmm-yy",
                              "h:mma/p",
                              "d.m.yy",
                              "yyyy/mm/dd h:mm"};
    for (const char* text : patterns) {
        mTimePattern p;
        ASSERT_TRUE(mParsePatternText(text, locale, p)) << text;
        mTimePackedFormat packed = mPackPattern(p);
        mTimePattern back = mUnpackPattern(packed);
        EXPECT_EQ(mBuildPatternText(back, locale), mBuildPatternText(p, locale)) << text;
        EXPECT_EQ(mPackPattern(back), packed) << text;
    }
}

TEST_F(TimePatternTest, PackedFieldsSitWhereFilesKeepThem) {
    mTimePattern p;
    ASSERT_TRUE(mParsePatternText("m/d/yy h:mm:ss AM/PM", locale, p));
    mTimePackedFormat packed = mPackPattern(p);
    // 6 elements, 12-hour; month(4,1) day(9,1) year(1,2) hour type 10 in bits 28-31
    EXPECT_EQ(packed.words[0],
              6u | (4u << 4) | (1u << 8) | (9u << 12) | (1u << 16) | (1u << 20) | (2u << 24) | (10u << 28));
    EXPECT_EQ(packed.words[1], 1u | (11u << 4) | (2u << 8) | (12u << 12) | (2u << 16));
    EXPECT_EQ(packed.words[2], UINT4('/') | (UINT4(':') << 16));
}

TEST_F(TimePatternTest, UnpackingAnyWordsStaysInBounds) {
    mTimePackedFormat packed;
    packed.words[0] = 0xFFFFFFFFu;
    packed.words[1] = 0xFFFFFFFFu;
    packed.words[2] = 0xFFFFFFFFu;
    mTimePattern p = mUnpackPattern(packed);
    EXPECT_EQ(p.count, 7);
    mTimePattern parsed;
    EXPECT_FALSE(mParsePatternText(mBuildPatternText(p, locale).c_str(), locale, parsed));
}

} // namespace
