// Plotting positions of censored samples against the product-limit estimates of R's survival
// package (life_plot_positions_r.R beside this file prints the table), the probability axis of
// each distribution, the extension of the percent grid and the ticks of the probability axis.
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_plot_positions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PositionCase {
    INT4 sample, method, tieMode;
    std::vector<double> fractions;
};

// R's values: fractions failed of each point.
const PositionCase kPositions[] = {
    {1,
     1,
     1,
     {0.05, 0.15, 0.257142857142857, 0.371428571428571, 0.485714285714286, 0.619047619047619,
      0.847619047619048}},
    {1, 1, 2, {0.05, 0.15, 0.257142857142857, 0.428571428571429, 0.619047619047619, 0.847619047619048}},
    {1, 1, 3, {0.05, 0.15, 0.257142857142857, 0.485714285714286, 0.619047619047619, 0.847619047619048}},
    {1,
     2,
     1,
     {0.1, 0.2, 0.314285714285714, 0.428571428571429, 0.542857142857143, 0.695238095238095,
      0.96952380952381}},
    {1, 2, 2, {0.1, 0.2, 0.314285714285714, 0.485714285714286, 0.695238095238095, 0.96952380952381}},
    {1, 2, 3, {0.1, 0.2, 0.314285714285714, 0.542857142857143, 0.695238095238095, 0.96952380952381}},
    {1,
     3,
     1,
     {0.0909090909090909, 0.181818181818182, 0.284090909090909, 0.386363636363636, 0.488636363636364,
      0.616477272727273, 0.808238636363636}},
    {1,
     3,
     2,
     {0.0909090909090909, 0.181818181818182, 0.284090909090909, 0.4375, 0.616477272727273,
      0.808238636363636}},
    {1,
     3,
     3,
     {0.0909090909090909, 0.181818181818182, 0.284090909090909, 0.488636363636364, 0.616477272727273,
      0.808238636363636}},
    {1,
     4,
     1,
     {0.0609756097560975, 0.158536585365854, 0.269554247266611, 0.380571909167368, 0.491589571068125,
      0.63676651355373, 0.898085010027819}},
    {1,
     4,
     2,
     {0.0609756097560975, 0.158536585365854, 0.269554247266611, 0.436080740117746, 0.63676651355373,
      0.898085010027819}},
    {1,
     4,
     3,
     {0.0609756097560975, 0.158536585365854, 0.269554247266611, 0.491589571068125, 0.63676651355373,
      0.898085010027819}},
    {2,
     1,
     1,
     {0.0384615384615384, 0.115384615384615, 0.192307692307692, 0.278846153846154, 0.375, 0.471153846153846}},
    {2, 1, 2, {0.115384615384615, 0.278846153846154, 0.423076923076923}},
    {2, 1, 3, {0.192307692307692, 0.278846153846154, 0.471153846153846}},
    {2,
     2,
     1,
     {0.0769230769230769, 0.153846153846154, 0.230769230769231, 0.326923076923077, 0.423076923076923,
      0.519230769230769}},
    {2, 2, 2, {0.153846153846154, 0.326923076923077, 0.471153846153846}},
    {2, 2, 3, {0.230769230769231, 0.326923076923077, 0.519230769230769}},
    {2,
     3,
     1,
     {0.0714285714285714, 0.142857142857143, 0.214285714285714, 0.301587301587302, 0.388888888888889,
      0.476190476190476}},
    {2, 3, 2, {0.142857142857143, 0.301587301587302, 0.432539682539683}},
    {2, 3, 3, {0.214285714285714, 0.301587301587302, 0.476190476190476}},
    {2,
     4,
     1,
     {0.0471698113207547, 0.122641509433962, 0.19811320754717, 0.291881074899943, 0.385648942252716,
      0.479416809605489}},
    {2, 4, 2, {0.122641509433962, 0.291881074899943, 0.432532875929102}},
    {2, 4, 3, {0.19811320754717, 0.291881074899943, 0.479416809605489}},
};

