// Balanced sums of squares, expected mean squares and fits against R: anova(lm()) of warpbreaks
// and npk, aov(y ~ A/B) for a nested term, the classical expected mean squares of crossed random
// factors, and the fits of full and additive models.
#include "base/missing_value.h"
#include "stats/anova/balanced_fits.h"
#include "stats/anova/balanced_sums.h"
#include "stats/anova/expected_mean_squares.h"
#include "stats/anova/nested_anova.h"
#include "support/warpbreaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Levels of warpbreaks, row after row: wool, tension.
std::vector<INT4> warpLevels() {
    std::vector<INT4> v;
    for (INT4 r = 0; r < 54; ++r) {
        v.push_back(r < 27 ? 1 : 2);
        v.push_back((r % 27) / 9 + 1);
    }
    return v;
}

struct Analysis {
    std::vector<INT4> df;
    std::vector<double> ss, ms, f;
    CellSums sums;
};

Analysis analyse(const BalancedDesign& d, const std::vector<INT4>& levels, const std::vector<double>& y) {
    Analysis a;
    const INT4 n = static_cast<INT4>(y.size());
    a.sums = mComputeCellSums(d, levels, y, n, 1);
    std::vector<std::vector<double>> sscp;
    EXPECT_TRUE(mComputeTermDf(d, n, 0, a.df));
    EXPECT_TRUE(mComputeTermSscp(d, a.sums, n, sscp));
    for (const std::vector<double>& block : sscp)
        a.ss.push_back(block[0]);
    mComputeFixedFTests(a.ss, a.df, 1, a.ms, a.f);
    return a;
}

TEST(BalancedSums, WarpbreaksMatchR) {
    // anova(lm(breaks ~ wool * tension, warpbreaks))
    const BalancedDesign d{{2, 3}, {1, 2, 3}, {1, 2, 3}};
    const Analysis a = analyse(d, warpLevels(), kAllBreaks);
    const std::vector<INT4> df = {1, 2, 2, 48, 53};
    const std::vector<double> ss = {450.6666667, 2034.259259, 1002.777778, 5745.111111, 9232.814815};
    const std::vector<double> f = {3.76529, 8.49805, 4.18907};
    EXPECT_EQ(a.df, df);
    for (std::size_t i = 0; i < ss.size(); ++i)
        EXPECT_NEAR(a.ss[i], ss[i], 1e-6 * ss[i]) << i;
    for (std::size_t i = 0; i < f.size(); ++i)
        EXPECT_NEAR(a.f[i], f[i], 1e-5) << i;
}

TEST(BalancedSums, NestedTermMatchesR) {
    // aov(yield ~ block/N, npk): N nested in block, block 6 levels, N 2 levels, 2 rows per cell.
    const std::vector<double> yield = {49.5, 62.8, 46.8, 57,   59.8, 58.5, 55.5, 56,   62.8, 55.8, 69.5, 55,
                                       62,   48.8, 45.5, 44.2, 52,   51.5, 49.8, 48.8, 57.2, 59,   53.2, 56};
    const std::vector<INT4> n = {1, 2, 1, 2, 2, 2, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 1, 2, 1, 2, 2, 1, 1};
    std::vector<INT4> levels;
    for (INT4 r = 0; r < 24; ++r) {
        levels.push_back(r / 4 + 1);
        levels.push_back(n[static_cast<std::size_t>(r)]);
    }
    const BalancedDesign d{{6, 2}, {1, 2}, {1, 3}};
    const Analysis a = analyse(d, levels, yield);
    EXPECT_EQ(a.df, (std::vector<INT4>{5, 6, 12, 23}));
    const std::vector<double> ss = {343.295, 287.800, 245.270};
    for (std::size_t i = 0; i < ss.size(); ++i)
        EXPECT_NEAR(a.ss[i], ss[i], 1e-9 * 1000) << i;
    EXPECT_NEAR(a.f[0], 3.35919, 1e-5);
    EXPECT_NEAR(a.f[1], 2.34680, 1e-5);
}

