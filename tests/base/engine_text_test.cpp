#include "base/engine_text.h"
#include "base/fstring.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(FStringTest, GetCutsToTheBufferAndTrims) {
    char field[] = "ABCDEFG";
    FSTRING f{field, 7};
    char buffer[5];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(mFStringGet(f, 7, buffer, 5, false), buffer);
    EXPECT_STREQ(buffer, "ABCD");

    char padded[] = "AB   ";
    char out[16];
    mFStringGet(FSTRING{padded, 5}, 5, out, sizeof out, true);
    EXPECT_STREQ(out, "AB");
    mFStringGet(FSTRING{padded, 5}, 5, out, sizeof out, false);
    EXPECT_STREQ(out, "AB   ");
    mFStringGet(FSTRING{padded, 5}, 0, out, sizeof out, false);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(mFStringGet(f, 7, nullptr, 5, false), nullptr);
    EXPECT_EQ(mFStringGet(f, 7, out, 0, false), nullptr);
}

TEST(FStringTest, AllocSetAndFree) {
    FSTRING f = mFStringAlloc("xy", 4);
    ASSERT_NE(f.text, nullptr);
    EXPECT_EQ(std::string(f.text, 4), "xy  ");
    mFStringSet(f, 4, "abc");
    EXPECT_EQ(std::string(f.text, 4), "abc ");
    mFStringSetBytes(f, 4, "\0\1", 2);
    EXPECT_EQ(std::string(f.text, 4), std::string("\0\1  ", 4));
    char raw[4];
    mFStringGetBytes(f, 0, raw, 3);
    EXPECT_EQ(std::string(raw, 3), std::string("\0\1 ", 3));
    mFStringFree(f);

    FSTRING none = mFStringAlloc(nullptr, 0);
    ASSERT_NE(none.text, nullptr);
    EXPECT_EQ(none.text[0], ' ');
    mFStringFree(none);
}

TEST(FStringTest, OverlongSetIsReportedAndCut) {
    ksxtest::BoxRecorder boxes;
    char field[3];
    mFStringSet(FSTRING{field, 3}, 3, "abcdef", true);
    EXPECT_EQ(std::string(field, 3), "abc");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("fiFStrMaxSize >= mStrLen( ptCString )"), std::string::npos);
    mFStringSet(FSTRING{field, 3}, 3, "abcdef", false);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(EngineTextTest, NCopyTerminatesOnlyShorterSources) {
    char dest[8];
    std::memset(dest, 'x', sizeof dest);
    mStrNCopy(dest, "abc", 3);
    EXPECT_EQ(dest[3], 'x'); // not terminated
    mStrNCopy(dest, "ab", 5);
    EXPECT_EQ(std::string(dest, 6), std::string("ab\0\0\0x", 6));
    mStrNCopy(dest, nullptr, 5);
    EXPECT_EQ(dest[0], '\0');
}

TEST(EngineTextTest, NullPointersAreReportedWithTheirNames) {
    ksxtest::BoxRecorder boxes;
    char buffer[8] = "a";
    struct Case {
        bool failed;
        const char* name;
    };
    const Case cases[] = {
        {mStrCopy(nullptr, "a") == nullptr, "ptDest"}, {mStrCopy(buffer, nullptr) == nullptr, "ptSource"},
        {mStrCat(nullptr, "a") == nullptr, "ptBase"},  {mStrCat(buffer, nullptr) == nullptr, "ptAdd"},
        {mStrNCat(buffer, "a", 0) == nullptr, "i4N"},  {mStrLen(nullptr) == 0, "ptString"},
        {mStrUpper(nullptr) == nullptr, "ptString"},   {mStrNCopy(nullptr, "a", 1) == nullptr, "ptDest"},
    };
    ASSERT_EQ(boxes.boxes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(cases[i].failed) << cases[i].name;
        EXPECT_NE(boxes.boxes[i].text.find(std::string("\n\n") + cases[i].name + "\n"), std::string::npos)
            << boxes.boxes[i].text;
        EXPECT_NE(boxes.boxes[i].text.find("engine_text_test.cpp"), std::string::npos);
    }
}

