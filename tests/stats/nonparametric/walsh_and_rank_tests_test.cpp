// Walsh-average selection against a brute-force list, and the Wilcoxon, Mann-Whitney and
// Kruskal-Wallis routines against R.
#include "stats/nonparametric/kruskal_wallis.h"
#include "stats/nonparametric/mann_whitney.h"
#include "stats/nonparametric/walsh_select.h"
#include "stats/nonparametric/wilcoxon.h"

#include "numeric/dist_front_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<double> kSleep1 = {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0, 2};
const std::vector<double> kSleep2 = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
const std::vector<double> kGirth = {8.3,  8.6,  8.8,  10.5, 10.7, 10.8, 11,   11,   11.1, 11.2, 11.3,
                                    11.4, 11.4, 11.7, 12,   12.9, 12.9, 13.3, 13.7, 13.8, 14,   14.2,
                                    14.5, 16,   16.3, 17.3, 17.5, 17.9, 18,   18,   20.6};
const std::vector<double> kWalshPrecip = {67,   54.7, 7,    48.5, 14,   17.2, 20.7, 13,   43.4, 40.2,
                                          38.9, 54.5, 59.8, 48.3, 22.9, 11.5, 34.4, 35.1, 38.7, 30.8,
                                          30.6, 43.1, 56.8, 40.8, 41.8, 42.5, 31,   31.7, 30.2, 25.9};
const std::vector<double> kManual = {21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4, 17.3,
                                     15.2, 10.4, 10.4, 14.7, 21.5, 15.5, 15.2, 13.3, 19.2};
const std::vector<double> kAutomatic = {21, 21, 22.8, 32.4, 30.4, 33.9, 27.3, 26, 30.4, 15.8, 19.7, 15, 21.4};

// 1-based ascending copy.
std::vector<double> oneBased(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    x.insert(x.begin(), 0.0);
    return x;
}

TEST(WalshSelection, EveryOrderStatisticMatchesTheSortedList) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 12); // many ties
    for (INT4 n : {1, 2, 3, 5, 8, 13, 30}) {
        std::vector<double> sample;
        for (INT4 i = 0; i < n; ++i)
            sample.push_back(value(random) / 2.0);
        const std::vector<double> x = oneBased(sample);
        std::vector<double> all;
        for (INT4 i = 1; i <= n; ++i)
            for (INT4 j = 1; j <= i; ++j)
                all.push_back((x[static_cast<std::size_t>(i)] + x[static_cast<std::size_t>(j)]) / 2.0);
        std::sort(all.begin(), all.end());
        const double total = static_cast<double>(all.size());
        for (std::size_t k = 1; k <= all.size(); ++k) {
            WalshRows rows(n);
            double rank = static_cast<double>(k), remaining = total, result = -99.0;
            ASSERT_TRUE(mSelectWalshAverage(x.data(), n, rank, remaining, rows,
                                            x[static_cast<std::size_t>((n + 1) / 2)], result, 1e-12));
            EXPECT_DOUBLE_EQ(result, all[k - 1]) << "n " << n << " k " << k;
        }
    }
}

TEST(WalshSelection, WeightedMedianAndMedianOfThree) {
    EXPECT_EQ(mWeightedMedian({1, 2, 3}, {1, 0, 5}, 2), 3.0);
    EXPECT_EQ(mMedianOfThree(3, 9, 1), 3.0);
    EXPECT_EQ(mMedianOfThree(1, 2, 3), 2.0);
    EXPECT_EQ(mMedianOfThree(5, 5, 1), 5.0);
}

struct WilcoxonCase {
    const std::vector<double>* x;
    double median;
    double statistic, p, estimate; // p < 0: R corrects its P for ties, the command does not
};

TEST(WilcoxonSignedRank, StatisticEstimateAndPMatchWilcoxTest) {
    // R: wilcox.test(x, mu = m, exact = FALSE, correct = TRUE); estimate: the median of the Walsh
    // averages. Against 0.3 R gives V = 32.5: its ranks of |x - 0.3| see 0.7 - 0.3 and
    // |-0.1 - 0.3| as different; the ties that the decimal data hold give 33.
    const WilcoxonCase cases[] = {
        {&kGirth, 12, 323.5, -1, 12.975},  {&kGirth, 13.5, 217.0, -1, 12.975},
        {&kGirth, 0.3, 496.0, -1, 12.975}, {&kSleep1, 12, 0.0, 0.00592153702414871, 0.7},
        {&kSleep1, 0.3, 33.0, -1, 0.7},    {&kSleep1, -13.5, 55.0, 0.00592153702414871, 0.7},
    };
    for (const WilcoxonCase& c : cases) {
        SCOPED_TRACE(c.median);
        const std::vector<double> x = oneBased(*c.x);
        const INT4 n = static_cast<INT4>(c.x->size());
        const WilcoxonResult r =
            mWilcoxonTest(x.data(), n, c.median, 0, mWilcoxonTolerance(x.data(), n, c.median));
        EXPECT_EQ(r.status, 0);
        EXPECT_DOUBLE_EQ(r.statistic, c.statistic);
        EXPECT_NEAR(r.estimate, c.estimate, 1e-12);
        if (c.p >= 0) {
            EXPECT_NEAR(r.pValue, c.p, 1e-12);
        }
    }
}

