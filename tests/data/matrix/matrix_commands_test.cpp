// The matrix commands run as typed commands: filling, diagonals, eigen-analysis, inverse and the
// matrix form of the arithmetic commands. Reference numbers come from R (eigen with
// symmetric = TRUE, solve, %*%).
#include "commands/command_ids.h"
#include "commands/command_registration.h"
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "command/command_dictionary.h"
#include "data/matrix/matrix_commands.h"
#include "host/resource/strings.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <cmath>

#include <cstdlib>

namespace {

// Stands in for the column arithmetic, which hands every statement with a matrix over to the
// matrix form with the operation code of its command word.
void arithmeticStandIn(INT4&) {
    mMatrixArithmetic(g_StatementState.iCommandSubcode, g_CellStore);
}

class MatrixCommandTest : public DataSessionTest {
protected:
    void SetUp() override {
        // the message texts: the table built beside the program
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        DataSessionTest::SetUp();
        mRegisterMatrixCommands();
        mRegisterCommand(GROUP_ARITHMETIC, CMD_CLASS_ARITHMETIC, {arithmeticStandIn, nullptr});
    }

    // Values column by column.
    static void setMatrix(INT4 matrix, INT4 rows, INT4 cols, const std::vector<double>& values) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(rows * cols));
        ASSERT_TRUE(mAllocateMatrix(matrix, rows, cols, 0));
        for (INT4 j = 1; j <= cols; ++j)
            for (INT4 i = 1; i <= rows; ++i)
                mSetNumericMatrixCell(matrix, i, j, values[(j - 1) * rows + i - 1]);
    }
    static std::vector<double> matrix(INT4 m) {
        std::vector<double> values;
        for (INT4 j = 1; j <= mGetRCColCt(4, m); ++j)
            for (INT4 i = 1; i <= mGetRCRowCt(4, m); ++i)
                values.push_back(mGetNumericMatrixCell(m, i, j));
        return values;
    }
    // The text that the command adds to the session, its queued messages included.
    static std::string runAndShow(const std::string& line) {
        mResetMessageCollector();
        const std::size_t before = sessionText().size();
        run(line);
        mFlushMessages();
        return sessionText().substr(before);
    }
    static std::pair<INT4, INT4> shape(INT4 m) { return {mGetRCRowCt(4, m), mGetRCColCt(4, m)}; }
    static double constant(INT4 k) {
        double v = 0;
        mGetConstant(k, &v);
        return v;
    }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double relative,
                const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    double scale = 0;
    for (double w : want)
        scale = std::max(scale, std::fabs(w));
    for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], relative * scale) << what << " element " << k;
}

// ---- filling and diagonals ----

TEST_F(MatrixCommandTest, FillSetsEveryElement) {
    run("DEFI 7 3 2 M1");
    EXPECT_EQ(shape(1), std::make_pair(3, 2));
    EXPECT_EQ(matrix(1), std::vector<double>(6, 7.0));
    mSetConstant(1, -2.5);
    run("DEFI K1 1 2 M1");
    EXPECT_EQ(matrix(1), std::vector<double>(2, -2.5));
}

TEST_F(MatrixCommandTest, DiagonalBothWays) {
    setMatrix(1, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    run("DIAG M1 C1");
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 5, 9}));
    setNumbers(2, {4, -1, 2});
    run("DIAG C2 M2");
    EXPECT_EQ(shape(2), std::make_pair(3, 3));
    EXPECT_EQ(matrix(2), (std::vector<double>{4, 0, 0, 0, -1, 0, 0, 0, 2}));
}

// ---- eigen-analysis against R ----

struct EigenCase {
    const char* name;
    INT4 n;
    std::vector<double> a;
    std::vector<double> values;
    std::vector<double> vectors; // column by column; a column may come with either sign
};

