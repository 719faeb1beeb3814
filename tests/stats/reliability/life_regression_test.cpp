// Regression with life data through the engine: survival::lung on age and ln(ECOG score + 1)
// (the accelerating-variable transform of the design row), checked against survreg; and the
// reparametrized Newton steps reach the same estimates; the plots' design values against the
// model.
#include "stats/reliability/life_regression.h"

#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// lung rows with age and ph.ecog present
const std::vector<double> kAge = {
    74, 68, 56, 57, 60, 74, 68, 71, 53, 61, 57, 68, 68, 57, 67, 70, 63, 56, 57, 67, 49, 50, 58, 72, 70, 60,
    70, 53, 74, 69, 73, 48, 60, 61, 62, 65, 66, 74, 64, 70, 73, 59, 60, 68, 76, 74, 63, 74, 50, 72, 63, 68,
    58, 59, 62, 65, 57, 58, 64, 75, 48, 73, 65, 69, 68, 67, 64, 68, 67, 63, 48, 74, 40, 53, 71, 51, 56, 81,
    73, 59, 55, 42, 44, 44, 71, 62, 61, 44, 72, 63, 70, 66, 57, 69, 72, 69, 71, 64, 70, 58, 69, 56, 63, 59,
    66, 54, 67, 55, 75, 69, 44, 80, 75, 54, 76, 49, 68, 66, 80, 75, 60, 69, 72, 70, 66, 50, 64, 77, 48, 59,
    53, 47, 55, 67, 74, 58, 56, 54, 56, 73, 74, 76, 65, 57, 53, 71, 54, 82, 59, 70, 60, 62, 53, 55, 69, 68,
    62, 63, 56, 62, 44, 69, 63, 64, 57, 60, 46, 61, 65, 61, 58, 56, 43, 53, 59, 56, 55, 53, 74, 60, 39, 66,
    65, 51, 45, 72, 58, 64, 53, 72, 52, 50, 64, 71, 70, 63, 64, 52, 60, 64, 73, 63, 50, 63, 62, 55, 50, 69,
    59, 60, 67, 69, 64, 65, 65, 41, 76, 70, 57, 67, 71, 76, 77, 39, 75, 66, 58};
const std::vector<double> kEcog = {
    1, 0, 0, 1, 0, 1, 2, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1, 0, 1, 0, 0, 1, 0, 3, 1, 2, 1, 2, 2, 2,
    2, 2, 2, 1, 2, 1, 1, 2, 0, 2, 1, 2, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2,
    0, 0, 1, 0, 1, 2, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 2, 0, 1, 1, 1, 0, 2, 1, 1, 1, 0,
    0, 1, 1, 1, 2, 1, 1, 1, 1, 2, 0, 1, 1, 0, 1, 2, 2, 2, 2, 1, 0, 2, 1, 2, 0, 1, 1, 1, 2, 0, 1, 1, 0,
    1, 0, 2, 1, 2, 1, 0, 2, 1, 2, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 2, 2, 1, 2, 1, 1, 0, 1, 2, 1, 1, 0,
    1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 2, 1, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1, 0, 1, 2, 1, 1, 1, 0, 1, 1, 0,
    1, 1, 1, 0, 0, 0, 2, 0, 2, 1, 1, 0, 1, 1, 2, 1, 1, 1, 2, 2, 0, 1, 1, 1, 1, 0, 2, 1, 1};
const std::vector<double> kTime = {
    306, 455, 1010, 210, 883, 1022, 310, 361, 218, 166, 170, 654, 728, 567, 144, 613, 707, 61,  88,  301, 81,
    624, 371, 394,  520, 574, 118,  390, 12,  473, 26,  533, 107, 53,  122, 814, 965, 93,  731, 460, 153, 433,
    145, 583, 95,   303, 519, 643,  765, 735, 189, 53,  246, 689, 65,  5,   132, 687, 345, 444, 223, 175, 60,
    163, 65,  208,  821, 428, 230,  840, 305, 11,  132, 226, 426, 705, 363, 11,  176, 791, 95,  196, 167, 806,
    284, 641, 147,  740, 163, 655,  239, 88,  245, 588, 30,  179, 310, 477, 166, 559, 450, 364, 107, 177, 156,
    529, 11,  429,  351, 15,  181,  283, 201, 524, 13,  212, 524, 288, 363, 442, 199, 550, 54,  558, 207, 92,
    60,  551, 543,  293, 202, 353,  511, 267, 511, 371, 387, 457, 337, 201, 404, 222, 62,  458, 356, 353, 163,
    31,  340, 229,  444, 315, 182,  156, 329, 364, 291, 179, 376, 384, 268, 292, 142, 413, 266, 194, 320, 181,
    285, 301, 348,  197, 382, 303,  296, 180, 186, 145, 269, 300, 284, 350, 272, 292, 332, 285, 259, 110, 286,
    270, 81,  131,  225, 269, 225,  243, 279, 276, 135, 79,  59,  240, 202, 235, 105, 224, 239, 237, 173, 252,
    221, 185, 92,   13,  222, 192,  183, 211, 175, 197, 203, 116, 188, 191, 105, 174, 177};
