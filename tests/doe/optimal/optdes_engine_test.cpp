// The D-optimal engine against an exhaustive search of every design of the wanted size (points
// may repeat) on small candidate sets, improvement never below the starting design, the design
// statistics, and the maximin distance selection.
#include "doe/optimal/optdes_engine.h"
#include "support/exhaustive_design.h"

#include "services/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Quadratic model rows 1, a, b, a^2, b^2, ab of the points.
DOptCandidates quadratic(const std::vector<std::pair<double, double>>& points) {
    DOptCandidates c;
    c.rows = static_cast<INT4>(points.size());
    c.p = 6;
    for (const auto& [a, b] : points)
        c.F.insert(c.F.end(), {1.0, a, b, a * a, b * b, a * b});
    c.usable.assign(points.size(), 1);
    return c;
}

// Twelve candidates: the 3x3 grid and three points inside it.
const std::vector<std::pair<double, double>> kTwelve = {{-1, -1}, {0, -1},    {1, -1},   {-1, 0},
                                                        {0, 0},   {1, 0},     {-1, 1},   {0, 1},
                                                        {1, 1},   {0.5, 0.5}, {-0.5, 1}, {1, -0.5}};

TEST(OptDesEngine, ChosenDesignsReachTheExhaustiveOptimum) {
    const DOptCandidates c = quadratic(kTwelve);
    // six points for six parameters cannot repeat one: the best of all subsets of 6 of the 12
    EXPECT_DOUBLE_EQ(exhaustiveBest(c, 6), exhaustiveBest(c, 6, true));
    for (INT4 points : {6, 8}) {
        const double best = exhaustiveBest(c, points);
        struct Method {
            bool fedorov;
            INT4 exchange, percent, trials;
        };
        for (const Method& m : {Method{true, 0, 0, 0}, Method{false, 1, 0, 0}, Method{true, 0, 50, 5}}) {
            mSetRandomBase(17.0);
            DOptSettings s;
            s.points = points;
            s.fedorov = m.fedorov;
            s.exchange = m.exchange;
            s.randomPercent = m.percent;
            s.trials = m.trials;
            DOptResult result;
            ASSERT_TRUE(mRunDOptimal(c, s, result)) << result.error;
            const DOptTrial& t = result.trials[static_cast<std::size_t>(result.best)];
            ASSERT_EQ(static_cast<std::size_t>(points), t.list.size());
            const double chosen = mDesignLogDeterminant(c, t.list);
            EXPECT_NEAR(best, chosen, 1e-9) << "points " << points << " fedorov " << m.fedorov;
            // the statistics of a non-singular design: leverages sum to p
            EXPECT_NEAR(6.0 / points, t.avgLeverage, 1e-9);
            EXPECT_LE(t.maxLeverage, 1.0 + 1e-12);
        }
    }
}

TEST(OptDesEngine, RandomStartsReachTheOptimumOfIrregularCandidateSets) {
    // Twelve candidates uniform in the square (Park-Miller generator): a single sequential start
    // improved by Fedorov swaps can stop at a local optimum there; ten random starts do not.
    std::uint64_t state = 12345;
    const auto uniform = [&state]() {
        state = state * 16807 % 2147483647;
        return 2.0 * static_cast<double>(state) / 2147483647.0 - 1.0;
    };
    mSetRandomBase(3.0);
    for (int set = 0; set < 12; ++set) {
        std::vector<std::pair<double, double>> points;
        for (int r = 0; r < 12; ++r) {
            const double a = uniform();
            points.emplace_back(a, uniform());
        }
        const DOptCandidates c = quadratic(points);
        for (INT4 size : {6, 8}) {
            DOptSettings s;
            s.points = size;
            s.fedorov = true;
            s.randomPercent = 50;
            s.trials = 10;
            DOptResult result;
            ASSERT_TRUE(mRunDOptimal(c, s, result)) << result.error;
            const double chosen =
                mDesignLogDeterminant(c, result.trials[static_cast<std::size_t>(result.best)].list);
            EXPECT_NEAR(exhaustiveBest(c, size), chosen, 1e-9) << "set " << set << " points " << size;
        }
    }
}

TEST(OptDesEngine, ImprovementNeverFallsBelowTheStartingDesign) {
    const DOptCandidates c = quadratic(kTwelve);
    // a poor but non-singular start: the centre region and some edges
    std::vector<double> augment(12, 0.0);
    for (INT4 r : {1, 3, 4, 5, 9, 10, 11})
        augment[static_cast<std::size_t>(r)] = 1.0;
    std::vector<INT4> start;
    for (INT4 r = 0; r < 12; ++r)
        if (augment[static_cast<std::size_t>(r)] != 0.0)
            start.push_back(r);
    const double before = mDesignLogDeterminant(c, start);
    ASSERT_TRUE(std::isfinite(before));
    for (INT4 exchange : {0, 1, 2}) {
        DOptSettings s;
        s.points = 7;
        s.augment = augment;
        s.fedorov = exchange == 0;
        s.exchange = exchange;
        DOptResult result;
        ASSERT_TRUE(mRunDOptimal(c, s, result)) << result.error;
        const auto& t = result.trials[0];
        EXPECT_GE(mDesignLogDeterminant(c, t.list), before - 1e-12);
    }
    // a negative count fixes its copies: Fedorov keeps a fully fixed design unchanged
    std::vector<double> fixed(12, 0.0);
    for (INT4 r : start)
        fixed[static_cast<std::size_t>(r)] = -1.0;
    DOptSettings s;
    s.points = 7;
    s.augment = fixed;
    s.fedorov = true;
    DOptResult result;
    ASSERT_TRUE(mRunDOptimal(c, s, result));
    EXPECT_EQ(start, result.trials[0].list);
}

