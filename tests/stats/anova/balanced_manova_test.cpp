// MANOVA statistics against R's summary(manova(cbind(Sepal.Length, Sepal.Width) ~ Species * F2))
// on iris with a balanced second factor F2 = rep(1:2, 75): the hypothesis and error matrices are
// R's, the statistics and their F approximations must match its four tests.
#include "base/missing_value.h"
#include "stats/anova/balanced_manova.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<double> kError = {38.4304, 13.4068, 13.4068, 16.7528};

struct Case {
    const char* name;
    std::vector<double> H;
    INT4 q;
    double wilks, fWilks;
    INT4 df2Wilks;
    double lawley, fLawley;
    INT4 df2Lawley;
    double pillai, fPillai;
    INT4 df2Pillai;
    double roy;
};

TEST(BalancedManova, StatisticsMatchR) {
    const std::vector<Case> cases = {
        {"Species",
         {63.21213, -19.95267, -19.95267, 11.34493},
         2,
         0.16497,
         104.537,
         286,
         4.3742,
         155.286,
         284,
         0.94844,
         64.939,
         288,
         4.2110},
        {"F2",
         {0.001666667, -0.003333333, -0.003333333, 0.006666667},
         1,
         0.99920,
         0.058,
         143,
         0.0008,
         0.058,
         143,
         0.00080,
         0.058,
         143,
         0.0008},
        {"Species:F2",
         {0.5241333, 0.2265333, 0.2265333, 0.2025333},
         2,
         0.97778,
         0.808,
         286,
         0.0226,
         0.802,
         284,
         0.02233,
         0.813,
         288,
         0.0144},
    };
    for (const Case& c : cases) {
        ManovaTests t;
        ASSERT_TRUE(mComputeManovaTests(c.H, kError, 2, c.q, 144, t)) << c.name;
        EXPECT_NEAR(t.wilks, c.wilks, 5e-6) << c.name;
        EXPECT_NEAR(t.fWilks, c.fWilks, 5e-4) << c.name;
        EXPECT_EQ(t.df2Wilks, c.df2Wilks) << c.name;
        EXPECT_NEAR(t.lawley, c.lawley, 5e-5) << c.name;
        EXPECT_NEAR(t.fLawley, c.fLawley, 5e-4) << c.name;
        EXPECT_EQ(t.df2Lawley, c.df2Lawley) << c.name;
        EXPECT_NEAR(t.pillai, c.pillai, 5e-6) << c.name;
        EXPECT_NEAR(t.fPillai, c.fPillai, 5e-4) << c.name;
        EXPECT_EQ(t.df2Pillai, c.df2Pillai) << c.name;
        EXPECT_NEAR(t.roy, c.roy, 5e-5) << c.name;
        EXPECT_EQ(t.df1Wilks, 2 * c.q) << c.name;
        ASSERT_EQ(t.eigenvalues.size(), 2u);
        EXPECT_GE(t.eigenvalues[0], t.eigenvalues[1]) << c.name;
    }
}

TEST(BalancedManova, SingularErrorIsRefused) {
    ManovaTests t;
    EXPECT_FALSE(mComputeManovaTests({1, 0, 0, 1}, {1, 1, 1, 1}, 2, 1, 10, t));
}

} // namespace
