// The response optimizer's engine: its matrix class, desirabilities against the one- and
// two-sided desirability formulas computed in R (desirability_r.R), starting points and term order, and
// the search on quadratic models whose optimum is known.
#include "doe/optimizer/matrix.h"
#include "doe/optimizer/mr_optimizer.h"
#include "doe/optimizer/start_points.h"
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

TEST(OptimizerMatrix, ArithmeticInverseAndErrors) {
    matrix a(2, 2, 0.0);
    a(0, 0) = 4;
    a(0, 1) = 7;
    a(1, 0) = 2;
    a(1, 1) = 6;
    const matrix inv = a.inverse();
    EXPECT_NEAR(inv(0, 0), 0.6, 1e-15);
    EXPECT_NEAR(inv(0, 1), -0.7, 1e-15);
    EXPECT_NEAR(inv(1, 0), -0.2, 1e-15);
    EXPECT_NEAR(inv(1, 1), 0.4, 1e-15);

    matrix swap(2, 2, 0.0);
    swap(0, 1) = 1;
    swap(1, 0) = 1;
    matrix lu;
    std::vector<INT4> index;
    double sign = 0.0;
    swap.LUDecomp(lu, index, sign);
    EXPECT_EQ(index, (std::vector<INT4>{1, 1}));
    EXPECT_EQ(sign, -1.0);

    matrix zeroRow(2, 2, 1.0);
    zeroRow(1, 0) = 0;
    zeroRow(1, 1) = 0;
    EXPECT_EQ(thrownText([&] { zeroRow.inverse(); }), "LUDecomp matrix is singular");
    matrix dependent(2, 2, 1.0);
    dependent(0, 1) = 2;
    dependent(1, 0) = 2;
    dependent(1, 1) = 4;
    EXPECT_EQ(thrownText([&] { dependent.inverse(); }), "LUDecomp matrix is singular");
    const matrix wide(2, 3, 1.0), square(2, 2, 1.0), tall(3, 2, 1.0);
    EXPECT_EQ(thrownText([&] { wide.inverse(); }), "matrix::inverse is defined for only square matrices");
    EXPECT_EQ(thrownText([&] { wide* square; }), "matrix multiplication: incompatible orders");
    EXPECT_EQ(thrownText([&] { (void)static_cast<std::vector<double>>(tall); }),
              "vector cast: result not a vector");
    EXPECT_EQ(thrownText([&] { (void)(wide + square); }), "op+= matrices must be of same order");
    EXPECT_EQ(thrownText([&] {
                  (void)(std::vector<double>{1, 2} * std::vector<double>{1});
              }),
              "vector multiplication: vectors not the same size");

    matrix grown;
    grown.addRow({1, 2, 3, 4});
    EXPECT_EQ(grown.rows(), 1);
    EXPECT_EQ(grown.columns(), 4);
    EXPECT_EQ(thrownText([&] { grown.addRow({1, 2, 3}); }), "addRow\trow vector must be of same order");
    matrix one(1, 3, 2.0);
    one.eraseRow(0);
    EXPECT_EQ(one.rows(), 0);
    EXPECT_EQ(one.columns(), 0);
    EXPECT_EQ(thrownText([&] { one.addCol(1.0); }), "addCol\toperating on a null matrix");

    const diagonal_matrix diag(3, 2.0);
    EXPECT_EQ(diag(0, 1), 0.0);
    EXPECT_EQ(diag(2, 2), 2.0);
    // A copy as a plain matrix holds every element.
    const matrix full = diag;
    EXPECT_EQ(full.count(), 9);
    EXPECT_EQ(full(1, 1), 2.0);
    EXPECT_EQ(full(2, 0), 0.0);
    const matrix sum = full + diag;
    EXPECT_EQ(sum(2, 2), 4.0);
    const diagonal_matrix copy = diag;
    EXPECT_EQ(copy(1, 1), 2.0);
    EXPECT_EQ(copy(1, 2), 0.0);

    matrix target(2, 3, 0.0);
    const matrix source(3, 2, 5.0);
    target = source;
    EXPECT_EQ(target.rows(), 3);
    EXPECT_EQ(target.columns(), 2);
    EXPECT_EQ(target(2, 1), 5.0);
}