const EigenCase kEigenCases[] = {
    {"2x2 with 2 on the diagonal",
     2,
     {2, 1, 1, 2},
     {3, 1},
     {0.70710678118654746, 0.70710678118654757, -0.70710678118654757, 0.70710678118654746}},
    {"diagonal -5 and 2", 2, {-5, 0, 0, 2}, {-5, 2}, {1, 0, 0, 1}},
    {"3x3 positive definite",
     3,
     {4, 1, 2, 1, 3, 0, 2, 0, 5},
     {6.6690790882822881, 3.4760236029181351, 1.854897308799577},
     {-0.63117896877648327, -0.17202653679290814, -0.75632002486599104, 0.37436195478307038,
      0.78643569875137942, -0.4912962635115678, 0.67931306198633745, -0.59323331191738327,
      -0.43198148275855403}},
    {"4x4 indefinite",
     4,
     {1, 2, 3, 4, 2, -1, 0, 1, 3, 0, 2, -2, 4, 1, -2, 0},
     {5.6615303238799877, -5.3259098425279117, 3.301671400276605, -1.6372918816286486},
     {0.75467755398497249, 0.2948123480450674, 0.37004748433875423, 0.45454628838653205, 0.64208173779593314,
      -0.1546938693209734, -0.43082549043953233, -0.61497174371754382, 0.014486101260453079,
      0.13587934510494151, -0.82018693535284504, 0.5555360902053369, -0.13410065014937636,
      0.93310893780335835, -0.068903172630901788, -0.32646145043848429}},
    {"5x5 with entries 1/(i+j)",
     5,
     {1. / 2, 1. / 3, 1. / 4, 1. / 5, 1. / 6, 1. / 3, 1. / 4, 1. / 5, 1. / 6, 1. / 7, 1. / 4, 1. / 5, 1. / 6,
      1. / 7, 1. / 8, 1. / 5, 1. / 6, 1. / 7, 1. / 8, 1. / 9, 1. / 6, 1. / 7, 1. / 8, 1. / 9, 1. / 10},
     {1.0559488408869688, 0.082285410079855167, 0.0033575910636999074, 7.4136741258202995e-05,
      6.8789488307025215e-07},
     {-0.66177775307150966, -0.48450457096589372, -0.38528025174191532,  -0.32091270728213678,
      -0.27546268018611053, 0.67242345552372262,  -0.081476751079038512, -0.34253034353445211,
      -0.44237423181572566, -0.47768843222204727, -0.31878157510620037,  0.68065083081033995,
      0.26780931817083553,  -0.2052614545548157,  -0.56677919709964419,  0.08980745177313651,
      -0.51727459349913874, 0.58490569257731595,  0.33794508484207786,   -0.51772586080670879,
      0.014485543827760784, -0.16660822664038638, 0.56603497353730614,   -0.73822823586978725,
      0.32658130432246468}},
};

TEST_F(MatrixCommandTest, EigenMatchesReference) {
    for (const EigenCase& c : kEigenCases) {
        setMatrix(1, c.n, c.n, c.a);
        run("EIGE M1 C1 M2");
        ASSERT_EQ(mGetErrorCount(), 0) << c.name;
        const std::vector<double> values = numbers(1);
        ASSERT_EQ(values.size(), c.values.size()) << c.name;
        for (INT4 k = 0; k < c.n; ++k)
            EXPECT_NEAR(values[k], c.values[k], 1e-13 * std::fabs(c.values[0])) << c.name << " value " << k;
        const std::vector<double> z = matrix(2);
        ASSERT_EQ(z.size(), c.vectors.size()) << c.name;
        for (INT4 k = 0; k < c.n; ++k) {
            double dot = 0;
            for (INT4 i = 0; i < c.n; ++i)
                dot += z[k * c.n + i] * c.vectors[k * c.n + i];
            const double sign = dot < 0 ? -1 : 1;
            for (INT4 i = 0; i < c.n; ++i)
                EXPECT_NEAR(z[k * c.n + i], sign * c.vectors[k * c.n + i], 1e-9)
                    << c.name << " vector " << k << " element " << i;
        }
    }
}

