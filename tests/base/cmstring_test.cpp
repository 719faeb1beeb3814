#include "base/cmstring.h"
#include "base/resource_text.h"
#include "base/string_manip.h"
#include "base/wide_text.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Shows the text when a comparison fails.
static void PrintTo(const CmString& s, std::ostream* os) {
    *os << '"' << s.str() << '"';
}

namespace {

std::vector<std::string> simpleTokens(const CmString& line, const char* delimiters) {
    std::vector<std::string> out;
    CmString token;
    bool restart = true;
    while (line.mGetToken(delimiters, token, restart)) {
        out.push_back(token.str());
        restart = false;
    }
    return out;
}

TEST(CmStringTest, SimpleTokensSkipRepeatedDelimiters) {
    CmString line(",a,,b");
    EXPECT_EQ(simpleTokens(line, ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(line.mGetTokenPosition(), 0);
    EXPECT_EQ(simpleTokens(CmString(" ,, "), " ,"), std::vector<std::string>{});
    EXPECT_EQ(simpleTokens(CmString("one two\tthree"), " \t"),
              (std::vector<std::string>{"one", "two", "three"}));
}

TEST(CmStringTest, QuotedTokensKeepDelimitersInsideQuotes) {
    CmString line("a \"b,c\" d");
    CmString token;
    std::vector<std::string> got;
    for (bool restart = true; line.mGetToken(" ,", token, "\"", false, true, false, restart); restart = false)
        got.push_back(token.str());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b,c", "d"}));

    got.clear();
    for (bool restart = true; line.mGetToken(" ,", token, "\"", false, false, false, restart);
         restart = false)
        got.push_back(token.str());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "\"b,c\"", "d"}));
}

TEST(CmStringTest, SimpleModeOfTheQuotedFormRemovesQuotes) {
    CmString line("  'x' y");
    CmString token;
    EXPECT_TRUE(line.mGetToken(" ", token, "'", true, true, true, true));
    EXPECT_EQ(token, "x");
    EXPECT_TRUE(line.mGetToken(" ", token, "'", true, true, true, false));
    EXPECT_EQ(token, "y");
    EXPECT_FALSE(line.mGetToken(" ", token, "'", true, true, true, false));
}

TEST(CmStringTest, CopiesCarryTheTokenPosition) {
    CmString line("a b c");
    CmString token;
    line.mGetToken(" ", token, true);
    CmString copy = line;
    copy.mGetToken(" ", token, false);
    EXPECT_EQ(token, "b");
}

TEST(CmStringTest, Trimming) {
    struct Case {
        const char* text;
        const char* leading;
        const char* trailing;
        const char* both;
    };
    const Case cases[] = {
        {" \tab \n", "ab \n", " \tab", "ab"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"\nab", "\nab", "\nab", "\nab"}, // a line feed is not a leading blank
    };
    for (const auto& c : cases) {
        CmString a(c.text), b(c.text), d(c.text);
        a.mTrimLeadingBlanks();
        b.mTrimTrailingBlanks();
        d.mTrimLeadingAndTrailingBlanks();
        EXPECT_EQ(a, c.leading);
        EXPECT_EQ(b, c.trailing);
        EXPECT_EQ(d, c.both);
    }
}

TEST(CmStringTest, NumberConversions) {
    CmString s;
    EXPECT_EQ(s.mNumToString(255, 16), 2);
    EXPECT_EQ(s, "ff");
    s.mNumToString(-12, 10);
    EXPECT_EQ(s, "-12");
    s.mNumToString(-1, 16);
    EXPECT_EQ(s, "ffffffff");
    s.mNumToString(5, 2);
    EXPECT_EQ(s, "101");
    s.mNumToString(2.5);
    EXPECT_EQ(s, "2.5");
    s.mNumToString(1e20);
    EXPECT_EQ(s, "1e+20");
    s.mNumToString(3.14159265, 3);
    EXPECT_EQ(s, "3.14");
    s.mNumToString(100.0, 3);
    EXPECT_EQ(s, "100");

    struct IntCase {
        const char* text;
        bool ok;
        LONG32 value;
    };
    const IntCase ints[] = {{" 42 ", true, 42},
                            {"-7", true, -7},
                            {"+7", true, 7},
                            {"2147483647", true, 2147483647},
                            {"-2147483648", true, INT32_MIN},
                            {"2147483648", false, 0},
                            {"1 2", false, 0},
                            {"", false, 0},
                            {"-", false, 0},
                            {"12-3", false, 0},
                            {"0x10", false, 0}};
    for (const auto& c : ints) {
        LONG32 v = 99;
        EXPECT_EQ(CmString(c.text).mStringToNum(&v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
    double d = 0;
    EXPECT_TRUE(CmString(" 2.5e1xyz").mStringToNum(&d));
    EXPECT_EQ(d, 25);
    EXPECT_TRUE(CmString("abc").mStringToNum(&d));
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(CmString(" \t").mStringToNum(&d));
}

TEST(CmStringTest, NumbersAreWrittenInEnglishWhateverTheLocale) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    CmString s;
    s.mNumToString(2.5);
    double d = 0;
    bool ok = CmString("1.25").mStringToNum(&d);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(s, "2.5");
    EXPECT_TRUE(ok);
    EXPECT_EQ(d, 1.25);
}

TEST(CmStringTest, ReplaceChars) {
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        LONG32 count;
        bool shrink;
        const char* result;
        LONG32 replaced;
    };
    const Case cases[] = {
        {"ab ab", "ab", "xyz", -1, false, "xyz xyz", 2}, {"ab ab", "ab", "xyz", 1, false, "xyz ab", 1},
        {"ab ", "ab", "xyz", -1, false, "xyz ", 1},      {"abcabc", "abc", "x", -1, false, "x  x  ", 2},
        {"abcabc", "abc", "x", -1, true, "xx", 2},       {"abcabc", "abc", "x", 1, true, "xabc", 1},
        {"a.b.c", ".", ",", -1, false, "a,b,c", 2},      {"aaa", "a", "aa", -1, false, "aaaaaa", 3},
        {"abc", "z", "y", -1, false, "abc", 0},
    };
    for (const auto& c : cases) {
        CmString s(c.text);
        EXPECT_EQ(s.mReplaceChars(c.find, c.with, c.count, c.shrink), c.replaced) << c.text;
        EXPECT_EQ(s, c.result) << c.text << " " << c.find << "->" << c.with;
    }
}

TEST(CmStringTest, BadCountsAreReported) {
    ksxtest::BoxRecorder boxes;
    CmString s("ab");
    EXPECT_EQ(s.mReplaceChars("a", "b", 0, false), 0);
    s.mConcatenate('x', 0);
    EXPECT_EQ(s, "ab");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[0].text.find("i4ToDo > 0 || i4ToDo == -1"), std::string::npos);
    EXPECT_NE(boxes.boxes[1].text.find("i4RepeatCount > 0"), std::string::npos);
    s.mConcatenate('x', 2);
    EXPECT_EQ(s, "abxx");
}

