// The computations of the control charts against the worked examples and against the textbook
// formulas computed in R on R's data sets (warpbreaks in subgroups, esoph proportions,
// InsectSprays counts).
#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_settings.h"
#include "support/command_session.h"
#include "support/missing.h"
#include "support/warpbreaks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ControlChartComputation : public ::testing::Test {
protected:
    void SetUp() override { mClearMessages(), mSetErrorCount(0); }
    void TearDown() override { mClearMessages(), mSetErrorCount(0); }
    // a chart of `kind` over subgroups of k (individual charts: k = 1)
    ControlChartSettings& chart(INT4 kind, INT4 rows, INT4 k = 1) {
        mResetControlChartSettings(kind, true);
        ControlChartSettings& s = g_ControlChartSettings;
        for (INT4 start = 0; start < rows; start += k) {
            s.subStart.push_back(start);
            s.subSize.push_back(std::min(k, rows - start));
        }
        s.N = static_cast<INT4>(s.subSize.size());
        s.subgroupSize = k;
        s.stageOf.assign(static_cast<std::size_t>(std::max(s.N, rows)), 1);
        return s;
    }
    ChartResult compute(const std::vector<double>& x, const std::vector<double>& sizes = {}) {
        ChartResult r;
        EXPECT_TRUE(mComputeControlChart(x, sizes, r));
        return r;
    }
};

// series of the plain layout: 1 statistic, 2 upper, 3 lower, 4 centre
TEST_F(ControlChartComputation, WorkedSubgroupExamples) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6};
    chart(1, 6, 3);
    ChartResult r = compute(x);
    EXPECT_EQ(r.series[0], (std::vector<double>{2, 5}));
    EXPECT_NEAR(r.series[3][0], 3.5, 1e-12);
    EXPECT_NEAR(r.series[1][0], 5.34264, 1e-5);
    EXPECT_NEAR(r.series[2][0], 1.65736, 1e-5);
    EXPECT_NEAR(r.sigma[0], 0.61421, 1e-5);
    EXPECT_EQ(r.paraCount, 2);
    EXPECT_NEAR(r.para[1], 1.06385, 1e-5);
    chart(1, 6, 3).rbar = true;
    EXPECT_NEAR(compute(x).para[1], 1.18133, 1e-5);
    chart(2, 6, 3);
    r = compute(x);
    EXPECT_EQ(r.series[0], (std::vector<double>{1, 1}));
    EXPECT_NEAR(r.series[3][0], 0.94281, 1e-5);
    EXPECT_NEAR(r.series[1][0], 2.42129, 1e-5);
    EXPECT_EQ(r.series[2][0], 0.0);
    chart(3, 6, 3);
    r = compute(x);
    EXPECT_EQ(r.series[0], (std::vector<double>{2, 2}));
    EXPECT_NEAR(r.series[3][0], 1.80109, 1e-5);
    EXPECT_NEAR(r.series[1][0], 4.63645, 1e-5);
    EXPECT_EQ(r.series[2][0], 0.0);
}

TEST_F(ControlChartComputation, WorkedIndividualsAndTimeWeightedExamples) {
    chart(9, 4);
    ChartResult r = compute({10, 12, 11, 15});
    EXPECT_NEAR(r.center[0], 12, 1e-12);
    EXPECT_NEAR(r.sigma[0], 2.06856, 1e-5);
    EXPECT_NEAR(r.series[1][0], 18.20567, 1e-5);
    EXPECT_NEAR(r.series[2][0], 5.79433, 1e-5);
    chart(10, 4);
    r = compute({10, 12, 11, 15});
    EXPECT_EQ(r.series[0], (std::vector<double>{M, 2, 1, 4}));
    EXPECT_NEAR(r.series[3][0], 2.33333, 1e-5);
    EXPECT_NEAR(r.series[1][0], 7.62367, 1e-5);
    EXPECT_EQ(r.series[2][3], 0.0);
    // EWMA, weight 0.2, sigma 1, subgroups of one value: the exact variance of each point
    ControlChartSettings& s = chart(11, 40);
    s.sigmaGiven = true;
    s.sigma = {1};
    s.muGiven = true;
    s.mu = {0};
    r = compute(std::vector<double>(40, 0.5));
    EXPECT_NEAR(r.series[1][0], 3 * 0.2, 1e-12);
    EXPECT_NEAR(r.series[1][1], 3 * 0.25612, 3e-5);
    EXPECT_NEAR(r.series[1][2], 3 * 0.28633, 3e-5);
    EXPECT_NEAR(r.series[1][39], 3 * 0.2 * std::sqrt((1 - std::pow(0.8, 80)) / (1 - 0.64)), 1e-12);
    EXPECT_NEAR(r.series[0][0], 0.1, 1e-12);
}

