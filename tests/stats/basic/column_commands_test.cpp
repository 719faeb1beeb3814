// Column statistics, median, arithmetic, functions of one argument, row statistics and partial
// sums through the session: printed lines, stored results and the refusals.
#include "basic_session.h"
#include "support/box_recorder.h"
#include "support/missing.h"

#include "worksheet/var_storage.h"

#include <cmath>
#include <numbers>

namespace ksxtest {
namespace {

class ColumnCommandTest : public BasicSessionTest {};

TEST_F(ColumnCommandTest, PrintedStatistics) {
    struct Case {
        std::vector<double> data;
        const char* command;
        const char* line;
    } cases[] = {
        {{2, 4, 4, 4, 5, 5, 7, 9}, "MEAN C1", "   Mean of C1 = 5.0000"},
        {{2, 4, 4, 4, 5, 5, 7, 9}, "STDEV C1", "   Standard deviation of C1 = 2.1381"},
        {{1, 2, 3}, "SSQ C1", "   Sum of squares (uncorrected) of C1 = 14.000"},
        {{1, 2, 3}, "SUM C1", "   Sum of C1 = 6.0000"},
        {{1, 12, 3}, "RANGE C1", "   Range of C1 = 11.000"},
        {{1, NA, 3}, "N C1", "   Number of nonmissing in C1 = 2"},
        {{1, NA, 3}, "NMISS C1", "   Number of missing in C1 = 1"},
        {{1, NA, 3}, "COUNT C1", "    Number of nonmissing =    2     Number of missing =   1"},
        {{7.5}, "MAXIMUM C1", "   Maximum of C1 = 7.5000"},
        {{7.5}, "SSQ C1", "   Sum of squares (uncorrected) of C1 = 56.250"},
        {{NA, NA}, "COUNT C1", "   Total number of observations in C1 = 2"},
        {{4, 1, 3}, "MEDIAN C1", "   Median of C1 = 3.0000"},
        {{4, 1, 3, 2}, "MEDIAN C1", "   Median of C1 = 2.5000"},
        {{3, 10}, "SUBTRACT 3 10 K1", "    Answer = 7.0000"},
    };
    for (const Case& c : cases) {
        setColumn(1, c.data);
        const auto out = run({c.command});
        EXPECT_TRUE(contains(out, c.line)) << c.command << "\n" << joined(out);
    }
}

TEST_F(ColumnCommandTest, Refusals) {
    struct Case {
        std::vector<double> data;
        const char* command;
        const char* message;
    } cases[] = {
        {{7.5}, "STDEV C1", "Not enough data in column."},
        {{7.5}, "RANGE C1", "Not enough data in column."},
        {{NA, NA}, "MEAN C1", "Column contains all missing data."},
        {{}, "MEAN C1", "No data in column."},
        {{1, 2}, "MEAN C1 C2 C3", "is an illegal number of arguments."},
        {{1, 2}, "MEAN K1", "a column was expected"},
        {{1, 2}, "ADD C1 C2", "too few arguments"},
    };
    for (const Case& c : cases) {
        setColumn(1, c.data);
        const auto out = run({c.command});
        EXPECT_TRUE(contains(out, c.message)) << c.command << "\n" << joined(out);
    }
}

TEST_F(ColumnCommandTest, RowSubsetLimitsTheStatistics) {
    setColumn(1, {1, 100, 3, 5});
    excludeRows(4, {2});
    EXPECT_TRUE(contains(run({"MEAN C1"}), "   Mean of C1 = 3.0000"));
    EXPECT_TRUE(contains(run({"MEDIAN C1"}), "   Median of C1 = 3.0000"));
    run({"PARSUMS C1 C2"});
    EXPECT_EQ(column(2), (std::vector<double>{1, NA, 4, 9}));
}

TEST_F(ColumnCommandTest, StoredResults) {
    setColumn(1, {2, 4, 4, 4, 5, 5, 7, 9});
    run({"MEAN C1 K1"});
    EXPECT_DOUBLE_EQ(constant(1), 5.0);
    run({"MEDIAN C1 C2"});
    EXPECT_EQ(column(2), std::vector<double>{4.5});
    run({"DTYPE C1 K2"});
    EXPECT_EQ(constant(2), 2.0);
    setColumn(3, {1.5, 2});
    run({"DTYPE C3 K3"});
    EXPECT_EQ(constant(3), 1.0);
    run({"DTYPE C9 K4"});
    EXPECT_EQ(constant(4), 10.0);
}

// The data type of a stored constant or a literal: text 0, a whole number 2, another number 1,
// an unset constant 10; a constant holding a text of any length is read without a fault.
TEST_F(ColumnCommandTest, DataTypeOfConstantsAndLiterals) {
    struct Case {
        std::vector<std::string> commands;
        double code;
    } cases[] = {
        {{"LET K5 = \"xyz\"", "DTYPE K5 K1"}, 0.0},
        {{"LET K5 = \"a\"", "DTYPE K5 K1"}, 0.0},
        {{"DTYPE \"abc\" K1"}, 0.0},
        {{"DTYPE 3 K1"}, 2.0},
        {{"DTYPE 2.5 K1"}, 1.0},
        {{"LET K5 = 4.25", "DTYPE K5 K1"}, 1.0},
        {{"DTYPE K7 K1"}, 10.0},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        const auto out = run(c.commands);
        EXPECT_TRUE(boxes.assertions().empty()) << c.commands.back();
        EXPECT_FALSE(contains(out, "ERROR")) << c.commands.back() << "\n" << joined(out);
        EXPECT_EQ(constant(1), c.code) << c.commands.back() << "\n" << joined(out);
    }
}

TEST_F(ColumnCommandTest, Arithmetic) {
    setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    setColumn(2, {1, 1, 1, 1, 1, 1, 1, 1});
    auto out = run({"ADD C1 C2 C3"});
    EXPECT_EQ(column(3), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(contains(out, "Column lengths not equal.")) << joined(out);
    setColumn(2, {1, 0, 2, 0});
    out = run({"DIVIDE C1 C2 C3"});
    EXPECT_EQ(column(3), (std::vector<double>{1, NA, 1.5, NA}));
    EXPECT_TRUE(contains(out, "MISSING returned 2 times.  Division by zero.")) << joined(out);
    setColumn(2, {2, NA, 3});
    run({"MULTIPLY C1 C2 10 C3"});
    EXPECT_EQ(column(3), (std::vector<double>{20, NA, 90}));
    run({"MAXIMUM C1 C2 2.5 C4"});
    run({"RAISE C1 2 C3"});
    EXPECT_EQ(column(3)[9], 100.0);
}

TEST_F(ColumnCommandTest, ArithmeticWithAMatrixGoesToTheMatrixCommands) {
    mAllocMatrixStorage(2, 2, 1, 0, 1, g_CellStore);
    const INT4 offset = mGetVarOffsetByRef(4, 1);
    for (INT4 i = 1; i <= 4; ++i)
        g_CellStore.setReal(offset + i, i);
    run({"ADD M1 M1 M2"});
    ASSERT_EQ(mGetRCRowCtByRef(4, 2), 2);
    const INT4 result = mGetVarOffsetByRef(4, 2);
    for (INT4 i = 1; i <= 4; ++i)
        EXPECT_EQ(g_CellStore.real(result + i), 2.0 * i);
}

TEST_F(ColumnCommandTest, FunctionsOfOneArgument) {
    const double pi = std::numbers::pi;
    setColumn(1, {pi / 2, 0, pi / 4});
    auto out = run({"TAN C1 C2"});
    EXPECT_EQ(column(2)[0], NA);
    EXPECT_NEAR(column(2)[2], 1.0, 1e-15);
    EXPECT_TRUE(contains(out, "Value out of bounds.")) << joined(out);
    setColumn(1, {1.5, -1, 0.5, 0.9});
    out = run({"ASIN C1 C2"});
    EXPECT_EQ(column(2)[0], NA);
    EXPECT_NEAR(column(2)[3], std::asin(0.9), 1e-15);
    EXPECT_FALSE(contains(out, "Value out of bounds.")) << joined(out);
    out = run({"ACOS C1 C2"});
    EXPECT_EQ(column(2)[0], NA);
    EXPECT_DOUBLE_EQ(column(2)[1], pi);
    EXPECT_NEAR(column(2)[2], std::acos(0.5), 1e-15);
    EXPECT_NEAR(column(2)[3], std::acos(0.9), 1e-15);
    EXPECT_TRUE(contains(out, "Value out of bounds.")) << joined(out);
    setColumn(1, {-1e-20, 0, 5});
    out = run({"SIGNS C1"});
    EXPECT_TRUE(contains(out, "       0  Negative values      2  Zero values      1  Positive values"))
        << joined(out);
    setColumn(1, {-2.5, 2.5, 1.4});
    run({"ROUND C1 C2"});
    EXPECT_EQ(column(2), (std::vector<double>{-3, 3, 1}));
    out = run({"SQRT 16 K1"});
    EXPECT_EQ(constant(1), 4.0);
    EXPECT_TRUE(contains(out, "    Answer = 4.0000")) << joined(out);
}

TEST_F(ColumnCommandTest, RowStatistics) {
    setColumn(1, {1, 2, 3, 4, 5});
    setColumn(2, {3, NA, 5});
    struct Case {
        const char* command;
        std::vector<double> expected;
    } cases[] = {
        {"RMEAN C1 C2 C3", {2, 2, 4, 4, 5}},
        {"RSTDEV C1 C2 C3", {std::sqrt(2.0), NA, std::sqrt(2.0), NA, NA}},
        {"RRANGE C1 C2 C3", {2, NA, 2, NA, NA}},
        {"RMEDIAN C1 C2 10 C3", {3, 6, 5, 7, 7.5}},
        {"RNMISS C1 C2 C3", {0, 1, 0, 0, 0}},
        {"RN C1 C2 C3", {2, 1, 2, 1, 1}},
        {"RCOUNT C1 C2 C3", {2, 2, 2, 1, 1}},
        {"RSSQ C1 C2 C3", {10, 4, 34, 16, 25}},
    };
    for (const Case& c : cases) {
        run({c.command});
        const std::vector<double> got = column(3);
        ASSERT_EQ(got.size(), c.expected.size()) << c.command;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-14 * std::fabs(c.expected[i]))
                << c.command << " row " << i + 1;
    }
    setColumn(4, {});
    EXPECT_TRUE(contains(run({"RSUM C4 C1 C3"}), "No Data in  C4"));
}

TEST_F(ColumnCommandTest, PartialSumsAndProducts) {
    setColumn(1, {1, 2, NA, 4});
    run({"PARSUMS C1 C2"});
    EXPECT_EQ(column(2), (std::vector<double>{1, 3, NA, NA}));
    setColumn(1, {1e15, 1e15, 1e15, 2});
    const auto out = run({"PARPRODUCTS C1 C2"});
    EXPECT_EQ(column(2), (std::vector<double>{1e15, 1e30, NA, NA}));
    EXPECT_TRUE(contains(out, "MISSING returned 2 times.  Value out of bounds.")) << joined(out);
}

} // namespace
} // namespace ksxtest