const std::vector<double> kDied = {
    1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
    0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1,
    0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
    1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0,
    1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};

struct RRegression {
    INT4 code;
    double theta[4], se[4];
    double loglik;
};

// survreg(Surv(time, status) ~ age + log(ph.ecog + 1), dist = ...): coefficients and scale,
// their standard errors (the scale's by the delta method), log-likelihood
const RRegression kSurvregFits[] = {
    {6,
     {6.91181352725, -0.00864231531699, -0.560067492338, 0.740438115575},
     {0.430800534325, 0.00685862472481, 0.159855840866, 0.0459108208691},
     -1138.86667601},
    {2,
     {7.49884098999, -0.0236770486702, -0.575804932944, 1.0545881809},
     {0.536584184723, 0.00843597563685, 0.188708702557, 0.0592592598777},
     -1153.49646636},
    {5,
     {6.86620408038, -0.0121660209998, -0.654590765875, 0.55347538767},
     {0.482159370092, 0.00764035278604, 0.168815657093, 0.036421060463},
     -1144.87416277},
    {8,
     {7.20012081968, -0.0120092461088, -0.667737558245, 1},
     {0.575987707088, 0.00918848554022, 0.212201320085, 0},
     -1148.983501},
};

LifeFitData lungRegression(INT4 code) {
    LifeFitData data;
    data.designColumns = 3;
    LifeAccelDesign accel;
    accel.codes[1] = ACCEL_LN;
    accel.b = 2;
    for (std::size_t i = 0; i < kTime.size(); ++i) {
        LifeCase c;
        c.kind = kDied[i] == 1 ? LIFE_EXACT : LIFE_RIGHT;
        c.start = c.end = code == LIFE_NORMAL ? kTime[i] : std::log(kTime[i]);
        data.cases.push_back(c);
        std::vector<double> row = {1.0, kAge[i], kEcog[i] + 1.0};
        mLifeDesignRowTransform(accel, row);
        data.design.insert(data.design.end(), row.begin(), row.end());
    }
    return data;
}

TEST(LifeRegression, AgreesWithSurvreg) {
    for (const RRegression& r : kSurvregFits) {
        const LifeFitData data = lungRegression(r.code);
        const bool scale = r.code != LIFE_EXPONENTIAL;
        std::vector<double> theta = {6.0, 0.0, 0.0};
        if (scale)
            theta.push_back(1.0);
        LifeLocationScaleModel model(data, r.code, false);
        LifeFitOptions options;
        options.llTolerance = options.parameterTolerance = 1e-10;
        LifeDamping damping;
        LifeFitResult fit;
        mClearMessages();
        ASSERT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, fit)) << r.code;
        for (std::size_t j = 0; j < theta.size(); ++j) {
            EXPECT_NEAR(theta[j], r.theta[j], 1e-6 * std::max(std::fabs(r.theta[j]), 1e-2))
                << r.code << " " << j;
            EXPECT_NEAR(fit.se[j], r.se[j], 1e-6 * r.se[j]) << r.code << " " << j;
        }
        EXPECT_NEAR(fit.L, r.loglik, 1e-6 * std::fabs(r.loglik)) << r.code;

        // with the intercept replaced by beta_1 + c sigma the steps differ, not the estimates
        if (scale) {
            std::vector<double> other = {6.0, 0.0, 0.0, 1.0};
            options.c = 1.5;
            LifeFitResult reparametrized;
            LifeDamping d2;
            ASSERT_TRUE(mLifeMaxLikelihood(model, options, d2, other, reparametrized));
            for (std::size_t j = 0; j < theta.size(); ++j)
                EXPECT_NEAR(other[j], theta[j], 1e-7 * std::max(std::fabs(theta[j]), 1e-2)) << j;
            EXPECT_NEAR(reparametrized.se[0], fit.se[0], 1e-9);
        }
    }
}

