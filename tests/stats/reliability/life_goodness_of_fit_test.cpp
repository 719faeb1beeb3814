// The adjusted Anderson-Darling statistic and the plot-point correlation, checked against their
// formulas evaluated in R for a Weibull fit (survreg) of 25 lung death times with median-rank
// plotting positions.
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_goodness_of_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LifePlotPoints lungPoints(INT4 distribution) {
    const double t[] = {61,  71,  81,  88,  144, 166, 170, 210, 218, 301, 306, 310, 361,
                        371, 394, 455, 520, 567, 574, 613, 624, 654, 707, 728, 883};
    LifePlotPoints pts;
    const double n = std::size(t);
    for (std::size_t i = 0; i < std::size(t); ++i) {
        const double p = (i + 1 - 0.3) / (n + 0.4);
        pts.times.push_back(t[i]);
        pts.positions.push_back(distribution == LIFE_EXPONENTIAL ? -std::log(1 - p) : mStdEvQuantile(p));
    }
    return pts;
}

TEST(LifeGoodnessOfFit, AndersonDarlingAgreesWithR) {
    const LifeFittedModel weibull{LIFE_WEIBULL, {6.06044447361429, 0.601337037988218}, {}, false};
    const LifePlotPoints pts = lungPoints(LIFE_WEIBULL);
    // R: n times the sum of a^2 (ln v - ln u) - (1 - a)^2 (ln(1 - v) - ln(1 - u)) - (v - u) over
    // the pieces, the last piece ending at 1 - 1e-12 with ln(1 - v) taken as ln 1e-12 (forming
    // 1 - (1 - 1e-12) in floating point would be 1.0000889e-12)
    EXPECT_NEAR(mAndersonDarling(weibull, pts, 25.0), 0.863871213749, 1e-9);
    EXPECT_NEAR(mPlotCorrelation(LIFE_WEIBULL, pts), 0.982519708721, 1e-10);
}

TEST(LifeGoodnessOfFit, EdgeCases) {
    const LifeFittedModel weibull{LIFE_WEIBULL, {std::log(100.0), 0.5}, {}, false};
    EXPECT_EQ(mAndersonDarling(weibull, {}, 10.0), kMissingValue);
    // one point: N (-F - ln(1 - F) + the last piece)
    LifePlotPoints one;
    one.times = {80.0};
    one.positions = {mStdEvQuantile(0.5)};
    const double F = 1 - std::exp(-std::pow(0.8, 2.0));
    const double e = 1e-12, a = 0.5;
    const double want = 3.0 * (-F - std::log(1 - F) + a * a * (std::log(1 - e) - std::log(F)) -
                               (1 - a) * (1 - a) * (std::log(e) - std::log(1 - F)) - (1 - e - F));
    EXPECT_NEAR(mAndersonDarling(weibull, one, 3.0), want, 1e-9);
    // a fitted F near 1 keeps the last piece finite
    one.times = {1e6};
    one.positions = {mStdEvQuantile(0.999999)};
    EXPECT_TRUE(std::isfinite(mAndersonDarling(weibull, one, 1.0)));
    // points on a line correlate 1; equal times give the missing value
    LifePlotPoints line;
    for (double y : {-2.0, -1.0, 0.5, 1.5}) {
        line.times.push_back(3.0 + 2.0 * y);
        line.positions.push_back(y);
    }
    EXPECT_NEAR(mPlotCorrelation(LIFE_NORMAL, line), 1.0, 1e-14);
    line.times = {4.0, 4.0, 4.0, 4.0};
    EXPECT_EQ(mPlotCorrelation(LIFE_NORMAL, line), kMissingValue);
}

} // namespace