TEST(BalancedSums, DegreesOfFreedomAndBalance) {
    struct Case {
        BalancedDesign d;
        INT4 rows;
        std::vector<INT4> df; // terms, error, total
    };
    const std::vector<Case> cases = {
        {{{2, 3}, {1, 2, 3}, {1, 2, 3}}, 12, {1, 2, 2, 6, 11}},
        {{{3, 4}, {1, 2}, {1, 3}}, 24, {2, 9, 12, 23}}, // B nested in A: 3 x (4 - 1)
        {{{2, 3}, {1, 2}, {1, 2}}, 12, {1, 2, 8, 11}},  // additive
    };
    for (const Case& c : cases) {
        std::vector<INT4> df;
        EXPECT_TRUE(mComputeTermDf(c.d, c.rows, 0, df));
        EXPECT_EQ(df, c.df);
    }
    // A model that uses up every degree of freedom leaves no error.
    std::vector<INT4> df;
    EXPECT_FALSE(mComputeTermDf({{2, 3}, {1, 2, 3}, {1, 2, 3}}, 6, 0, df));

    std::vector<INT4> levels = warpLevels();
    const BalancedDesign d{{2, 3}, {1, 2, 3}, {1, 2, 3}};
    EXPECT_TRUE(mIsBalanced(d, levels, 54, false));
    levels.resize(53 * 2); // one row less
    EXPECT_FALSE(mIsBalanced(d, levels, 53, false));
    EXPECT_FALSE(mIsBalanced(d, levels, 53, true));
}

TEST(BalancedSums, ExactFitGivesZeroErrorAndMissingF) {
    // A response constant within cells: the error sum of squares is exactly 0 and no F is formed.
    std::vector<double> y;
    for (INT4 r = 0; r < 54; ++r)
        y.push_back(0.1 * ((r / 9) + 1));
    const Analysis a = analyse({{2, 3}, {1, 2, 3}, {1, 2, 3}}, warpLevels(), y);
    EXPECT_EQ(a.ss[3], 0.0);
    for (INT4 t = 0; t < 3; ++t)
        EXPECT_EQ(a.f[static_cast<std::size_t>(t)], kMissingValue);
}

TEST(ExpectedMeanSquares, TriangularInverse) {
    // Upper triangular, column after column.
    std::vector<double> m = {2, 0, 0, 1, 4, 0, 3, 5, 8};
    ASSERT_TRUE(mInvertTriangular(m, 3));
    const std::vector<double> original = {2, 0, 0, 1, 4, 0, 3, 5, 8};
    for (INT4 i = 0; i < 3; ++i)
        for (INT4 j = 0; j < 3; ++j) {
            double s = 0.0;
            for (INT4 k = 0; k < 3; ++k)
                s += original[static_cast<std::size_t>(k * 3 + i)] * m[static_cast<std::size_t>(j * 3 + k)];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
        }
}

struct EmsCase {
    const char* name;
    std::vector<INT4> random;
    bool restricted;
    std::vector<INT4> errorTerms;           // A, B, A*B
    std::vector<std::vector<INT4>> columns; // E(MS j): coefficients of components A, B, A*B, error
};

TEST(ExpectedMeanSquares, TwoCrossedFactors) {
    // warpbreaks: a = 2, b = 3, r = 9.
    const std::vector<EmsCase> cases = {
        {"both random", {1, 2}, false, {3, 3, 4}, {{-27, 0, -9, -1}, {0, -18, -9, -1}, {0, 0, -9, -1}}},
        // A fixed, B random: restricted drops A*B from E(MS B), so B is tested against the error.
        {"A fixed restricted", {2}, true, {3, 4, 4}, {{27, 0, -9, -1}, {0, -18, 0, -1}, {0, 0, -9, -1}}},
        {"A fixed unrestricted", {2}, false, {3, 3, 4}, {{27, 0, -9, -1}, {0, -18, -9, -1}, {0, 0, -9, -1}}},
        // All fixed: the quadratic forms of the terms containing a term are listed too.
        {"all fixed", {}, false, {4, 4, 4}, {{27, 0, 9, -1}, {0, 18, 9, -1}, {0, 0, 9, -1}}},
    };
    const BalancedDesign d{{2, 3}, {1, 2, 3}, {1, 2, 3}};
    const Analysis a = analyse(d, warpLevels(), kAllBreaks);
    for (const EmsCase& c : cases) {
        ExpectedMeanSquares e;
        ASSERT_TRUE(mComputeExpectedMeanSquares(d, c.random, c.restricted, 54, a.ms, a.df, 1, e)) << c.name;
        EXPECT_EQ(e.errorTerm, c.errorTerms) << c.name;
        for (INT4 j = 0; j < 3; ++j)
            for (INT4 i = 0; i < 4; ++i)
                EXPECT_EQ(e.coef[static_cast<std::size_t>(j * 4 + i)],
                          c.columns[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)])
                    << c.name << " E(MS " << j + 1 << ") component " << i + 1;
        EXPECT_FALSE(e.synthesized) << c.name;
    }
    // Both random: R's mean squares give F(A) = MS A / MS AB and the variance components
    // (MS A - MS AB) / 27, (MS B - MS AB) / 18, (MS AB - MSE) / 9.
    ExpectedMeanSquares e;
    ASSERT_TRUE(mComputeExpectedMeanSquares(d, {1, 2}, false, 54, a.ms, a.df, 1, e));
    EXPECT_NEAR(e.f[0], 0.8988365651, 1e-9);
    EXPECT_NEAR(e.f[1], 2.028624192, 1e-9);
    EXPECT_NEAR(e.component[0], -1.878600823, 1e-8);
    EXPECT_NEAR(e.component[1], 28.65226337, 1e-8);
    EXPECT_NEAR(e.component[2], 42.41100823, 1e-8);
    EXPECT_NEAR(e.component[3], 119.6898148, 1e-7);
}