TEST(EngineTextTest, CatAndNCat) {
    char buffer[16] = "ab";
    mStrCat(buffer, "cd");
    mStrNCat(buffer, "efgh", 2);
    EXPECT_STREQ(buffer, "abcdef");
    mStrNCat(buffer, "x", 10);
    EXPECT_STREQ(buffer, "abcdefx");
}

TEST(EngineTextTest, ComparisonsAreByteWiseAndCaseFoldingCoversLatinLetters) {
    struct Case {
        const char* a;
        const char* b;
        int exact, ignoring;
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0},   {"abc", "ABC", 1, 0},   {"a", "b", -1, -1},
        {"B", "a", -1, 1},      {"ab", "abc", -1, -1},  {"\xE9t\xE9", "\xC9T\xC9", 1, 0},
        {"\x9A", "\x8A", 1, 0}, {"\xFF", "\x9F", 1, 0}, {"", nullptr, 0, 0},
        {"a_", "aB", 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(mStrCompare(c.a, c.b)), c.exact) << c.a;
        EXPECT_EQ(sign(mStrCompareIgnore(c.a, c.b)), c.ignoring) << c.a;
    }
    EXPECT_EQ(mStrNCompare("abcX", "abcY", 3), 0);
    EXPECT_NE(mStrNCompare("abcX", "abcY", 4), 0);
    EXPECT_EQ(mStrNCompareIgnore("ABcX", "abCY", 3), 0);
    EXPECT_EQ(mStrCompareIgnore("true", 20048), 0);
    EXPECT_EQ(mStrNCompare("Fal", 20049, 3), 0);
    EXPECT_EQ(mStrNCompareIgnore("fAL", 20049, 3), 0);
    EXPECT_NE(mStrCompare("true", 20048), 0);
}

TEST(EngineTextTest, CharacterClasses) {
    EXPECT_TRUE(mIsSpace(' ') && mIsSpace('\t') && mIsSpace('\r') && mIsSpace('\v'));
    EXPECT_FALSE(mIsSpace('\xA0'));
    EXPECT_FALSE(mIsSpace('x'));
    EXPECT_TRUE(mIsGraph('\x80') && mIsGraph('!'));
    EXPECT_FALSE(mIsGraph(' '));
    EXPECT_TRUE(mIsPrint(' ') && mIsPrint('\xFF'));
    EXPECT_FALSE(mIsPrint('\x7F') || mIsPrint('\x1F'));
    EXPECT_TRUE(mIsCharAlpha('\xE9') && mIsCharLower('\xE9') && mIsCharUpper('\xC9'));
    EXPECT_FALSE(mIsCharAlpha('\xD7') || mIsCharAlpha('1'));
    EXPECT_TRUE(mIsCharAlphaNumeric('7'));
    EXPECT_TRUE(mIsCharDigit('0') && !mIsCharDigit('a'));
    EXPECT_EQ(mToUpper('\xE9'), '\xC9');
    EXPECT_EQ(mToLower('\x8C'), '\x9C');
    EXPECT_EQ(mToUpper('\xDF'), '\xDF');
    EXPECT_TRUE(mIsCharColumnAbbr('c') && mIsCharMatrixAbbr('M') && mIsCharKonstantAbbr('k'));
    EXPECT_FALSE(mIsCharColumnAbbr('x'));
    char text[] = "Gr\xFC\xDF"
                  "e";
    EXPECT_STREQ(mStringToUpper(text), "GR\xDC\xDF"
                                       "E");
    EXPECT_EQ(mStringToLower(nullptr), nullptr);
}

TEST(EngineTextTest, PunctuationDefaultsAndSetters) {
    EXPECT_EQ(mGetInputDecimal(), '.');
    EXPECT_EQ(mGetOutputDecimal(), '.');
    EXPECT_EQ(mGetInputListSeparator(), ' ');
    EXPECT_EQ(mGetOutputListSeparator(), ',');
    mSetOutputDecimal(',');
    mSetOutputListSeparator(';');
    EXPECT_EQ(mGetOutputDecimal(), ',');
    EXPECT_EQ(mGetOutputListSeparator(), ';');
    mResetNumberPunctuation();
    EXPECT_EQ(mGetOutputDecimal(), '.');
}

} // namespace