// Sample 1: ten units with a tie of a failure and a censored unit at 15 and two failures at 22;
// sample 2: thirteen units given by frequencies. Failures come before censored units at equal
// times.
std::vector<LifeCase> sample(INT4 which) {
    struct Row {
        double t;
        INT4 kind, count;
    };
    const std::vector<Row> one = {{12, LIFE_EXACT, 1}, {15, LIFE_EXACT, 1}, {15, LIFE_RIGHT, 1},
                                  {20, LIFE_EXACT, 1}, {22, LIFE_EXACT, 2}, {30, LIFE_RIGHT, 1},
                                  {35, LIFE_EXACT, 1}, {41, LIFE_RIGHT, 1}, {50, LIFE_EXACT, 1}};
    const std::vector<Row> two = {{5, LIFE_EXACT, 3},  {8, LIFE_RIGHT, 2},  {10, LIFE_EXACT, 1},
                                  {14, LIFE_EXACT, 2}, {18, LIFE_RIGHT, 1}, {25, LIFE_RIGHT, 4}};
    std::vector<LifeCase> cases;
    for (const Row& r : which == 1 ? one : two) {
        LifeCase c;
        c.kind = r.kind;
        c.count = r.count;
        c.start = c.end = r.t;
        cases.push_back(c);
    }
    return cases;
}

TEST(LifePlotPositions, AgreeWithTheProductLimitEstimateOfR) {
    for (const PositionCase& c : kPositions) {
        const std::vector<LifeCase> cases = sample(c.sample);
        const double N = c.sample == 1 ? 10.0 : 13.0;
        const ProductLimitPositions p = mProductLimitPositions(LIFE_NORMAL, c.method, c.tieMode, cases, N);
        ASSERT_EQ(p.fractions.size(), c.fractions.size()) << c.sample << " " << c.method << " " << c.tieMode;
        for (std::size_t k = 0; k < c.fractions.size(); ++k) {
            EXPECT_NEAR(p.fractions[k], c.fractions[k], 1e-13)
                << c.sample << " " << c.method << " " << c.tieMode;
            EXPECT_NEAR(p.positions[k], mStdQuantileByCode(LIFE_NORMAL, c.fractions[k]), 1e-11);
        }
        EXPECT_EQ(p.first, p.fractions.front());
        EXPECT_EQ(p.last, p.fractions.back());
        // one point per unit, or one per failure case carrying its count
        if (c.tieMode != PLOT_TIES_EACH) {
            for (INT4 m : p.multiplicities)
                EXPECT_GE(m, 1);
        }
        const std::vector<double> times = mCollectFailureTimes(LIFE_WEIBULL, c.tieMode, cases);
        EXPECT_EQ(times.size(), c.fractions.size());
    }
}

TEST(LifePlotPositions, CompleteSamplesAndEdgeCases) {
    std::vector<LifeCase> five;
    for (INT4 i = 1; i <= 5; ++i) {
        LifeCase c;
        c.start = c.end = i;
        five.push_back(c);
    }
    // the closed forms of complete data
    for (INT4 method = 1; method <= 4; ++method) {
        const ProductLimitPositions p = mProductLimitPositions(LIFE_NORMAL, method, 1, five, 5.0);
        for (INT4 i = 1; i <= 5; ++i) {
            const double expected = method == 1   ? (i - 0.5) / 5
                                    : method == 2 ? i / 5.0
                                    : method == 3 ? i / 6.0
                                                  : (i - 0.375) / 5.25;
            // Kaplan-Meier's last point is kept off 100%: 0.8 + 0.9 (1 - 0.8)
            EXPECT_NEAR(p.fractions[i - 1], method == 2 && i == 5 ? 0.98 : expected, 1e-14)
                << method << " " << i;
        }
    }
    // every unit censored: no point, the default first and last probability
    std::vector<LifeCase> censored = five;
    for (LifeCase& c : censored)
        c.kind = LIFE_RIGHT;
    const ProductLimitPositions none = mProductLimitPositions(LIFE_WEIBULL, 1, 1, censored, 5.0);
    EXPECT_TRUE(none.fractions.empty());
    EXPECT_EQ(none.first, 0.01);
    EXPECT_EQ(none.last, 0.99);
    // a case of three units: three points, or one with multiplicity 3
    LifeCase three;
    three.count = 3;
    three.start = three.end = 2.0;
    EXPECT_EQ(mProductLimitPositions(LIFE_NORMAL, 1, 1, {three}, 4.0).fractions.size(), 3u);
    const ProductLimitPositions tied = mProductLimitPositions(LIFE_NORMAL, 1, 3, {three}, 4.0);
    ASSERT_EQ(tied.multiplicities, std::vector<INT4>{3});
    // a time of 0 stays on a logarithmic axis
    LifeCase zero;
    zero.start = zero.end = 0.0;
    EXPECT_EQ(mCollectFailureTimes(LIFE_WEIBULL, 1, {zero}), std::vector<double>{1e-12});
    EXPECT_EQ(mCollectFailureTimes(LIFE_NORMAL, 1, {zero}), std::vector<double>{0.0});
}