TEST_F(ControlChartComputation, WarpbreaksAgainstR) {
    // R: pooled SD / c4(d + 1) over the six groups of nine, limits mu +- 3 sigma / 3
    chart(1, 54, 9);
    ChartResult r = compute(kAllBreaks);
    EXPECT_NEAR(r.center[0], 28.1481481481, 1e-9);
    EXPECT_NEAR(r.para[1], 10.9974091871, 1e-9);
    EXPECT_NEAR(r.series[1][0], 39.1455573352, 1e-9);
    EXPECT_NEAR(r.series[2][5], 17.1507389611, 1e-9);
    chart(1, 54, 9).sbar = true;
    EXPECT_NEAR(compute(kAllBreaks).para[1], 10.5253008805, 1e-9);
    // RBAR with equal sizes weights every range alike: mean(R) / d2(9)
    chart(1, 54, 9).rbar = true;
    EXPECT_NEAR(compute(kAllBreaks).para[1], 9.70819304153, 1e-9);
    chart(2, 54, 9);
    r = compute(kAllBreaks);
    EXPECT_NEAR(r.series[0][0], 18.0977285254, 1e-9);
    EXPECT_NEAR(r.series[3][0], 10.6599063941, 1e-9);
    EXPECT_NEAR(r.series[1][0], 18.7706795053, 1e-9);
    EXPECT_NEAR(r.series[2][0], 2.54913328301, 1e-9);
    chart(3, 54, 9);
    r = compute(kAllBreaks);
    EXPECT_EQ(r.series[0][0], 45);
    EXPECT_NEAR(r.series[3][0], 32.6623052856, 1e-9);
    EXPECT_NEAR(r.series[1][0], 59.3134267095, 1e-9);
    EXPECT_NEAR(r.series[2][0], 6.01118386164, 1e-9);
    // EWMA (weight 0.2) and moving average (span 3) of the group means
    chart(11, 54, 9);
    r = compute(kAllBreaks);
    const double z[] = {31.4296296296, 29.9437037037, 28.8660740741,
                        28.7373037037, 28.7453985185, 26.7518743704};
    const double ewmaUpper[] = {30.3476299856, 30.9648592407, 31.2970196342,
                                31.4923328021, 31.61155771,   31.6857535615};
    for (int t = 0; t < 6; ++t) {
        EXPECT_NEAR(r.series[0][static_cast<std::size_t>(t)], z[t], 1e-9);
        EXPECT_NEAR(r.series[1][static_cast<std::size_t>(t)], ewmaUpper[t], 1e-9);
    }
    chart(8, 54, 9);
    r = compute(kAllBreaks);
    const double ma[] = {44.5555555556, 34.2777777778, 31.037037037,
                         25.5925925926, 27.1851851852, 25.2592592593};
    const double maUpper[] = {39.1455573352, 35.9244907598, 34.4975053027,
                              34.4975053027, 34.4975053027, 34.4975053027};
    for (int t = 0; t < 6; ++t) {
        EXPECT_NEAR(r.series[0][static_cast<std::size_t>(t)], ma[t], 1e-9);
        EXPECT_NEAR(r.series[1][static_cast<std::size_t>(t)], maUpper[t], 1e-9);
    }
    // individuals: average moving range / 1.128 and median moving range / 0.954
    chart(9, 54);
    EXPECT_NEAR(compute(kAllBreaks).sigma[0], 10.7721129399, 1e-9);
    chart(9, 54).mmr = true;
    EXPECT_NEAR(compute(kAllBreaks).sigma[0], 10.4821802935, 1e-9);
}

