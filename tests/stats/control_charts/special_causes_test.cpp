// The eight tests for special causes against a hand-written R implementation of the same rules:
// a series built to trip the rules, and a series of 10^5 pseudo-normal points (counts equal).
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/control_charts/special_causes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kDefaults[8] = {3, 9, 6, 14, 2, 4, 15, 8};
const std::vector<INT4> kAll = {1, 2, 3, 4, 5, 6, 7, 8};

std::vector<INT4> failing(const std::vector<INT4>& flags, INT4 t) {
    std::vector<INT4> points;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if ((flags[i] & (1 << (t - 1))) != 0)
            points.push_back(static_cast<INT4>(i + 1));
    return points;
}

TEST(SpecialCauseTests, BuiltSeriesAgainstR) {
    const std::vector<double> y = {0.1,  -0.2, 3.5,  -0.1, 0.5,  0.5,  0.5, 0.5,  0.5, 0.5,  0.5,
                                   0.5,  0.5,  -0.3, 0.1,  0.2,  0.3,  0.4, 0.5,  0.6, 0.7,  -0.5,
                                   0.2,  -0.2, 0.2,  -0.2, 0.2,  -0.2, 0.2, -0.2, 0.2, -0.2, 0.2,
                                   -0.2, 0.2,  -0.2, 0.2,  -0.9, 2.5,  0.3, 2.6};
    std::vector<INT4> flags(y.size());
    mEvaluateSpecialCauseTests(y.data(), static_cast<INT4>(y.size()), 0, 1, kAll, kDefaults, false,
                               flags.data());
    EXPECT_EQ(failing(flags, 1), (std::vector<INT4>{3}));
    EXPECT_EQ(failing(flags, 2), (std::vector<INT4>{13}));
    EXPECT_EQ(failing(flags, 3), (std::vector<INT4>{20, 21}));
    EXPECT_EQ(failing(flags, 4), (std::vector<INT4>{34, 35, 36, 37, 38, 39, 40, 41}));
    EXPECT_EQ(failing(flags, 5), (std::vector<INT4>{41}));
    EXPECT_TRUE(failing(flags, 6).empty());
    std::vector<INT4> seven;
    for (INT4 i = 18; i <= 38; ++i)
        seven.push_back(i);
    EXPECT_EQ(failing(flags, 7), seven);
    EXPECT_TRUE(failing(flags, 8).empty());
}

TEST(SpecialCauseTests, EdgesOfTheRules) {
    std::vector<INT4> flags(12);
    // nine points above fail the ninth, ten the ninth and tenth; a missing point does not break
    // the run, a point on the centre line does
    std::vector<double> x = {1, 1, 1, 1, kMissingValue, 1, 1, 1, 1, 1, 1, 0};
    mEvaluateSpecialCauseTests(x.data(), 12, 0, 1, {2}, kDefaults, false, flags.data());
    EXPECT_EQ(failing(flags, 2), (std::vector<INT4>{10, 11}));
    // seven rising points fail test 3 at the seventh
    x = {1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7};
    mEvaluateSpecialCauseTests(x.data(), 12, 0, 10, {3}, kDefaults, false, flags.data());
    EXPECT_EQ(failing(flags, 3), (std::vector<INT4>{7}));
    // K5 = 2: the first two points beyond 2 sigmas fail at the second (position K), the third too
    x = {2.5, 2.5, 2.5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    mEvaluateSpecialCauseTests(x.data(), 12, 0, 1, {5}, kDefaults, false, flags.data());
    EXPECT_EQ(failing(flags, 5), (std::vector<INT4>{2, 3}));
    // a stage whose limits vary is not tested
    mEvaluateSpecialCauseTests(x.data(), 12, 0, 0.1, {1}, kDefaults, true, flags.data());
    EXPECT_TRUE(failing(flags, 1).empty());
    EXPECT_EQ(mLowestFailedTest((1 << 1) | (1 << 5)), 2);
}

// R: the same rules over x[i] = sum of 12 Park-Miller uniforms - 6 (seed 12345).
TEST(SpecialCauseTests, LongSeriesCountsAgainstR) {
    const INT4 n = 100000;
    std::vector<double> x(n);
    double state = 12345;
    for (INT4 i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < 12; ++j) {
            state = std::fmod(16807 * state, 2147483647.0);
            s += state / 2147483647.0;
        }
        x[static_cast<std::size_t>(i)] = s - 6;
    }
    EXPECT_NEAR(x[0], -0.4461995, 1e-7);
    std::vector<INT4> flags(n);
    mEvaluateSpecialCauseTests(x.data(), n, 0, 1, kAll, kDefaults, false, flags.data());
    const INT4 counts[8] = {192, 390, 37, 270, 214, 453, 274, 1};
    for (INT4 t = 1; t <= 8; ++t)
        EXPECT_EQ(static_cast<INT4>(failing(flags, t).size()), counts[t - 1]) << t;
    const double K[8] = {2.5, 7, 5, 12, 3, 5, 12, 6};
    mEvaluateSpecialCauseTests(x.data(), n, 0.1, 0.9, kAll, K, false, flags.data());
    const INT4 counts2[8] = {2363, 1724, 247, 680, 44, 244, 315, 293};
    for (INT4 t = 1; t <= 8; ++t)
        EXPECT_EQ(static_cast<INT4>(failing(flags, t).size()), counts2[t - 1]) << t;
}

// The report's point numbers are written as mLinePutInteger writes them (whose widths near the
// powers of ten come from the rounding of a real: 99999 takes six columns).
TEST(SpecialCauseTests, PointNumbersAsIntegersAreWritten) {
    mResetEngineState();
    auto written = [](auto put) {
        mLineReset();
        put();
        return std::string(g_szOutputLine + 2, static_cast<std::size_t>(g_iLinePos - 1));
    };
    std::vector<INT4> numbers;
    for (INT4 n = 0; n <= 1200; ++n)
        numbers.push_back(n);
    for (int64_t power = 1000; power <= 1000000000; power *= 10)
        for (INT4 d = -40; d <= 40; ++d)
            numbers.push_back(static_cast<INT4>(power + d));
    for (INT4 n : {1999999, 2000000, 123456789, INT_MAX - 1, INT_MAX})
        numbers.push_back(n);
    for (INT4 n : numbers)
        EXPECT_EQ(written([n] { mPutPointNumber(n); }), written([n] { mLinePutInteger(n, 0); })) << n;
    mResetEngineState();
}

} // namespace