// Coefficients (constant, linear, squares, products in order) of 10 - (x - c)' A (x - c).
std::vector<double> concave(const std::vector<std::vector<double>>& A, const std::vector<double>& c,
                            double peak) {
    const std::size_t k = c.size();
    std::vector<double> coef(1 + 2 * k + k * (k - 1) / 2, 0.0);
    double quad = 0.0;
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < k; ++j)
            quad += c[i] * A[i][j] * c[j];
    coef[0] = peak - quad;
    for (std::size_t i = 0; i < k; ++i) {
        double s = 0.0;
        for (std::size_t j = 0; j < k; ++j)
            s += A[i][j] * c[j];
        coef[1 + i] = 2.0 * s;
        coef[1 + k + i] = -A[i][i];
    }
    std::size_t index = 1 + 2 * k;
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = i + 1; j < k; ++j)
            coef[index++] = -2.0 * A[i][j];
    return coef;
}

std::vector<CmFactorLevels> box(std::size_t k) {
    return std::vector<CmFactorLevels>(k, CmFactorLevels(CmFactorLevels::NUMERIC, -1.0, 1.0));
}

struct DesirabilityCase {
    INT4 goal;
    double L, T, U, w, y, expected;
};

// From desirability_r.R.
const DesirabilityCase kDesirabilityCases[] = {
    {1, 0, 2, 7, 1, 3.5, 0.69999999999999996},
    {1, 0, 2, 7, 2, 3.5, 0.48999999999999994},
    {1, 0, 2, 7, 0.5, 6.9, 0.14142135623730925},
    {1, 0, 2, 7, 1, 8, 0},
    {3, 10, 20, 30, 1, 15, 0.5},
    {3, 10, 20, 30, 3, 12.5, 0.015625},
    {3, 10, 20, 30, 0.2, 19.9, 0.99799195166142574},
    {2, 5, 8, 12, 1, 6, 0.33333333333333331},
    {2, 5, 8, 12, 2, 6, 0.1111111111111111},
    {2, 5, 8, 12, 0.5, 11, 0.5},
    {2, 5, 8, 12, 1, 8, 1},
    {2, 5, 8, 12, 1, 4.9, 0},
};

TEST(OptimizerDesirability, IndividualMatchesR) {
    for (const DesirabilityCase& c : kDesirabilityCases) {
        CmMROptimizer opt;
        opt.mSetProblem(goalsOf({c.goal}, {c.L}, {c.T}, {c.U}, {c.w}, {1.0}), box(1), {{0, 0, 0}});
        opt.mInitialize();
        EXPECT_NEAR(opt.mGetDesirability(c.y, 0), c.expected, 1e-15) << "goal " << c.goal << " y " << c.y;
    }
    // At the edges: a minimize response at its target is 1, at its upper bound 0.
    CmMROptimizer opt;
    opt.mSetProblem(goalsOf({1, 2}, {0, 5}, {2, 8}, {7, 12}), box(1), {{0, 0, 0}, {0, 0, 0}});
    opt.mInitialize();
    EXPECT_EQ(opt.mGetDesirability(2.0, 0), 1.0);
    EXPECT_EQ(opt.mGetDesirability(7.0, 0), 0.0);
    EXPECT_EQ(opt.mGetDesirability(8.0, 1), 1.0);
}