TEST_F(ControlChartComputation, AttributeChartsAgainstR) {
    // worked example: 2, 3 and 5 defectives in samples of 50
    chart(4, 3);
    ChartResult r = compute({2, 3, 5}, {50, 50, 50});
    EXPECT_NEAR(r.center[0], 0.066667, 1e-6);
    EXPECT_NEAR(r.sigma[0], 0.035277, 1e-6);
    EXPECT_NEAR(r.series[1][0], 0.172497, 1e-6);
    EXPECT_EQ(r.series[2][0], 0.0);
    EXPECT_EQ(r.unequal[0], 0);
    chart(5, 3);
    r = compute({2, 3, 5}, {50, 50, 50});
    EXPECT_NEAR(r.series[3][0], 3.33333, 1e-5);
    EXPECT_NEAR(r.series[1][0], 8.62484, 1e-5);
    chart(7, 3);
    r = compute({4, 6, 5});
    EXPECT_NEAR(r.series[1][0], 11.70820, 1e-5);
    EXPECT_EQ(r.series[2][0], 0.0);
    chart(6, 2);
    r = compute({3, 5}, {2, 4});
    EXPECT_NEAR(r.center[0], 1.33333, 1e-5);
    EXPECT_NEAR(r.series[1][0], 3.78282, 1e-5);
    EXPECT_NEAR(r.series[1][1], 3.06538, 1e-5);
    EXPECT_EQ(r.unequal[0], 1);
    // esoph: cases out of cases + controls per row; R: pbar = sum(cases) / sum(n)
    const std::vector<double> cases = {0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 1,
                                       0,  0, 0, 0, 0, 2, 0, 2, 1, 0, 0, 0, 6, 4, 5, 5, 3, 6, 1, 2, 4, 3,
                                       2,  4, 2, 3, 3, 4, 9, 6, 4, 3, 9, 8, 3, 4, 5, 6, 2, 5, 5, 4, 2, 0,
                                       17, 3, 5, 6, 4, 2, 1, 3, 1, 1, 1, 1, 2, 1, 2, 1, 0, 1, 1, 1, 2, 1};
    const std::vector<double> n = {40, 10, 6,  5,  27, 7,  4, 7, 2,  1,  2,  1,  1,  1,  2,  60, 14, 7,
                                   8,  35, 23, 14, 8,  11, 6, 2, 1,  3,  3,  4,  46, 18, 10, 4,  38, 21,
                                   15, 7,  16, 14, 5,  4,  4, 4, 3,  4,  49, 22, 12, 6,  40, 21, 17, 6,
                                   18, 15, 6,  4,  10, 7,  3, 6, 48, 14, 7,  2,  34, 10, 9,  13, 12, 3,
                                   1,  4,  2,  1,  1,  18, 6, 3, 5,  3,  3,  1,  1,  1,  2,  1};
    chart(4, 88);
    r = compute(cases, n);
    EXPECT_NEAR(r.center[0], 0.205128205128, 1e-12);
    EXPECT_NEAR(r.series[1][0], 0.39666512202, 1e-10);
    EXPECT_NEAR(r.series[2][0], 0.0135912882361, 1e-10);
    EXPECT_EQ(r.series[1][87], 1.0);
    EXPECT_EQ(r.unequal[0], 1);
    // InsectSprays counts: cbar +- 3 sqrt(cbar)
    const std::vector<double> counts = {
        10, 7, 20, 14, 14, 12, 10, 23, 17, 20, 14, 13, 11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7,  13,
        0,  1, 7,  2,  3,  1,  2,  1,  3,  0,  1,  4,  3,  5,  12, 6,  4,  3,  5,  5,  5,  5,  2,  4,
        3,  5, 3,  5,  3,  6,  1,  1,  3,  2,  6,  4,  11, 9,  15, 22, 15, 16, 13, 10, 26, 26, 24, 13};
    chart(7, 72);
    r = compute(counts);
    EXPECT_NEAR(r.center[0], 9.5, 1e-12);
    EXPECT_NEAR(r.series[1][0], 18.7466210045, 1e-9);
    EXPECT_NEAR(r.series[2][0], 0.253378995547, 1e-9);
}

