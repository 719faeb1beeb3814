// ARIMA: the back-forecast sum of squares against an independent implementation in R, the
// estimates against R's arima(method = "ML"), the Ljung-Box statistic against Box.test and the
// psi weights against ARMAtoMA.
#include "stats/timeseries/arima_command.h"
#include "stats/timeseries/arima_model.h"

#include "numeric/dist_front_ends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// R: lh
const std::vector<double> kLh = {2.4, 2.4, 2.4, 2.2, 2.1, 1.5, 2.3, 2.3, 2.5, 2,   1.9, 1.7,
                                 2.2, 1.8, 3.2, 3.2, 2.7, 2.2, 2.2, 1.9, 1.9, 1.8, 2.7, 3,
                                 2.3, 2,   2,   2.9, 2.9, 2.7, 2.7, 2.3, 2.6, 2.4, 1.8, 1.7,
                                 1.5, 1.4, 2.1, 3.3, 3.5, 3.5, 3.1, 2.6, 2.1, 3.4, 3,   2.9};

CmArimaModel model(INT4 p, INT4 d, INT4 q, bool constant, double phi = 0.1, double theta = 0.1) {
    CmArimaModel m;
    m.p = p;
    m.d = d;
    m.q = q;
    m.constant = constant;
    double starts[4][5] = {{phi, 0.1, 0.1, 0.1, 0.1}, {0.1}, {theta, 0.1, 0.1, 0.1, 0.1}, {0.1}};
    EXPECT_TRUE(mSetupArimaModel(m, kLh, starts, 1.0e10));
    return m;
}

TEST(Arima, BackForecastSumOfSquares) {
    // R: the backward pass to the first back forecast below 0.001, then the forward recursion
    // (bench-free reimplementation in R of the same definition)
    struct Case {
        INT4 p, d, q;
        double phi, theta, sse;
        INT4 t1;
    };
    const Case cases[] = {
        {1, 0, 1, 0.5, -0.2, 60.0737625651359, -11},
        {1, 0, 1, 0.9, 0.3, 19.4155860954353, -73},
        {0, 1, 1, 0.0, 0.6, 13.365331577069, -1},
    };
    for (const Case& c : cases) {
        CmArimaModel m = model(c.p, c.d, c.q, false, c.phi, c.theta);
        EXPECT_NEAR(mArimaSumOfSquares(m, m.beta), c.sse, 1e-10) << c.phi << " " << c.theta;
        EXPECT_EQ(m.t1, c.t1);
    }
}

TEST(Arima, EstimatesWithinAQuarterStandardErrorOfMaximumLikelihood) {
    // R: arima(lh, order, method = "ML"); R writes the MA operator 1 + theta B, the command
    // 1 - theta B, so the MA estimates change sign
    struct Case {
        INT4 p, d, q;
        bool constant;
        std::vector<double> estimate, se;
    };
    const Case cases[] = {
        {1, 0, 0, true, {0.5739}, {0.1161}},
        {1, 0, 1, true, {0.4522, -0.1982}, {0.1769, 0.1705}},
        {0, 1, 1, false, {0.0533}, {0.1712}},
    };
    for (const Case& c : cases) {
        CmArimaModel m = model(c.p, c.d, c.q, c.constant);
        ArimaEstimation est;
        ASSERT_TRUE(mIterateArima(m, 0, 1, est));
        EXPECT_EQ(est.rank, m.m());
        for (std::size_t i = 0; i < c.estimate.size(); ++i)
            EXPECT_NEAR(m.beta[i], c.estimate[i], 0.25 * c.se[i]) << "parameter " << i;
    }
    // the mean of an AR(1) with a constant: R's intercept 2.4133 (s.e. 0.1466)
    CmArimaModel m = model(1, 0, 0, true);
    ArimaEstimation est;
    ASSERT_TRUE(mIterateArima(m, 0, 1, est));
    EXPECT_NEAR(m.wbar + m.beta.back(), 2.4133, 0.25 * 0.1466);
}

TEST(Arima, LjungBoxMatchesBoxTest) {
    std::vector<double> r;
    double mean = 0.0;
    for (double x : kLh)
        mean += x / static_cast<double>(kLh.size());
    for (double x : kLh)
        r.push_back(x - mean);
    // R: Box.test(r, lag = 12 or 24, type = "Ljung-Box", fitdf = 2)
    EXPECT_NEAR(mLjungBox(r, 12), 26.1235455107378, 1e-10);
    EXPECT_NEAR(mChiSqUpperTail(10, mLjungBox(r, 12)), 0.00357752954428514, 1e-12);
    EXPECT_NEAR(mLjungBox(r, 24), 44.4255532939655, 1e-10);
    EXPECT_NEAR(mChiSqUpperTail(22, mLjungBox(r, 24)), 0.00313650463479853, 1e-12);
}

TEST(Arima, PsiWeightsMatchArmaToMa) {
    // R: ARMAtoMA(ar = 0.5, ma = -0.3) and ARMAtoMA(ar = c(0.5, 0.2), ma = 0.4); the command's
    // theta* is minus R's ma
    std::vector<double> phi(151, 0.0), theta(151, 0.0);
    phi[1] = 0.5;
    theta[1] = 0.3;
    std::vector<double> psi = mPsiWeights(phi, theta, 5);
    const double expected1[] = {0.2, 0.1, 0.05, 0.025, 0.0125};
    for (INT4 i = 1; i <= 5; ++i)
        EXPECT_NEAR(psi[static_cast<std::size_t>(i)], expected1[i - 1], 1e-14);
    phi[2] = 0.2;
    theta[1] = -0.4;
    psi = mPsiWeights(phi, theta, 5);
    const double expected2[] = {0.9, 0.65, 0.505, 0.3825, 0.29225};
    for (INT4 i = 1; i <= 5; ++i)
        EXPECT_NEAR(psi[static_cast<std::size_t>(i)], expected2[i - 1], 1e-14);
}

TEST(Arima, GaussJordanInverseAndAngle) {
    std::vector<double> a = {4, 2, 2, 3};
    EXPECT_EQ(mGaussJordanInverse(2, a, 1e-8), 2);
    EXPECT_NEAR(a[0], 3.0 / 8.0, 1e-15);
    EXPECT_NEAR(a[1], -2.0 / 8.0, 1e-15);
    EXPECT_NEAR(a[3], 4.0 / 8.0, 1e-15);
    std::vector<double> singular = {1, 2, 2, 4};
    EXPECT_EQ(mGaussJordanInverse(2, singular, 1e-8), 1);
    EXPECT_NEAR(mVectorAngle({1, 0}, {0, 1}), 90.0, 0.01);
    EXPECT_NEAR(mVectorAngle({1, 1}, {1, 1}), 0.0, 0.01);
    EXPECT_NEAR(mVectorAngle({1, 0}, {-1, 0}), 180.0, 0.01);
}

} // namespace
