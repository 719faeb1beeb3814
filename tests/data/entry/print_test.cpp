// PRINT of columns, stored constants and matrices as the session shows them.
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "data/entry/print.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "worksheet/cell_store.h"

namespace {

using PrintTest = DataSessionTest;

void textColumn(INT4 column, const std::vector<const char*>& texts, INT4 width) {
    mAllocateAlphaColumn(column, static_cast<INT4>(texts.size()), width);
    for (std::size_t i = 0; i < texts.size(); ++i)
        mSetAlphaCell(column, static_cast<INT4>(i + 1), texts[i]);
}

TEST_F(PrintTest, ColumnsSideBySideWithRowNumbers) {
    type("SET C1\n1 2 3\nEND");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    setNumbers(2, {4, 5, 6, 7, 8});
    run("PRINT C1 C2");
    // The shorter column leaves its field blank in rows 4 and 5.
    EXPECT_TRUE(shows("\n Row   C1  C2\n\n   1    1   4\n   2    2   5\n   3    3   6\n   4        7\n"
                      "   5        8"))
        << sessionText();
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(PrintTest, MissingValuesDecimalsAndText) {
    setNumbers(1, {1, M, 3});
    setNumbers(2, {2.5, 1, M});
    textColumn(3, {"alpha", "be", "c"}, 5);
    run("PRINT C1 C2 C3");
    EXPECT_TRUE(shows(" Row   C1    C2     C3\n\n   1    1   2.5  alpha\n   2    *   1.0     be\n"
                      "   3    3     *      c"))
        << sessionText();
}

// A value that needs more decimals than the rest of its column gets them wherever it lies among
// them; a nonzero value that no fixed decimals can show beside the others, however small, puts
// its column in the exponent form rather than show as 0.
TEST_F(PrintTest, DecimalsComeFromTheValueThatNeedsThemMost) {
    setNumbers(1, {1000000, 1.5, 2, 3});
    setNumbers(2, {0.3, 1000000, 7, 8});
    setNumbers(3, {1, 2, 3, 1E-20});
    setNumbers(4, {0.001, 123.456789, 5.5, 6.25});
    setNumbers(5, {3, 2.5E-7, 4, 5});
    setNumbers(6, {1.25, 2.5, 1.23456, -7.75});
    run("PRINT C1-C6");
    EXPECT_TRUE(shows(" Row         C1         C2           C3       C4          C5        C6\n\n"
                      "   1  1000000.0        0.3  1.00000E+00    0.001  3.00000000   1.25000\n"
                      "   2        1.5  1000000.0  2.00000E+00  123.457  0.00000025   2.50000\n"
                      "   3        2.0        7.0  3.00000E+00    5.500  4.00000000   1.23456\n"
                      "   4        3.0        8.0  1.00000E-20    6.250  5.00000000  -7.75000"))
        << sessionText();
    // values of many decimals: the column's own count of decimals holds while the small value
    // keeps 2 significant digits in it (0.0012345 shows as 0.00123), else that value takes 4
    // (0.00012345 would show as 0.0001)
    setNumbers(7, {45.41773777, 54.93904987, 0.0012345, 63.38551058});
    setNumbers(8, {1234.56789, 0.5, 2.25, 99999.1});
    setNumbers(9, {45.41773777, 54.93904987, 0.00012345, 63.38551058});
    run("PRINT C7-C9");
    EXPECT_TRUE(shows(" Row       C7         C8          C9\n\n   1  45.4177    1234.57  45.4177378\n"
                      "   2  54.9390       0.50  54.9390499\n   3   0.0012       2.25   0.0001235\n"
                      "   4  63.3855   99999.10  63.3855106"))
        << sessionText();
}

// Small values as typed (concentrations, rates) read back as themselves: a value that the
// column's decimals would show with one significant digit, or as 0, gets 4 (fewer when it has
// fewer), and one too small for 9 decimals puts the column in the exponent form.
TEST_F(PrintTest, SmallValuesKeepTheirDigits) {
    struct Case {
        std::vector<double> values;
        const char* shown;
    };
    const Case cases[] = {
        {{0.000012, 0.000023, 0.000034, 0.000045, 0.000056},
         "  0.000012  0.000023  0.000034  0.000045  0.000056"},
        {{1.23456789E-7, 1}, "  1.23457E-07  1.00000E+00"},
        {{-0.0000123456, 2.5}, "  -0.00001235   2.50000000"},
        {{0.123, 1000.25}, "     0.12  1000.25"},
        {{0.0004, 1000.25}, "     0.0004  1000.2500"},
        {{1E-12, 0.5, 1}, "  1.00000E-12  5.00000E-01  1.00000E+00"},
    };
    INT4 column = 0;
    for (const Case& c : cases) {
        ++column;
        setNumbers(column, c.values);
        const std::string name = "C" + std::to_string(column);
        run("PRINT " + name);
        EXPECT_TRUE(shows("\n" + name + "\n" + c.shown)) << c.values[0] << "\n" << sessionText();
    }
}

TEST_F(PrintTest, ValueWiderThanTheLineEndsInMarks) {
    const std::string longText(80, 'x');
    textColumn(1, {longText.c_str()}, 80);
    run("PRINT C1");
    // 75 columns of field: one blank, then 72 characters and ">>".
    EXPECT_TRUE(shows("\nC1\n " + std::string(72, 'x') + ">>")) << sessionText();
    EXPECT_FALSE(shows(std::string(75, 'x'))) << sessionText();
}

TEST_F(PrintTest, OneColumnRunsAcrossTheLine) {
    std::vector<double> values;
    for (int i = 1; i <= 20; ++i)
        values.push_back(i);
    setNumbers(1, values);
    run("PRINT C1");
    EXPECT_TRUE(shows("\nC1\n    1    2    3    4    5    6    7    8    9   10   11   12   13   14   15\n"
                      "   16   17   18   19   20"))
        << sessionText();
}

TEST_F(PrintTest, WideBlockWrapsIntoGroupsOfTwenty) {
    g_OutputState.iOutputWidth = 200;
    for (INT4 c = 1; c <= 25; ++c)
        setNumbers(c, {static_cast<double>(c % 10)});
    run("PRINT C1-C25");
    EXPECT_TRUE(shows(" Row   C1   C2   C3   C4   C5   C6   C7   C8   C9   C10   C11   C12   C13   C14   C15"
                      "   C16   C17   C18   C19   C20\n\n   1"))
        << sessionText();
    EXPECT_TRUE(shows(" Row   C21   C22   C23   C24 C25\n\n   1     1     2     3     4   5"))
        << sessionText();
}

TEST_F(PrintTest, GroupBreaksWhereTheLineIsFull) {
    for (INT4 c = 1; c <= 15; ++c)
        setNumbers(c, {1});
    run("PRINT C1-C15");
    // 4 + 9 x 5 + 5 x 6 fills 79 characters; C15 starts the next group on its own.
    EXPECT_TRUE(shows("   C14\n\n   1")) << sessionText();
    EXPECT_TRUE(shows("\nC15\n   1")) << sessionText();
}

TEST_F(PrintTest, StoredConstants) {
    mSetConstant(1, 2.5);
    mSetAlphaConstant(2, "abc");
    run("PRINT K1 K2");
    EXPECT_TRUE(shows("K1    2.50000\nK2    abc")) << sessionText();
}

TEST_F(PrintTest, MatrixInFixedFields) {
    ASSERT_TRUE(mAllocateMatrix(1, 2, 3, 0));
    const double cells[2][3] = {{1.5, -2, 3}, {4, M, 6.25}};
    for (INT4 i = 1; i <= 2; ++i)
        for (INT4 j = 1; j <= 3; ++j)
            mSetNumericMatrixCell(1, i, j, cells[i - 1][j - 1]);
    run("PRINT M1");
    EXPECT_TRUE(shows("\n Matrix M1\n\n  1.50  -2.00   3.00\n  4.00      *   6.25\n")) << sessionText();
}

TEST_F(PrintTest, SquareMatrixOfWholeNumbers) {
    ASSERT_TRUE(mAllocateMatrix(2, 2, 2, 0));
    mSetNumericMatrixCell(2, 1, 1, 1);
    mSetNumericMatrixCell(2, 1, 2, 2);
    mSetNumericMatrixCell(2, 2, 1, 3);
    mSetNumericMatrixCell(2, 2, 2, 4);
    run("PRINT M2");
    EXPECT_TRUE(shows(" Matrix M2\n\n  1   2\n  3   4\n")) << sessionText();
}

TEST_F(PrintTest, RefusalsAndUndefinedVariables) {
    setNumbers(1, {1, 2});
    run("PRINT 5 C1 K7");
    EXPECT_NE(g_MessageCollector.find(2), nullptr);
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_TRUE(shows("\nC1\n   1   2")) << sessionText();
    EXPECT_TRUE(shows("* NOTE  * One or more variables are undefined.")) << sessionText();
    run("PRINT");
    EXPECT_NE(g_MessageCollector.find(8), nullptr);
}

TEST_F(PrintTest, SubcommandsHandOverToTheFormattedWriter) {
    setNumbers(1, {1, 2});
    type("PRINT C1;\nFORMAT (F6.2).");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_TRUE(shows("\n  1.00\n  2.00")) << sessionText();
    EXPECT_FALSE(shows("\nC1\n")) << sessionText();
}

TEST_F(PrintTest, BriefFormShowsFourRowsAndDots) {
    std::vector<double> values;
    for (int i = 1; i <= 100; ++i)
        values.push_back(i);
    setNumbers(1, values);
    setNumbers(2, values);
    const INT4 one[] = {1};
    mDisplayColumns(one, 1, 1);
    EXPECT_TRUE(shows("\nC1\n     1     2     3     4\n   .   .   .")) << sessionText();
    const INT4 two[] = {1, 2};
    mDisplayColumns(two, 2, 1);
    EXPECT_TRUE(
        shows(" Row    C1    C2\n\n   1     1     1\n   2     2     2\n   3     3     3\n   4     4     4\n"
              "  .  .  ."))
        << sessionText();
}

} // namespace
