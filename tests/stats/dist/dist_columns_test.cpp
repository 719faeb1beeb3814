// CDF, PDF and INVCDF with columns and stored constants: stored results, reallocated output
// columns, skipped inputs, the distribution given by two columns and its checks.
#include "support/dist_session.h"
#include "support/text_search.h"

#include <cmath>

using namespace ksxtest;

namespace {

void expectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 5e-7 * std::max(1.0, std::fabs(expected[i]))) << "row " << i + 1;
}

} // namespace

TEST_F(DistSessionTest, ResultsGoToColumnsOfTheInputsLength) {
    setColumn(1, {-1.0, 0.0, 1.96, kMissingValue});
    setColumn(2, {9, 9, 9, 9, 9, 9, 9}); // longer than the input: reallocated to 4 rows
    run({"CDF C1 C2"});
    // pnorm(c(-1, 0, 1.96)) in R
    expectValues(column(2), {0.15865525393145707, 0.5, 0.97500210485177952, kMissingValue});
    run({"INVCDF C2 C3;", "NORMAL 10 2."});
    expectValues(column(3), {8.0, 10.0, 13.92, kMissingValue});
}

TEST_F(DistSessionTest, SeveralPairsOfConstants) {
    run({"PDF 2 3 K1 K2;", "POISSON 3."});
    // dpois(2:3, 3)
    EXPECT_NEAR(constant(1), 0.22404180765538775, 1e-12);
    EXPECT_NEAR(constant(2), 0.22404180765538775, 1e-12);
    const std::string out = joined(run({"CDF 2 3 C1 K2"}));
    EXPECT_TRUE(has(out, "Illegal sequence of arguments.")) << out;
}

TEST_F(DistSessionTest, UnusableInputsAreSkipped) {
    setColumn(1, {kMissingValue, kMissingValue});
    setColumn(2, {1.0});
    const std::string out = joined(run({"CDF C1 C2 C3 C4"}));
    EXPECT_TRUE(has(out, " *   1 Improper column(s) or constant(s); argument(s) skipped")) << out;
    expectValues(column(4), {0.84134474606854293});
    const std::string none = joined(run({"CDF C1 C3"}));
    EXPECT_TRUE(has(none, "No data in column.")) << none;
}

// The inverse of the integer distribution is the smallest value whose cumulative probability
// reaches p, also where p is one of those probabilities. R: pmax(ceiling(h * p), 1) + lo - 1
// with h = hi - lo + 1.
TEST_F(DistSessionTest, IntegerInverseIsTheSmallestValueReachingP) {
    setColumn(1, {0.0, 1.0 / 6.0, 0.3, 0.5, 2.0 / 3.0, 0.9, 1.0});
    run({"INVCDF C1 C2;", "INTEGER 1 6."});
    expectValues(column(2), {1, 1, 2, 3, 4, 6, 6});
    run({"INVCDF C1 C3;", "INTEGER -5 4."});
    expectValues(column(3), {-5, -4, -3, -1, 1, 3, 4});
}

class TwoColumnTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        setColumn(5, {3, 1, 2});
        setColumn(6, {0.5, 0.2, 0.3});
    }
};

TEST_F(TwoColumnTest, CumulativeMassAndInverse) {
    setColumn(1, {0.5, 1, 2.5, 3});
    run({"CDF C1 C2;", "DISCRETE C5 C6."});
    expectValues(column(2), {0.0, 0.2, 0.5, 1.0});
    run({"PDF C1 C2;", "DISCRETE C5 C6."});
    expectValues(column(2), {0.0, 0.2, 0.0, 0.5});
    setColumn(1, {0.1, 0.2, 0.45, 0.9});
    run({"INVCDF C1 C2;", "DISCRETE C5 C6."});
    expectValues(column(2), {1, 1, 2, 3});
}

