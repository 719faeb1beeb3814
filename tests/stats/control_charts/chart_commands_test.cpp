// The control chart readers and the driver's stages: subgroups from a size or a column,
// estimation ranges, sigma multiples, the test parameters, historical stages from runs and from
// breakpoints, subgroups cut at stage changes, and the Box-Cox transformation of the data.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "services/test_defaults.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_settings.h"
#include "support/command_session.h"
#include "worksheet/access.h"

#include <cmath>

namespace ksxtest {
namespace {

class ControlChartCommandTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mInitTestDefaults();
        std::vector<double> x;
        for (int i = 1; i <= 23; ++i)
            x.push_back(10 + (i * 7) % 5);
        setColumn(1, x);
    }
    void TearDown() override {
        mInitTestDefaults();
        CommandSessionTest::TearDown();
    }
    static void setText(INT4 c, const std::vector<std::string>& values) {
        mAllocateAlphaColumn(c, static_cast<INT4>(values.size()), 8);
        for (std::size_t r = 0; r < values.size(); ++r)
            mSetAlphaCell(c, static_cast<INT4>(r + 1), values[r].c_str());
    }
    const ControlChartSettings& S = g_ControlChartSettings;
};

TEST_F(ControlChartCommandTest, SubgroupsRangesAndMultiples) {
    run({"XBAR C1 5;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.N, 5);
    EXPECT_EQ(S.subSize, (std::vector<INT4>{5, 5, 5, 5, 3}));
    setColumn(2, {1, 1, 2, 2, 1, 1});
    setColumn(3, {1, 2, 3, 4, 5, 6});
    run({"XBAR C3 C2;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.subSize, (std::vector<INT4>{2, 2, 2}));
    setColumn(4, std::vector<double>(12, 5.0));
    for (INT4 r = 1; r <= 12; ++r)
        mSetNumericCell(4, r, 5 + (r % 3));
    run({"ICHART C4;", "OMIT 3 4 9;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.ranges, (std::vector<std::pair<INT4, INT4>>{{1, 2}, {5, 8}, {10, 12}}));
    run({"ICHART C4;", "ESTIMATE 5 5 6;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.ranges, (std::vector<std::pair<INT4, INT4>>{{5, 6}}));
    run({"ICHART C4;", "SLIMITS -2 3 1;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.slim, (std::vector<double>{1, 2, 3}));
}

TEST_F(ControlChartCommandTest, TestParameters) {
    run({"DEFT 3 7 2 12"});
    EXPECT_EQ(g_DefaultTestParameters[1], 9.0); // refused as a whole: test 2's K is out of range
    EXPECT_EQ(g_DefaultTestParameters[2], 6.0);
    run({"DEFT 3 7 2 10 1 2.5"});
    EXPECT_EQ(g_DefaultTestParameters[0], 2.5);
    EXPECT_EQ(g_DefaultTestParameters[1], 10.0);
    EXPECT_EQ(g_DefaultTestParameters[2], 7.0);
    run({"ICHART C1;", "DEFT 4 12;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.K[3], 12.0);
    EXPECT_EQ(g_DefaultTestParameters[3], 14.0);
    run({"DEFT"});
    const double defaults[8] = {3, 9, 6, 14, 2, 4, 15, 8};
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(g_DefaultTestParameters[t], defaults[t]);
}

TEST_F(ControlChartCommandTest, StagesFromRunsAndBreakpoints) {
    setColumn(5, {3, 4, 5, 6, 7});
    setText(6, {"A", "A", "B", "B", "A"});
    run({"ICHART C5;", "HPROCESS C6;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.stages, 3);
    EXPECT_EQ(S.stageOf, (std::vector<INT4>{1, 1, 2, 2, 3}));
    run({"ICHART C5;", "HPROCESS C6;", "VALUES 'B';", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.stages, 2);
    EXPECT_EQ(S.stageOf, (std::vector<INT4>{1, 1, 2, 2, 2}));
    run({"ICHART C5;", "HPROCESS C6;", "VALUES 'A';", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.stages, 1);
    const auto out = run({"ICHART C5;", "HPROCESS C6;", "VALUES 'C';", "NOCHART;", "TEST 1."});
    EXPECT_NE(joined(out).find("Process breakpoint cannot be found"), std::string::npos);
    // subgroups of five with a stage change at row 13: rows 11-12 form a subgroup of two
    std::vector<double> stage(23, 1);
    for (std::size_t r = 12; r < 23; ++r)
        stage[r] = 2;
    setColumn(7, stage);
    run({"XBAR C1 5;", "HPROCESS C7;", "NOCHART;", "TEST 1."});
    EXPECT_EQ(S.subSize, (std::vector<INT4>{5, 5, 2, 5, 5, 1}));
    EXPECT_EQ(S.stageOf, (std::vector<INT4>{1, 1, 1, 2, 2, 2}));
}

TEST_F(ControlChartCommandTest, BoxCoxTransformsTheData) {
    mResetControlChartSettings(CHART_I, true);
    ControlChartSettings& s = g_ControlChartSettings;
    s.N = 4;
    s.stageOf.assign(4, 1);
    s.boxcox = {0};
    ChartResult r;
    ASSERT_TRUE(mComputeControlChart({1, std::exp(1.0), std::exp(2.0), std::exp(4.0)}, {}, r));
    EXPECT_NEAR(r.series[0][1], 1.0, 1e-12);
    EXPECT_NEAR(r.center[0], 7.0 / 4.0, 1e-12);
    s.boxcox = {0.5};
    ASSERT_TRUE(mComputeControlChart({4, 9, 16, 25}, {}, r));
    EXPECT_EQ(r.series[0], (std::vector<double>{2, 3, 4, 5}));
    EXPECT_NEAR(r.sigma[0], 1.0 / 1.128, 1e-12);
}

} // namespace
} // namespace ksxtest
