#include "app/startup/engine_reset.h"
#include "base/cmstring.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VarNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mResetEngineState();
        mAddWorksheet(1);
        mGetCurrentWorksheet()->mGetVariable(1, COLUMN_VARIABLE)->mSetNameUnchecked(CmString("Weight"));
        mGetCurrentWorksheet()
            ->mGetVariable(2, COLUMN_VARIABLE)
            ->mSetNameUnchecked(CmString("A rather long column name"));
    }
    void TearDown() override {
        mDeleteWorkBook();
        mResetEngineState();
    }
    // Ends the line and gives its text.
    static std::string line() {
        mLineEnd();
        const auto& lines = mGetPendingOutput();
        return lines.empty() ? "<none>" : lines.back().text;
    }
};

TEST_F(VarNameTest, NameFieldsAndForms) {
    const struct {
        INT4 kind, number, width, flags;
        const char* text;
    } cases[] = {
        {COLUMN_VARIABLE, 1, 0, 0, "Weight"},
        {COLUMN_VARIABLE, 1, 10, 0, "Weight    "},
        {COLUMN_VARIABLE, 1, 10, PUTVAR_RIGHT, "    Weight"},
        {COLUMN_VARIABLE, 1, 11, PUTVAR_CENTRE, "  Weight   "},
        {COLUMN_VARIABLE, 1, 4, 0, "Weig"},
        {COLUMN_VARIABLE, 1, 8, PUTVAR_NUMBER_FORM, "C1      "},
        {COLUMN_VARIABLE, 2, 12, 0, "A rather    "}, // 8 characters unless long names
        {COLUMN_VARIABLE, 2, 30, PUTVAR_LONG, "A rather long column name     "},
        {COLUMN_VARIABLE, 2, 0, 0, "A rather long column name"}, // width 0 takes long names
        {COLUMN_VARIABLE, 3, 0, 0, "C3"},
        {COLUMN_VARIABLE, 3, 4, PUTVAR_BLANK_UNNAMED, "    "},
        {CONSTANT_VARIABLE, 7, 0, 0, "K7"},
        {MATRIX_VARIABLE, 2, 3, PUTVAR_RIGHT, " M2"},
        {9, 1, 3, 0, "   "}, // no such kind: a blank field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        mPutVarLabel(c.kind, c.number, 0, c.width, c.flags);
        mLinePutChar('|');
        EXPECT_EQ(line(), std::string(c.text) + "|");
    }
    mPutWorkVarLabel(CmVariableId(1, 1, COLUMN_VARIABLE), 0, 0);
    EXPECT_EQ(line(), "Weight");
}

TEST_F(VarNameTest, ByCaptionNamesEachByVariableWithItsValueInTheGroup) {
    g_StatementState.iByCount = 2;
    ByGroupTable table{{1, 3}, {1.0, 20.0, 2.0, kMissingValue}};
    mLinePutByCaption(2, 1, 2, table);
    EXPECT_EQ(line(), "Weight = 2  C3 = *");
    mLinePutByCaption(1, 2, 2, table);
    EXPECT_EQ(line(), "C3 = 20");
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(VarNameTest, NarrowOutputStartsANewLineBetweenEntries) {
    g_OutputState.iOutputWidth = 30;
    g_StatementState.iByCount = 2;
    ByGroupTable table{{1, 3}, {12345.0, 7.0}};
    mLinePutByCaption(1, 1, 2, table);
    mLineEnd();
    const auto& lines = mGetPendingOutput();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "Weight = 12345  "); // the two columns between entries
    EXPECT_EQ(lines.back().text, "C3 = 7");
}

TEST_F(VarNameTest, RangeOutsideTheByVariablesIsReportedAndNeverReadPast) {
    g_StatementState.iByCount = 1;
    ByGroupTable table{{1}, {4.0}};
    mLinePutByCaption(1, 0, 3, table);
    const auto& lines = mGetPendingOutput();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "* ASSERTION FAILED IN MODULE STREAM   AT LINE 208400");
    EXPECT_EQ(line(), "Weight = 4");
    EXPECT_EQ(mGetErrorCount(), 1);
    mLinePutByCaption(7, 1, 1, table); // a group the table does not have
    EXPECT_EQ(line(), "Weight = *");
}

} // namespace