TEST(OptimizerDesirability, CompositeMatchesR) {
    struct Case {
        std::vector<double> d, r;
        double geometric, arithmetic;
    };
    const Case cases[] = {
        {{0.3, 0.8, 0.55}, {1, 1, 2}, 0.51907983172740357, 0.55000000000000004},
        {{0.9, 0.45, 0.7}, {0.5, 2, 3}, 0.60987904210667054, 0.6272727272727272},
        {{1.0, 0.0, 1.0}, {1, 1, 1}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        for (bool arithmetic : {false, true}) {
            CmMROptimizer opt;
            opt.mSetProblem(goalsOf({3, 3, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, c.r), box(1),
                            std::vector<std::vector<double>>(3, {0, 0, 0}));
            opt.mSetArithmetic(arithmetic);
            opt.mInitialize();
            EXPECT_NEAR(opt.mGetComposite(c.d), arithmetic ? c.arithmetic : c.geometric, 1e-15);
        }
    }
}

TEST(OptimizerDesirability, UnknownGoalThrows) {
    CmMROptimizer opt;
    opt.mSetProblem(goalsOf({4}, {0}, {1}, {2}), box(1), {{0, 0, 0}});
    opt.mInitialize();
    EXPECT_EQ(thrownText([&] { opt.mGetDesirability(1.0, 0); }), "invalid goal");
    EXPECT_EQ(thrownText([&] { opt.mGetFactorCount(3); }), "invalid factor type");
}

TEST(OptimizerStartPoints, CentreThenCornersOrStart) {
    CmMROptimizer opt;
    opt.mSetProblem(goalsOf({3}, {0}, {1}, {1}),
                    {{CmFactorLevels::NUMERIC, 0, 10}, {CmFactorLevels::NUMERIC, -2, 2}},
                    {{0, 0, 0, 0, 0, 0}});
    const CmStartPoints points(opt);
    std::vector<std::vector<double>> seen;
    for (CmStartPointIterator it = points.mBegin(); it != points.mEnd(); ++it)
        seen.push_back(it.mPoint());
    const std::vector<std::vector<double>> expected = {{5, 0}, {10, -2}, {0, 2}, {10, 2}, {0, -2}};
    EXPECT_EQ(seen, expected);

    opt.mSetStart({3, 1});
    const CmStartPoints withStart(opt);
    EXPECT_EQ(withStart.mEnd().mGetIndex(), 1);
    EXPECT_EQ(withStart.mBegin().mPoint(), (std::vector<double>{3, 1}));
}

TEST(OptimizerTermOrder, PositionsAndSuccessors) {
    EXPECT_EQ(mTermPosition(4, {1, 2}), 4);
    EXPECT_EQ(mTermPosition(4, {3, 4}), 9);
    EXPECT_EQ(mTermPosition(4, {1, 2, 3}), 10);
    const CmTermRange range(4, 2);
    std::vector<INT4> term = range.mBegin();
    INT4 count = 0;
    while (term != range.mEnd()) {
        EXPECT_EQ(mTermPosition(4, term), count);
        mNextTerm(4, term);
        ++count;
    }
    EXPECT_EQ(count, mTermCount(4, 2));
}

// A concave quadratic in three factors, peak inside the box, target goal at the peak value:
// desirability 1 only at the peak.
TEST(OptimizerSearch, FindsInteriorPeak) {
    const std::vector<std::vector<double>> A = {{1.0, 0.3, -0.2}, {0.3, 2.0, 0.4}, {-0.2, 0.4, 0.5}};
    const std::vector<double> peak = {0.3, -0.2, 0.6};
    for (double weight : {1.0, 0.5, 3.0}) {
        CmMROptimizer opt;
        opt.mSetProblem(goalsOf({2}, {0}, {10}, {20}, {weight}), box(3), {concave(A, peak, 10.0)});
        opt.mInitialize();
        const double best = opt.mSearch(false);
        EXPECT_NEAR(best, 1.0, 1e-9);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(opt.mGetOptimum()[i], peak[i], 1e-6) << "weight " << weight << " factor " << i;
    }
}

// The same response maximized towards an unreachable target with the peak outside the box: the
// best setting lies on the box, at the point of the box nearest the peak in A's metric
// (A diagonal: each factor clamped).
TEST(OptimizerSearch, FindsOptimumOnBound) {
    const std::vector<std::vector<double>> A = {{1.0, 0, 0}, {0, 2.0, 0}, {0, 0, 0.5}};
    const std::vector<double> peak = {1.5, 0.2, -1.7};
    CmMROptimizer opt;
    opt.mSetProblem(goalsOf({3}, {-20}, {12}, {12}), box(3), {concave(A, peak, 10.0)});
    opt.mInitialize();
    opt.mSearch(false);
    const std::vector<double> expected = {1.0, 0.2, -1.0};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(opt.mGetOptimum()[i], expected[i], 1e-6) << "factor " << i;
}

// Two responses pulling apart: the composite at the solution is not below the best of a dense
// grid over the box.
TEST(OptimizerSearch, TwoResponsesBeatGrid) {
    const std::vector<std::vector<double>> A = {{1.0, 0.2}, {0.2, 1.5}};
    CmMROptimizer opt;
    opt.mSetProblem(goalsOf({3, 1}, {0, 0}, {10, 2}, {10, 12}, {1, 2}, {1, 2}), box(2),
                    {concave(A, {0.8, 0.5}, 10.0), concave(A, {-0.9, -0.2}, 12.0)});
    opt.mInitialize();
    const double best = opt.mSearch(false);
    double grid = 0.0;
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 400; ++j)
            grid = std::max(grid, opt.mCompositeAt({-1.0 + i / 200.0, -1.0 + j / 200.0}));
    EXPECT_GE(best, grid - 1e-12);
    EXPECT_NEAR(opt.mCompositeAt(opt.mGetOptimum()), best, 1e-15);
}

TEST(OptimizerSearch, UnreachableResponseGivesNoSolution) {
    CmMROptimizer opt;
    // The response never exceeds 10 in the box, so nothing is acceptable for a lower bound of 50.
    opt.mSetProblem(goalsOf({3}, {50}, {60}, {60}), box(2), {concave({{1, 0}, {0, 1}}, {0, 0}, 10.0)});
    opt.mInitialize();
    EXPECT_EQ(opt.mSearch(false), 0.0);
    EXPECT_EQ(opt.mGetOptimum(), (std::vector<double>{0.0, 0.0}));
}

} // namespace