TEST(WilcoxonSignedRank, ValuesAtTheMedianAreDroppedAndNothingLeftIsNotEnough) {
    const std::vector<double> x = oneBased({1, 2, 3, 4, 5});
    WilcoxonResult r = mWilcoxonTest(x.data(), 5, 3.0, 0, 1e-12);
    EXPECT_EQ(r.nTest, 4);
    EXPECT_DOUBLE_EQ(r.statistic, 5.0);
    r = mWilcoxonTest(x.data(), 5, 0.0, 0, 1e-12);
    EXPECT_DOUBLE_EQ(r.statistic, 15.0);
    EXPECT_NEAR(r.pValue, 0.0590, 5e-4);
    const std::vector<double> same = oneBased({2, 2, 2});
    EXPECT_EQ(mWilcoxonTest(same.data(), 3, 2.0, 0, 1e-12).nTest, 0);
    const std::vector<double> four = oneBased({1, 2, 3, 4});
    EXPECT_EQ(mWilcoxonInterval(four.data(), 4, 0.95, 1e-12).status, 1);
}

struct IntervalCase {
    const std::vector<double>* x;
    double confidence, estimate, lower, upper, achieved;
};

TEST(WilcoxonSignedRank, IntervalEndsAreTheWalshAveragesAtTheNormalPositions) {
    // R: with w the sorted Walsh averages, K0 from qnorm: w[K0 + 1], w[N - K0], median(w)
    const IntervalCase cases[] = {
        {&kGirth, 0.95, 12.975, 11.85, 14.45, 0.951098879688177},
        {&kGirth, 0.90, 12.975, 12.15, 14.25, 0.898225591805853},
        {&kSleep1, 0.95, 0.7, -0.6, 2.05, 0.947212999367775},
        {&kSleep1, 0.90, 0.7, -0.25, 1.8, 0.897082460597147},
        {&kWalshPrecip, 0.95, 35.95, 30.3, 41.8, 0.949297864936221},
        {&kWalshPrecip, 0.90, 35.95, 30.85, 40.8, 0.900126488011661},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.confidence);
        const std::vector<double> x = oneBased(*c.x);
        const INT4 n = static_cast<INT4>(c.x->size());
        const WilcoxonResult r =
            mWilcoxonInterval(x.data(), n, c.confidence, mWilcoxonTolerance(x.data(), n, 0.0));
        EXPECT_NEAR(r.estimate, c.estimate, 1e-12);
        EXPECT_NEAR(r.lower, c.lower, 1e-12);
        EXPECT_NEAR(r.upper, c.upper, 1e-12);
        EXPECT_NEAR(r.achieved, c.achieved, 1e-10);
    }
}

struct MannCase {
    const std::vector<double>*x1, *x2;
    double confidence, estimate, lower, upper, achieved;
};

TEST(MannWhitney, EstimateAndIntervalAreTheDifferencesAtTheNormalPositions) {
    // R: d = sort(outer(x1, x2, "-")), K from qnorm: median(d), d[K + 1], d[N - K]
    const MannCase cases[] = {
        {&kSleep1, &kSleep2, 95, -1.35, -3.6, 0.1, 95.4845430375721},
        {&kSleep1, &kSleep2, 90, -1.35, -3.4, -0.1, 91.1026988298187},
        {&kManual, &kAutomatic, 95, -6.8, -11.7, -2.9, 95.3979972710702},
        {&kManual, &kAutomatic, 90, -6.8, -11, -3.6, 90.1033508038421},
    };
    for (const MannCase& c : cases) {
        SCOPED_TRACE(c.confidence);
        std::vector<double> x1(*c.x1), x2(*c.x2);
        std::sort(x1.begin(), x1.end());
        std::sort(x2.begin(), x2.end());
        double confidence = c.confidence, estimate = 0, lower = 0, upper = 0;
        const double tol =
            mMannWhitneyInterval(x2.data(), static_cast<INT4>(x2.size()), x1.data(),
                                 static_cast<INT4>(x1.size()), confidence, estimate, lower, upper);
        ASSERT_GT(tol, 0.0);
        EXPECT_NEAR(estimate, c.estimate, 1e-9);
        EXPECT_NEAR(lower, c.lower, 1e-9);
        EXPECT_NEAR(upper, c.upper, 1e-9);
        EXPECT_NEAR(confidence, c.achieved, 1e-9);
    }
}

