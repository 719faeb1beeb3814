// The numeric core of the response-surface regression against R's lm (rsregress_lm_r.R beside
// this file): a blocked central composite design in coded and uncoded units, lack of fit and
// pure error, the conversion of coded coefficients to uncoded ones, the estimability scan and
// the layout of the fitted quadratic model column.
#include "doe/surface/rsregress_command.h"
#include "doe/surface/rsregress_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kAxial = 1.414214;
const std::vector<double> kA = {-1, 1, -1, 1, 0, 0, 0, -kAxial, kAxial, 0, 0, 0, 0, 0};
const std::vector<double> kB = {-1, -1, 1, 1, 0, 0, 0, 0, 0, -kAxial, kAxial, 0, 0, 0};
const std::vector<double> kY = {43.1, 52.3, 48.8, 61.2, 56.4, 55.9, 57.1,
                                41.7, 60.5, 46.0, 55.3, 57.8, 56.6, 58.0};

// Columns: constant, block, A, B, A*A, B*B, A*B; A and B in the units given by scale and centre.
RsFitInput ccd(double centreA, double halfA, double centreB, double halfB) {
    RsFitInput in;
    in.p = 7;
    in.types = {RS_LEAD, RS_LEAD, RS_LINEAR, RS_LINEAR, RS_SQUARE, RS_SQUARE, RS_INTERACTION};
    in.monomials = {{}, {-1}, {0}, {1}, {0, 0}, {1, 1}, {0, 1}};
    double sumA = 0, sumB = 0;
    for (std::size_t i = 0; i < kY.size(); ++i) {
        const double a = centreA + halfA * kA[i], b = centreB + halfB * kB[i];
        const double block = i < 7 ? 1.0 : -1.0;
        in.x.push_back({1.0, block, a, b, a * a, b * b, a * b});
        in.y.push_back({kY[i]});
        in.keys.push_back({a, b, i < 7 ? 1.0 : 2.0});
        sumA += a;
        sumB += b;
    }
    const double n = static_cast<double>(kY.size());
    in.factorMeans = {sumA / n, sumB / n};
    double ssA = 0, ssB = 0;
    for (const auto& k : in.keys) {
        ssA += (k[0] - sumA / n) * (k[0] - sumA / n);
        ssB += (k[1] - sumB / n) * (k[1] - sumB / n);
    }
    in.factorSds = {std::sqrt(ssA / (n - 1)), std::sqrt(ssB / (n - 1))};
    return in;
}

void expectRelative(double expected, double actual, double tolerance = 1e-8) {
    EXPECT_NEAR(expected, actual, tolerance * std::max(1.0, std::fabs(expected)));
}

struct Reference {
    std::vector<double> coef, se;
};

// R's coefficients in lm order (intercept, block, A, B, A^2, B^2, A:B) are the design order.
const Reference kCoded = {
    {56.9666667971, -0.0785724637517, 6.02340103606, 3.46902270151, -2.81458261129, -3.03958247203, 0.8},
    {0.411420235632, 0.26933776746, 0.35630032056, 0.35630032056, 0.370849021109, 0.370849021109,
     0.503884823577}};
const Reference kUncoded = {{-0.73115510385, -0.0785724637517, 4.26217934076, 0.132273525896, -0.112583304451,
                             -0.000303958247203, 0.0016},
                            {4.78137658132, 0.26933776746, 0.493704099745, 0.0214767620945, 0.0148339608444,
                             3.70849021109e-05, 0.00100776964715}};

TEST(RsRegressFit, BlockedCentralCompositeAgreesWithLmInCodedAndUncodedUnits) {
    struct Case {
        RsFitInput in;
        const Reference* reference;
    };
    const std::vector<Case> cases = {{ccd(0, 1, 0, 1), &kCoded}, {ccd(15, 5, 200, 100), &kUncoded}};
    for (const Case& c : cases) {
        RsFitResult fit;
        ASSERT_TRUE(mRsFit(c.in, true, fit));
        for (std::size_t j = 0; j < 7; ++j) {
            expectRelative(c.reference->coef[j], fit.coef[0][j], 1e-7);
            expectRelative(c.reference->se[j], fit.se[0][j], 1e-7);
        }
        // Blocks, Linear, Square, Interaction, Residual Error, Lack-of-Fit, Pure Error, Total
        ASSERT_EQ(4, fit.rows);
        EXPECT_EQ(3, fit.modelKind);
        EXPECT_EQ((std::vector<INT4>{1, 2, 2, 1, 7, 3, 4, 13}), fit.df);
        const std::vector<double> seq = {0.0864285714286,
                                         290.250970148 + 96.2729778205,
                                         49.4770190799 + 68.2269781767,
                                         2.56,
                                         7.10919763207,
                                         7.10919763207 - 1.87333333333,
                                         1.87333333333};
        for (std::size_t i = 0; i < seq.size(); ++i)
            expectRelative(seq[i], fit.seqSS[i][0]);
        expectRelative(386.523947968, fit.adjSS[1][0]);
        expectRelative(117.703997257, fit.adjSS[2][0]);
        expectRelative(2.56, fit.adjSS[3][0]);
        expectRelative(1.00776964715, fit.S[0]);
        // the leverages of a fit sum to the number of parameters
        double h = 0;
        for (const auto& o : fit.observations[0])
            h += o.leverage;
        expectRelative(7.0, h);
    }
}