TEST(ExpectedMeanSquares, ThreeRandomFactorsSynthesize) {
    // npk's N, P, K all random, full factorial with 3 rows per cell: a main effect has no single
    // fitting mean square; its denominator is MS(AB) + MS(AC) - MS(ABC) with Satterthwaite df.
    const std::vector<double> yield = {49.5, 62.8, 46.8, 57,   59.8, 58.5, 55.5, 56,   62.8, 55.8, 69.5, 55,
                                       62,   48.8, 45.5, 44.2, 52,   51.5, 49.8, 48.8, 57.2, 59,   53.2, 56};
    const std::vector<INT4> n = {1, 2, 1, 2, 2, 2, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 1, 2, 1, 2, 2, 1, 1};
    const std::vector<INT4> p = {2, 2, 1, 1, 1, 2, 1, 2, 2, 2, 1, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1, 2, 2, 1};
    const std::vector<INT4> k = {2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1, 2, 1, 2, 2, 1, 1, 1, 2, 2, 2, 1, 2, 1};
    std::vector<INT4> levels;
    for (std::size_t r = 0; r < 24; ++r) {
        levels.push_back(n[r]);
        levels.push_back(p[r]);
        levels.push_back(k[r]);
    }
    const BalancedDesign d{{2, 2, 2}, {1, 2, 4, 3, 5, 6, 7}, {1, 2, 4, 3, 5, 6, 7}};
    const Analysis a = analyse(d, levels, yield);
    // anova(lm(yield ~ N*P*K, npk))
    const std::vector<double> ss = {189.28167, 8.40167, 95.20167, 21.28167,
                                    33.135,    0.48167, 37.00167, 491.58};
    for (std::size_t i = 0; i < ss.size(); ++i)
        EXPECT_NEAR(a.ss[i], ss[i], 1e-5) << i;
    ExpectedMeanSquares e;
    ASSERT_TRUE(mComputeExpectedMeanSquares(d, {1, 2, 3}, false, 24, a.ms, a.df, 1, e));
    EXPECT_TRUE(e.synthesized);
    const double ms = a.ms[3] + a.ms[4] - a.ms[6];
    const double dfs = ms * ms / (a.ms[3] * a.ms[3] + a.ms[4] * a.ms[4] + a.ms[6] * a.ms[6]);
    EXPECT_EQ(e.errorTerm[0], -1);
    EXPECT_NEAR(e.denominator[0], ms, 1e-9);
    EXPECT_NEAR(e.denominatorDf[0], dfs, 1e-9);
    EXPECT_NEAR(e.f[0], -a.ms[0] / ms, 1e-9); // negated: not an exact test
    // Two-factor interactions are tested against the three-factor one.
    EXPECT_EQ(e.errorTerm[3], 7);
    EXPECT_EQ(e.errorTerm[6], 8);
}

