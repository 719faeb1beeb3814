// A response-surface fit whose design rows are left out of the input, and so made from the factor
// settings by the monomials, gives the same numbers to the last bit as the fit of the same rows
// given whole; also with replicated points (pure error) and a dropped term.
#include "doe/surface/rsregress_fit.h"
#include "support/uniform_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Full quadratic in three factors: constant, A, B, C, A*A, B*B, C*C, A*B, A*C, B*C.
RsFitInput quadraticFit(bool withRows) {
    RsFitInput in;
    in.p = 10;
    in.types = {RS_LEAD,   RS_LINEAR, RS_LINEAR,      RS_LINEAR,      RS_SQUARE,
                RS_SQUARE, RS_SQUARE, RS_INTERACTION, RS_INTERACTION, RS_INTERACTION};
    in.monomials = {{}, {0}, {1}, {2}, {0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
    uint64_t state = 42;
    std::vector<std::vector<double>> keys;
    for (int i = 0; i < 300; ++i) {
        std::vector<double> k;
        if (i % 4 == 0) // replicated points of a three-level design
            k = {std::floor(uniform(state) * 3) - 1, std::floor(uniform(state) * 3) - 1,
                 std::floor(uniform(state) * 3) - 1};
        else
            k = {20 + 10 * uniform(state), 3 * uniform(state) - 1.5, 0.1 * uniform(state)};
        keys.push_back(k);
    }
    std::vector<double> sum(3, 0.0), ss(3, 0.0);
    for (const auto& k : keys) {
        const double a = k[0], b = k[1], c = k[2];
        if (withRows)
            in.x.push_back(
                {1.0, a, b, c, 1.0 * a * a, 1.0 * b * b, 1.0 * c * c, 1.0 * a * b, 1.0 * a * c, 1.0 * b * c});
        in.y.push_back({5 + a - 2 * b + 3 * c + 0.1 * a * a + b * c + uniform(state)});
        in.keys.push_back(k);
        for (int f = 0; f < 3; ++f)
            sum[static_cast<std::size_t>(f)] += k[static_cast<std::size_t>(f)];
    }
    const double n = static_cast<double>(keys.size());
    for (const auto& k : keys)
        for (std::size_t f = 0; f < 3; ++f)
            ss[f] += (k[f] - sum[f] / n) * (k[f] - sum[f] / n);
    for (std::size_t f = 0; f < 3; ++f) {
        in.factorMeans.push_back(sum[f] / n);
        in.factorSds.push_back(std::sqrt(ss[f] / (n - 1)));
    }
    return in;
}

void expectSameFit(const RsFitInput& given, const RsFitInput& made) {
    RsFitResult a, b;
    ASSERT_TRUE(mRsFit(given, true, a));
    ASSERT_TRUE(mRsFit(made, true, b));
    EXPECT_EQ(a.df, b.df);
    EXPECT_EQ(a.seqSS, b.seqSS);
    EXPECT_EQ(a.adjSS, b.adjSS);
    EXPECT_EQ(a.coef, b.coef);
    EXPECT_EQ(a.se, b.se);
    ASSERT_EQ(a.observations.size(), b.observations.size());
    for (std::size_t r = 0; r < a.observations.size(); ++r) {
        ASSERT_EQ(a.observations[r].size(), b.observations[r].size());
        for (std::size_t i = 0; i < a.observations[r].size(); ++i) {
            const RsFitResult::Observation &u = a.observations[r][i], &v = b.observations[r][i];
            EXPECT_EQ(u.fit, v.fit);
            EXPECT_EQ(u.residual, v.residual);
            EXPECT_EQ(u.sResidual, v.sResidual);
            EXPECT_EQ(u.tResidual, v.tResidual);
            EXPECT_EQ(u.cookd, v.cookd);
            EXPECT_EQ(u.leverage, v.leverage);
            EXPECT_EQ(u.seFit, v.seFit);
        }
    }
}

TEST(RsRegressRows, RowsMadeFromTheSettingsFitAsTheRowsGiven) {
    const RsFitInput given = quadraticFit(true), made = quadraticFit(false);
    ASSERT_TRUE(made.x.empty());
    EXPECT_EQ(mRsCheckEstimability(given).column, mRsCheckEstimability(made).column);
    expectSameFit(given, made);
    double row[10];
    mRsRawRow(made, 5, row);
    for (std::size_t c = 0; c < 10; ++c)
        EXPECT_EQ(given.x[5][c], row[c]) << c;
}

TEST(RsRegressRows, ADroppedTermFitsTheSameBothWays) {
    RsFitInput given = quadraticFit(true), made = quadraticFit(false);
    given.types[8] = RS_DROPPED;
    made.types[8] = RS_DROPPED;
    expectSameFit(given, made);
}

} // namespace
