// The mixture optimizer: its model terms and their derivatives, and the constrained search on
// quadratic blending models with linear constraints: the solution must satisfy every constraint
// and its composite must not fall below the best of a dense grid over the blend region.
#include "base/missing_value.h"
#include "doe/optimizer/mix_mr_optimizer.h"
#include "support/mixture_terms.h"
#include "support/optimizer_goals.h"
#include "support/thrown_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(MixtureTerms, FactorsAndDerivatives) {
    CmMixMROptimizer opt;
    const std::vector<CmIndices> terms = {{1, 2, 0, -1, 0}, {1, 2, 0, -2, 0}, {1, 0, 2, 0, 0},
                                          {1, -1, 0, 0, 0}, {1, 1, 2, 3, 0},  {-2, 0, 0, 0, 0}};
    opt.mSetMixtureProblem(goalsOf({3}, {0}, {1}, {1}), {0, 0, 0}, {1, 1, 1}, terms, {{1, 1, 1, 1, 1, 1}},
                           {});
    opt.mInitialize();
    const CmDoubles x = {0.5, 0.3, 0.2};
    EXPECT_NEAR(opt.mComponentFactor(terms[0], x), 0.03, 1e-15);
    EXPECT_NEAR(opt.mComponentFactor(terms[1], x), 0.006, 1e-15);
    EXPECT_EQ(thrownText([&] { opt.mComponentFactor(terms[2], x); }),
              "invalid model term:  not enough components");
    EXPECT_EQ(thrownText([&] { opt.mComponentFactor(terms[3], x); }),
              "invalid model term:  negative component indicator found");
    // Without process variables the last code is the amount's power: 0, 1 or 2, nothing else.
    EXPECT_EQ(thrownText([&] {
                  opt.mProcessFactor({1, 0, 0, 0, 3}, x);
              }),
              "invalid model term:  incorrect proc var/amount indicator");
    EXPECT_NEAR(opt.mComponentFactorDerivative(0, {1, 2, 0, 0, 0}, x), 0.3, 1e-15);
    EXPECT_NEAR(opt.mComponentFactorDerivative(0, terms[4], x), 2 * 0.5 * 0.3 * 0.2, 1e-15);
    EXPECT_NEAR(opt.mComponentFactorDerivative(1, terms[5], x), -1.0 / 0.09, 1e-12);
    // The difference terms' derivatives against central differences.
    for (INT4 which : {0, 1})
        for (INT4 i : {0, 1}) {
            CmDoubles up = x, down = x;
            up[i] += 1e-6;
            down[i] -= 1e-6;
            const double numeric =
                (opt.mComponentFactor(terms[which], up) - opt.mComponentFactor(terms[which], down)) / 2e-6;
            EXPECT_NEAR(opt.mComponentFactorDerivative(i, terms[which], x), numeric, 1e-8)
                << which << " " << i;
        }
}

struct Problem {
    CmDoubles lower, upper;
    std::vector<CmDoubles> linear;
    std::vector<CmDoubles> coefficients;
    CmMROptimizer::Goals goals;
};

// Feasibility to 1e-9 and the composite against a grid of step 0.001 over the blend region.
void checkAgainstGrid(const Problem& p) {
    CmMixMROptimizer opt;
    opt.mSetMixtureProblem(p.goals, p.lower, p.upper, kQuadraticTerms, p.coefficients, p.linear);
    opt.mInitialize();
    const double best = opt.mSearch(false);
    const CmDoubles& x = opt.mGetOptimum();
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-9);
    const matrix& A = opt.mGetConstraints();
    for (INT4 r = 0; r < A.rows(); ++r) {
        double v = 0.0;
        for (INT4 j = 0; j < 3; ++j)
            v += A(r, j) * x[static_cast<std::size_t>(j)];
        EXPECT_GE(v, opt.mGetRhs()[static_cast<std::size_t>(r)] - 1e-9) << "row " << r;
    }
    double grid = 0.0;
    CmDoubles g(3); // the grid point, one vector for all of them
    for (int i = 0; i <= 1000; ++i)
        for (int j = 0; i + j <= 1000; ++j) {
            g[0] = i / 1000.0;
            g[1] = j / 1000.0;
            g[2] = (1000 - i - j) / 1000.0;
            bool inside = true;
            for (INT4 r = 0; r < A.rows() && inside; ++r) {
                double v = 0.0;
                for (INT4 k = 0; k < 3; ++k)
                    v += A(r, k) * g[static_cast<std::size_t>(k)];
                inside = v >= opt.mGetRhs()[static_cast<std::size_t>(r)] - 1e-12;
            }
            if (inside)
                grid = std::max(grid, opt.mCompositeAt(g));
        }
    EXPECT_GT(grid, 0.0);
    EXPECT_GE(best, grid - 1e-12);
    EXPECT_NEAR(opt.mCompositeAt(x), best, 1e-15);
}

