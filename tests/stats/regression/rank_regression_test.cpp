// Scores, Jaeckel's dispersion and the signed-rank location of rank regression, checked against
// R on the stackloss data.
#include "stats/regression/rank_regression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const std::vector<double> kLoss = {42, 37, 37, 28, 18, 18, 19, 20, 15, 14, 14,
                                   13, 11, 12, 8,  7,  8,  8,  9,  15, 15};
const std::vector<double> kAir = {80, 80, 75, 62, 62, 62, 62, 62, 58, 58, 58,
                                  58, 58, 58, 50, 50, 50, 50, 50, 56, 70};
const std::vector<double> kWater = {27, 27, 25, 24, 22, 23, 24, 24, 23, 18, 18,
                                    17, 18, 19, 18, 18, 19, 19, 20, 20, 20};
const std::vector<double> kAcid = {89, 88, 90, 87, 87, 87, 93, 93, 87, 80, 89,
                                   88, 82, 93, 89, 86, 72, 79, 80, 82, 91};

std::vector<double> residuals(double b0, double b1, double b2, double b3) {
    std::vector<double> e;
    for (std::size_t i = 0; i < kLoss.size(); ++i)
        e.push_back(kLoss[i] - b0 - b1 * kAir[i] - b2 * kWater[i] - b3 * kAcid[i]);
    return e;
}

TEST(RankScores, WilcoxonWinsorizedAndNormal) {
    const RankScores w = mRankScores(5, 1, 0.0);
    // sqrt(3) (2i/6 - 1); the middle score is exactly 0
    const double c = std::sqrt(3.0);
    const double expected[] = {-2.0 / 3 * c, -1.0 / 3 * c, 0.0, 1.0 / 3 * c, 2.0 / 3 * c};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(w.a[i], expected[i], 1e-15);
    EXPECT_NEAR(w.aplus[4], c * 5 / 6, 1e-15);
    // gamma 1: sign scores
    const RankScores s = mRankScores(4, 1, 1.0);
    EXPECT_EQ(s.a, (std::vector<double>{-1, -1, 1, 1}));
    // R: qnorm(1:4/5)
    const RankScores n = mRankScores(4, 2, 0.0);
    EXPECT_NEAR(n.a[0], -0.8416212336, 1e-9);
    EXPECT_NEAR(n.a[2], 0.2533471031, 1e-9);
}

TEST(RankDispersion, MatchesJaeckelsDispersionInR) {
    // R: a <- function(i) sqrt(12) * (i / 22 - 0.5); e <- stack.loss - X %*% b;
    // sum(a(rank(e, ties.method = "first")) * e) at the optim() minimum b.
    const RankScores w = mRankScores(21, 1, 0.0);
    std::vector<INT4> rank;
    const double D = mRankDispersion(residuals(0, 0.791667, 0.907679, -0.111111), w, rank);
    EXPECT_NEAR(D, 54.771733, 2e-5);
    // Ties take consecutive ranks in the order of the rows.
    const std::vector<double> tied = {1.0, 1.0, 0.0};
    mRankDispersion(tied, mRankScores(3, 1, 0.0), rank);
    EXPECT_EQ(rank, (std::vector<INT4>{2, 3, 1}));
}

TEST(RankLocation, SignedRankZeroIsTheMedianOfWalshAverages) {
    // R: e <- as.vector(residuals at the optim() slopes); the median of (e_i + e_j) / 2, i <= j
    const std::vector<double> e = residuals(0, 0.791667, 0.907679, -0.111111);
    const RankScores w = mRankScores(21, 1, 0.0);
    EXPECT_NEAR(mRankSolveLocation(e, w.aplus, 0.0), -39.9550785, 1e-6);
}

// The statistic takes the residuals by their distance from theta, rows of one distance in row
// order, as a stable sort by distance does: checked against that sort on residuals with ties, on
// both sides of theta at one distance, and at theta equal to a residual, between two and outside.
TEST(RankLocation, SignedScoreStatisticTakesTheResidualsAsAStableSortByDistance) {
    const std::vector<double> e = {3, -1, 2, 2, 0, 5, -1, 1, 4, 0.5, 1.5, -2, 2, 3, 1};
    const RankScores w = mRankScores(static_cast<INT4>(e.size()), 1, 0.0);
    auto bySort = [&](double theta) {
        std::vector<std::pair<double, double>> byDistance;
        for (double v : e)
            byDistance.emplace_back(std::fabs(v - theta), v - theta);
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        double s = 0.0;
        for (std::size_t i = 0; i < byDistance.size(); ++i)
            if (byDistance[i].second != 0.0)
                s += w.aplus[i] * (byDistance[i].second > 0.0 ? 1.0 : -1.0);
        return s;
    };
    for (const double theta : {2.0, 1.5, 0.5, 1.0, 1.25, 0.0, -1.0, -3.0, 6.0, 2.5, 3.5})
        EXPECT_EQ(mRankSignedScoreStatistic(e, w.aplus, theta), bySort(theta)) << theta;
}

// Fewer than four residuals leave no room between the quartile positions: the spread runs from
// the smallest to the largest residual instead of reading past them.
TEST(RankWindowScale, SmallSamplesStayInsideTheResiduals) {
    // The residuals followed in memory by a value the spread must never reach.
    std::vector<double> storage = {-1.0, 0.0, 2.0, 1.0e6};
    const std::vector<double> e(storage.begin(), storage.begin() + 3);
    const RankScores scores = mRankScores(3, 1, 0.0);
    std::vector<INT4> rank;
    mRankDispersion(e, scores, rank);
    const RankWindowScale s = mRankWindowScale(e, rank, scores, 4.1045);
    // spread 3, w = 4.1045 * 3 / sqrt(3); every pair lies inside the window; d = 2 sqrt(3)
    const double w = 4.1045 * 3.0 / std::sqrt(3.0);
    const double sum = 6 * 2 * std::sqrt(3.0);
    EXPECT_NEAR(s.tau, 1.0 / (sum / (w * 3 * 2) + 1.0 / (std::sqrt(3.0) * w * 3)), 1e-12);
    EXPECT_EQ(s.theta0, 0.0);
}

} // namespace
