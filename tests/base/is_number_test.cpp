#include "base/engine_text.h"
#include "base/is_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class IsNumberTest : public ::testing::Test {
protected:
    void TearDown() override { mResetNumberPunctuation(); }
};

struct Accepted {
    const char* text;
    double value;
};

TEST_F(IsNumberTest, ReadsNumbers) {
    const Accepted cases[] = {
        {"12", 12},         {"-.5", -0.5},      {"1.", 1},        {"1.5E3", 1500},
        {"3e+", 3},         {".5D-2", 0.005},   {"  7 \t\n", 7},  {"\t-12.25", -12.25},
        {"+4", 4},          {"007", 7},         {"0.1", 0.1},     {"1e-5", 1e-5},
        {"2.5d2", 250},     {"-0", 0},          {"1E299", 1e299}, {"123456789012", 123456789012.0},
        {"0.000001", 1e-6}, {"5E-300", 5e-300},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_TRUE(mIsNumber(c.text, &v, nullptr, false, true)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST_F(IsNumberTest, RejectsNonNumbersAndLeavesResultUntouched) {
    const char* cases[] = {"+.5", "1E",  "1E-",   "E5",     "1,000", "1 2",   "--1", "7x",
                           "",    "   ", "1E400", "1E-400", "0E400", "1.2.3", "+-1", "1e5.5",
                           ".",   "-",   "+",     "*1*",    "1*",    "1e+-2"};
    for (const char* text : cases) {
        double v = 42;
        EXPECT_FALSE(mIsNumber(text, &v, nullptr, false, true)) << '"' << text << '"';
        EXPECT_EQ(v, 42) << text;
    }
    EXPECT_FALSE(mIsNumber(nullptr, nullptr, nullptr, false, true));
}

TEST_F(IsNumberTest, StarIsMissingOnlyWhenAsked) {
    double v = 0;
    EXPECT_TRUE(mIsNumber("*", &v, nullptr, false, true));
    EXPECT_EQ(v, kMissingValue);
    v = 0;
    EXPECT_TRUE(mIsNumber(" *12 ", &v, nullptr, false, true));
    EXPECT_EQ(v, kMissingValue);
    v = 0;
    EXPECT_FALSE(mIsNumber("*", &v, nullptr, false, false));
    EXPECT_EQ(v, 0);
    uint64_t bits;
    std::memcpy(&bits, &kMissingValue, sizeof bits);
    EXPECT_EQ(bits, 0x462F2A2831AE5ED5u);
}

TEST_F(IsNumberTest, MissingTextMatchesTheUntrimmedText) {
    double v = 0;
    EXPECT_TRUE(mIsNumber("NA", &v, "NA", true, true));
    EXPECT_EQ(v, kMissingValue);
    EXPECT_FALSE(mIsNumber(" NA", &v, "NA", true, true));
    EXPECT_FALSE(mIsNumber("NA", &v, "NA", false, true));
}

TEST_F(IsNumberTest, InputDecimalCommaAndFullStopBothRead) {
    mSetInputDecimal(',');
    double a = 0, b = 0;
    EXPECT_TRUE(mIsNumber("1,5", &a, nullptr, false, true));
    EXPECT_TRUE(mIsNumber("1.5", &b, nullptr, false, true));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 1.5);
}

TEST_F(IsNumberTest, OverlongMantissaIsNoNumber) {
    std::string digits(400, '9');
    double v = 1;
    EXPECT_FALSE(mIsNumber(digits.c_str(), &v, nullptr, false, true));
    EXPECT_EQ(v, 1);
}

} // namespace
