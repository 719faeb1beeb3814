// Conversions of design values between units and the mixture row check.
#include "base/missing_value.h"
#include "doe/core/unit_conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitConversionsTest, MixtureUnits) {
    EXPECT_DOUBLE_EQ(mConvertMixtureUnits(0.5, UNITS_PROPORTIONS, UNITS_AMOUNTS, 10, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(mConvertMixtureUnits(5, UNITS_AMOUNTS, UNITS_PSEUDO, 10, 0.1, 0.3), (0.5 - 0.1) / 0.7);
    EXPECT_DOUBLE_EQ(mConvertMixtureUnits((0.5 - 0.1) / 0.7, UNITS_PSEUDO, UNITS_PROPORTIONS, 10, 0.1, 0.3),
                     0.5);
    EXPECT_EQ(mConvertMixtureUnits(0.1 + 1e-13, UNITS_PROPORTIONS, UNITS_PSEUDO, 1, 0.1, 0.3), 0.0);
    EXPECT_EQ(mConvertMixtureUnits(kMissingValue, UNITS_AMOUNTS, UNITS_PSEUDO, 10, 0.1, 0.3), kMissingValue);
}

TEST(UnitConversionsTest, FactorColumns) {
    CmDesignFactor text;
    text.text = true;
    text.lowText = "Low";
    text.highText = "High";
    FactorColumn words;
    words.words = {"low", "HIGH", "Low", "other"};
    EXPECT_EQ(mConvertFactorColumn(text, false, words, true).numbers, (std::vector<double>{-1, 1, -1, 1}));
    FactorColumn codes;
    codes.numbers = {-1, 1};
    EXPECT_EQ(mConvertFactorColumn(text, false, codes, false).words,
              (std::vector<std::string>{"Low", "High"}));
    CmDesignFactor numeric;
    numeric.low = 10;
    numeric.high = 20;
    FactorColumn values;
    values.numbers = {10, 15, 20, 17.5};
    EXPECT_EQ(mConvertFactorColumn(numeric, false, values, true).numbers,
              (std::vector<double>{-1, 0, 1, 0.5}));
    EXPECT_EQ(mConvertFactorColumn(numeric, false, mConvertFactorColumn(numeric, false, values, true), false)
                  .numbers,
              values.numbers);
    CmDesignFactor general;
    general.levelCount = 3;
    general.levelText = "5 10 20";
    FactorColumn levels;
    levels.numbers = {10, 5, 20};
    EXPECT_EQ(mConvertFactorColumn(general, true, levels, true).numbers, (std::vector<double>{2, 1, 3}));
    general.text = true;
    general.levelText = "Low \"Very high\"";
    FactorColumn generalWords;
    generalWords.words = {"very high", "low"};
    EXPECT_EQ(mConvertFactorColumn(general, true, generalWords, true).numbers, (std::vector<double>{2, 1}));
    EXPECT_EQ(mCodeTextProcessVariable(text, "LOW"), -1.0);
    EXPECT_EQ(mUncodeTextProcessVariable(text, 1.0), "High");
    // An empty cell is no level: it stays missing both ways.
    EXPECT_EQ(mCodeTextProcessVariable(text, " "), kMissingValue);
    EXPECT_EQ(mUncodeTextProcessVariable(text, kMissingValue), "");
}

TEST(UnitConversionsTest, MixtureRows) {
    INT4 component = -1;
    EXPECT_EQ(mCheckMixtureRow({0.3, 0.6999999999995}, {0, 0}, {1, 1}, 1.0, component), 0);
    EXPECT_EQ(mCheckMixtureRow({0.3, 0.699}, {0, 0}, {1, 1}, 1.0, component), 2);
    EXPECT_EQ(mCheckMixtureRow({0.3, 0.7}, {0.4, 0}, {1, 1}, 1.0, component), 1);
    EXPECT_EQ(component, 0);
}

} // namespace
