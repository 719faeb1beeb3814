// Power of two-level designs against R (1 - pf(qf(1 - alpha, 1, E), 1, E, ncp = lambda)), and
// the counts the design family derives from blocks, centre points and replicates.
#include "doe/catalogue/two_level_blocks.h"
#include "stats/power/design_power.h"

#include <gtest/gtest.h>

namespace {

struct DesignCase {
    double r;
    INT4 blocks, terms, corners, omitted;
    double centre, alpha, sigma, effect;
    double power;
};

TEST(PowerOfDesigns, AgreesWithR) {
    const DesignCase cases[] = {
        // E = 2 x 8 - 8 = 8, lambda = (1.6005 / 2)^2 x 16
        {2, 1, 8, 8, 0, 0, 0.05, 1, 1.6005, 0.8000193919},
        {3, 1, 8, 8, 0, 0, 0.05, 1, 1.5, 0.9313798276},
        // three centre points add three error degrees of freedom
        {2, 1, 8, 8, 0, 3, 0.05, 1, 2, 0.9527276405},
        // four omitted terms: E = 4 + 2 x 16 - 16 = 20
        {2, 1, 16, 16, 4, 0, 0.1, 1.5, 1.2, 0.7055726106},
    };
    for (const DesignCase& c : cases)
        EXPECT_NEAR(mDesignPower(c.r, c.blocks, c.terms, c.corners, c.omitted, c.centre, c.alpha, c.sigma,
                                 c.effect, true),
                    c.power, 1e-7);
}

class DesignCounts : public ::testing::Test, public CmDesignPower {};

TEST_F(DesignCounts, BlockTermsCentrePointsAndReplicates) {
    mSetFactors(4);
    mSetCornerPoints(16);
    mSetBlocks(4);
    const INT4 blockTerms[][2] = {{1, 0}, {2, 2}, {3, 2}, {4, 3}, {9, 3}};
    for (const auto& b : blockTerms)
        EXPECT_EQ(mBlockTermCount(b[0]), b[1]) << b[0];
    mSetBlocks(2);
    EXPECT_EQ(mTotalCenterPoints(3), 6);
    EXPECT_EQ(mModelTermCount(), 16);
    EXPECT_EQ(mMinReplicates(0), 2); // one replicate leaves no error degrees of freedom
    EXPECT_EQ(mMinReplicates(3), 1);
    EXPECT_EQ(mCenterPointsPerBlock(0, false), 0);
    EXPECT_EQ(mCenterPointsPerBlock(5, false), 3);
    EXPECT_EQ(mCenterPointsPerBlock(5, true), 999999);
}

TEST(TwoLevelBlocks, LargestBlockCounts) {
    const INT4 cases[][3] = {{2, 4, 2},   {3, 4, 1},    {4, 8, 4},    {6, 8, 2},    {7, 8, 1},   {5, 16, 4},
                             {8, 16, 8},  {14, 16, 2},  {15, 16, 1},  {16, 16, 0},  {6, 32, 16}, {9, 32, 8},
                             {6, 64, 32}, {7, 128, 64}, {8, 128, 32}, {9, 128, 16}, {3, 12, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mGetMaxBlocks(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

} // namespace
