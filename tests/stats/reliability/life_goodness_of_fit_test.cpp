// The adjusted Anderson-Darling statistic and the plot-point correlation, checked against their
// formulas evaluated in R (life_goodness_of_fit_r.R) for fits (survreg) of 25 lung death times
// with median-rank plotting positions.
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_goodness_of_fit.h"
#include "stats/reliability/life_plot_positions.h"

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
        pts.positions.push_back(distribution == LIFE_EXPONENTIAL ? -std::log(1 - p)
                                                                 : mLifeFamily(distribution)->quantile(p));
    }
    return pts;
}

// life_goodness_of_fit_r.R: code, the fitted location and scale, the statistic by its formula
// (n times the sum of a^2 (ln v - ln u) - (1 - a)^2 (ln(1 - v) - ln(1 - u)) - (v - u) over the
// pieces, the last piece ending at 1 - 1e-12 with ln(1 - v) taken as ln 1e-12: forming
// 1 - (1 - 1e-12) in floating point would be 1.0000889e-12) and the correlation
const struct {
    INT4 code;
    double mu, sigma, ad, correlation;
} kRGoodness[] = {
    {6, 6.06044447361429, 0.601337037988218, 0.863871213749, 0.982519708721},
    {2, 5.69930539697229, 0.776423024235194, 1.14757647445, 0.96713033414},
    {5, 5.77026685803993, 0.455864942113602, 0.947175390648, 0.960782571248},
    {1, 383.08, 233.017925468927, 0.946272008069, 0.97977015524},
    {8, 5.94824384465342, 1, 1.93720284755, 0.823151092403},
};

TEST(LifeGoodnessOfFit, AndersonDarlingAndCorrelationAgreeWithR) {
    for (const auto& r : kRGoodness) {
        LifeFittedModel model{r.code, {r.mu, r.sigma}, {}, false};
        if (r.code == LIFE_EXPONENTIAL)
            model.theta.pop_back();
        const LifePlotPoints pts = lungPoints(r.code);
        // the normal cdf of the numeric layer is good to about 1e-9, R's pnorm to the last digit
        EXPECT_NEAR(mAndersonDarling(model, pts, 25.0), r.ad, 1e-7 * r.ad) << r.code;
        EXPECT_NEAR(mPlotCorrelation(r.code, pts), r.correlation, 1e-10) << r.code;
    }
}

TEST(LifeGoodnessOfFit, HeavilyCensoredSampleHasTheLargeStatisticOfItsOpenUpperPiece) {
    // MASS::gehan's 6-MP arm: 9 failures among 21 patients, the modified Kaplan-Meier positions
    // end at 0.507, so the last piece (a = 0.507 up to F = 1 - 1e-12) alone gives about
    // 21 x 0.493^2 x ln(1e12). R (the formula computed by hand on survreg's Weibull fit, see
    // life_goodness_of_fit_r.R): 130.874000484
    const double times[] = {6, 6, 6, 6, 7, 9, 10, 10, 11, 13, 16, 17, 19, 20, 22, 23, 25, 32, 32, 34, 35};
    const INT4 failed[] = {1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    std::vector<LifeCase> cases;
    for (std::size_t i = 0; i < 21; ++i) {
        LifeCase c;
        c.kind = failed[i] == 1 ? LIFE_EXACT : LIFE_RIGHT;
        c.start = c.end = times[i];
        cases.push_back(c);
    }
    const LifePlotPoints pts =
        mPlottingPositions(LIFE_WEIBULL, PLOT_MODIFIED_KAPLAN_MEIER, PLOT_TIES_EACH, cases, 21.0);
    ASSERT_EQ(pts.times.size(), 9u);
    const LifeFittedModel model{LIFE_WEIBULL, {3.51942923414786, 0.73869727217157}, {}, false};
    EXPECT_NEAR(mAndersonDarling(model, pts, 21.0), 130.874000484, 1e-6);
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
