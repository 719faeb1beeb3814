#include "base/missing_checks.h"
#include "base/plain_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct TrimCase {
    std::string text;
    std::string blanks;
    std::string both;
    std::string right;
};

// Each case names the blanks; the default trims spaces only, so a tab or line end stays unless
// it is named.
TEST(PlainTextTest, TrimmedRemovesOnlyTheNamedBlanksAtTheEnds) {
    const TrimCase cases[] = {
        {"", " ", "", ""},
        {"   ", " ", "", ""},
        {"  a b  ", " ", "a b", "  a b"},
        {"\tx \t", " ", "\tx \t", "\tx \t"},
        {"\tx \t", " \t", "x", "\tx"},
        {" x\r\n", " \t", "x\r\n", " x\r\n"},
        {"x", " ", "x", "x"},
        {std::string("a\0b ", 4), " ", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(mTrimmed(c.text, c.blanks), c.both) << '"' << c.text << '"';
        EXPECT_EQ(mTrimmedRight(c.text, c.blanks), c.right) << '"' << c.text << '"';
    }
    EXPECT_EQ(mTrimmed("  spaces  "), "spaces");
    EXPECT_EQ(mTrimmedRight("  spaces  "), "  spaces");
}

TEST(PlainTextTest, UpperAsciiChangesOnlyAsciiLetters) {
    EXPECT_EQ(mUpperAscii("Mean of C1 = 2.5e-3; \xe9t\xe9"), "MEAN OF C1 = 2.5E-3; \xe9T\xe9");
    EXPECT_EQ(mUpperAscii(""), "");
}

// NaN is neither missing nor present: each test is a plain comparison with the missing code.
TEST(PlainTextTest, MissingAndPresentCompareWithTheMissingCode) {
    EXPECT_TRUE(mIsMissingValue(kMissingValue));
    EXPECT_TRUE(mIsMissingValue(INFINITY));
    EXPECT_FALSE(mIsMissingValue(1e30));
    EXPECT_FALSE(mIsMissingValue(NAN));
    EXPECT_TRUE(mIsPresentValue(-INFINITY));
    EXPECT_FALSE(mIsPresentValue(kMissingValue));
    EXPECT_FALSE(mIsPresentValue(NAN));
}

} // namespace
