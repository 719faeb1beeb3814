#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/memory.h"
#include "base/string_manip.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringManipTest, StripAndJustify) {
    char a[] = " \tab \n";
    EXPECT_EQ(mStripLeadingBlanks(a), 4);
    EXPECT_STREQ(a, "ab \n");
    EXPECT_EQ(mTrim(a), 2);
    EXPECT_STREQ(a, "ab");
    char r[] = "ab  ";
    mRightJustify(r);
    EXPECT_STREQ(r, "  ab");
    EXPECT_EQ(mLastNonblank("ab \t"), 2);
    EXPECT_EQ(mGetLastNonblank("ab \x14 "), 1);
    EXPECT_EQ(mGetLastNonblank("   "), -1);
}

TEST(StringManipTest, NullTextsAreReportedAndTreatedAsEmpty) {
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mLastNonblank(nullptr), 0);
    EXPECT_EQ(mStripLeadingBlanks(nullptr), 0);
    EXPECT_EQ(mUncomment("#", false, nullptr), 0);
    EXPECT_EQ(boxes.boxes.size(), 3u);
}

TEST(StringManipTest, FreeStringToNum) {
    struct Case {
        const char* text;
        bool result;
        LONG32 value;
    };
    const Case cases[] = {{" 12 ", true, 12},
                          {"0", false, 0},
                          {"12-3", true, 12},
                          {"", false, -1},
                          {"1a", false, -1},
                          {"-5", true, -5},
                          {"99999999999", true, INT32_MAX}};
    for (const auto& c : cases) {
        std::string buffer = c.text;
        LONG32 v = -1;
        EXPECT_EQ(mStringToNum(buffer.data(), &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(StringManipTest, UncommentCutsAtTheLeftmostUnquotedMarker) {
    struct Case {
        const char* line;
        const char* marker;
        bool anywhere;
        const char* result;
    };
    const Case cases[] = {
        {"x \"#\" y # z", "#", false, "x \"#\" y "},
        {"x \"#\" y # z", "#", true, "x \""},
        {"# all", "#", false, ""},
        {"a 'b # c' d", "#", false, "a 'b # c' d"},
        {"a -- b -- c", "--", false, "a "},
        {"plain", "#", false, "plain"},
    };
    for (const auto& c : cases) {
        std::string buffer = c.line;
        EXPECT_EQ(mUncomment(c.marker, c.anywhere, buffer.data()), static_cast<LONG32>(strlen(c.result)));
        EXPECT_STREQ(buffer.c_str(), c.result) << c.line;
        CmString line(c.line);
        mUncomment(c.marker, line, c.anywhere);
        EXPECT_EQ(line, c.result);
    }
}

std::vector<std::string> freeTokens(const char* text, const char* delimiter, bool anywhere,
                                    bool removeQuotes) {
    std::string line = text;
    std::vector<std::string> out;
    CmString token;
    while (mGetToken(delimiter, anywhere, removeQuotes, true, line.data(), token) > 0)
        out.push_back(token.str());
    return out;
}

TEST(StringManipTest, FreeTokensAreQuoteAware) {
    EXPECT_EQ(freeTokens("1..5", "..", false, true), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(freeTokens("..a..b", "..", false, true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(freeTokens("\"a,b\",c", ",", false, true), (std::vector<std::string>{"a,b", "c"}));
    EXPECT_EQ(freeTokens("\"a,b\",c", ",", true, false), (std::vector<std::string>{"\"a", "b\"", "c"}));
    EXPECT_EQ(freeTokens("'a,b',c", ",", false, true), (std::vector<std::string>{"'a,b'", "c"}));
    EXPECT_EQ(freeTokens("  x y", "", false, false), (std::vector<std::string>{"  x y"}));

    std::string line = "  first, second";
    ZHANDLE block = reinterpret_cast<ZHANDLE>(1);
    EXPECT_EQ(mGetToken(",", false, false, true, line.data(), &block), 5);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(mLock(block)), "first");
    mFree(block);
    EXPECT_STREQ(line.c_str(), " second");
    std::string empty;
    EXPECT_EQ(mGetToken(",", false, false, true, empty.data(), &block), 0);
    EXPECT_EQ(block, nullptr);
}

TEST(StringManipTest, ValidateNumberRange) {
    struct Case {
        const char* text;
        bool ok;
        double low, high;
    };
    const Case cases[] = {
        {"1..5", true, 1, 5},   {"5..1", false, 0, 0},     {"3", true, 3, 100},   {"1..*", true, 1, 10},
        {"0..5", false, 0, 0},  {"1..2..3", false, 0, 0},  {"a..2", false, 0, 0}, {"", false, 0, 0},
        {"2..11", false, 0, 0}, {" \"2\"..4", true, 2, 4},
    };
    for (const auto& c : cases) {
        double low = -1, high = 100;
        bool ok = mValidateNumberRange(c.text, 1, 10, "*", &low, &high);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(low, c.low) << c.text;
            EXPECT_EQ(high, c.high) << c.text;
        }
    }
}

TEST(StringManipTest, IsNumericKnowsNoMissingValue) {
    EXPECT_TRUE(mIsNumeric(" 1.5e2 "));
    EXPECT_FALSE(mIsNumeric("*"));
    EXPECT_FALSE(mIsNumeric("1,5"));
}

} // namespace
