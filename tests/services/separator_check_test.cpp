// The separator check: the engine's separators and the warning code for every pair of system
// separators, the warning's text, the change during a session and the warning switch.
#include "services/engine_support.h"
#include "services/separator_check.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

class SeparatorCheckTest : public ::testing::Test {
protected:
    void SetUp() override { mResetSeparatorCheck(); }
    void TearDown() override {
        mResetSeparatorCheck();
        mCheckSeparatorsWith(',', '.', true);
        mResetSeparatorCheck();
        mSeparatorWarningSwitch(1);
    }
    // The output list separator and the decimal separator (input and output alike); the
    // reader's list separator stays the blank.
    static std::pair<char, char> engineSeparators() {
        char list = 0, decimal = 0, inList = 0, outDecimal = 0;
        mGetOutputListSeparatorByRef(list);
        mGetInputDecimalByRef(decimal);
        mGetInputListSeparatorByRef(inList);
        mGetOutputDecimalByRef(outDecimal);
        EXPECT_EQ(inList, ' ');
        EXPECT_EQ(decimal, outDecimal);
        return {list, decimal};
    }
};

TEST_F(SeparatorCheckTest, EveryPairOfSystemSeparators) {
    struct Case {
        char list, decimal, engineList, engineDecimal;
        INT4 code;
    };
    const Case cases[] = {
        {',', ',', '.', ',', 289}, {',', '.', ',', '.', 0},   {',', '#', ',', '.', 276},
        {'.', ',', '.', ',', 0},   {'.', '.', ',', '.', 273}, {'.', '#', '.', ',', 292},
        {';', ',', ';', ',', 0},   {';', '.', ';', '.', 0},   {';', '#', ';', '.', 324},
        {'|', ',', '.', ',', 290}, {'|', '.', ',', '.', 274}, {'|', '#', ',', '.', 278},
    };
    for (const Case& c : cases) {
        mResetSeparatorCheck();
        EXPECT_EQ(mCheckSeparatorsWith(c.list, c.decimal, true), c.code) << c.list << c.decimal;
        EXPECT_EQ(engineSeparators(), std::make_pair(c.engineList, c.engineDecimal)) << c.list << c.decimal;
        const SeparatorChoice choice = mChooseSeparators(c.list, c.decimal);
        EXPECT_EQ(choice.badList, c.list == '|' ? '|' : 0);
        EXPECT_EQ(choice.badDecimal, c.decimal == '#' ? '#' : 0);
    }
}

TEST_F(SeparatorCheckTest, WarningTextFollowsTheBitsInOrder) {
    const std::string sameCharacter = mSeparatorWarningText(289, 0, 0);
    EXPECT_EQ(
        sameCharacter.find("Warning: the Windows Control Panel specifies that the Decimal Separator and the "
                           "List Separator are the same character."),
        0u);
    const size_t comma =
        sameCharacter.find("the comma ',' character will be used as the Decimal Separator and the "
                           "period");
    const size_t suppress = sameCharacter.find("You can suppress this warning");
    EXPECT_NE(comma, std::string::npos);
    EXPECT_LT(comma, suppress);
    // The offending characters stand in for both "%c" of their message.
    const std::string both = mSeparatorWarningText(2 | 4, '|', '#');
    EXPECT_NE(
        both.find("specifies the '|' character as the List Separator.  Kestrix cannot use the '|' character"),
        std::string::npos);
    EXPECT_NE(both.find("the '#' character as the Decimal Separator.  Kestrix cannot use the '#' character"),
              std::string::npos);
    EXPECT_LT(both.find("'|'"), both.find("'#'"));
}

TEST_F(SeparatorCheckTest, ChangesDuringASessionOnlyWarn) {
    mCheckSeparatorsWith(',', '.', true);
    EXPECT_EQ(mCheckSeparatorsWith(';', ',', false), 512);
    EXPECT_EQ(engineSeparators(), std::make_pair(',', '.'));
    // The same decimal separator: the list separator may still be chosen again.
    EXPECT_EQ(mCheckSeparatorsWith(';', '.', false), 0);
    EXPECT_EQ(engineSeparators(), std::make_pair(';', '.'));
}

TEST_F(SeparatorCheckTest, TheWarningShowsOnceAndOnlyWhenSwitchedOn) {
    ksxtest::BoxRecorder boxes;
    mCheckSeparatorsWith(',', ',', true);
    mSeparatorWarningSwitch(0);
    mShowSeparatorWarning();
    EXPECT_TRUE(boxes.boxes.empty());
    mSeparatorWarningSwitch(1);
    mShowSeparatorWarning();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    EXPECT_EQ(boxes.boxes[0].text, mSeparatorWarningText(289, 0, 0));
    mShowSeparatorWarning();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(mGetSeparatorWarningCode(), 0);
    // A change during the session warns with the one message about it.
    mCheckSeparatorsWith(',', '.', false);
    mShowSeparatorWarning();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text.find("You have changed the Decimal Separator"), 0u);
}

} // namespace