TEST(ExpectedMeanSquares, UserTestDenominators) {
    const std::vector<INT4> df = {1, 2, 2, 48, 53};
    const std::vector<double> ms = {450.0, 1000.0, 500.0, 120.0, 0.0};
    // MS(A*B) + MSE - MS(A*B) leaves the error alone.
    TestDenominator t = mComputeTestDenominator({1, 2}, {3}, {1.0}, true, 1.0, ms, df, 1);
    EXPECT_DOUBLE_EQ(t.denominator[0], 620.0);
    const double s = 500.0 * 500.0 / 2 + 120.0 * 120.0 / 48;
    EXPECT_EQ(t.df[0], static_cast<INT4>(std::lround(620.0 * 620.0 / s)));
    EXPECT_DOUBLE_EQ(t.f[0], 450.0 / 620.0);
    EXPECT_DOUBLE_EQ(t.f[1], 1000.0 / 620.0);
    // A denominator that sums to nothing cannot be used.
    t = mComputeTestDenominator({1}, {3, 3}, {1.0, -1.0}, false, 1.0, ms, df, 1);
    EXPECT_EQ(t.df[0], 0);
    EXPECT_EQ(t.f[0], kMissingValue);
}

TEST(BalancedFits, FullAndAdditiveModels) {
    const std::vector<INT4> levels = warpLevels();
    // Full model: the fits are the cell means.
    {
        const BalancedDesign d{{2, 3}, {1, 2, 3}, {1, 2, 3}};
        const CellSums c = mComputeCellSums(d, levels, kAllBreaks, 54, 1);
        std::vector<double> fits;
        mComputeBalancedFits(d, c, levels, 54, fits);
        for (INT4 cell = 0; cell < 6; ++cell) {
            double mean = 0.0;
            for (INT4 r = 0; r < 9; ++r)
                mean += kAllBreaks[static_cast<std::size_t>(cell * 9 + r)] / 9.0;
            for (INT4 r = 0; r < 9; ++r)
                EXPECT_NEAR(fits[static_cast<std::size_t>(cell * 9 + r)], mean, 1e-12);
        }
    }
    // Additive model: fitted(lm(breaks ~ wool + tension)) at the first row of each cell.
    const BalancedDesign d{{2, 3}, {1, 2}, {1, 2}};
    const CellSums c = mComputeCellSums(d, levels, kAllBreaks, 54, 1);
    std::vector<double> fits;
    mComputeBalancedFits(d, c, levels, 54, fits);
    const std::vector<double> r = {39.277777778, 29.277777778, 24.555555556, 33.5, 23.5, 18.777777778};
    for (std::size_t cell = 0; cell < 6; ++cell)
        EXPECT_NEAR(fits[cell * 9], r[cell], 1e-8) << cell;
}

} // namespace

namespace {

// npk sorted by block and N: aov(yield ~ block/N) with 2 rows per cell.
TEST(NestedAnova, MatchesR) {
    const std::vector<double> yield = {46.8, 49.5, 57, 62.8, 55.5, 56,   59.8, 58.5, 55,   62.8, 55.8, 69.5,
                                       45.5, 44.2, 62, 48.8, 51.5, 48.8, 52,   49.8, 53.2, 56,   57.2, 59};
    std::vector<INT4> levels;
    for (INT4 r = 0; r < 24; ++r) {
        levels.push_back(r / 4 + 1);
        levels.push_back((r % 4) / 2 + 1);
    }
    NestedAnova a;
    ASSERT_TRUE(mComputeNestedAnova(levels, 2, yield, a));
    EXPECT_TRUE(a.balanced);
    EXPECT_TRUE(a.withError);
    EXPECT_EQ(a.df, (std::vector<INT4>{5, 6, 12}));
    const std::vector<double> ss = {343.295, 287.8, 245.27};
    const std::vector<double> components = {5.173083, 13.76375, 20.439167};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.ss[k], ss[k], 1e-9 * 1000) << k;
        EXPECT_NEAR(a.component[k], components[k], 1e-6) << k;
    }
    // E(MS block) = (3) + 2(2) + 4(1)
    EXPECT_DOUBLE_EQ(a.coef[0], 4.0);
    EXPECT_DOUBLE_EQ(a.coef[1], 2.0);
    EXPECT_DOUBLE_EQ(a.coef[2], 1.0);

    // One row less: not balanced; a factor with a single level has no degrees of freedom.
    std::vector<double> shorter(yield.begin(), yield.end() - 1);
    levels.resize(46);
    ASSERT_TRUE(mComputeNestedAnova(levels, 2, shorter, a));
    EXPECT_FALSE(a.balanced);
    std::vector<INT4> one(24, 1);
    EXPECT_FALSE(mComputeNestedAnova(one, 1, yield, a));
}

} // namespace
