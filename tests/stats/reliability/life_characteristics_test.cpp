// Characteristics of distribution (mean, standard deviation, interquartile range with their
// delta-method standard errors and limits) checked against R's numerical gradients of the same
// quantities at survreg fits of lung; the table's layout.
#include "services/session_link.h"
#include "stats/reliability/life_characteristics.h"
#include "support/missing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct RCharacteristics {
    INT4 code;
    double mu, sigma, v11, v12, v22;
    double values[3][4]; // mean, standard deviation, interquartile range: estimate, se, lower, upper
};

const RCharacteristics kR[] = {
    {6,
     6.03490391022577,
     0.759393601123977,
     0.00349705591203905,
     -6.76115805842499e-05,
     0.00224762988898936,
     {{384.852860775, 23.1179282733, 342.108171241, 432.938283554},
      {294.946150435, 26.8644228767, 246.725021881, 352.591848986},
      {373.173320721, 28.0593772031, 322.038399202, 432.427709376}}},
    {2,
     5.66330496220637,
     1.09763926976839,
     0.00608336655252967,
     0.00091111621554604,
     0.00382729409006421,
     {{526.215563579, 59.2890840817, 421.947289943, 656.249787479},
      {804.289411951, 157.042219476, 548.542477324, 1179.27322845},
      {466.638092227, 52.0300968137, 375.034575039, 580.616091449}}},
    {5,
     5.710980387552,
     0.579455082551401,
     0.00470597892313418,
     0.000232627182717976,
     0.00144753097763899,
     {{567.661957008, 69.8074608726, 446.081725878, 722.379059128},
      {M, M, M, M},
      {411.233493962, 43.3938015737, 334.401929962, 505.717734869}}},
    {1,
     364.378688932695,
     246.505102255585,
     309.854837988155,
     43.548702829046,
     188.927048898561,
     {{364.378688933, 17.6026940539, 329.878042556, 398.879335309},
      {246.505102256, 13.7450736236, 220.985150031, 274.972166363},
      {332.530329685, 18.5418225511, 298.10443728, 370.931815606}}},
    {4,
     340.311185606688,
     141.634199507285,
     308.305409051638,
     33.3501565660498,
     82.5475474649359,
     {{340.311185607, 17.5586277662, 305.896907567, 374.725463646},
      {256.89602102, 16.4793976206, 226.544955509, 291.313331024},
      {311.202144149, 19.9630335026, 274.435063726, 352.89504631}}},
    {7,
     499.757110890619,
     263.639104900457,
     427.525521144678,
     -35.3130691080777,
     198.581697036773,
     {{347.584619542, 23.1181827698, 302.273813925, 392.895425159},
      {338.130289214, 18.0735662931, 304.499152992, 375.475896601},
      {414.581346429, 22.1599888761, 373.346230322, 460.37077342}}},
};

TEST(LifeCharacteristics, AgreeWithRDeltaMethod) {
    const INT4 which[3] = {LIFE_MEAN, LIFE_STDDEV, LIFE_IQR};
    for (const RCharacteristics& r : kR) {
        const LifeFittedModel model{r.code, {r.mu, r.sigma}, {r.v11, r.v12, r.v22}, false};
        const LifeCharacteristics c = mLifeCharacteristics(model, false, 1.959963984540054);
        for (INT4 k = 0; k < 3; ++k) {
            const LifeEstimate& e = c.values[which[k]];
            const double got[4] = {e.estimate, e.se, e.lower, e.upper};
            for (INT4 f = 0; f < 4; ++f) {
                const double want = r.values[k][f];
                if (want == M)
                    EXPECT_EQ(got[f], M) << r.code << " " << k << " " << f;
                else
                    EXPECT_NEAR(got[f], want, 1e-6 * std::fabs(want)) << r.code << " " << k << " " << f;
            }
        }
    }
}