TEST_F(ControlChartComputation, StagesSlimitsAndFailures) {
    // two stages of an individuals chart: each its own mean and moving ranges
    ControlChartSettings& s = chart(9, 8);
    s.stages = 2;
    s.stageOf = {1, 1, 1, 1, 2, 2, 2, 2};
    ChartResult r = compute({10, 12, 11, 15, 30, 32, 31, 35});
    EXPECT_NEAR(r.center[0], 12, 1e-12);
    EXPECT_NEAR(r.center[1], 32, 1e-12);
    EXPECT_NEAR(r.series[1][7], 38.20567, 1e-5);
    // SLIMITS 1 2 3: the statistic, three upper, three lower and the centre line; an UPPER bound
    s = chart(9, 4);
    s.slimGiven = true;
    s.slim = {1, 2, 3};
    s.upperBound = 16;
    r = compute({10, 12, 11, 15});
    ASSERT_EQ(r.series.size(), 8u);
    EXPECT_NEAR(r.series[1][0], 12 + 2.06856, 1e-5);
    EXPECT_EQ(r.series[3][0], 16.0);
    EXPECT_NEAR(r.series[6][0], 12 - 3 * 2.06856, 1e-5);
    EXPECT_EQ(r.series[7][0], 12.0);
    // failures: no estimation data, an estimation range beyond the points
    chart(9, 4).estimateGiven = true;
    g_ControlChartSettings.ranges = {{2, 7}};
    EXPECT_FALSE(mComputeControlChart({1, 2, 3, 4}, {}, r));
    EXPECT_GT(mGetErrorCount(), 0);
    mSetErrorCount(0);
    chart(3, 6, 3);
    EXPECT_FALSE(mComputeControlChart({1, M, M, 4, M, M}, {}, r));
}

// The limit and centre lines of the individuals charts are kept as runs of one value a stage:
// each point reads its own stage's value, also at the ends of the runs.
TEST_F(ControlChartComputation, LevelLinesReadEachPointsStage) {
    const ChartSeries level = ChartSeries::levels({{3, 1.5}, {4, M}, {7, -2}});
    const struct {
        std::size_t point;
        double value;
    } cases[] = {{0, 1.5}, {2, 1.5}, {3, M}, {4, -2}, {6, -2}};
    ASSERT_EQ(level.size(), 7u);
    for (const auto& c : cases)
        EXPECT_EQ(level[c.point], c.value) << "point " << c.point;
    EXPECT_EQ(level, (std::vector<double>{1.5, 1.5, 1.5, M, -2, -2, -2}));
    EXPECT_FALSE(level == (std::vector<double>{1.5, 1.5, 1.5, M, -2, -2}));
    // three stages of an MR chart: the lines change at the first point of each stage
    ControlChartSettings& s = chart(10, 9);
    s.stages = 3;
    s.stageOf = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    const ChartResult r = compute({1, 2, 4, 10, 13, 19, 5, 5, 5});
    ASSERT_EQ(r.series.size(), 4u);
    const double ranges[] = {1.5, 4.5, 0}; // each stage's mean moving range
    for (std::size_t i = 0; i < 9; ++i) {
        const double mr = ranges[i / 3];
        EXPECT_NEAR(r.series[3][i], mr, 1e-12) << "centre at point " << i + 1;
        EXPECT_NEAR(r.series[1][i], mr + 3 * 0.8525 * mr / 1.128, 1e-3 * (1 + mr))
            << "UCL at point " << i + 1;
        EXPECT_EQ(r.series[2][i], 0.0) << "LCL at point " << i + 1;
    }
}

} // namespace
