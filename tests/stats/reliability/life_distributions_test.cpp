// The censored log-likelihood of the nine life distributions, its score and observed information:
// the score against central differences of the log-likelihood and the information against
// central differences of the score, away from the estimates, for a regression on one predictor
// with exact, left, right and interval censored cases; also in the coordinates of a
// reparametrized intercept. And the edge cases of the log-likelihood.
#include "services/ksx_message.h"
#include "stats/reliability/life_distributions.h"
#include "tests/stats/reliability/life_test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace lifetest;

// aml with every fourth case interval censored over (t, 1.5 t) and every fifth left censored,
// and a predictor (the row number over 10).
LifeFitData mixedCases(INT4 code) {
    Interval2 d = amlWeeks();
    for (std::size_t i = 0; i < d.t1.size(); ++i) {
        if (i % 4 == 1) {
            d.t2[i] = 1.5 * d.t1[i];
        } else if (i % 5 == 2) {
            d.t2[i] = d.t1[i];
            d.t1[i] = NA;
        }
    }
    LifeFitData data = cases(d, code, code == LIFE_EXTREME_VALUE1 || code == LIFE_EXTREME_VALUE ? 10.0 : 1.0);
    data.designColumns = 2;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        data.cases[i].count = 1 + static_cast<INT4>(i % 3);
        data.design.push_back(1.0);
        data.design.push_back(static_cast<double>(i + 1) / 10.0);
    }
    return data;
}

double logLikelihood(const LifeFitData& data, INT4 code, INT4 s, const std::vector<double>& theta) {
    double L = 0.0;
    EXPECT_TRUE(mLifeLogLikelihood(data, code, s, theta, L));
    return L;
}

// theta in the coordinates where the intercept is gamma = beta_1 + c sigma
std::vector<double> fromReparametrized(const std::vector<double>& t, double c) {
    std::vector<double> theta = t;
    theta[0] = t[0] - c * t.back();
    return theta;
}

TEST(LifeDistributions, ScoreAndInformationAreTheDerivativesOfTheLogLikelihood) {
    for (INT4 code = 1; code <= 9; ++code) {
        const LifeFitData data = mixedCases(code);
        const INT4 s = code == LIFE_EXPONENTIAL || code == LIFE_EXTREME_VALUE1 ? 0 : 1;
        // a point away from the estimates, on the scale of each model
        std::vector<double> theta;
        switch (code) {
        case LIFE_NORMAL:
        case LIFE_LOGISTIC:
            theta = {25.0, 5.0, 30.0};
            break;
        case LIFE_EXTREME_VALUE:
            theta = {4.0, 1.0, 4.0};
            break;
        case LIFE_EXTREME_VALUE1:
            theta = {12.0, 0.5};
            break;
        case LIFE_LOGNORMAL10:
            theta = {1.3, 0.1, 0.5};
            break;
        case LIFE_EXPONENTIAL:
            theta = {3.2, 0.2};
            break;
        default:
            theta = {3.0, 0.2, 1.1};
        }
        for (double c : {0.0, 0.7}) {
            if (s == 0 && c != 0.0)
                continue;
            const std::string what = "code " + std::to_string(code) + " c " + std::to_string(c);
            const INT4 n = static_cast<INT4>(theta.size());
            // the point in the coordinates of c
            std::vector<double> t = theta;
            t[0] = theta[0] + c * theta.back() * s;
            const auto L = [&](const std::vector<double>& u) {
                return logLikelihood(data, code, s, c == 0.0 ? u : fromReparametrized(u, c));
            };
            const auto score = [&](const std::vector<double>& u) {
                std::vector<double> g, info;
                mLifeScoreInformation(data, code, s, false, c, c == 0.0 ? u : fromReparametrized(u, c), g,
                                      info);
                return g;
            };
            std::vector<double> g, info;
            mLifeScoreInformation(data, code, s, false, c, theta, g, info);
            for (INT4 j = 0; j < n; ++j) {
                const double h = 1e-5 * std::max(1.0, std::fabs(t[j]));
                std::vector<double> up = t, down = t;
                up[j] += h;
                down[j] -= h;
                const double dL = (L(up) - L(down)) / (2 * h);
                EXPECT_NEAR(g[j], dL, 1e-5 * std::max(1.0, std::fabs(dL))) << what << " g" << j;
                const std::vector<double> gUp = score(up), gDown = score(down);
                for (INT4 k = 0; k <= j; ++k) {
                    const double d2 = -(gUp[k] - gDown[k]) / (2 * h);
                    EXPECT_NEAR(info[mPackedAt(k + 1, j + 1)], d2, 1e-5 * std::max(1.0, std::fabs(d2)))
                        << what << " I" << k << j;
                }
            }
        }
    }
}

