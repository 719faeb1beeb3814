// The fixed-field number reader: implied decimals, the problems of a field, the reports with
// their underline, and the summary after ten problems.
#include "command/fixed_field_reader.h"
#include "support/scan_fixture.h"

using namespace ksxtest;

namespace {

class FixedFieldTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        mResetFieldReports();
    }
    // Reads `field` placed at positions 1.. of the line; the problem reported or 0.
    INT4 read(const std::string& field, INT4 decimals, double& value) {
        longLine(field + "|");
        INT4 errorsCounted = 0;
        const INT4 before = g_FieldReports.warnings + g_FieldReports.errors;
        mReadFieldNumber(false, 1, static_cast<INT4>(field.size()), decimals, 0, 1, errorsCounted);
        value = g_FreeReadState.tokenValue;
        return g_FieldReports.warnings + g_FieldReports.errors > before ? lastProblem() : 0;
    }
    // The problem text of the last report, as a code.
    static INT4 lastProblem() {
        static const char* texts[] = {"Illegal number",
                                      "Two decimal points",
                                      "Number is too large",
                                      "Number is not right justified",
                                      "Embedded blank",
                                      "Illegal character",
                                      "Too many characters in number."};
        const std::vector<std::string> all = lines();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            for (INT4 i = 0; i < 7; ++i)
                if (it->find(std::string("* ") + texts[i]) != std::string::npos && it->rfind("  ", 0) == 0)
                    return i + 1;
        return -1;
    }
};

struct FieldCase {
    const char* field;
    INT4 decimals;
    double value;
    INT4 problem;
};

TEST_F(FixedFieldTest, FieldsReadWithImpliedDecimalsAndTheirProblems) {
    const FieldCase cases[] = {
        {"  12", 1, 1.2, 0},
        {"12  ", 1, kMissingValue, FIELD_NOT_RIGHT_JUSTIFIED},
        {"12  ", 0, 12, FIELD_NOT_RIGHT_JUSTIFIED}, // a warning: the value stays
        {" 1.5", 2, 1.5, 0},
        {"1 2 ", 0, kMissingValue, FIELD_EMBEDDED_BLANK},
        {"1.2.3", 0, kMissingValue, FIELD_TWO_POINTS},
        {"1.5-3", 0, 0.0015, 0},
        {"2E 3", 0, 2000, 0},
        {"-7e+2", 0, -700, 0},
        {"1X", 0, kMissingValue, FIELD_ILLEGAL_CHARACTER},
        {"1E", 0, kMissingValue, FIELD_ILLEGAL_CHARACTER},
        {"1E12345", 0, kMissingValue, FIELD_ILLEGAL_NUMBER},
        {"*1", 0, kMissingValue, FIELD_ILLEGAL_NUMBER},
        {"-", 0, kMissingValue, FIELD_ILLEGAL_NUMBER},
        {"1E38", 0, kMissingValue, FIELD_TOO_LARGE},
        {"    ", 0, kMissingValue, 0},
        {"  * ", 0, kMissingValue, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        mResetFieldReports();
        double value = 0;
        EXPECT_EQ(read(c.field, c.decimals, value), c.problem);
        EXPECT_EQ(value, c.value);
    }
    double value = 0;
    mResetFieldReports();
    EXPECT_EQ(read(std::string(307, ' ').append("1"), 0, value), FIELD_TOO_WIDE);
}

TEST_F(FixedFieldTest, ReportShowsRowVariableAndUnderline) {
    nameColumn(3, "Weight");
    line("ab 1X  cd");
    INT4 errorCount = 0;
    mReadFieldNumber(false, 4, 7, 0, 12, 3, errorCount);
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(g_FreeReadState.tokenKind, -1);
    const std::vector<std::string> expected = {"",
                                               "* ERROR * When reading row 12 of Weight",
                                               "          * Illegal character",
                                               "          * Number is:  1X  ",
                                               "                        ----",
                                               "",
                                               ""};
    EXPECT_EQ(lines(), expected);
}

TEST_F(FixedFieldTest, EleventhProblemSwitchesToTheSummary) {
    line("XX");
    INT4 errorCount = 0;
    for (INT4 row = 1; row <= 12; ++row)
        mReadFieldNumber(false, 1, 2, 0, row, 1, errorCount);
    EXPECT_EQ(errorCount, 12);
    const std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], "* More than 10 messages -- only summary (");
    EXPECT_EQ(all.back(), "  information given for remaining errors.");
    mReportFieldProblem(false, 0, ERROR_MSG, 0, 0, 0, 0);
    EXPECT_EQ(lines().back(), "Summary:  12 errors, 0 warnings");
}

TEST_F(FixedFieldTest, SwitchedOffReportsOnlyGiveTheMissingValue) {
    g_FieldReports.reportingOff = true;
    line("1X 2E3");
    INT4 errorCount = 0;
    mReadFieldNumber(false, 1, 2, 0, 1, 1, errorCount);
    EXPECT_EQ(g_FreeReadState.tokenValue, kMissingValue);
    EXPECT_EQ(errorCount, 0);
    EXPECT_TRUE(lines().empty());
    g_iExponentCount = 0;
    mReadFieldNumber(false, 4, 6, 0, 1, 1, errorCount);
    EXPECT_EQ(g_FreeReadState.tokenValue, 2000);
    EXPECT_EQ(g_iExponentCount, 0);
}

} // namespace
