// The design utilities: letters, run counts, resolutions, level counts and coded values.
#include "doe/core/design_utilities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DesignUtilitiesTest, FactorLettersAndTheirIndices) {
    EXPECT_EQ(mGetFactorLetter(0), "A");
    EXPECT_EQ(mGetFactorLetter(8), "J");
    EXPECT_EQ(mGetFactorLetter(24), "Z");
    EXPECT_EQ(mGetFactorLetter(25), "aa");
    EXPECT_EQ(mGetFactorLetter(33), "jj");
    EXPECT_EQ(mGetFactorLetter(49), "zz");
    EXPECT_EQ(mGetFactorLetter(19, true), "U"); // mixture components skip T
    EXPECT_EQ(mGetFactorLetter(8, true), "I");
    struct Case {
        const char* text;
        INT4 index;
    };
    for (const Case& c : {Case{"A", 1}, Case{"J", 9}, Case{"z", 25}, Case{"AA", 26}, Case{"jj", 34},
                          Case{"ZZ", 50}, Case{"ABC", 0}, Case{"", 0}, Case{"1", 0}})
        EXPECT_EQ(mLetterToFactorIndex(c.text), c.index) << c.text;
    EXPECT_EQ(mFormatXName(3), "X3");
}

TEST(DesignUtilitiesTest, NamesThatNeedQuotes) {
    for (const char* name : {"1st", "Temp rate", "C12", "k3", "M1"})
        EXPECT_TRUE(mNeedsQuotes(name)) << name;
    for (const char* name : {"Temp", "C", "C1a", "Km", ""})
        EXPECT_FALSE(mNeedsQuotes(name)) << name;
}

// The first suffix that names `count` free names in a row moves past each used name; it gives up
// at 10,000.
TEST(DesignUtilitiesTest, FreeNameSuffixes) {
    struct Case {
        std::set<std::string> used;
        INT4 count, suffix;
    };
    const Case cases[] = {
        {{"X1", "X4"}, 3, 5}, {{"X1", "X4"}, 2, 2}, {{"X2"}, 1, 1}, {{}, 3, 1}, {{"Y1"}, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            mFindFreeNameSuffix("X", c.count, [&c](const std::string& n) { return c.used.count(n) > 0; }),
            c.suffix)
            << c.count;
    EXPECT_EQ(mFindFreeNameSuffix("X", 2, [](const std::string&) { return true; }), 10000);
}

// A block of free variables goes after the last one in use unless it would come within one of the
// limit from there: then into the first gap large enough between used ones, if there is one.
TEST(DesignUtilitiesTest, FreeGaps) {
    struct Case {
        const char* what;
        std::set<INT4> used;
        INT4 count, limit;
        bool fromOne;
        INT4 after;
    };
    std::set<INT4> gapsOfThree = {3998};
    for (INT4 n = 1; n <= 3997; n += 4)
        gapsOfThree.insert(n);
    const Case cases[] = {
        {"none used", {}, 5, 4000, false, 0},
        {"after the last", {1, 2, 3}, 5, 4000, false, 3},
        {"C3998: the first gap of five", {1, 2, 9, 10, 3998}, 5, 4000, false, 2},
        {"C3998: no gap of five", gapsOfThree, 5, 4000, false, 3998},
        {"C3998: gaps of three hold three", gapsOfThree, 3, 4000, false, 1},
        {"within one of the limit already", {1, 7, 8, 3994}, 5, 4000, false, 1},
        {"one more room: after the last", {1, 7, 8, 3993}, 5, 4000, false, 3993},
        {"a gap before the first used one counts from one", {6, 8, 100}, 5, 100, true, 0},
        {"but not for columns", {6, 8, 4000}, 5, 4000, false, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mFindFreeGap(c.count, c.limit, c.fromOne, [&c](INT4 n) { return c.used.count(n) > 0; }),
                  c.after)
            << c.what;
}

TEST(DesignUtilitiesTest, RunsAndResolutions) {
    EXPECT_EQ(mGetMinimumRuns(2, false), 4);
    EXPECT_EQ(mGetMinimumRuns(3, false), 4);
    EXPECT_EQ(mGetMinimumRuns(4, false), 8);
    EXPECT_EQ(mGetMinimumRuns(8, false), 16);
    EXPECT_EQ(mGetMinimumRuns(127, false), 128);
    EXPECT_EQ(mGetMinimumRuns(128, false), 0);
    EXPECT_EQ(mGetMinimumRuns(7, true), 8);
    EXPECT_EQ(mGetMinimumRuns(11, true), 12);
    EXPECT_EQ(mGetMinimumRuns(12, true), 16);
    EXPECT_EQ(mGetResolution(4, 16), 999);
    EXPECT_EQ(mGetResolution(5, 16), 5);
    EXPECT_EQ(mGetResolution(7, 8), 3);
    EXPECT_EQ(mGetResolution(8, 16), 4);
    EXPECT_EQ(mGetResolution(9, 16), 3);
    EXPECT_EQ(mGetResolution(9, 128), 6);
    EXPECT_EQ(mGetResolution(11, 128), 5);
    EXPECT_EQ(mGetResolution(4, 8), 4);
    EXPECT_EQ(mGetResolution(5, 12), 0);
}

TEST(DesignUtilitiesTest, RunCountsOfEachDesignType) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = 3;
    d.baseRuns = 8;
    d.replicates = 2;
    d.blocks = 2;
    d.centerPoints = 2;
    d.factors.assign(3, CmDesignFactor{});
    EXPECT_EQ(mGetDesignRunCount(d), 16 + 4);
    d.factors[0].text = true; // one text factor doubles the centre points
    EXPECT_EQ(mGetDesignRunCount(d), 16 + 8);
    d.foldOver = 1;
    EXPECT_EQ(mGetDesignRunCount(d), 32 + 8);
    EXPECT_EQ(mGetLevelCount(d), 3);
    d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.factorCount = 2;
    d.baseRuns = 13;
    d.centerPoints = 5;
    EXPECT_EQ(mGetDesignRunCount(d), 13);
    EXPECT_EQ(mGetLevelCount(d), 5);
    d.type = DESIGN_BOX_BEHNKEN;
    d.factorCount = 3;
    d.baseRuns = 15;
    d.centerPoints = 1;
    EXPECT_EQ(mGetDesignRunCount(d), 13);
    d.type = DESIGN_GENERAL_FULL;
    d.factorCount = 2;
    d.replicates = 2;
    d.factors.assign(2, CmDesignFactor{});
    d.factors[0].levelCount = 3;
    d.factors[1].levelCount = 4;
    EXPECT_EQ(mGetDesignRunCount(d), 24);
}

TEST(DesignUtilitiesTest, CodedProcessVariables) {
    CmDesignBlock d;
    CmDesignFactor p;
    p.low = 10;
    p.high = 20;
    d.processVariables = {p};
    EXPECT_EQ(mCodeFactorValue(d, 10, 0), -1.0);
    EXPECT_EQ(mCodeFactorValue(d, 15, 0), 0.0);
    EXPECT_DOUBLE_EQ(mCodeFactorValue(d, 17.5, 0), 0.5);
    EXPECT_DOUBLE_EQ(mUncodeFactorValue(d, 0.5, 0), 17.5);
    EXPECT_EQ(mFactorial(0), 1.0);
    EXPECT_EQ(mFactorial(5), 120.0);
    EXPECT_TRUE(mIsNearlyEqual(100.0, 100.0005));
    EXPECT_FALSE(mIsNearlyEqual(0.0, 1e-9));
}

} // namespace
