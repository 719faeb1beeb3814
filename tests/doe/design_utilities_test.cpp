// The design utilities: letters, run counts, resolutions, level counts and coded values.
#include "doe/core/design_utilities.h"

#include <gtest/gtest.h>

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