TEST(MixtureSearch, InteriorOptimumWithConstraints) {
    // Two responses: one maximized towards an unreachable target, one minimized.
    Problem p;
    p.lower = {0.1, 0.1, 0.05};
    p.upper = {0.8, 0.7, 0.6};
    // 0.2 <= x1 + x2 <= 0.85, and x1 - x2 >= -0.2.
    p.linear = {{1, 1, 0, 0.2, 0.85}, {1, -1, 0, -0.2, kMissingValue}};
    p.coefficients = {{10, 12, 8, 15, 6, -4}, {5, 3, 7, -2, 4, 6}};
    p.goals = goalsOf({3, 1}, {8, 3}, {14, 4}, {14, 8}, {1, 1}, {1, 1});
    checkAgainstGrid(p);
}

TEST(MixtureSearch, OptimumOnALinearConstraint) {
    // The response rises towards component 1, so the best blend presses against x1 - x2 <= 0.3.
    Problem p;
    p.lower = {0.0, 0.1, 0.1};
    p.upper = {0.8, 0.8, 0.8};
    p.linear = {{1, -1, 0, kMissingValue, 0.3}};
    p.coefficients = {{20, 5, 6, 4, 2, 1}};
    p.goals = goalsOf({3}, {5}, {25}, {25}, {2}, {1});
    checkAgainstGrid(p);
}

TEST(MixtureSearch, TargetGoalWithArithmeticComposite) {
    Problem p;
    p.lower = {0.05, 0.05, 0.05};
    p.upper = {0.9, 0.9, 0.9};
    p.linear = {{0, 1, 1, 0.3, kMissingValue}};
    p.coefficients = {{4, 9, 6, 10, -8, 3}, {1, 2, 5, 0, 3, -1}};
    p.goals = goalsOf({2, 3}, {5, 1}, {7.5, 6}, {9, 6}, {1, 0.5}, {2, 1});
    checkAgainstGrid(p);
}

// Random quadratic blending problems with one to three responses, mixed goals, bounds and a
// two-sided linear constraint: the composite found is never below the best of a grid of step
// 1/300 over the region.
TEST(MixtureSearch, RandomProblemsAreNotBeatenByTheGrid) {
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = 1 + trial % 3;
        CmMROptimizer::Goals goals;
        std::vector<CmDoubles> models;
        for (int r = 0; r < n; ++r) {
            CmDoubles c(6);
            for (int i = 0; i < 3; ++i)
                c[static_cast<std::size_t>(i)] = 10.0 + 3.0 * uniform(generator);
            for (int i = 3; i < 6; ++i)
                c[static_cast<std::size_t>(i)] = 8.0 * uniform(generator);
            models.push_back(c);
            const int goal = 1 + (trial + r) % 3;
            goals.goal.push_back(goal);
            goals.lower.push_back(7.0);
            goals.target.push_back(goal == 1 ? 9.0 : goal == 2 ? 10.5 : 12.0);
            goals.upper.push_back(goal == 3 ? 12.0 : 14.0);
        }
        CmMixMROptimizer opt;
        opt.mSetMixtureProblem(goals, {0.05, 0.1, 0.0}, {0.8, 0.85, 0.7}, kQuadraticTerms, models,
                               {{1, -1, 0, -0.4, 0.5}});
        opt.mInitialize();
        double best = 0.0;
        ASSERT_NO_THROW(best = opt.mSearch(false)) << "trial " << trial;
        const matrix& A = opt.mGetConstraints();
        double grid = 0.0;
        CmDoubles g(3); // the grid point, one vector for all of them
        for (int i = 0; i <= 300; ++i)
            for (int j = 0; i + j <= 300; ++j) {
                g[0] = i / 300.0;
                g[1] = j / 300.0;
                g[2] = (300 - i - j) / 300.0;
                bool inside = true;
                for (INT4 r = 0; r < A.rows() && inside; ++r) {
                    double v = 0.0;
                    for (INT4 k = 0; k < 3; ++k)
                        v += A(r, k) * g[static_cast<std::size_t>(k)];
                    inside = v >= opt.mGetRhs()[static_cast<std::size_t>(r)] - 1e-12;
                }
                if (inside)
                    grid = std::max(grid, opt.mCompositeAt(g));
            }
        EXPECT_GE(best, grid - 1e-9) << "trial " << trial;
    }
}

} // namespace