TEST(LifePlotPositions, ProbabilityAxisOfEachDistribution) {
    const double p = 0.3;
    const double logit = std::log(p / (1 - p)), ev = std::log(-std::log(1 - p));
    const double z = -0.524400512708041;
    const double expected[] = {z, z, z, logit, logit, ev, ev, -std::log(1 - p), ev};
    for (INT4 d = 1; d <= 9; ++d)
        EXPECT_NEAR(mProbabilityAxisValue(d, p), expected[d - 1], 1e-12) << d;
    for (double outside : {0.0, 1.0, -0.5, 1.5})
        EXPECT_EQ(mProbabilityAxisValue(LIFE_EXPONENTIAL, outside), kMissingValue);
}

TEST(LifePlotPositions, PercentGridExtension) {
    const std::vector<double> grid = {0.01, 0.05, 0.1, 0.5, 0.9, 0.99};
    double first = 0.002, last = 0.9;
    PercentGrid g = mExtendPercentGrid(LIFE_WEIBULL, grid, first, last);
    EXPECT_EQ(g.decades, 2);
    EXPECT_EQ(g.top, 0);
    ASSERT_EQ(g.grid.size(), grid.size() + 2);
    EXPECT_NEAR(g.grid[0], 1e-4, 1e-18);
    EXPECT_NEAR(g.grid[1], 1e-3, 1e-17);
    EXPECT_EQ(last, 0.99);
    first = 0.05, last = 0.995;
    g = mExtendPercentGrid(LIFE_NORMAL, grid, first, last);
    EXPECT_EQ(g.decades, 0);
    EXPECT_EQ(g.top, 1);
    EXPECT_EQ(g.grid.back(), 0.999);
    // the exponential's grid never goes below 0.01
    first = 0.0001, last = 0.5;
    g = mExtendPercentGrid(LIFE_EXPONENTIAL, grid, first, last);
    EXPECT_EQ(g.grid, grid);
    EXPECT_EQ(g.decades, 0);
}

TEST(LifePlotPositions, ProbabilityAxisTicks) {
    struct Case {
        INT4 distribution, decades, top;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {LIFE_NORMAL, 0, 0, {"1", "5", "10", "20", "30", "40", "50", "60", "70", "80", "90", "95", "99"}},
        {LIFE_WEIBULL,
         0,
         0,
         {"1", "2", "3", "5", "10", "20", "30", "40", "50", "60", "70", "80", "90", "95", "99"}},
        {LIFE_EXPONENTIAL,
         0,
         0,
         {"10", "30", "50", "60", "70", "80", "90", "93", "95", "96", "97", "98", "99"}},
        {LIFE_LOGISTIC,
         1,
         1,
         {"0.1", "1", "5", "10", "20", "30", "40", "50", "60", "70", "80", "90", "95", "99", "99.9"}},
        {LIFE_EXTREME_VALUE, 3, 0, {"0.001", "0.01", "0.1", "1", "3", "10", "30", "50", "70", "90", "99"}},
    };
    for (const Case& c : cases) {
        const ProbabilityTicks t = mProbabilityAxisTicks(c.distribution, c.decades, c.top);
        ASSERT_EQ(t.labels.size(), c.labels.size()) << c.distribution;
        for (std::size_t k = 0; k < t.labels.size(); ++k) {
            EXPECT_EQ(t.labels[k].size(), 7u);
            EXPECT_EQ(t.labels[k].substr(t.labels[k].find_first_not_of(' ')), c.labels[k]) << c.distribution;
            EXPECT_NEAR(t.positions[k], mProbabilityAxisValue(c.distribution, t.probabilities[k]), 1e-14);
        }
    }
}

} // namespace
