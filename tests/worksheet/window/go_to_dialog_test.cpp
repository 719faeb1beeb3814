// The Go To dialog's readers of the column and row fields, on a worksheet with named columns (a
// constant named like a column must not be taken for one).
#include "app/startup/engine_reset.h"
#include "worksheet/access.h"
#include "worksheet/window/go_to_dialog.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GoToDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        const double c1[] = {1, 2};
        ASSERT_TRUE(mSetNumericCells(1, 1, 2, c1));
        ASSERT_TRUE(mSetNumericCells(7, 1, 2, c1));
        mSetVarLabel(COLUMN_VARIABLE, 7, "Dose level", 0, 0);
        mSetConstant(1, 0.5);
        mSetVarLabel(CONSTANT_VARIABLE, 1, "Rate", 0, 0);
    }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(GoToDialogTest, ColumnFieldTakesIdentifiersNumbersAndNames) {
    struct Case {
        const char* text;
        INT4 column; // 0: refused
        const char* message;
    };
    const std::string range = "Enter a column: C1 to C4000, or the name of a column.";
    const Case cases[] = {
        {"C5", 5, ""},
        {" c12 ", 12, ""},
        {"3", 3, ""},
        {"C4000", 4000, ""},
        {"dose level", 7, ""},
        {"'Dose level'", 7, ""},
        {"C4001", 0, range.c_str()},
        {"C0", 0, range.c_str()},
        {"", 0, range.c_str()},
        {"-2", 0, "There is no column named -2."},
        {"Rate", 0, "There is no column named Rate."},
        {"Nope", 0, "There is no column named Nope."},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(mReadGoToColumn(c.text, message), c.column) << c.text;
        if (c.column == 0) {
            EXPECT_EQ(message, c.message) << c.text;
        }
    }
}

TEST_F(GoToDialogTest, RowFieldTakesWholeNumbersFromOne) {
    const std::pair<const char*, INT4> cases[] = {
        {"1", 1}, {" 250 ", 250}, {"2147483647", 2147483647}, {"0", 0},  {"-3", 0}, {"2.5", 0},
        {"", 0},  {"x", 0},       {"2147483648", 0},          {"1e3", 0}};
    for (const auto& [text, row] : cases) {
        std::string message;
        EXPECT_EQ(mReadGoToRow(text, message), row) << text;
        EXPECT_EQ(message, row == 0 ? "Enter a row number of 1 or more." : "") << text;
    }
}

} // namespace
