// The services that logistic regression, probit analysis and the reliability commands share.
#include "services/ksx_message.h"
#include "stats/fitting/fit_services.h"

#include <gtest/gtest.h>

namespace {

TEST(FitServices, ClampProbabilityKeepsCellsAwayFromZeroAndOne) {
    const double cases[][2] = {
        {0.0, 1e-12}, {1e-13, 1e-12}, {0.5, 0.5}, {1.0, 1.0 - 1e-12}, {1.0 - 1e-13, 1.0 - 1e-12}};
    for (const auto& c : cases) {
        double p = c[0];
        mClampProbability(p);
        EXPECT_EQ(p, c[1]) << c[0];
    }
}

TEST(FitServices, ObservationTotalAboveTheIntegerRangeIsAnError) {
    mClearMessages();
    EXPECT_TRUE(mCheckObservationTotal(2147483647.0));
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_FALSE(mCheckObservationTotal(2147483648.0));
    EXPECT_GT(mGetErrorCount(), 0);
    mClearMessages();
}

} // namespace
