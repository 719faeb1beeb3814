// LREG's design check for dependent columns and the Wald statistic of a term's coefficients.
#include "base/missing_value.h"
#include "stats/reliability/life_regression_terms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Design rows (intercept first) with one case each.
LifeFitData designOf(const std::vector<std::vector<double>>& rows) {
    LifeFitData data;
    data.designColumns = static_cast<INT4>(rows.front().size());
    for (const std::vector<double>& row : rows) {
        data.cases.push_back(LifeCase{});
        data.design.insert(data.design.end(), row.begin(), row.end());
    }
    return data;
}

TEST(LifeRegressionTerms, FindsTheLastColumnThatDependsOnTheOthers) {
    const struct {
        const char* what;
        std::vector<std::vector<double>> rows;
        INT4 dependent;
    } cases[] = {
        {"independent", {{1, 60, 3}, {1, 70, 1}, {1, 40, 4}, {1, 90, 2}}, 0},
        {"second covariate twice the first", {{1, 60, 120}, {1, 70, 140}, {1, 40, 80}, {1, 90, 180}}, 3},
        {"constant covariate", {{1, 5, 60}, {1, 5, 70}, {1, 5, 40}, {1, 5, 90}}, 2},
        {"indicators adding up to the intercept", {{1, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 1}}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mLifeDependentDesignColumn(designOf(c.rows), LifeSingularityTolerances{}), c.dependent)
            << c.what;
}

// survreg(Surv(time, status) ~ factor(celltype) + factor(trt) + karno, veteran, dist = "weibull"):
// the cell type's coefficients and their block of the covariance; b' V^-1 b = 21.874089.
TEST(LifeRegressionTerms, WaldStatisticOfATermAgreesWithSurvreg) {
    const std::vector<double> theta = {3.6, -0.799501902771619, -1.099769879571775, -0.387620504421124};
    // packed upper triangle over the four parameters; the intercept's entries do not matter
    const std::vector<double> covariance = {0.13,
                                            0.01,
                                            0.0570799467178764,
                                            0.01,
                                            0.0299119024751805,
                                            0.0634932698728893,
                                            0.01,
                                            0.0318316199675042,
                                            0.0272841759244841,
                                            0.0646258361309643};
    EXPECT_NEAR(mLifeWaldStatistic(theta, covariance, {1, 2, 3}), 21.874089, 5e-6);
    // a block that is not positive definite gives the missing value
    const std::vector<double> singular = {1, 0, 1, 0, 1, 1};
    EXPECT_EQ(mLifeWaldStatistic({0, 1, 1}, singular, {1, 2}), kMissingValue);
}

} // namespace
