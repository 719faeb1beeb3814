#include "numeric/quadratic_form.h"

#include <gtest/gtest.h>

namespace {

// b' V^-1 b from R: t(b) %*% solve(V) %*% b.
TEST(InverseQuadraticForm, MatchesRAndRefusesASingularBlock) {
    const std::vector<double> V = {4, 2, 0.5, 2, 3, 1, 0.5, 1, 2};
    double w = 0;
    ASSERT_TRUE(mInverseQuadraticForm(V, {1, 2, -1}, 1e-14, w));
    EXPECT_NEAR(w, 3.0943396226415096, 1e-13);
    // Only the lower triangle is read.
    std::vector<double> lower = V;
    lower[1] = lower[2] = lower[5] = 99;
    ASSERT_TRUE(mInverseQuadraticForm(lower, {1, 2, -1}, 0.0, w));
    EXPECT_NEAR(w, 3.0943396226415096, 1e-13);
    // Rank 1, and a pivot only rounding above zero under the relative tolerance.
    EXPECT_FALSE(mInverseQuadraticForm({1, 1, 1, 1}, {1, 1}, 0.0, w));
    EXPECT_FALSE(mInverseQuadraticForm({1, 1, 1, 1 + 1e-15}, {1, 1}, 1e-14, w));
    EXPECT_FALSE(mInverseQuadraticForm({-1}, {1}, 0.0, w));
}

} // namespace
