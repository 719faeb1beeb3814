// Engine variable names: output fields, lookup by name, names given by commands with their
// checks, the duplicate-name box and the change notice.
#include "app/startup/engine_reset.h"
#include "dde/dde_exchange.h"
#include "services/ksx_message.h"
#include "tests/support/box_recorder.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ksxtest {
namespace {

const VariableStoreCalls s_storeCalls = g_VariableStoreCalls;

class EngineNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        g_VariableStoreCalls = s_storeCalls;
        mDDEClearColumnMarks();
        mAddWorksheet(1);
    }
    void TearDown() override { mResetEngineState(); }

    static void name(INT4 kind, INT4 number, const char* text) {
        ASSERT_EQ(mSetVarLabel(kind, number, text, 0, 0), 1);
    }
    static std::string field(INT4 kind, INT4 number, INT4 width, INT4 form, INT4 justification) {
        std::string out(static_cast<size_t>(width), '?');
        INT4 length = 0;
        mGetVarNameField(kind, number, out.data(), width, form, justification, length);
        return out;
    }
    static bool queued(INT4 id) { return g_MessageCollector.find(static_cast<UINT4>(id)) != nullptr; }
};

TEST_F(EngineNamesTest, OutputFields) {
    name(COLUMN_VARIABLE, 3, "Diameter of the part");
    struct Case {
        INT4 kind, number, width, form, justification;
        const char* expected;
    } cases[] = {
        {COLUMN_VARIABLE, 5, 8, 1, -1, "C5      "},
        {COLUMN_VARIABLE, 5, 8, 2, -1, "        "},
        {COLUMN_VARIABLE, 5, 8, 1, 1, "      C5"},
        {COLUMN_VARIABLE, 5, 4, 1, 1, "  C5"},
        {COLUMN_VARIABLE, 3, 8, 1, 0, "Diameter"},
        {COLUMN_VARIABLE, 3, 10, 0, 0, "C3        "},
        {COLUMN_VARIABLE, 3, 31, 1, 0, "Diameter of the part           "},
        {CONSTANT_VARIABLE, 12, 6, 1, 0, "K12   "},
        {MATRIX_VARIABLE, 2, 6, 0, -1, "M2    "},
        {1, 42, 9, 0, -1, "42       "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.kind, c.number, c.width, c.form, c.justification), c.expected)
            << c.kind << " " << c.number << " form " << c.form;

    char text[6];
    EXPECT_EQ(mGetVarNameText(COLUMN_VARIABLE, 3, 1, text, sizeof text), 5);
    EXPECT_STREQ(text, "Diame");
    EXPECT_EQ(mGetVarNameText(COLUMN_VARIABLE, 9, 4, text, sizeof text), 0);
    EXPECT_STREQ(text, "     ");
}

TEST_F(EngineNamesTest, BadArgumentsAreInternalErrors) {
    char out[8];
    INT4 length = -1;
    EXPECT_EQ(mGetVarNameField(5, 1, out, 8, 1, 0, length), 0);
    EXPECT_EQ(mGetVarNameField(COLUMN_VARIABLE, 1, out, 8, 3, 0, length), 0);
    EXPECT_EQ(mGetVarNameField(1, 1, out, 8, 1, 0, length), 0);
    mFormatVarName(COLUMN_VARIABLE, 1, 0, out, 8, length);
    EXPECT_EQ(length, 0);
    INT4 kind = 9;
    INT4 number = 9;
    mFindVarByName("x", 40, kind, number);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, 0);
}

TEST_F(EngineNamesTest, LookupFindsColumnsBeforeConstants) {
    name(CONSTANT_VARIABLE, 2, "Total");
    name(COLUMN_VARIABLE, 8, "Sales");
    name(MATRIX_VARIABLE, 1, "Coef");
    mUpdateCurrentUsedRange(); // as at the end of every command
    INT4 kind = 0;
    INT4 number = 0;
    mFindVarByName("sales   ", 8, kind, number);
    EXPECT_EQ(kind, COLUMN_VARIABLE);
    EXPECT_EQ(number, 8);
    mFindVarByName("TOTAL", 5, kind, number);
    EXPECT_EQ(kind, CONSTANT_VARIABLE);
    EXPECT_EQ(number, 2);
    mFindVarByName("coef", 4, kind, number);
    EXPECT_EQ(kind, MATRIX_VARIABLE);
    mFindVarByName("none", 4, kind, number);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, 0);
}

TEST_F(EngineNamesTest, NamesFromCommandsAreChecked) {
    struct Case {
        const char* text;
        INT4 message; // 0: accepted
    } cases[] = {{" x", 38}, {"*bad", 50}, {"a#b", 73}, {"Weight", 0}};
    for (const Case& c : cases) {
        mResetMessageCollector();
        mSetVarNameText(COLUMN_VARIABLE, 2, c.text, static_cast<INT4>(std::strlen(c.text)));
        if (c.message != 0)
            EXPECT_TRUE(queued(c.message)) << c.text;
        else
            EXPECT_EQ(mGetVarNameString(COLUMN_VARIABLE, 2, false).str(), c.text);
    }
    EXPECT_TRUE(mDDEIsColumnMarked(2, g_pCurrentWorksheet));
    EXPECT_FALSE(g_pCurrentWorksheet->mIsUntouched());

    mSetVarNameFromText(COLUMN_VARIABLE, 4, "local", 5, 1 | 2);
    EXPECT_EQ(mGetVarNameString(COLUMN_VARIABLE, 4, false).str(), "");
    EXPECT_EQ(mGetVarNameString(COLUMN_VARIABLE, 4, true).str(), "local");
    mClearVarName(COLUMN_VARIABLE, 2, true);
    EXPECT_EQ(mGetVarNameString(COLUMN_VARIABLE, 2, true).str(), "");
}

TEST_F(EngineNamesTest, ANewNameMustBeFree) {
    BoxRecorder boxes;
    name(COLUMN_VARIABLE, 3, "Yield");
    EXPECT_EQ(mValidateNewVarName(COLUMN_VARIABLE, 4, "yield"), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "\"yield\" is already used for column 3.");
    EXPECT_EQ(mValidateNewVarName(COLUMN_VARIABLE, 3, "Yield"), 1);
    EXPECT_EQ(mValidateNewVarName(COLUMN_VARIABLE, 4, "Ratio"), 1);
    EXPECT_EQ(mValidateNewVarName(COLUMN_VARIABLE, 4, "a#b"), 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
} // namespace ksxtest
