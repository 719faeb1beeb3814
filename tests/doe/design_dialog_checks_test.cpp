// Checks of the design dialogs' tables and questions about a design's factors.
#include "doe/core/design_dialog_checks.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignDialogChecksTest, ComponentBounds) {
    std::vector<double> low, high;
    INT4 row = -1, column = -1;
    EXPECT_TRUE(mCheckComponentBounds({"0.1", "0.2"}, {"0.6", "0.5"}, 1.0, low, high, row, column));
    EXPECT_EQ(low, (std::vector<double>{0.1, 0.2}));
    // Highs that sum exactly to the total leave a single point: refused like a smaller sum.
    EXPECT_FALSE(mCheckComponentBounds({"0.1", "0.2"}, {"0.5", "0.5"}, 1.0, low, high, row, column));
    mClearMessages();
    // The highs sum to 0.9, not above the total.
    EXPECT_FALSE(mCheckComponentBounds({"0.1", "0.2"}, {"0.4", "0.5"}, 1.0, low, high, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(mGetErrorCount(), 1);
    mClearMessages();
    // A low text of 17 digits: too long a number, row and low column.
    EXPECT_FALSE(
        mCheckComponentBounds({"0.1", "0.12345678901234567"}, {"0.5", "0.5"}, 1.0, low, high, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    mClearMessages();
    // A long text that is no number is refused as not numeric, and a high that is no number comes
    // before a low that is too long.
    struct Refusal {
        const char *lo, *hi;
        INT4 column;
        const char* message;
    };
    for (const Refusal& c :
         {Refusal{"0.1abcdefghijklmnop", "0.5", 2, "Component levels must be numeric."},
          Refusal{"0.12345678901234567", "x", 3, "Component levels must be numeric."},
          Refusal{"0.1", "0.12345678901234567", 3, "0.12345678901234... is too long a number."}}) {
        mClearMessages();
        ksxtest::BoxRecorder boxes;
        EXPECT_FALSE(mCheckComponentBounds({c.lo}, {c.hi}, 1.0, low, high, row, column))
            << c.lo << " " << c.hi;
        EXPECT_EQ(column, c.column) << c.lo << " " << c.hi;
        mFlushMessages();
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.lo << " " << c.hi;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
    mClearMessages();
    struct Case {
        const char *lo, *hi;
        INT4 column;
    };
    for (const Case& c : {Case{"x", "0.5", 2}, Case{"-0.1", "0.5", 2}, Case{"1.0", "0.5", 2},
                          Case{"0.1", "0", 3}, Case{"0.1", "1.5", 3}, Case{"0.5", "0.4", 3}}) {
        EXPECT_FALSE(mCheckComponentBounds({c.lo, "0"}, {c.hi, "1"}, 1.0, low, high, row, column))
            << c.lo << c.hi;
        EXPECT_EQ(column, c.column) << c.lo << " " << c.hi;
        mClearMessages();
    }
    // The lows must stay below the total.
    EXPECT_FALSE(mCheckComponentBounds({"0.5", "0.5"}, {"0.9", "0.9"}, 1.0, low, high, row, column));
    EXPECT_EQ(column, 2);
    mClearMessages();
}

TEST(DesignDialogChecksTest, ColumnNames) {
    INT4 index = -1;
    EXPECT_TRUE(mCheckColumnNames({"Temp", "Time", ""}, {"A", "B", "C"}, "factor", index));
    EXPECT_FALSE(mCheckColumnNames({"Temp", "temp"}, {"A", "B"}, "factor", index));
    EXPECT_EQ(index, 0);
    mClearMessages();
    EXPECT_FALSE(mCheckColumnNames({"Temp", "Ti'me"}, {"A", "B"}, "factor", index));
    EXPECT_EQ(index, 1);
}

TEST(DesignDialogChecksTest, FactorQuestions) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.factors.assign(3, CmDesignFactor{});
    d.factors[1].text = true;
    EXPECT_TRUE(mHasTextFactor(d));
    EXPECT_FALSE(mHasTextProcessVariable(d));
    EXPECT_EQ(mGetNumericFactorPosition(d, 2), 3);
    EXPECT_EQ(mGetNumericFactorPosition(d, 3), -1);
    d.mixtureTotals = {2.0, 1.0, 2.0};
    std::vector<double> totals;
    EXPECT_EQ(mGetDistinctTotals(d, totals), 1.5);
    EXPECT_EQ(totals, (std::vector<double>{1.0, 2.0}));
    // a mixture of 3 components (C5 to C7) with 2 process variables (C8, C9)
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_SIMPLEX_LATTICE;
    d.processVariables.assign(2, CmDesignFactor{});
    std::vector<std::string> names;
    std::vector<INT4> columns;
    mGetProcessVarNamesAndColumns(d, names, columns);
    EXPECT_EQ(names, (std::vector<std::string>{"X1", "X2"}));
    EXPECT_EQ(columns, (std::vector<INT4>{8, 9}));
}

} // namespace
