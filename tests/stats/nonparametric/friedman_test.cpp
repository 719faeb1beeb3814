// Friedman's statistic, its tie adjustment and the estimated effects against R.
#include "stats/nonparametric/friedman.h"

#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// y[treatment][block] from the rows of a blocks-by-treatments table.
std::vector<std::vector<double>> byTreatment(const std::vector<std::vector<double>>& blocks) {
    std::vector<std::vector<double>> y(blocks.front().size());
    for (const auto& row : blocks)
        for (std::size_t t = 0; t < row.size(); ++t)
            y[t].push_back(row[t]);
    return y;
}

TEST(Friedman, StatisticMatchesFriedmanTest) {
    // R: friedman.test(RoundingTimes) (the example of its help page): ties within blocks
    const std::vector<std::vector<double>> rounding = {
        {5.40, 5.50, 5.55}, {5.85, 5.70, 5.75}, {5.20, 5.60, 5.50}, {5.55, 5.50, 5.40}, {5.90, 5.85, 5.70},
        {5.45, 5.55, 5.60}, {5.40, 5.40, 5.35}, {5.45, 5.50, 5.35}, {5.25, 5.15, 5.00}, {5.85, 5.80, 5.70},
        {5.25, 5.20, 5.10}, {5.65, 5.55, 5.45}, {5.60, 5.35, 5.45}, {5.05, 5.00, 4.95}, {5.50, 5.50, 5.40},
        {5.45, 5.55, 5.50}, {5.55, 5.55, 5.35}, {5.45, 5.50, 5.55}, {5.50, 5.45, 5.25}, {5.65, 5.60, 5.40},
        {5.70, 5.65, 5.55}, {6.30, 6.30, 6.25}};
    FriedmanResult f = mFriedmanStatistics(byTreatment(rounding), 1e-14 * 6.3);
    EXPECT_NEAR(f.sAdjusted, 11.1428571428571, 1e-12);
    EXPECT_NEAR(mChiSqUpperTail(2, f.sAdjusted), 0.00380504077551136, 1e-14);
    EXPECT_GT(f.sAdjusted, f.s);
    // warpbreaks, wool A: tension L, M, H over nine blocks; the tie 21, 21 of block 2 calls for
    // the adjustment
    const std::vector<std::vector<double>> warp = {{26, 30, 54, 25, 70, 52, 51, 26, 67},
                                                   {18, 21, 29, 17, 12, 18, 35, 30, 36},
                                                   {36, 21, 24, 18, 10, 43, 28, 15, 26}};
    f = mFriedmanStatistics(warp, 0.0);
    EXPECT_NEAR(f.sAdjusted, 8.62857142857143, 1e-12);
    EXPECT_NEAR(mChiSqUpperTail(2, f.sAdjusted), 0.0133761004321212, 1e-14);
    EXPECT_EQ(f.rankSums, (std::vector<double>{25, 15.5, 13.5}));
    // without ties: no adjustment
    f = mFriedmanStatistics({{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {4, 4, 4}}, 0.0);
    EXPECT_LT(f.sAdjusted, 0.0);
    EXPECT_EQ(f.rankSums, (std::vector<double>{6, 6, 6, 12}));
    EXPECT_NEAR(f.s, 5.4, 1e-12);
}

TEST(Friedman, EffectsFromMediansOfPairwiseDifferences) {
    // two treatments, three blocks: D[1,2] = median(1 - 2, 5 - 3, 2 - 4) = -1
    const FriedmanResult f = mFriedmanStatistics({{1, 5, 2}, {2, 3, 4}}, 0.0);
    EXPECT_DOUBLE_EQ(f.effects[0], -0.5);
    EXPECT_DOUBLE_EQ(f.effects[1], 0.5);
    // B_j = median(y(1,j) + 0.5, y(2,j) - 0.5): 1.5, 4, 3
    EXPECT_EQ(f.blocks, (std::vector<double>{1.5, 4.0, 3.0}));
    EXPECT_DOUBLE_EQ(f.grandMedian, 3.0);
    const double values[] = {3, kMissingValue, 1, 2};
    EXPECT_DOUBLE_EQ(mMedianOfValues(values, 4), 2.0);
    EXPECT_EQ(mMedianOfValues(values + 1, 1), kMissingValue);
}

} // namespace