TEST_F(TwoColumnTest, PrintedTableAndInverse) {
    const std::string table = joined(run({"PDF;", "DISCRETE C5 C6."}));
    EXPECT_TRUE(has(table, "Discrete distribution using values in C5 and probabilities in C6")) << table;
    EXPECT_TRUE(has(table, "      3.00        0.5000\n      1.00        0.2000\n      2.00        0.3000\n"))
        << table;
    const std::string inverse = joined(run({"INVCDF .45;", "DISCRETE C5 C6."}));
    EXPECT_TRUE(has(inverse, "      1.00        0.2000            2.00        0.5000\n")) << inverse;
}

TEST_F(TwoColumnTest, Refusals) {
    struct Case {
        std::vector<double> values, probs;
        std::string command;
        const char* text;
    };
    const Case cases[] = {
        {{3, 1, 2}, {0.5, 0.2, 0.2999}, "CDF 1", "* ERROR *  * Subcommand parameter out of range"},
        {{3}, {1.0}, "CDF 1", "Not enough data in column."},
        {{3, 1}, {0.5, 0.2, 0.3}, "CDF 1", "Column lengths not equal."},
        {{3, kMissingValue, 2}, {0.5, 0.2, 0.3}, "CDF 1", "* ERROR *  * Subcommand parameter out of range"},
        {{3, 1, 2}, {1.2, -0.1, -0.1}, "CDF 1", "One or more arguments too large."},
        {{3, 1, 2}, {0.5, 0.2, 0.3}, "CDF 1 C5", "Illegal sequence of arguments."},
        {{3, 3, 2}, {0.5, 0.2, 0.3}, "INVCDF .5", "Completion of computation impossible."},
    };
    for (const Case& c : cases) {
        setColumn(5, c.values);
        setColumn(6, c.probs);
        const std::string out = joined(run({c.command + ";", "DISCRETE C5 C6."}));
        EXPECT_TRUE(has(out, c.text)) << c.command << "\n" << out;
    }
}

// Means and trial counts whose first probabilities underflow: the values and the tables are
// computed all the same (references from the exact incomplete gamma and binomial sums in 40
// digits; ppois(800, 1000) = 3.22988872272902E-11 in R).
TEST_F(DistSessionTest, LargePoissonMeansAndBinomialCounts) {
    setColumn(1, {800, 1000, 995000});
    run({"CDF C1 C2;", "POISSON 1000."});
    const std::vector<double> c2 = column(2);
    ASSERT_EQ(c2.size(), 3u);
    EXPECT_NEAR(c2[0], 3.2298887227290215e-11, 1e-12 * 3.2298887227290215e-11);
    EXPECT_NEAR(c2[1], 0.50840936716850599, 1e-12);
    run({"PDF 1000 K1;", "POISSON 1000."});
    EXPECT_NEAR(constant(1), 0.0126146113487215, 1e-13);
    run({"CDF 995000 K2;", "POISSON 1000000."});
    EXPECT_NEAR(constant(2), 2.8148203838965314e-7, 1e-12 * 2.8148203838965314e-7);
    // a table from the mean's neighbourhood: the line of 1000 and its cumulative probability
    const std::vector<std::string> poisson = run({"CDF;", "POISSON 1000."});
    EXPECT_FALSE(has(joined(poisson), "too large")) << joined(poisson);
    EXPECT_TRUE(has(joined(poisson), "      1000        0.5084")) << joined(poisson);
    // both ends of the binomial recursion underflow: sum_{k <= 900} choose(2000, k) / 2^2000
    const std::string binomial = joined(run({"CDF;", "BINOMIAL 2000 0.5."}));
    EXPECT_TRUE(has(binomial, "      1000        0.5089")) << binomial;
    run({"CDF 900 K3;", "BINOMIAL 2000 0.5."});
    EXPECT_NEAR(constant(3), 4.2285447677519636e-6, 1e-12 * 4.2285447677519636e-6);
    const std::string huge = joined(run({"CDF 1;", "POISSON 3E9."}));
    EXPECT_TRUE(has(huge, "One or more arguments too large.")) << huge;
}