TEST(LifeCharacteristics, HandWorkedValuesAndTable) {
    // Weibull shape 2, scale 1000: mean 1000 Gamma(1.5), sd 1000 sqrt(1 - Gamma(1.5)^2)
    const LifeFittedModel w{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {0.01, 0.0, 0.0025}, false};
    const LifeCharacteristics c = mLifeCharacteristics(w, false, 1.96);
    EXPECT_NEAR(c.values[LIFE_MEAN].estimate, 886.2269254527580, 1e-8);
    EXPECT_NEAR(c.values[LIFE_STDDEV].estimate, 1000.0 * std::sqrt(1.0 - std::pow(std::tgamma(1.5), 2)),
                1e-8);
    EXPECT_NEAR(c.values[LIFE_MEDIAN].estimate, 1000.0 * std::sqrt(std::log(2.0)), 1e-8);
    // the exponential's mean and standard deviation are equal, limits too
    const LifeFittedModel e{LIFE_EXPONENTIAL, {std::log(50.0)}, {0.04}, false};
    const LifeCharacteristics x = mLifeCharacteristics(e, false, 1.96);
    EXPECT_DOUBLE_EQ(x.values[LIFE_MEAN].lower, x.values[LIFE_STDDEV].lower);
    EXPECT_DOUBLE_EQ(x.values[LIFE_MEAN].upper, x.values[LIFE_STDDEV].upper);
    // extreme value: mu - 0.5772 sigma exactly
    const LifeFittedModel ev{LIFE_EXTREME_VALUE, {10.0, 2.0}, {0.1, 0.0, 0.1}, false};
    EXPECT_DOUBLE_EQ(mLifeCharacteristics(ev, false, 1.96).values[LIFE_MEAN].estimate, 10.0 - 0.5772 * 2.0);
    // loglogistic with sigma >= 1 has no mean
    const LifeFittedModel ll{LIFE_LOGLOGISTIC, {3.0, 1.2}, {0.1, 0.0, 0.1}, false};
    EXPECT_EQ(mLifeCharacteristics(ll, false, 1.96).values[LIFE_MEAN].estimate, M);
    // a lower bound only: every quantity's bound in the lower limit
    const LifeFittedModel bound{LIFE_EXPONENTIAL, {std::log(50.0)}, {}, true};
    const LifeCharacteristics b = mLifeCharacteristics(bound, false, 1.96);
    EXPECT_EQ(b.values[LIFE_MEAN].estimate, M);
    EXPECT_NEAR(b.values[LIFE_MEAN].lower, 50.0, 1e-9);

    mClearPendingOutput();
    mPrintCharacteristics(c, LIFE_TWO_SIDED, 95.0, false);
    const std::vector<OutputLine>& lines = mGetPendingOutput();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0].text, "Characteristics of Distribution");
    EXPECT_EQ(lines[1].text, "                                        Standard        95.0% Normal CI");
    EXPECT_EQ(lines[2].text, "                            Estimate       Error       Lower       Upper");
    EXPECT_EQ(lines[3].text.substr(0, 36), "Mean(MTTF)                  886.2269");
    EXPECT_EQ(lines[8].text.substr(0, 26), "Interquartile Range(IQR)  ");
    mClearPendingOutput();
}