TEST(CmStringTest, SearchAndEdit) {
    CmString s("  abab  ");
    EXPECT_EQ(s.mGetFirstNonBlank(), 2);
    EXPECT_EQ(s.mGetLastNonBlank(), 5);
    EXPECT_EQ(CmString("   ").mGetFirstNonBlank(), -1);
    EXPECT_EQ(s.mReverseFind("ab"), 4);
    EXPECT_EQ(s.mReverseFind("zz"), -1);
    EXPECT_EQ(CmString("aaaa").mNumberOfOccurrences("aa", true), 3);
    EXPECT_EQ(CmString("aaaa").mNumberOfOccurrences("aa", false), 2);
    CmString r("a-b-c");
    r.mRemoveChars('-', false);
    EXPECT_EQ(r, "a b c");
    r.mRemoveChars(' ', true);
    EXPECT_EQ(r, "abc");
    CmString np("a\tb\x01");
    np.mReplaceNonPrintableChars();
    EXPECT_EQ(np, "a b ");
    CmString t("abcdef");
    t.mTruncate(3);
    EXPECT_EQ(t, "abc");
    t.mTruncate(10);
    EXPECT_EQ(t, "abc");
    EXPECT_EQ(t.Left(2), "ab");
    EXPECT_EQ(t.Right(2), "bc");
    EXPECT_EQ(t.Mid(1), "bc");
    EXPECT_EQ(CmString('x', 3), "xxx");
    EXPECT_EQ(t.mGetStorageSize(), 7u);
}

TEST(CmStringTest, FormatJustifiesWithinTheWidth) {
    struct Case {
        const char* text;
        LONG32 width, flags;
        bool keep;
        const char* result;
    };
    const Case cases[] = {
        {"  ab", 6, FMT_LEFT | FMT_PAD, false, "ab    "},
        {"ab", 6, FMT_RIGHT, false, "    ab"},
        {"ab  ", 6, FMT_RIGHT, false, "    ab"}, // right-justified in its own length, then prefixed
        {"ab", 7, FMT_CENTER | FMT_PAD, false, "  ab   "},
        {" ab ", 8, FMT_CENTER, false, "  ab"},
        {"abc", 2, FMT_RIGHT | FMT_PAD, false, "abc"},
        {"ab", 4, FMT_UPPER | FMT_PAD, false, "AB  "},
        {"", 3, FMT_PAD, false, "   "},
    };
    for (const auto& c : cases) {
        CmString s(c.text);
        s.mFormat(c.width, c.flags, c.keep);
        EXPECT_EQ(s, c.result) << '"' << c.text << "\" " << c.flags;
    }
}

TEST(CmStringTest, LoadStringAndResourceBuffers) {
    CmString s(20056);
    EXPECT_EQ(s, "13.20");
    CmString keep("x");
    EXPECT_FALSE(keep.mLoadString(999999));
    EXPECT_EQ(keep, "x");

    char* first = mGetStringPointer(20048);
    EXPECT_STREQ(first, "True");
    for (int i = 0; i < 31; ++i)
        EXPECT_NE(mGetStringPointer(20049), first);
    EXPECT_EQ(mGetStringPointer(999999), first); // the 33rd call reuses the first buffer
    EXPECT_STREQ(first, "");

    char buffer[3];
    EXPECT_TRUE(mGetString(20049, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Fa");
    EXPECT_FALSE(mGetString(999999, buffer, sizeof buffer));
}

TEST(WideTextTest, RoundTripThroughWindows1252) {
    const char text[] = "Caf\xE9 \x80 x";
    char16_t wide[16];
    ConvertStringToW(text, wide);
    EXPECT_EQ(std::u16string(wide), u"Caf\u00e9 \u20ac x");
    char back[16];
    ConvertStringToA(wide, back);
    EXPECT_STREQ(back, text);

    char16_t w3[3] = {1, 1, 1};
    mCharToWChar("abc", w3, 3);
    EXPECT_EQ(std::u16string(w3, 3), u"abc"); // not terminated when the text fills it
    char16_t w4[4];
    mCharToWChar("ab", w4, 4);
    EXPECT_EQ(std::u16string(w4), u"ab");

    char small[4];
    mWCharToChar(u"\u4e2dabcdef", small, sizeof small);
    EXPECT_STREQ(small, "?ab");
}

} // namespace