// A large design with an exchange count as large makes each round long: the caller's stop request
// ends the run soon after it is first answered yes, with no error line, for both improvement
// methods.
TEST(OptDesEngine, AStopRequestEndsTheImprovement) {
    const DOptCandidates c = quadratic(kTwelve);
    for (const bool fedorov : {false, true}) {
        DOptSettings s;
        s.points = fedorov ? 9 : 200;
        s.exchange = fedorov ? 0 : 200;
        s.fedorov = fedorov;
        INT4 asked = 0, afterYes = 0;
        s.stopRequested = [&] {
            if (++asked > 3)
                ++afterYes;
            return asked > 3;
        };
        DOptResult result;
        const bool finished = mRunDOptimal(c, s, result);
        if (fedorov && finished)
            continue; // Fedorov's method may finish before the fourth question
        EXPECT_FALSE(finished);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ("", result.error);
        EXPECT_EQ(afterYes, 1);
    }
}

// An exchange count above the design's points is refused before the first round, whatever the
// candidates; up to the design's points it runs.
TEST(OptDesEngine, ExchangeCountIsBoundedByTheDesignPoints) {
    const DOptCandidates c = quadratic(kTwelve);
    struct Case {
        INT4 points, exchange;
        bool runs;
    };
    for (const Case& k : {Case{9, 9, true}, Case{9, 10, false}, Case{9, 100000, false}, Case{7, 8, false},
                          Case{7, 1, true}}) {
        DOptSettings s;
        s.points = k.points;
        s.exchange = k.exchange;
        DOptResult result;
        EXPECT_EQ(mRunDOptimal(c, s, result), k.runs) << k.points << " " << k.exchange;
        if (k.runs)
            EXPECT_EQ(result.error, "");
        else
            EXPECT_EQ(result.error, "Number of points to exchange (" + std::to_string(k.exchange) +
                                        ") is larger than the number of design points (" +
                                        std::to_string(k.points) + ").");
    }
}

TEST(OptDesEngine, SingularStartsAndEvaluation) {
    // every candidate on one line: the quadratic model cannot be estimated
    const DOptCandidates line = quadratic({{-1, -1}, {0, 0}, {1, 1}, {0.5, 0.5}, {-0.5, -0.5}, {0.2, 0.2}});
    DOptSettings s;
    s.points = 6;
    DOptResult result;
    EXPECT_FALSE(mRunDOptimal(line, s, result));
    EXPECT_EQ("Rank deficient matrix.", result.error);
    // evaluation of the 3x3 grid: one trial, every listed row counted once
    const DOptCandidates c = quadratic(kTwelve);
    DOptSettings e;
    e.points = 9;
    e.evaluate.assign(12, 0.0);
    for (INT4 r = 0; r < 9; ++r)
        e.evaluate[static_cast<std::size_t>(r)] = 1.0;
    ASSERT_TRUE(mRunDOptimal(c, e, result));
    ASSERT_EQ(1u, result.trials.size());
    EXPECT_EQ(9u, result.trials[0].list.size());
    EXPECT_NEAR(6.0 / 9.0, result.trials[0].avgLeverage, 1e-12);
    EXPECT_EQ(1, result.bestCounts[0]);
    EXPECT_EQ(0, result.bestCounts[9]);
}

TEST(OptDesEngine, DistanceSelectionIsMaximin) {
    // a 3x3 grid in the worksheet's units: the first point is the farthest from the origin
    std::vector<double> xy;
    for (double b : {-1.0, 0.0, 1.0})
        for (double a : {-1.0, 0.0, 1.0})
            xy.insert(xy.end(), {a + 1.0, b + 1.0});
    const std::vector<char> usable(9, 1);
    DistanceResult d;
    ASSERT_TRUE(mSelectByDistance(xy, 2, usable, {}, 4, d));
    EXPECT_EQ((std::vector<INT4>{8, 0, 2, 6}), d.list);
    EXPECT_DOUBLE_EQ(2.0, d.smallest);
    EXPECT_DOUBLE_EQ(std::sqrt(8.0), d.largest);
    // with an initial design the augment rows are kept, a count of 2 twice
    std::vector<double> augment(9, 0.0);
    augment[4] = 2.0;
    ASSERT_TRUE(mSelectByDistance(xy, 2, usable, augment, 4, d));
    EXPECT_EQ(4, d.list[0]);
    EXPECT_EQ(4, d.list[1]);
    EXPECT_EQ(2, d.counts[4]);
    // repeated candidate rows are never chosen twice: ten points of nine distinct rows fail
    EXPECT_FALSE(mSelectByDistance(xy, 2, usable, {}, 10, d));
    EXPECT_EQ("Not enough distinct points in the candidate set.", d.error);
    // one point: only the start point, both distances 0
    ASSERT_TRUE(mSelectByDistance(xy, 2, usable, {}, 1, d));
    EXPECT_EQ(0.0, d.smallest);
    EXPECT_EQ(0.0, d.largest);
}

} // namespace
