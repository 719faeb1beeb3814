// The points of a general full factorial design: all combinations of the levels with the first
// factor varying slowest. The expected rows are R's expand.grid with its factors given last to
// first (expand.grid varies its first argument fastest); fdesign_points_r.R made them.
#include "doe/factorial/fdesign.h"

#include <gtest/gtest.h>

namespace {

TEST(FDesignPointsTest, AllCombinationsFirstFactorSlowest) {
    // R: g <- expand.grid(C = 1:2, B = 1:3, A = 1:2)[, 3:1]
    const std::vector<std::vector<INT4>> expected = {
        {1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {1, 3, 2},
        {2, 1, 1}, {2, 1, 2}, {2, 2, 1}, {2, 2, 2}, {2, 3, 1}, {2, 3, 2},
    };
    EXPECT_EQ(mBuildFDesignPoints({2, 3, 2}), expected);
    const std::vector<std::vector<INT4>> small = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
    EXPECT_EQ(mBuildFDesignPoints({3, 2}), small);
}

} // namespace