TEST(LifeDistributions, LogLikelihoodEdgeCases) {
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    double L = 0.0;
    // a scale of 0 or below: no log-likelihood, without looking at the cases
    EXPECT_FALSE(mLifeLogLikelihood(data, LIFE_WEIBULL, 1, {3.0, 0.0}, L));
    EXPECT_EQ(L, kMissingValue);
    EXPECT_FALSE(mLifeLogLikelihood(data, LIFE_WEIBULL, 1, {3.0, -1.0}, L));
    // a missing parameter
    EXPECT_FALSE(mLifeLogLikelihood(data, LIFE_WEIBULL, 1, {kMissingValue, 1.0}, L));
    // an interval of width 0
    LifeFitData zero;
    zero.cases.push_back(LifeCase{LIFE_INTERVAL, 1, 1, std::log(5.0), std::log(5.0), 0});
    EXPECT_FALSE(mLifeLogLikelihood(zero, LIFE_WEIBULL, 1, {2.0, 1.0}, L));
    // lognormal base 10, an exact failure at t: ln phi(z) - ln(sigma ln 10) - ln t
    LifeFitData one;
    one.cases.push_back(LifeCase{LIFE_EXACT, 1, 1, std::log10(30.0), std::log10(30.0), 0});
    ASSERT_TRUE(mLifeLogLikelihood(one, LIFE_LOGNORMAL10, 1, {1.2, 0.4}, L));
    const double z = (std::log10(30.0) - 1.2) / 0.4;
    EXPECT_NEAR(
        L, -0.5 * z * z - std::log(std::sqrt(2 * M_PI)) - std::log(0.4 * std::log(10.0)) - std::log(30.0),
        1e-12);
    // exponential: z - e^z - y for a failure, -e^z for a censored time
    one.cases[0] = LifeCase{LIFE_EXACT, 1, 1, std::log(30.0), std::log(30.0), 0};
    one.cases.push_back(LifeCase{LIFE_RIGHT, 2, 2, std::log(50.0), std::log(50.0), 0});
    ASSERT_TRUE(mLifeLogLikelihood(one, LIFE_EXPONENTIAL, 0, {std::log(40.0)}, L));
    EXPECT_NEAR(L, std::log(30.0 / 40.0) - 30.0 / 40.0 - std::log(30.0) - 2 * 50.0 / 40.0, 1e-12);
    // an unknown distribution is an internal error
    mClearMessages();
    EXPECT_FALSE(mLifeLogLikelihood(one, 10, 1, {1.0, 1.0}, L));
    mClearMessages();
}

TEST(LifeDistributions, FamilyFunctionsAgreeWithEachOther) {
    for (double z : {-3.0, -0.5, 0.0, 0.8, 2.5}) {
        EXPECT_DOUBLE_EQ(mStdLogisticHazard(z), mStdLogisticCdf(z));
        EXPECT_DOUBLE_EQ(mStdEvHazard(z), std::exp(z));
        EXPECT_DOUBLE_EQ(mStdEvHazardSlope(z), std::exp(z));
        EXPECT_DOUBLE_EQ(mStdEvScoreSlope(z), std::exp(z));
        for (INT4 code : {LIFE_NORMAL, LIFE_LOGISTIC, LIFE_WEIBULL}) {
            const LifeFamily& f = *mLifeFamily(code);
            // the quantile inverts the cdf; the hazard is f/(1 - F); the score is -f'/f
            EXPECT_NEAR(f.quantile(f.cdf(z)), z, 1e-7) << code << " " << z;
            EXPECT_NEAR(f.hazard(z), f.density(z) / (1 - f.cdf(z)), 1e-7 * f.hazard(z)) << code << " " << z;
            EXPECT_NEAR(f.score(z), -f.densitySlope(z) / f.density(z),
                        1e-9 * std::max(1.0, std::fabs(f.score(z))))
                << code << " " << z;
            EXPECT_NEAR(f.logDensity(z), std::log(f.density(z)), 1e-12) << code << " " << z;
        }
    }
}

} // namespace
