// ARIMA: the back-forecast sum of squares against an independent implementation in R, the
// estimates against R's arima(method = "ML"), the Ljung-Box statistic against Box.test and the
// psi weights against ARMAtoMA.
#include "stats/timeseries/arima_command.h"
#include "stats/timeseries/arima_model.h"
#include "support/lh.h"

#include "numeric/dist_front_ends.h"
#include "numeric/matrix_inverses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

CmArimaModel model(INT4 p, INT4 d, INT4 q, bool constant, double phi = 0.1, double theta = 0.1,
                   double scale = 1.0) {
    CmArimaModel m;
    m.p = p;
    m.d = d;
    m.q = q;
    m.constant = constant;
    double starts[4][5] = {{phi, 0.1, 0.1, 0.1, 0.1}, {0.1}, {theta, 0.1, 0.1, 0.1, 0.1}, {0.1}};
    std::vector<double> x;
    for (double v : kLh)
        x.push_back(scale * v);
    EXPECT_TRUE(mSetupArimaModel(m, x, starts, 1.0e10));
    return m;
}

TEST(Arima, BackForecastSumOfSquares) {
    // R: the backward pass to the first back forecast below 0.001 times the spread of the
    // differenced series (its root mean square about its mean), then the forward recursion
    // (bench-free reimplementation in R of the same definition); the series times 0.01 and 100
    // give the sums of squares times 1e-4 and 1e4 and the same start
    struct Case {
        INT4 p, d, q;
        double phi, theta, sse;
        INT4 t1;
    };
    const Case cases[] = {
        {1, 0, 1, 0.5, -0.2, 60.0737624737382, -12},
        {1, 0, 1, 0.9, 0.3, 19.415585534805, -79},
        {0, 1, 1, 0.0, 0.6, 13.3653315770689, -1},
    };
    for (const double scale : {1.0, 0.01, 100.0}) {
        for (const Case& c : cases) {
            CmArimaModel m = model(c.p, c.d, c.q, false, c.phi, c.theta, scale);
            EXPECT_NEAR(mArimaSumOfSquares(m, m.beta) / (scale * scale), c.sse, 1e-10)
                << c.phi << " " << c.theta << " " << scale;
            EXPECT_EQ(m.t1, c.t1);
        }
    }
}

TEST(Arima, EstimatesDoNotDependOnTheSeriesUnits) {
    // log AirPassengers, (0,1,1)(0,1,1)12, and lh, (1,0,1) with a constant, times 0.01, 1 and
    // 100: the same estimates, the constant in the series' units
    const std::vector<double> air = {
        112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149,
        170, 170, 158, 133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166,
        171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243,
        264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229,
        242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278, 284, 277, 317, 313, 318, 374,
        413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422, 465, 467, 404, 347, 305, 336,
        340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337, 360, 342, 406, 396, 420, 472,
        548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432};
    auto airline = [&](double scale) {
        CmArimaModel m;
        m.d = 1;
        m.q = 1;
        m.D = 1;
        m.Q = 1;
        m.S = 12;
        std::vector<double> x;
        for (double v : air)
            x.push_back(scale * std::log(v));
        const double starts[4][5] = {{0.1}, {0.1}, {0.1}, {0.1}};
        EXPECT_TRUE(mSetupArimaModel(m, x, starts, 1.0e10));
        return m;
    };
    std::vector<double> reference;
    for (const double scale : {1.0, 0.01, 100.0}) {
        CmArimaModel m = airline(scale);
        ArimaEstimation est;
        ASSERT_TRUE(mIterateArima(m, 0, 1, est));
        if (reference.empty())
            reference = m.beta;
        ASSERT_EQ(m.beta.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i)
            EXPECT_NEAR(m.beta[i], reference[i], 1e-6) << "airline parameter " << i << " scale " << scale;
    }
    reference.clear();
    for (const double scale : {1.0, 0.01, 100.0}) {
        CmArimaModel m = model(1, 0, 1, true, 0.1, 0.1, scale);
        ArimaEstimation est;
        ASSERT_TRUE(mIterateArima(m, 0, 1, est));
        std::vector<double> b = m.beta;
        b.back() = (m.wbar + b.back()) / scale; // the mean in the series' units
        if (reference.empty())
            reference = b;
        for (std::size_t i = 0; i < reference.size(); ++i)
            EXPECT_NEAR(b[i], reference[i], 1e-6 * std::max(1.0, std::fabs(reference[i])))
                << "lh parameter " << i << " scale " << scale;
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