TEST(LifeRegression, DesignRowTransforms) {
    LifeAccelDesign accel;
    accel.codes[0] = ACCEL_ARRHENIUS;
    accel.codes[1] = ACCEL_LOG10;
    accel.a = 1;
    accel.b = 2;
    accel.c = 3;
    std::vector<double> row = {1.0, 25.0, 100.0, 0.0};
    mLifeDesignRowTransform(accel, row);
    EXPECT_NEAR(row[1], 11604.83 / 298.16, 1e-12);
    EXPECT_NEAR(row[2], 2.0, 1e-15);
    EXPECT_NEAR(row[3], row[1] * row[2], 1e-12);
    // with k > 0 the k - 1 elements from c on are products of x(q + j) with x(a)
    LifeAccelDesign products;
    products.a = 1;
    products.c = 3;
    products.q = 1;
    products.k = 3;
    std::vector<double> r2 = {1.0, 2.0, 5.0, 0.0, 0.0};
    mLifeDesignRowTransform(products, r2);
    EXPECT_EQ(r2[3], 2.0 * 2.0);
    EXPECT_EQ(r2[4], 5.0 * 2.0);
}

// The design values of a plot's list (DVAL, MDVA) against the model: one for each covariate (message
// 1443 otherwise), none at a factor's position, > 0 for a covariate on a log scale; a single value
// of a model whose only factor comes first moves to the covariate's position 2.
TEST(LifeRegression, DesignValuesAgainstTheModel) {
    constexpr double M = kMissingValue;
    constexpr INT4 LIN = ACCEL_LINEAR, L10 = ACCEL_LOG10, LN = ACCEL_LN, ARR = ACCEL_ARRHENIUS;
    enum Outcome { Accepted, CountRefused, NotPositive, AtFactor };
    struct Case {
        const char* model; // the predictors in order: C a covariate, F a factor
        INT4 transforms[2];
        double values[2];
        INT4 count;
        Outcome outcome;
        double after[2]; // the values when accepted
    };
    const Case cases[] = {
        {"CF", {L10, LIN}, {M, M}, 0, Accepted, {M, M}},       // none given
        {"C", {LIN, LIN}, {-5, M}, 1, Accepted, {-5, M}},      // linear: any value
        {"CC", {LIN, LIN}, {50, M}, 1, CountRefused, {}},      // one value for two covariates
        {"CF", {LIN, LIN}, {50, 2}, 2, CountRefused, {}},      // a value for the factor too
        {"F", {LIN, LIN}, {1, M}, 1, CountRefused, {}},        // no covariate
        {"C", {L10, LIN}, {0, M}, 1, NotPositive, {}},         // log10 at 0
        {"CC", {LIN, LN}, {-3, -1}, 2, NotPositive, {}},       // ln of the second covariate
        {"CC", {ARR, LIN}, {-40, -3}, 2, Accepted, {-40, -3}}, // Arrhenius: below 0 degrees
        {"FC", {L10, LIN}, {50, M}, 1, Accepted, {M, 50}},     // the value moves to the covariate
        {"FC", {L10, LIN}, {-50, M}, 1, NotPositive, {}},      // and is checked there
        {"FC", {LIN, LIN}, {M, 60}, 1, Accepted, {M, 60}},     // MDVA 2 60: already there
        {"CF", {LIN, LIN}, {M, 1}, 1, AtFactor, {}},           // MDVA 2 1: the factor's place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.values[0]) + " " +
                     std::to_string(c.values[1]));
        std::vector<bool> factorAt;
        for (const char* k = c.model; *k != 0; ++k)
            factorAt.push_back(*k == 'F');
        mClearMessages();
        mSetErrorCount(0);
        double values[2] = {c.values[0], c.values[1]};
        const bool accepted = mCheckLifeRegDesignValues(values, c.count, factorAt, c.transforms);
        EXPECT_EQ(accepted, c.outcome == Accepted);
        EXPECT_EQ(g_MessageCollector.find(1443) != nullptr, c.outcome == CountRefused);
        EXPECT_EQ(mGetErrorCount() > 0, c.outcome != Accepted);
        if (c.outcome == Accepted) {
            EXPECT_EQ(values[0], c.after[0]);
            EXPECT_EQ(values[1], c.after[1]);
        }
    }
    mClearMessages();
    mSetErrorCount(0);
}

} // namespace
