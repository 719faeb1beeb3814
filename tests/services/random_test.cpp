#include "app/startup/engine_reset.h"
#include "services/random.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(RandomTest, StreamsFromBaseZero) {
    // The combined streams computed independently from x = y = z = 1.
    const double expected[] = {0.013938557547589346, 0.07045049154482452, 0.11601762075322486};
    INT4 unused = 0;
    for (double e : expected)
        EXPECT_EQ(mRandomUniform(unused), e);
}

TEST_F(RandomTest, BaseSeedsAndIsRecovered) {
    mSetRandomBase(123456789.0);
    EXPECT_EQ(g_RandomState.x, 1);
    EXPECT_EQ(g_RandomState.y, 3900);
    EXPECT_EQ(g_RandomState.z, 30046);
    double base = 0;
    mGetRandomBase(base);
    EXPECT_EQ(base, 123456789.0);

    mSetRandomBase(-123456789.0); // the sign is dropped
    mGetRandomBase(base);
    EXPECT_EQ(base, 123456789.0);

    const double period = 32362.0 * 31726.0 * 31656.0;
    mSetRandomBase(period + 5.0);
    mGetRandomBase(base);
    EXPECT_EQ(base, 5.0);

    mSetRandomBase(std::numeric_limits<double>::infinity());
    mGetRandomBase(base);
    EXPECT_EQ(base, 0.0);
}

TEST_F(RandomTest, ValuesStayInsideTheOpenInterval) {
    mSetRandomBase(987654.0);
    INT4 unused = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = mRandomUniform(unused);
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

} // namespace