namespace {

// Random quadratic problems in 2 to 5 factors with 1 to 3 responses and mixed goals: the search
// never throws and its composite is never below the best of 5000 random settings.
TEST(OptimizerSearch, RandomProblemsAreNotBeatenBySampling) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int trial = 0; trial < 120; ++trial) {
        const int k = 2 + trial % 4, n = 1 + trial % 3;
        CmMROptimizer::Goals goals;
        std::vector<CmDoubles> models;
        for (int r = 0; r < n; ++r) {
            CmDoubles c(static_cast<std::size_t>(1 + 2 * k + k * (k - 1) / 2));
            for (double& v : c)
                v = 3.0 * uniform(generator);
            c[0] = 10.0;
            models.push_back(c);
            const int goal = 1 + (trial + r) % 3;
            goals.goal.push_back(goal);
            goals.lower.push_back(5.0);
            goals.target.push_back(goal == 1 ? 7.0 : goal == 2 ? 10.0 : 13.0);
            goals.upper.push_back(goal == 3 ? 13.0 : 15.0);
        }
        CmMROptimizer opt;
        opt.mSetProblem(goals, box(static_cast<std::size_t>(k)), models);
        opt.mInitialize();
        double best = 0.0;
        ASSERT_NO_THROW(best = opt.mSearch(false)) << "trial " << trial;
        double sampled = 0.0;
        CmDoubles x(static_cast<std::size_t>(k)); // the sampled setting, one vector for all of them
        for (int s = 0; s < 5000; ++s) {
            for (double& v : x)
                v = uniform(generator);
            sampled = std::max(sampled, opt.mCompositeAt(x));
        }
        EXPECT_GE(best, sampled - 1e-9) << "trial " << trial;
    }
}

} // namespace
