// The factorial optimizer: its term layout and prediction, unit conversion, the search on a
// two-factor interaction model, the discrete case of a centre-point term, and text factors.
#include "doe/optimizer/fact_mr_optimizer.h"
#include "support/optimizer_goals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const CmFactorLevels kUnit(CmFactorLevels::NUMERIC, -1.0, 1.0);

TEST(FactorialOptimizer, PredictionAndUnits) {
    CmFactMROptimizer opt;
    // Constant, A, B, AB.
    opt.mSetFactorialProblem(goalsOf({3}, {0}, {20}, {20}), {kUnit, kUnit}, 2, false, {}, {{10, 2, 3, -1.5}});
    opt.mInitialize();
    EXPECT_EQ(opt.mGetCoefficientCount(), 4);
    EXPECT_NEAR(opt.mPredict(opt.mGetCoefficients()[0], {0.5, -0.4}), 10 + 1 - 1.2 + 0.3, 1e-15);
    EXPECT_NEAR(opt.mGetDerivative(0, 0, {0.5, -0.4}), 2 - 1.5 * -0.4, 1e-15);

    CmFactMROptimizer levels;
    levels.mSetFactorialProblem(goalsOf({3}, {0}, {20}, {20}), {{CmFactorLevels::NUMERIC, 10, 20}}, 1, false,
                                {}, {{0, 1}});
    double value = 0.0;
    levels.mConvertUnits(0, value, true);
    EXPECT_EQ(value, 15.0);
    value = 20.0;
    levels.mConvertUnits(0, value, false);
    EXPECT_EQ(value, 1.0);
}

TEST(FactorialOptimizer, SearchFindsTheBestCorner) {
    CmFactMROptimizer opt;
    opt.mSetFactorialProblem(goalsOf({3}, {5}, {20}, {20}), {kUnit, kUnit}, 2, false, {}, {{10, 2, 3, -1.5}});
    opt.mInitialize();
    EXPECT_GT(opt.mSearch(false), 0.0);
    EXPECT_NEAR(opt.mGetOptimum()[0], 1.0, 1e-9);
    EXPECT_NEAR(opt.mGetOptimum()[1], 1.0, 1e-9);
}

TEST(FactorialOptimizer, TargetOnAnInteriorCurve) {
    // y = 10 + 2 A + 3 B: the target 11 is reached on a line; the composite there is 1.
    CmFactMROptimizer opt;
    opt.mSetFactorialProblem(goalsOf({2}, {5}, {11}, {15}), {kUnit, kUnit}, 1, false, {}, {{10, 2, 3}});
    opt.mInitialize();
    EXPECT_NEAR(opt.mSearch(false), 1.0, 1e-6);
    const std::vector<double>& x = opt.mGetOptimum();
    EXPECT_NEAR(10 + 2 * x[0] + 3 * x[1], 11.0, 1e-5);
}

TEST(FactorialOptimizer, CentrePointModelsCompareOnlyTheStartingPoints) {
    // A large centre-point coefficient: the centre of the box is the best setting, and no local
    // move is made from it.
    CmFactMROptimizer opt;
    opt.mSetFactorialProblem(goalsOf({3}, {0}, {30}, {30}), {kUnit, kUnit}, 2, true, {}, {{10, 2, 3, 0, 12}});
    opt.mInitialize();
    EXPECT_FALSE(opt.mHasContinuousFactors());
    EXPECT_NEAR(opt.mSearch(false), 22.0 / 30.0, 1e-12);
    EXPECT_EQ(opt.mGetOptimum(), (std::vector<double>{0.0, 0.0}));
}

TEST(FactorialOptimizer, TextFactorTakesItsBetterLevel) {
    // Factor 1 text, factor 2 numeric: y = 10 - 2 A + 3 B + A B; best at A = -1 (low), B = 1.
    CmFactMROptimizer opt;
    opt.mSetFactorialProblem(goalsOf({3}, {0}, {30}, {30}),
                             {{CmFactorLevels::TEXT, -1, 1, CmString("Low"), CmString("High")}, kUnit}, 2,
                             false, {}, {{10, -2, 3, 1}});
    opt.mInitialize();
    EXPECT_EQ(opt.mGetFactorCount(0), 1);
    EXPECT_EQ(opt.mGetFactorCount(1), 1);
    opt.mSearch(false);
    EXPECT_EQ(opt.mGetOptimum()[0], -1.0);
    EXPECT_NEAR(opt.mGetOptimum()[1], 1.0, 1e-9);
}

} // namespace