TEST_F(MatrixCommandTest, EigenOrderPutsPositiveBeforeItsNegative) {
    setMatrix(1, 2, 2, {0, 3, 3, 0}); // eigenvalues -3 and 3
    run("EIGE M1 C1");
    expectNear(numbers(1), {3, -3}, 1e-15, "eigenvalues of equal size");
}

TEST_F(MatrixCommandTest, EigenSymmetryTolerance) {
    setMatrix(1, 2, 2, {2, 1, 1 + 1e-20, 2});
    run("EIGE M1 C1");
    EXPECT_EQ(mGetErrorCount(), 0);
    expectNear(numbers(1), {3, 1}, 1e-15, "nearly symmetric");

    setMatrix(1, 2, 2, {2, 1, 1.001, 2});
    const std::string shown = runAndShow("EIGE M1 C2");
    EXPECT_NE(shown.find("* ERROR *  Matrix not symmetric"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Completion of computation impossible."), std::string::npos) << shown;
    EXPECT_EQ(mGetRCRowCt(3, 2), 0);
}

TEST_F(MatrixCommandTest, EigenOfMissingGivesMissingWithoutMessage) {
    setMatrix(1, 2, 2, {1, M, M, 1});
    run("EIGE M1 C1 M2");
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(numbers(1), std::vector<double>(2, M));
    EXPECT_EQ(matrix(2), std::vector<double>(4, M));
}

// ---- inverse against R ----

struct InverseCase {
    const char* name;
    INT4 n;
    std::vector<double> a;
    std::vector<double> inverse;
    double tolerance; // relative to the largest element
};

const InverseCase kInverseCases[] = {
    {"3x3",
     3,
     {4, 3, 2, 7, 6, 5, 2, 1, 3},
     {1.4444444444444442, -0.77777777777777768, 0.33333333333333331, -1.2222222222222221, 0.88888888888888884,
      -0.66666666666666663, -0.55555555555555558, 0.22222222222222224, 0.33333333333333331},
     1e-14},
    {"tridiagonal 2 -1",
     4,
     {2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2},
     {0.8, 0.6, 0.4, 0.2, 0.6, 1.2, 0.8, 0.4, 0.4, 0.8, 1.2, 0.6, 0.2, 0.4, 0.6, 0.8},
     1e-14},
    {"4x4 with entries 1/(i+j)",
     4,
     {1. / 2, 1. / 3, 1. / 4, 1. / 5, 1. / 3, 1. / 4, 1. / 5, 1. / 6, 1. / 4, 1. / 5, 1. / 6, 1. / 7, 1. / 5,
      1. / 6, 1. / 7, 1. / 8},
     {200.00000000010164, -1200.0000000007121, 2100.000000001362, -1120.0000000007697, -1200.000000000713,
      8100.0000000049886, -15120.000000009532, 8400.0000000053824, 2100.0000000013652, -15120.000000009537,
      29400.000000018204, -16800.000000010274, -1120.0000000007713, 8400.0000000053842, -16800.000000010274,
      9800.0000000057971},
     1e-9},
};

TEST_F(MatrixCommandTest, InverseMatchesReference) {
    for (const InverseCase& c : kInverseCases) {
        setMatrix(1, c.n, c.n, c.a);
        run("INVE M1 M2");
        ASSERT_EQ(mGetErrorCount(), 0) << c.name;
        EXPECT_EQ(shape(2), std::make_pair(c.n, c.n)) << c.name;
        expectNear(matrix(2), c.inverse, c.tolerance, c.name);
        // In place: the source becomes its own inverse.
        run("INVE M1 M1");
        expectNear(matrix(1), c.inverse, c.tolerance, c.name);
    }
}

TEST_F(MatrixCommandTest, InverseOfScalars) {
    mSetConstant(1, 4);
    run("INVE K1 K2");
    EXPECT_EQ(constant(2), 0.25);
    run("INVE -8 C1");
    EXPECT_EQ(numbers(1), std::vector<double>{-0.125});
    setMatrix(1, 1, 1, {0.5});
    run("INVE M1 M2");
    EXPECT_EQ(matrix(2), std::vector<double>{2});
    run("INVE C1 K3");
    EXPECT_EQ(constant(3), -8);
    mSetConstant(4, M);
    run("INVE K4 K3");
    EXPECT_EQ(constant(3), M);
}

TEST_F(MatrixCommandTest, InverseOfMissingGivesMissingWithoutMessage) {
    setMatrix(1, 2, 2, {1, 2, M, 4});
    run("INVE M1 M2");
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(matrix(2), std::vector<double>(4, M));
}

// ---- arithmetic against R ----

TEST_F(MatrixCommandTest, ArithmeticMatchesReference) {
    const std::vector<double> x{1.5, -2, 0.25, 3, 4, -1}; // 3 x 2
    const std::vector<double> y{2, 0.5, -1, 7, 1e-3, 3};  // 2 x 3
    struct Case {
        const char* line;
        std::vector<double> result;
        std::pair<INT4, INT4> shape;
    };
    const Case cases[] = {
        {"MULT M1 M2 M3",
         {4.5, -2, 0, 19.5, 30, -7.25, 9.0015000000000001, 11.997999999999999, -2.9997500000000001},
         {3, 3}},
        {"MULT M2 M1 M3", {5.0002500000000003, -12.5, 1.9990000000000001, 26.5}, {2, 2}},
        {"ADD M1 M1 M3", {3, -4, 0.5, 6, 8, -2}, {3, 2}},
        {"SUB M1 M4 M3", {0.5, 3, 0.75, -2, -3, 2}, {3, 2}}, // second minus first
        {"SUBT 1 M1 M3", {0.5, -3, -0.75, 2, 3, -2}, {3, 2}},
        {"MULT M1 -2 M3", {-3, 4, -0.5, -6, -8, 2}, {3, 2}},
        {"ADD K1 M1 M3", {11.5, 8, 10.25, 13, 14, 9}, {3, 2}},
        {"MULT M5 M1 M3", {3, -4, 0.5, 6, 8, -2}, {3, 2}}, // a 1 x 1 matrix is a scalar
    };
    for (const Case& c : cases) {
        setMatrix(1, 3, 2, x);
        setMatrix(2, 2, 3, y);
        setMatrix(4, 3, 2, {2, 1, 1, 1, 1, 1});
        setMatrix(5, 1, 1, {2});
        mSetConstant(1, 10);
        run(c.line);
        ASSERT_EQ(mGetErrorCount(), 0) << c.line;
        EXPECT_EQ(shape(3), c.shape) << c.line;
        expectNear(matrix(3), c.result, 1e-15, c.line);
    }
}

TEST_F(MatrixCommandTest, ArithmeticIntoColumnAndConstant) {
    setMatrix(1, 1, 3, {1, 2, 3});
    setMatrix(2, 3, 1, {4, 5, 6});
    EXPECT_NE(runAndShow("MULT M1 M2 K1").find("Answer =         32.0000"), std::string::npos);
    EXPECT_EQ(constant(1), 32);
    run("ADD M2 M2 C1");
    EXPECT_EQ(numbers(1), (std::vector<double>{8, 10, 12}));
    setMatrix(3, 2, 2, {1, M, 3, 4});
    setMatrix(4, 2, 2, {1, 1, 1, 1});
    run("MULT M3 M4 M5");
    EXPECT_EQ(matrix(5), (std::vector<double>{4, M, 4, M}));
    run("ADD M3 M4 M5");
    EXPECT_EQ(matrix(5), (std::vector<double>{2, M, 4, 5}));
}

// ---- every message, target left unchanged ----

TEST_F(MatrixCommandTest, MessagesLeaveTargetsUnchanged) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"DEFI 7 0 2 M9", "Illegal argument."},
        {"DEFI 7 2 -1 M9", "Illegal argument."},
        {"DEFI 7 2 2 C9", "Illegal argument."},
        {"DEFI 7 2 M9", "3 is an illegal number of arguments."},
        {"DEFI 1 50000 50000 M9", "Matrix too large for this command."},
        {"DEFI K5 2 2 M9", "Undefined constant."},
        {"DIAG M2 C9", "Matrix not square."},
        {"DIAG M8 C9", "No data in matrix."},
        {"DIAG C8 M9", "No data in column."},
        {"DIAG C1 K1", "Matrix number without an M in front."},
        {"DIAG K1 K2", "Illegal sequence of arguments."},
        {"DIAG C1 M9 M8", "3 is an illegal number of arguments."},
        {"DIAG C7 M9", "does not accept text"},
        {"EIGE M1", "1 is too few arguments."},
        {"EIGE M1 C9 M9 M8", "4 is an illegal number of arguments."},
        {"EIGE C1 C9", "Matrix number without an M in front."},
        {"EIGE M1 C9 C8", "Matrix number without an M in front."},
        {"EIGE M1 K9", "Argument is a constant or matrix, but a column was expected."},
        {"EIGE M8 C9", "No data in matrix."},
        {"EIGE M2 C9", "Matrix not square."},
        {"INVE M1", "1 is too few arguments."},
        {"INVE M1 M9 M8", "3 is an illegal number of arguments."},
        {"INVE M3 M9", "Inverse does not exist."},
        {"INVE 0 K9", "Inverse does not exist."},
        {"INVE M2 M9", "Matrix not square."},
        {"INVE M8 M9", "No data in matrix."},
        {"INVE M1 C9", "Matrix number without an M in front."},
        {"INVE C1 K9", "Illegal argument."},
        {"INVE C8 K9", "No data in column."},
        {"INVE 2 3", "Illegal argument."},
        {"INVE K5 K9", "Undefined constant."},
        {"ADD M1 M2 M9", "Matrix dimensions are incompatible."},
        {"MULT M2 M1 M9", "Matrix dimensions are incompatible."},
        {"DIV M1 2 M9", "Illegal argument."},
        {"RAIS M1 2 M9", "Illegal argument."},
        {"ADD M1 M1 C9", "Illegal argument."},
        {"ADD M1 M1 K9", "Illegal argument."},
        {"ADD K5 M1 M9", "Undefined constant."},
        {"ADD K4 M1 M9", "Improper use of missing data"},
        {"ADD C6 M1 M9", "Improper use of missing data"},
        {"ADD C8 M1 M9", "No data in column."},
        {"ADD M8 M1 M9", "No data in matrix."},
        {"ADD M1 M1 M1 M9", "4 is an illegal number of arguments."},
    };
    for (const Case& c : cases) {
        mResetMessageCollector();
        setMatrix(1, 2, 2, {2, 1, 1, 2});
        setMatrix(2, 2, 3, {1, 2, 3, 4, 5, 6});
        setMatrix(3, 2, 2, {1, 2, 2, 4}); // singular
        setMatrix(9, 1, 1, {42});
        setNumbers(1, {1, 2});
        setNumbers(6, {1, M});
        mAllocateAlphaColumn(7, 2, 4);
        setNumbers(9, {42});
        mSetConstant(9, 42);
        mSetConstant(4, M);
        const std::string added = runAndShow(c.line);
        EXPECT_NE(added.find(c.message), std::string::npos) << c.line << "\n" << added;
        EXPECT_EQ(matrix(9), std::vector<double>{42}) << c.line;
        EXPECT_EQ(numbers(9), std::vector<double>{42}) << c.line;
        EXPECT_EQ(constant(9), 42) << c.line;
    }
}

} // namespace
