// RANDOM: the values drawn after BASE follow the specified methods draw for draw. The expected
// values were computed once by an independent implementation in R of the three-stream
// generator and of each method (Cheng's BB and BC, Ahrens and Dieter's GS, the two larger-shape
// gamma methods, the polar method, inversion), whose samples pass Kolmogorov-Smirnov tests
// against the target distributions.
#include "services/ksx_message.h"
#include "support/dist_session.h"

#include <chrono>
#include <cmath>

using namespace ksxtest;

namespace {

struct Pin {
    const char* base;
    const char* rows;
    const char* subcommand;
    std::vector<double> expected;
};

const Pin kPins[] = {
    {"4242", "5", "BINOMIAL 5 .3", {3, 0, 2, 0, 1}},
    {"4242", "5", "INTEGER 1 6", {1, 1, 2, 4, 5}},
    {"4242", "5", "BERNOULLI .3", {1, 1, 1, 0, 0}},
    {"4242", "5", "BTRIALS .3", {1, 1, 1, 0, 0}},
    {"99", "4", "POISSON 3", {3, 1, 2, 4}},
    {"3", "4", "HYPERGEOMETRIC 20 7 5", {3, 0, 1, 1}},
    {"777",
     "4",
     "UNIFORM 5 2",
     {3.4977022064267653, 4.9472392719620792, 3.8441200827796234, 2.9544809142385269}},
    {"777",
     "4",
     "EXPONENTIAL 2",
     {1.3832329805642374, 8.081200881691041, 1.9075008033012892, 0.76592139942990001}},
    {"99", "3", "CHISQUARE 4", {2.8066743110175825, 2.4342895440402295, 3.9288435358787464}},
    {"5", "3", "GAMMA 0.5 2", {0.0037075853054550868, 0.34769909763708645, 0.055032347210349011}},
    {"5", "3", "GAMMA 6 1.5", {3.834142452583345, 5.5051169911112581, 7.4708890299916462}},
    {"31", "3", "BETA 2 3", {0.17861015028606991, 0.89553725851991151, 0.33184576433531593}},
    {"31", "3", "BETA 0.5 0.5", {0.99959156836813501, 0.2891826808119729, 0.97795567483464774}},
    {"8", "3", "T 5", {0.44119692863710452, -1.045135058315245, -0.64460104824118236}},
    {"8", "3", "F 3 4", {0.10191250151683989, 1.8848053115398553, 4.7287686435929439}},
    {"3", "3", "WEIBULL 2 3", {0.49999790953347684, 5.9847047821588921, 2.3468303173231488}},
    {"3", "3", "LOGNORMAL 1 .5", {2.6665470987501938, 2.190404243261189, 1.3472542052498522}},
    {"10", "3", "CAUCHY", {-5.3522433388968746, -0.19084544428746011, 0.28484692380157584}},
    {"10", "3", "LAPLACE", {-2.1405622407557967, -0.12789287391946363, 0.19438657880624319}},
    {"10", "3", "LOGISTIC 1 2", {-4.5462315923170049, 0.51746338272792181, 1.7141337434707895}},
    {"10", "3", "EXTREMEVALUE", {-1.0415866029543615, 0.19718338329053314, 0.63399774016022259}},
    // probabilities 0.1, 0.1, 0.2 are normalised (sum 0.4)
    {"6", "5", "DISCRETE C5 C6", {10, 30, 30, 30, 10}},
};

void expectRandomValues(const std::vector<double>& actual, const std::vector<double>& expected,
                        const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i])))
            << what << " row " << i + 1;
}

} // namespace

TEST_F(DistSessionTest, DrawsAfterBaseFollowTheMethods) {
    for (const Pin& pin : kPins) {
        setColumn(5, {10, 20, 30});
        setColumn(6, {0.1, 0.1, 0.2});
        run({std::string("BASE ") + pin.base, std::string("RANDOM ") + pin.rows + " C1;",
             std::string(pin.subcommand) + "."});
        expectRandomValues(column(1), pin.expected, pin.subcommand);
    }
}

TEST_F(DistSessionTest, NormalPairsStayInsideTheirColumn) {
    // three rows per column: two polar pairs each, the fourth value dropped
    run({"BASE 12345", "RANDOM 3 C1 C2"});
    expectRandomValues(column(1), {-0.62113504733455471, -1.4084023591404491, -1.297627850483746}, "C1");
    expectRandomValues(column(2), {1.1453729244383974, -0.030511764026693946, 0.67787397203592736}, "C2");
}

TEST_F(DistSessionTest, TheSameBaseGivesTheSameData) {
    run({"BASE 2024", "RANDOM 50 C1;", "GAMMA 2.5 1."});
    const std::vector<double> first = column(1);
    run({"BASE 2024", "RANDOM 50 C2;", "GAMMA 2.5 1."});
    EXPECT_EQ(first, column(2));
}

TEST_F(DistSessionTest, HypergeometricWithoutDrawing) {
    run({"BASE 1", "RANDOM 3 C1;", "HYPERGEOMETRIC 10 10 4."});
    EXPECT_EQ(column(1), (std::vector<double>{4, 4, 4}));
    run({"RANDOM 3 C1;", "HYPERGEOMETRIC 10 0 4."});
    EXPECT_EQ(column(1), (std::vector<double>{0, 0, 0}));
}

// Shapes this small leave almost no pair of uniforms inside the exponent limit: the sampler
// gives up instead of looping for ever, and the command says so.
TEST_F(DistSessionTest, RejectionSamplerGivesUp) {
    const auto start = std::chrono::steady_clock::now();
    const std::string out = joined(run({"RANDOM 2 C1 C2;", "BETA 1E-10 1E-10."}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(out.find("Completion of computation impossible."), std::string::npos) << out;
    for (INT4 c : {1, 2})
        for (double v : column(c))
            EXPECT_EQ(v, kMissingValue);
}

TEST_F(DistSessionTest, RandomRefusals) {
    struct Case {
        std::vector<std::string> lines;
        const char* text;
    };
    const Case cases[] = {
        {{"RANDOM 5"}, "1 is too few arguments."},
        {{"RANDOM 0 C1"}, "Illegal argument."},
        {{"RANDOM C2 C1"}, "Illegal argument."},
        {{"RANDOM 5 C1 K1"}, "Illegal sequence of arguments."},
        {{"RANDOM 5 C1;", "T 3 1."}, "2 is too many arguments."},
        {{"RANDOM 5 C1;", "BINOMIAL 5 1.5."}, "One or more arguments too large."},
        {{"RANDOM 5 C1;", "POISSON 0."}, "One or more arguments too small."},
        {{"RANDOM 5 C1;", "INTEGER 3 3."}, "* ERROR *  * Subcommand parameter out of range"},
        {{"RANDOM 5 C5;", "DISCRETE C5 C6."}, "Illegal sequence of arguments."},
    };
    for (const Case& c : cases) {
        setColumn(5, {10, 20, 30});
        setColumn(6, {0.1, 0.1, 0.2});
        const std::string out = joined(run(c.lines));
        EXPECT_NE(out.find(c.text), std::string::npos) << c.lines[0] << "\n" << out;
    }
}
