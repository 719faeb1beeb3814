// The variable-name formatter of the output line: its default without a worksheet layer, a
// formatter installed in its place, and the one the program installs.
#include "app/layer_hooks.h"
#include "app/startup/engine_reset.h"
#include "services/output_line.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameRequest {
    INT4 kind, number, request;
    bool operator==(const NameRequest&) const = default;
};

std::vector<NameRequest> g_requests;

std::string recordingFormatter(INT4 kind, INT4 number, INT4 request) {
    g_requests.push_back({kind, number, request});
    return "Name" + std::to_string(number);
}

const struct {
    INT4 kind, number, request;
    const char* text;
} kUnnamedCases[] = {
    {COLUMN_VARIABLE, 1, 0, "C1"},
    {CONSTANT_VARIABLE, 2, 0, "K2"},
    {MATRIX_VARIABLE, 3, 0, "M3"},
    {COLUMN_VARIABLE, 4, PUTVAR_BLANK_UNNAMED, ""},
    {COLUMN_VARIABLE, 4, PUTVAR_BLANK_UNNAMED | PUTVAR_NUMBER_FORM, "C4"},
    {MATRIX_VARIABLE, 5, PUTVAR_NUMBER_FORM | PUTVAR_LONG, "M5"},
    {COLUMN_VARIABLE, 123456789, 0, "C1234567"}, // cut to 8 characters
    {COLUMN_VARIABLE, 123456789, PUTVAR_LONG, "C123456789"},
    {1, 5, PUTVAR_NUMBER_FORM, ""}, // not a variable kind
    {9, 1, 0, ""},
};

class VarNameFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mResetEngineState();
        g_requests.clear();
    }
    // The reset installs the program's hooks again.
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

TEST_F(VarNameFormatterTest, WithoutAFormatterNoVariableHasAName) {
    mSetVarNameFormatter(nullptr);
    for (const auto& c : kUnnamedCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mFormatVarNameText(c.kind, c.number, c.request), c.text);
    }
    mLinePutVarName(CONSTANT_VARIABLE, 12, 0, 5, PUTVAR_RIGHT);
    EXPECT_EQ(line(), "  K12");
}

// Without a worksheet, the program's formatter and the default show the same text.
TEST_F(VarNameFormatterTest, ProgramFormatterWithoutAWorksheetMatchesTheDefault) {
    mInstallLayerHooks();
    mInstallLayerHooks(); // installing twice changes nothing
    for (const auto& c : kUnnamedCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mFormatVarNameText(c.kind, c.number, c.request), c.text);
    }
}

TEST_F(VarNameFormatterTest, AnInstalledFormatterNamesEveryVariableOnTheLine) {
    mSetVarNameFormatter(&recordingFormatter);
    EXPECT_EQ(mFormatVarNameText(COLUMN_VARIABLE, 7, PUTVAR_BLANK_UNNAMED), "Name7");
    EXPECT_EQ(mFormatVarNameText(9, 7, 0), ""); // other kinds never reach the formatter

    // The field flags stay with the line; width 0 asks for the long name.
    mLinePutVarName(MATRIX_VARIABLE, 3, 0, 8, PUTVAR_CENTRE | PUTVAR_NUMBER_FORM);
    mLinePutVarName(CONSTANT_VARIABLE, 12, 0, 0, 0);
    EXPECT_EQ(line(), " Name3  Name12");

    g_StatementState.iByCount = 1;
    mLinePutByCaption(1, 1, 1, ByGroupTable{{4}, {20.0}});
    EXPECT_EQ(line(), "Name4 = 20");

    const std::vector<NameRequest> expected = {
        {COLUMN_VARIABLE, 7, PUTVAR_BLANK_UNNAMED},
        {MATRIX_VARIABLE, 3, PUTVAR_NUMBER_FORM},
        {CONSTANT_VARIABLE, 12, PUTVAR_LONG},
        {COLUMN_VARIABLE, 4, 0},
    };
    EXPECT_EQ(g_requests, expected);

    mSetVarNameFormatter(nullptr);
    EXPECT_EQ(mFormatVarNameText(COLUMN_VARIABLE, 7, 0), "C7");
}

} // namespace