TEST(RsRegressFit, CodedCoefficientsConvertToTheUncodedFit) {
    const RsFitInput in = ccd(0, 1, 0, 1);
    const std::vector<double> u =
        CmRSRegress::mUncodedCoefficients(in.types, in.monomials, {10, 20, 100, 300}, kCoded.coef);
    for (std::size_t j = 0; j < 7; ++j)
        expectRelative(kUncoded.coef[j], u[j], 1e-7);
}

TEST(RsRegressFit, UnestimableSquareTermIsFoundAndLinearOnlyModelHasOneRow) {
    // a 2x2 factorial without centre points: A*A is the constant again
    RsFitInput in;
    in.p = 4;
    in.types = {RS_LEAD, RS_LINEAR, RS_LINEAR, RS_SQUARE};
    in.monomials = {{}, {0}, {1}, {0, 0}};
    const double a[] = {-1, 1, -1, 1}, b[] = {-1, -1, 1, 1}, y[] = {3, 5, 4, 9};
    for (int i = 0; i < 4; ++i) {
        in.x.push_back({1, a[i], b[i], a[i] * a[i]});
        in.y.push_back({y[i]});
        in.keys.push_back({a[i], b[i]});
    }
    in.factorMeans = {0, 0};
    in.factorSds = {std::sqrt(4.0 / 3), std::sqrt(4.0 / 3)};
    const RsEstimability e = mRsCheckEstimability(in);
    EXPECT_EQ(3, e.column);
    in.types[3] = RS_DROPPED;
    EXPECT_EQ(-1, mRsCheckEstimability(in).column);
    RsFitResult fit;
    ASSERT_TRUE(mRsFit(in, false, fit));
    EXPECT_EQ(0, fit.modelKind);
    EXPECT_EQ(1, fit.rows);
    EXPECT_EQ(0, fit.df[3]); // no pure error without replicates
    EXPECT_NEAR(5.25, fit.coef[0][0], 1e-12);
    EXPECT_NEAR(1.75, fit.coef[0][1], 1e-12);
    EXPECT_NEAR(1.25, fit.coef[0][2], 1e-12);
}

TEST(RsRegressFit, QuadraticColumnLayout) {
    // three factors: constant, A B C, AA BB CC, then AB and C*A written the other way round
    const std::vector<INT4> types = {RS_LEAD,   RS_LINEAR, RS_LINEAR,      RS_LINEAR,     RS_SQUARE,
                                     RS_SQUARE, RS_SQUARE, RS_INTERACTION, RS_INTERACTION};
    const std::vector<std::vector<INT4>> monomials = {{},     {0},    {1},    {2},   {0, 0},
                                                      {1, 1}, {2, 2}, {0, 1}, {2, 0}};
    const std::vector<double> coef = {10, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> column = CmRSRegress::mQuadraticColumn({1, 2, 3}, 0, 0, types, monomials, coef);
    EXPECT_EQ((std::vector<double>{3, 0, 0, 1, 2, 3, 10, 1, 2, 3, 4, 5, 6, 7, 8, 0}), column);
    // two blocks: 17 rows, the block coefficient after the constant
    std::vector<INT4> blockedTypes = types;
    blockedTypes.insert(blockedTypes.begin() + 1, RS_LEAD);
    std::vector<std::vector<INT4>> blockedMonomials = monomials;
    blockedMonomials.insert(blockedMonomials.begin() + 1, {-1});
    std::vector<double> blockedCoef = coef;
    blockedCoef.insert(blockedCoef.begin() + 1, -0.5);
    const std::vector<double> blocked =
        CmRSRegress::mQuadraticColumn({1, 2, 3}, 2, 9, blockedTypes, blockedMonomials, blockedCoef);
    EXPECT_EQ((std::vector<double>{3, 2, 9, 1, 2, 3, 10, -0.5, 1, 2, 3, 4, 5, 6, 7, 8, 0}), blocked);
}

} // namespace