TEST(MannWhitney, PairCountsAndTrimmedSpread) {
    const std::vector<double> a = {1, 2, 3}, b = {2, 4};
    EXPECT_EQ(mCountPairDifferences(0.0, a.data(), 3, b.data(), 2), 2.0);
    EXPECT_EQ(mCountPairDifferences(1.0, a.data(), 3, b.data(), 2), 4.0);
    EXPECT_EQ(mCountPairDifferences(10.0, a.data(), 3, b.data(), 2), 6.0);
    std::vector<double> x(20);
    for (INT4 i = 0; i < 20; ++i)
        x[static_cast<std::size_t>(i)] = i + 1;
    double mean = 0, spread = 0;
    mTrimmedMeanSpread(x.data(), 20, mean, spread);
    EXPECT_DOUBLE_EQ(mean, 10.5);
    // values 3..18 about 10.5, plus 2 (X(2) - 10.5)^2 and 2 (X(19) - 10.5)^2, over 400
    EXPECT_DOUBLE_EQ(spread, (340.0 + 4 * 72.25) / 400.0);
}

// H and its tie adjustment from the rank sums, as the command forms them.
double kruskalH(const std::vector<std::vector<double>>& groups, bool adjusted) {
    std::vector<std::vector<double>> sorted(groups);
    double N = 0;
    for (auto& g : sorted) {
        std::sort(g.begin(), g.end());
        N += static_cast<double>(g.size());
    }
    double c = 0;
    const std::vector<double> sums = mRankSumsByMerge(sorted, c, 1e-12);
    double S = 0;
    for (std::size_t g = 0; g < sorted.size(); ++g) {
        const double ng = static_cast<double>(sorted[g].size());
        const double dev = sums[g] / ng - (N + 1) / 2;
        S += ng * dev * dev;
    }
    const double h = 12 * S / (N * (N + 1));
    return adjusted ? h / c : h;
}

TEST(KruskalWallis, AdjustedHMatchesKruskalTest) {
    // warpbreaks: breaks by tension (L, M, H); InsectSprays: count by spray (A..F)
    const std::vector<std::vector<double>> warp = {
        {26, 30, 54, 25, 70, 52, 51, 26, 67, 27, 14, 29, 19, 29, 31, 41, 20, 44},
        {18, 21, 29, 17, 12, 18, 35, 30, 36, 42, 26, 19, 16, 39, 28, 21, 39, 29},
        {36, 21, 24, 18, 10, 43, 28, 15, 26, 20, 21, 24, 17, 13, 15, 15, 16, 28}};
    const std::vector<std::vector<double>> insects = {{10, 7, 20, 14, 14, 12, 10, 23, 17, 20, 14, 13},
                                                      {11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7, 13},
                                                      {0, 1, 7, 2, 3, 1, 2, 1, 3, 0, 1, 4},
                                                      {3, 5, 12, 6, 4, 3, 5, 5, 5, 5, 2, 4},
                                                      {3, 5, 3, 5, 3, 6, 1, 1, 3, 2, 6, 4},
                                                      {11, 9, 15, 22, 15, 16, 13, 10, 26, 26, 24, 13}};
    EXPECT_NEAR(kruskalH(warp, true), 10.8092652706172, 1e-10);
    EXPECT_NEAR(mChiSqUpperTail(2, kruskalH(warp, true)), 0.00449570566138045, 1e-12);
    EXPECT_NEAR(kruskalH(insects, true), 54.6913446223714, 1e-10);
    EXPECT_NEAR(mChiSqUpperTail(5, kruskalH(insects, true)), 1.51084443941851e-10, 1e-15);
    // no ties: no adjustment
    double c = 0;
    mRankSumsByMerge({{1, 2}, {3, 4.5}}, c, 1e-12);
    EXPECT_EQ(c, 1.0);
    // nearly equal values share a rank
    const std::vector<double> sums = mRankSumsByMerge({{1.0, 2.0}, {1.0 + 1e-15, 3.0}}, c, 1e-12);
    EXPECT_DOUBLE_EQ(sums[0], 1.5 + 3.0);
    EXPECT_DOUBLE_EQ(sums[1], 1.5 + 4.0);
}

} // namespace
