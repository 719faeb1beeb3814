// RUNS: counts and z against R (runs about K by formula, two-sided normal P-value), and the
// command's report and refusals.
#include "basic_session.h"
#include "support/missing.h"

#include "numeric/prob_helpers.h"
#include "stats/basic/runs_test.h"

#include <cmath>

namespace ksxtest {
namespace {

std::vector<double> ties() {
    return {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
}

std::vector<double> sines40() {
    std::vector<double> v;
    for (int i = 1; i <= 40; ++i)
        v.push_back(std::sin(static_cast<double>(i)));
    return v;
}

std::vector<double> alternating30() {
    std::vector<double> v;
    for (int i = 0; i < 30; ++i)
        v.push_back(i % 2 == 0 ? 1 : 2);
    return v;
}

double meanOf(const std::vector<double>& v) {
    double s = 0.0;
    for (const double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

TEST(RunsCounts, AgreeWithR) {
    struct Case {
        std::vector<double> data;
        double k;
        int runs, below, above;
        double expected, z, p;
    } cases[] = {
        // computed once with R 4: runs by formula, p = 2 (1 - pnorm(|z|))
        {ties(), meanOf(ties()), 9, 10, 10, 11, -0.91893658347268148, 0.35812874339351897},
        {ties(), 5, 9, 13, 7, 10.1, -0.55847827044984033, 0.57651783858985839},
        {sines40(), meanOf(sines40()), 13, 19, 21, 20.949999999999999, -2.5534265807637242,
         0.010666876462696262},
        {alternating30(), 1.5, 30, 15, 15, 16, 5.2025634707004453, 1.9655819616382075e-07},
    };
    for (const Case& c : cases) {
        const RunsCounts r = mRunsCounts(static_cast<INT4>(c.data.size()), c.data.data(), c.k);
        EXPECT_EQ(r.runs, c.runs);
        EXPECT_EQ(r.below, c.below);
        EXPECT_EQ(r.above, c.above);
        EXPECT_NEAR(r.expected, c.expected, 1e-13);
        EXPECT_NEAR(r.z, c.z, 1e-13);
        EXPECT_NEAR(mNormalPValue(r.z, 0), c.p, 1e-7); // the normal tail of the engine is good to 1e-8
    }
    const std::vector<double> above = {6, 7, 8};
    EXPECT_EQ(mRunsCounts(3, above.data(), 5).z, kMissingValue);
}

class RunsCommandTest : public BasicSessionTest {};

TEST_F(RunsCommandTest, ReportAndRefusals) {
    setColumn(1, ties());
    auto out = run({"RUNS 5 C1"});
    EXPECT_TRUE(contains(out, "    K =     5.0000")) << joined(out);
    EXPECT_TRUE(contains(out, "    The observed number of runs =   9")) << joined(out);
    EXPECT_TRUE(contains(out, "    The expected number of runs =  10.1000")) << joined(out);
    EXPECT_TRUE(contains(out, "     7 Observations above K     13 below")) << joined(out);
    EXPECT_TRUE(contains(out, " * N Small -- The following approximation may be invalid")) << joined(out);
    EXPECT_TRUE(contains(out, "              The test is significant at  0.5765")) << joined(out);
    EXPECT_TRUE(contains(out, "              Cannot reject at alpha = 0.05")) << joined(out);
    setColumn(2, {1, 2, NA, 4, 5});
    EXPECT_TRUE(contains(run({"RUNS C2"}), "Improper use of missing data"));
    setColumn(3, {6, 7, 8});
    out = run({"RUNS 5 C3"});
    EXPECT_TRUE(contains(out, "Completion of computation impossible.")) << joined(out);
    setColumn(4, {1, 2});
    EXPECT_TRUE(contains(run({"RUNS C4"}), "Not enough data in column."));
}

TEST_F(RunsCommandTest, RowSubsetEndsTheBlock) {
    setColumn(1, {1, 5, 2, 6, 3, 7});
    excludeRows(6, {1, 6});
    const auto out = run({"RUNS 4 C1"});
    EXPECT_TRUE(contains(out, "    The observed number of runs =   4")) << joined(out);
    excludeRows(6, {3});
    EXPECT_TRUE(contains(run({"RUNS 4 C1"}), "Improper use of missing data"));
}

} // namespace
} // namespace ksxtest
