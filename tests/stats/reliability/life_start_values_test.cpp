// Starting values of life-data fits: typed values in the user's parametrization, default values
// by least squares with the choice between the two candidates, and the readers' checks.
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_start_values.h"
#include "tests/stats/reliability/life_test_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lifetest;

// the exact failure times of aml on the log scale with median-rank Weibull scores
void plotPoints(const LifeFitData& data, LifeStartRequest& request) {
    std::vector<double> t;
    for (const LifeCase& c : data.cases)
        if (c.kind == LIFE_EXACT)
            t.push_back(c.start);
    std::sort(t.begin(), t.end());
    const double n = static_cast<double>(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double p = (i + 1 - 0.3) / (n + 0.4);
        request.failureTimes.push_back(t[i]);
        request.scores.push_back(std::log(-std::log(1 - p)));
    }
}

TEST(LifeStartValues, TypedValuesInTheUsersParametrization) {
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    LifeStartRequest request;
    request.typed = {{2.0, 100.0}};
    std::vector<double> theta;
    mClearMessages();
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    EXPECT_NEAR(theta[0], std::log(100.0), 1e-15);
    EXPECT_EQ(theta[1], 0.5);
    // a fixed shape with one value fewer than the parameters
    request.lastFixed = true;
    request.fixedValues = {4.0};
    request.typed = {{100.0}};
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    EXPECT_NEAR(theta[0], std::log(100.0), 1e-15);
    EXPECT_EQ(theta[1], 0.25);
    // a nonpositive shape is refused
    request.lastFixed = false;
    request.typed = {{0.0, 100.0}};
    mClearPendingOutput();
    EXPECT_FALSE(mLifeStartValues(request, data, theta));
    EXPECT_GT(mGetErrorCount(), 0);
    mClearMessages();
    mClearPendingOutput();
}

TEST(LifeStartValues, TypedValuesOfProblemsWithACommonScale) {
    // two problems with one shape: the first location, the difference of the second, the shape
    LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    data.designColumns = 2;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        data.design.push_back(1.0);
        data.design.push_back(i < 11 ? 0.0 : 1.0);
    }
    LifeStartRequest request;
    request.common = true;
    request.problems = 2;
    request.typed = {{2.0, 10.0}, {2.0, 20.0}};
    std::vector<double> theta;
    mClearMessages();
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    ASSERT_EQ(theta.size(), 3u);
    EXPECT_NEAR(theta[0], std::log(10.0), 1e-15);
    EXPECT_NEAR(theta[1], std::log(20.0) - std::log(10.0), 1e-15);
    EXPECT_EQ(theta[2], 0.5);
    // a normal model: locations as typed, the mean of the scales
    request.distribution = LIFE_NORMAL;
    request.typed = {{30.0, 10.0}, {20.0, 14.0}};
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    EXPECT_EQ(theta[0], 30.0);
    EXPECT_EQ(theta[1], -10.0);
    EXPECT_EQ(theta[2], 12.0);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST(LifeStartValues, DefaultStartsLeadTheEngineToTheEstimates) {
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    LifeStartRequest request;
    plotPoints(data, request);
    std::vector<double> theta;
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    ASSERT_EQ(theta.size(), 2u);
    EXPECT_GT(theta[1], 0.0);
    LifeLocationScaleModel model(data, LIFE_WEIBULL, false);
    LifeFitOptions options;
    options.llTolerance = options.parameterTolerance = 1e-10;
    LifeDamping damping;
    LifeFitResult fit;
    ASSERT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, fit));
    EXPECT_NEAR(theta[0], 3.64249019411, 1e-7);
    EXPECT_NEAR(theta[1], 0.911901983072, 1e-7);
}

TEST(LifeStartValues, LeastSquaresTakesThePlottingPositionFit) {
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    LifeStartRequest request;
    request.method = LIFE_LEAST_SQUARES;
    plotPoints(data, request);
    std::vector<double> theta;
    ASSERT_TRUE(mLifeStartValues(request, data, theta));
    // the simple regression of log time on score
    const std::vector<double>& x = request.scores;
    const std::vector<double>& y = request.failureTimes;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);
    EXPECT_NEAR(theta[1], slope, 1e-12);
    EXPECT_NEAR(theta[0], (sy - slope * sx) / n, 1e-12);
}

TEST(LifeStartValues, ReadersChecks) {
    mClearMessages();
    mClearPendingOutput();
    EXPECT_TRUE(mLifeCheckStartColumns(1, 0, true, 3));
    EXPECT_TRUE(mLifeCheckStartColumns(3, 3, true, 3));
    EXPECT_FALSE(mLifeCheckStartColumns(2, 0, true, 3));
    EXPECT_FALSE(mLifeCheckStartColumns(0, 2, true, 3));
    EXPECT_TRUE(mLifeCheckStartCounts(true, {1}, 2));
    EXPECT_FALSE(mLifeCheckStartCounts(true, {3}, 2));
    EXPECT_FALSE(mLifeCheckStartCounts(false, {1}, 2));
    std::string text;
    for (const OutputLine& line : mGetPendingOutput())
        text += line.text + "\n";
    EXPECT_NE(
        text.find(
            "* ERROR * Specify one column of starting values or\n        * a column for each problem.\n"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "* ERROR * Specify one shape parameter or a shape parameter\n        * for each problem.\n"),
        std::string::npos);
    EXPECT_NE(text.find("* ERROR * Specify a starting value for each estimated parameter."),
              std::string::npos);
    mClearMessages();
    mClearPendingOutput();
}

} // namespace
