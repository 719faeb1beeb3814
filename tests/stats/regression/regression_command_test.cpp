// REGRESS and BREG as commands: argument and subcommand errors, storage, degenerate fits and the
// best-subsets table against brute-force all-subsets fits in R.
#include "regression_session.h"
#include "support/missing.h"
#include "support/text_search.h"

#include "graph/types/residual_graphs.h"

#include <cmath>

using namespace ksxtest;

namespace {

class RegressionCommandTest : public RegressionSessionTest {
protected:
    void SetUp() override {
        RegressionSessionTest::SetUp();
        setColumn(1, {25.3, 30.1, 22.8, 41.9, 35.2, 39.8, 50.1, 27.7, 55.0, 37.4, 31.8, 44.6});
        setColumn(2, {2.1, 3.4, 1.7, 5.6, 4.4, 6.1, 7.3, 2.9, 8.2, 5.0, 3.8, 6.6});
        setColumn(3, {10.5, 12.1, 9.8, 15.2, 13.3, 14.1, 18.0, 11.7, 19.5, 13.9, 12.2, 16.4});
        setColumn(4, {0.3, -1.2, 0.8, 2.2, -0.4, 1.1, 0.0, -2.0, 1.7, 0.9, -0.6, 1.4});
        setColumn(5, {5, 3, 8, 1, 7, 2, 9, 4, 6, 0, 3, 5});
        mClearResidualGraphs();
    }
};

struct ErrorCase {
    const char* lines; // typed lines, separated by newlines
    const char* expected;
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each case in a fresh session: a subcommand refused at the keyboard reads on until the session
// closes.
class RegressErrorTest : public RegressionCommandTest, public ::testing::WithParamInterface<ErrorCase> {};
class BestSubsetsErrorTest : public RegressionCommandTest, public ::testing::WithParamInterface<ErrorCase> {};

const ErrorCase kRegressErrors[] = {
    {"REGRESS C1 0 C2", "Illegal argument."},
    {"REGRESS C1 C2 C3", "The number of predictor columns must be specified."},
    {"REGRESS C1 1", "too few arguments."},
    {"REGRESS C1 2 C2 C3 C4 C5 C6", "Number of arguments conflicts with data or arguments."},
    {"REGRESS C1 2 C2 3", "Argument is a constant or matrix, but a column was expected."},
    {"REGRESS C1 1 C2;\nRTYPE 4.", "Enter 1 for regular residuals"},
    {"REGRESS C1 2 C2 C2", "Column repeated"},
    {"REGRESS C1 1 C2;\nPREDICT 1 2.", "is an illegal number of arguments."},
    {"REGRESS C1 1 C2;\nPREDICT 3;\nCONF 100.", "Specify a confidence level < 100."},
    {"REGRESS C1 1 C2;\nPREDICT C30.", "No data in column."},
    {"REGRESS C1 1 C2;\nWEIGHTS C6.", "Negative weight in row 2"},
};

TEST_P(RegressErrorTest, FailsWithItsMessage) {
    const ErrorCase& c = GetParam();
    setColumn(6, {1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const std::string out = joined(run(splitLines(c.lines)));
    EXPECT_TRUE(has(out, c.expected)) << out;
    EXPECT_FALSE(has(out, "Analysis of Variance")) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, RegressErrorTest, ::testing::ValuesIn(kRegressErrors));

TEST_F(RegressionCommandTest, StoredMatricesAndConstants) {
    mSetConstantByRef(1, 0.0); // MSE stores into a defined constant
    run({"REGRESS C1 1 C2;", "MSE K1;", "XPXI M1;", "RMAT M2."});
    // lm(y ~ x1): residual mean square and solve(crossprod(X))
    EXPECT_NEAR(constant(1), 2.0611292991937682, 1e-11);
    EXPECT_NEAR(mGetNumericMatrixCell(1, 1, 1), 0.56477363338353903, 1e-12);
    EXPECT_NEAR(mGetNumericMatrixCell(1, 1, 2), -0.10117834677062118, 1e-12);
    EXPECT_NEAR(mGetNumericMatrixCell(1, 2, 2), 0.021263400372109529, 1e-12);
    EXPECT_NEAR(std::fabs(mGetNumericMatrixCell(2, 1, 1)), std::sqrt(12.0), 1e-12);
    EXPECT_EQ(mGetNumericMatrixCell(2, 2, 1), 0.0);
}

TEST_F(RegressionCommandTest, NoResidualDegreesOfFreedomGivesMissingDiagnostics) {
    setColumn(7, {1, 2, 4});
    setColumn(8, {1, 3, 2});
    setColumn(9, {2, 1, 7});
    const std::string out =
        joined(run({"REGRESS C7 2 C8 C9;", "SRES C10;", "TRES C11;", "COOK C12;", "DW."}));
    EXPECT_TRUE(has(out, "S = *")) << out;
    EXPECT_TRUE(has(out, "Durbin-Watson statistic = *")) << out;
    for (INT4 c : {10, 11, 12})
        for (double v : column(c))
            EXPECT_GE(v, M) << "column " << c;
}

TEST_F(RegressionCommandTest, LeverageOneIsMissingNotMadeUp) {
    // row 4 alone fixes the coefficient of C8: leverage 1
    setColumn(7, {1.0, 2.1, 2.9, 10.0, 5.2, 5.8});
    setColumn(8, {0, 0, 0, 1, 0, 0});
    setColumn(9, {1, 2, 3, 4, 5, 6});
    const std::string out =
        joined(run({"REGRESS C7 2 C8 C9;", "TRES C10;", "COOK C11;", "DFITS C12;", "HI C13;", "PRESS."}));
    EXPECT_NEAR(column(13)[3], 1.0, 1e-12);
    EXPECT_GE(column(10)[3], M);
    EXPECT_GE(column(11)[3], M);
    EXPECT_GE(column(12)[3], M);
    EXPECT_LT(column(10)[0], M);
    EXPECT_TRUE(has(out, "PRESS = *")) << out;
}

TEST_F(RegressionCommandTest, ExactFitHasNoStandardizedResiduals) {
    setColumn(7, {3, 5, 7, 9, 11, 13});
    setColumn(8, {1, 2, 3, 4, 5, 6});
    const std::string out = joined(run({"REGRESS C7 1 C8;", "SRES C10;", "GNORMAL."}));
    for (double v : column(10))
        EXPECT_GE(v, M);
    EXPECT_TRUE(has(out, "* NOTE * Cannot perform the Normal Score plot with MSE=0")) << out;
    EXPECT_TRUE(mResidualGraphs().empty());
}

// An exact fit: the note stands for the normal plot and for every graph asked for after it; a
// graph asked for before it is drawn.
TEST_F(RegressionCommandTest, ExactFitDrawsNoGraphAfterTheNormalPlotNote) {
    setColumn(7, {3, 5, 7, 9, 11, 13});
    setColumn(8, {1, 2, 3, 4, 5, 6});
    const std::string out = joined(run({"REGRESS C7 1 C8;", "GHIST;", "GNORMAL;", "GFITS;", "GORDER."}));
    EXPECT_TRUE(has(out, "* NOTE * Cannot perform the Normal Score plot with MSE=0")) << out;
    ASSERT_EQ(mResidualGraphs().size(), 1u);
    EXPECT_EQ(mResidualGraphs()[0].request.topic, 2002);
}

TEST_F(RegressionCommandTest, ResidualGraphRequestsAndTemporaryColumns) {
    run({"REGRESS C1 2 C2 C3;", "RTYPE 2;", "GHIST;", "GFITS;", "GORDER;", "GVARS C4 C5."});
    std::vector<ResidualGraphRequest> r;
    for (const ResidualGraph& g : mResidualGraphs()) {
        r.push_back(g.request);
        // the residuals (and the second column) were read while the command still had them
        EXPECT_EQ(g.residuals.size(), 12u);
        EXPECT_EQ(g.against.size(), g.request.other == 0 ? 0u : 12u);
    }
    ASSERT_EQ(r.size(), 5u);
    const INT4 sres = r[0].residuals, fits = r[1].other;
    EXPECT_GE(sres, 2000);
    EXPECT_GE(fits, 2000);
    const std::vector<ResidualGraphRequest> expected = {{RESIDUAL_HISTOGRAM, 2002, sres, 1, 2, 0},
                                                        {RESIDUAL_VS_FITS, 2003, sres, 1, 2, fits},
                                                        {RESIDUAL_VS_ORDER, 2004, sres, 1, 2, 0},
                                                        {RESIDUAL_VS_VARIABLE, 2005, sres, 1, 2, 4},
                                                        {RESIDUAL_VS_VARIABLE, 2005, sres, 1, 2, 5}};
    EXPECT_EQ(r, expected);
    // the temporary columns are gone after the command
    EXPECT_EQ(mGetRCRowCtByRef(3, sres), 0);
    EXPECT_EQ(mGetRCRowCtByRef(3, fits), 0);
    mClearResidualGraphs();
    run({"REGRESS C1 1 C2;", "GFITS;", "FITS C9."});
    ASSERT_EQ(mResidualGraphs().size(), 1u);
    EXPECT_EQ(mResidualGraphs()[0].request.other, 9);
    EXPECT_EQ(column(9).size(), 12u);
}

TEST_F(RegressionCommandTest, BestSubsetsAgreeWithAllSubsetFits) {
    const std::string out = joined(run({"BREG C1 C2 C3 C4 C5"}));
    // all subsets by lm in R: (size, R-Sq, R-Sq(adj), C-p, s) of the two best of each size
    const char* rows[] = {
        "   1   99.0         98.9       29.0    1.0647     X     ",
        "   1   98.1         97.9       59.3    1.4357   X       ",
        "   2   99.7         99.6        4.6   0.59956   X X     ",
        "   2   99.2         99.1       21.1   0.96110     X X   ",
        "   3   99.8         99.7        3.0   0.51813   X X X   ",
        "   3   99.7         99.6        6.5   0.63538   X X   X ",
        "   4   99.8         99.7        5.0   0.55344   X X X X ",
    };
    for (const char* row : rows)
        EXPECT_TRUE(has(out, row)) << row << "\n" << out;
    EXPECT_TRUE(has(out, "Vars   R-Sq    R-Sq(adj)        C-p         S   2 3 4 5")) << out;
}

const ErrorCase kBestSubsetsErrors[] = {
    {"BREG C1", "too few arguments."},
    {"BREG C1 3 C2 C3", "Illegal argument."},
    {"BREG C1 C2 C2", "Column repeated."},
    {"BREG C1 C2 C3;\nINCLUDE C4.", "* ERROR * Column not a PREDICTOR."},
    {"BREG C1 C2 C3;\nBEST 6.", "* ERROR * 5 is the maximum number of equations."},
    {"BREG C1 C2 C3 C4 C5;\nNVAR 3 5.", "Maximum number of variables > Total number of predictors"},
    {"BREG C1 C2 C3;\nINCLUDE C2 C3.", "No variables free to enter the equation."},
    {"BREG C1 C2 C6", "Predictor columns are highly correlated."},
};

TEST_P(BestSubsetsErrorTest, FailsWithItsMessage) {
    const ErrorCase& c = GetParam();
    setColumn(6, {2.1, 3.4, 1.7, 5.6, 4.4, 6.1, 7.3, 2.9, 8.2, 5.0, 3.8, 6.6});
    const std::string out = joined(run(splitLines(c.lines)));
    EXPECT_TRUE(has(out, c.expected)) << out;
    EXPECT_FALSE(has(out, "Response is")) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, BestSubsetsErrorTest, ::testing::ValuesIn(kBestSubsetsErrors));

} // namespace