TEST(LifeCharacteristics, FiducialQuartilesAndTheirTable) {
    // Fieller's limits of y = b/c with b = y c: A = c^2 - z^2 v22, B = b c - z^2 v12,
    // C = b^2 - z^2 v11, limits (B -/+ sqrt(B^2 - AC))/A, taken back to the time scale
    const LifeFiducialTerms terms{0.5, 0.001, 0.04, 0.0004};
    const double z = 1.96;
    const auto fieller = [&](double y, double& lo, double& hi) {
        const double c = terms.factor, b = y * c;
        const double A = c * c - z * z * terms.v22, B = b * c - z * z * terms.v12,
                     C = b * b - z * z * terms.v11;
        lo = (B - std::sqrt(B * B - A * C)) / A;
        hi = (B + std::sqrt(B * B - A * C)) / A;
    };
    const LifeFittedModel normal{LIFE_NORMAL, {10.0, 2.0}, {0.04, 0.001, 0.02}, false};
    const LifeCharacteristics n = mLifeCharacteristics(normal, false, z, &terms);
    double lo = 0, hi = 0;
    fieller(10.0, lo, hi);
    EXPECT_DOUBLE_EQ(n.values[LIFE_MEDIAN].estimate, 10.0);
    EXPECT_NEAR(n.values[LIFE_MEDIAN].lower, lo, 1e-12);
    EXPECT_NEAR(n.values[LIFE_MEDIAN].upper, hi, 1e-12);
    // the standard error stays the delta method's; the mean keeps its normal limits
    EXPECT_NEAR(n.values[LIFE_MEDIAN].se, 0.2, 1e-12);
    EXPECT_NEAR(n.values[LIFE_MEAN].lower, 10.0 - z * 0.2, 1e-12);
    const LifeFittedModel weibull{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {0.01, 0.0, 0.0025}, false};
    const LifeCharacteristics w = mLifeCharacteristics(weibull, false, z, &terms);
    const double q1 = w.values[LIFE_Q1].estimate;
    fieller(std::log(q1), lo, hi);
    EXPECT_NEAR(w.values[LIFE_Q1].lower, std::exp(lo), 1e-9 * q1);
    EXPECT_NEAR(w.values[LIFE_Q1].upper, std::exp(hi), 1e-9 * q1);
    // a denominator not significantly away from 0: no fiducial limits
    const LifeFiducialTerms flat{0.01, 0.0, 0.04, 0.01};
    const LifeCharacteristics f = mLifeCharacteristics(normal, false, z, &flat);
    EXPECT_EQ(f.values[LIFE_MEDIAN].lower, M);
    EXPECT_EQ(f.values[LIFE_MEDIAN].upper, M);

    mClearPendingOutput();
    mPrintCharacteristics(n, LIFE_TWO_SIDED, 95.0, true, true);
    std::vector<std::string> text;
    for (const OutputLine& line : mGetPendingOutput())
        text.push_back(line.text);
    ASSERT_EQ(text.size(), 13u);
    EXPECT_EQ(text[0], "Characteristics of Distribution (Based on Tolerance Distribution)");
    EXPECT_EQ(text[1], "                                        Standard        95.0% Normal CI");
    EXPECT_EQ(text[3].substr(0, 26), "Mean(MTTF)                ");
    EXPECT_EQ(text[4].substr(0, 26), "Standard Deviation        ");
    EXPECT_EQ(text[5].substr(0, 26), "Interquartile Range(IQR)  ");
    EXPECT_EQ(text[6], "");
    EXPECT_EQ(text[7], "                                        Standard       95.0% Fiducial CI");
    EXPECT_EQ(text[8], "                            Estimate       Error       Lower       Upper");
    EXPECT_EQ(text[9].substr(0, 26), "Median                    ");
    EXPECT_EQ(text[11].substr(0, 26), "Third Quartile(Q3)        ");
    EXPECT_EQ(text[12], "");
    mClearPendingOutput();
}

TEST(LifeCharacteristics, DiagnosticLinesShowEachGammaDerivative) {
    const LifeFittedModel w{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {0.01, 0.0, 0.0025}, false};
    mClearPendingOutput();
    mLifeCharacteristics(w, false, 1.96, nullptr, true);
    std::vector<std::string> text;
    for (const OutputLine& line : mGetPendingOutput())
        text.push_back(line.text);
    // the mean's digamma(1.5), then the standard deviation's Gamma'(2) and Gamma'(1.5)
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text[0], "Derivative of log gamma function");
    EXPECT_EQ(text[1], "X =         1.5000000000  Function =         0.0364899740");
    EXPECT_EQ(text[2], "Derivative of gamma function");
    EXPECT_EQ(text[3], "X =         2.0000000000  Function =         0.4227843351");
    EXPECT_EQ(text[5], "X =         1.5000000000  Function =         0.0323383974");
    mClearPendingOutput();
    // without the flag nothing is printed
    mLifeCharacteristics(w, false, 1.96);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

} // namespace
