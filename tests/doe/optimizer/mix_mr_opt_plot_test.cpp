// The mixture optimization plot: moving or typing a component keeps the blend a blend (the
// unlocked others move, locked ones stay, all within their bounds) and the predictions are the
// optimizer's at that blend; locks and their refusals; saved settings bring their locks back.
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "support/box_recorder.h"
#include "support/mixture_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

struct MixPlotTest : ::testing::Test {
    void SetUp() override {
        CmMROptPlot::mSetWindowsWanted(false);
        auto* opt = new CmMixMROptimizer();
        CmMROptimizer::Goals g;
        g.goal = {3, 2};
        g.lower = {5, 8};
        g.target = {12, 10};
        g.upper = {12, 14};
        g.weight = {1, 1};
        g.importance = {1, 1};
        // Components within 0.1..0.7, 0..0.8 and 0.1..0.8.
        opt->mSetMixtureProblem(g, {0.1, 0.0, 0.1}, {0.7, 0.8, 0.8}, kQuadraticTerms,
                                {{8, 12, 6, 4, -2, 3}, {10, 8, 14, 0, 5, -4}}, {});
        opt->mInitialize();
        opt->mSearch(false);
        plot = std::make_unique<CmMixMROptPlot>(opt);
        plot->mCreateSettingsList();
        plot->mDraw(true, false);
    }
    void TearDown() override {
        plot.reset();
        CmMROptPlot::mSetWindowsWanted(true);
    }
    // The blend sums to 1, every component lies within its bounds and its current range, and
    // the plot's numbers are the optimizer's at the blend.
    void expectBlend() const {
        const std::vector<double>& x = plot->mGetSetting();
        const CmMixMROptimizer& o = *plot->mGetMixOptimizer();
        EXPECT_NEAR(std::accumulate(x.begin(), x.end(), 0.0), 1.0, 1e-12);
        const double lows[] = {0.1, 0.0, 0.1}, highs[] = {0.7, 0.8, 0.8};
        for (INT4 i = 0; i < 3; ++i) {
            EXPECT_GE(x[i], lows[i] - 1e-12) << i;
            EXPECT_LE(x[i], highs[i] + 1e-12) << i;
            EXPECT_GE(x[i], o.mGetFactorLow(i) - 1e-12) << i;
            EXPECT_LE(x[i], o.mGetFactorHigh(i) + 1e-12) << i;
        }
        std::vector<double> y, d;
        o.mPredictAll(x, y);
        o.mGetDesirabilities(y, d);
        EXPECT_EQ(plot->mGetPredicted(), y);
        EXPECT_EQ(plot->mGetDesirability(), d);
    }
    std::unique_ptr<CmMixMROptPlot> plot;
};

TEST_F(MixPlotTest, MovesAndTypedValuesKeepTheBlend) {
    expectBlend();
    // Positions across each column, and typed values.
    for (INT4 column = 0; column < 3; ++column)
        for (double f : {0.0, 0.3, 0.77, 1.0}) {
            SCOPED_TRACE(column * 10 + f);
            plot->mMoveFactor(column, column + 0.05 + 0.9 * f, true, true);
            expectBlend();
        }
    plot->mSetFactorValue(0, 0.4, true);
    EXPECT_NEAR(plot->mGetSetting()[0], 0.4, 1e-12);
    expectBlend();
    // The curve along a component is the prediction at the blends the rule makes.
    std::vector<double> xs, ys;
    plot->mCurve(0, 1, xs, ys);
    ASSERT_EQ(xs.size(), 20u);
    std::vector<double> blend = plot->mGetSetting();
    plot->mGetMixOptimizer()->mSetComponent(blend, 1, xs[7]);
    std::vector<double> y;
    plot->mGetMixOptimizer()->mPredictAll(blend, y);
    EXPECT_EQ(ys[7], y[0]);
}

TEST_F(MixPlotTest, LocksHoldAndTheirRefusals) {
    ksxtest::BoxRecorder boxes;
    const double held = plot->mGetSetting()[1];
    plot->mLockComponent(1);
    EXPECT_EQ(plot->mFactorHeading(1).substr(0, 4), "[X]:");
    EXPECT_NEAR(plot->mGetLockedSum(), held, 1e-15);
    plot->mMoveFactor(0, 0.05 + 0.9 * 0.2, true, true);
    EXPECT_EQ(plot->mGetSetting()[1], held);
    expectBlend();
    // Three components: a second lock would leave one free.
    plot->mLockComponent(2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to lock component.  No more than two less than the total number "
                                   "of components can be locked.");
    // Save with the lock, unlock, come back: the lock and the locked sum are back.
    plot->mCommand(1);
    const INT4 saved = plot->mGetSettingsList()->mGetCurrentIndex();
    plot->mLockComponent(1);
    EXPECT_EQ(plot->mGetLockedSum(), 0.0);
    EXPECT_FALSE(plot->mGetMixOptimizer()->mIsLocked(1));
    plot->mCommand(3); // Initial
    plot->mCommand(7); // Next: Optimal
    while (plot->mGetSettingsList()->mGetCurrentIndex() != saved)
        plot->mCommand(7);
    EXPECT_TRUE(plot->mGetMixOptimizer()->mIsLocked(1));
    EXPECT_NEAR(plot->mGetLockedSum(), held, 1e-12);
    // Every entry keeps one record of ranges and locks, also after a delete.
    auto* list = static_cast<CmMixOptiSettingsList*>(plot->mGetSettingsList());
    EXPECT_EQ(list->mRecordCount(), list->mGetSize());
    plot->mCommand(2);
    EXPECT_EQ(list->mRecordCount(), list->mGetSize());
}

TEST_F(MixPlotTest, AComponentMakingUpTheWholeBlendIsNotLocked) {
    // Without bounds below 1, a component pushed to 1 cannot be locked.
    auto* opt = new CmMixMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3};
    g.lower = {0};
    g.target = {20};
    g.upper = {20};
    opt->mSetMixtureProblem(g, {0, 0, 0, 0}, {1, 1, 1, 1},
                            {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 0}},
                            {{1, 2, 3, 20}}, {});
    opt->mInitialize();
    opt->mSearch(false);
    plot = std::make_unique<CmMixMROptPlot>(opt);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    EXPECT_NEAR(plot->mGetSetting()[3], 1.0, 1e-9);
    ksxtest::BoxRecorder boxes;
    plot->mLockComponent(3);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Component cannot be locked at current setting without locking\nall others.");
    EXPECT_FALSE(opt->mIsLocked(3));
}

TEST_F(MixPlotTest, ASavedPlotReadsBackWithItsLocksAndRanges) {
    plot->mLockComponent(2);
    plot->mMoveFactor(0, 0.05 + 0.9 * 0.3, true, true);
    plot->mCommand(1);
    plot->mLockComponent(2);
    plot->mMoveFactor(1, 1.05 + 0.9 * 0.6, true, true);
    const std::string bytes = plot->mWriteState();
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CmMROptPlot> read(CmMROptPlot::mReadState(bytes));
    ASSERT_TRUE(read);
    auto* back = dynamic_cast<CmMixMROptPlot*>(read.get());
    ASSERT_NE(back, nullptr);
    back->mSetUp(false);
    const CmMixMROptimizer& a = *plot->mGetMixOptimizer();
    const CmMixMROptimizer& b = *back->mGetMixOptimizer();
    EXPECT_EQ(back->mGetSetting(), plot->mGetSetting());
    EXPECT_EQ(back->mGetPredicted(), plot->mGetPredicted());
    EXPECT_EQ(b.mGetCurrentLows(), a.mGetCurrentLows());
    EXPECT_EQ(b.mGetCurrentHighs(), a.mGetCurrentHighs());
    EXPECT_EQ(back->mGetLockedSum(), plot->mGetLockedSum());
    EXPECT_EQ(back->mGetSettingsList()->mGetEntries(), plot->mGetSettingsList()->mGetEntries());
    const auto* listA = static_cast<const CmMixOptiSettingsList*>(plot->mGetSettingsList());
    const auto* listB = static_cast<const CmMixOptiSettingsList*>(back->mGetSettingsList());
    EXPECT_EQ(listB->mLocks(), listA->mLocks());
    EXPECT_EQ(listB->mLows(), listA->mLows());
    // The reopened plot goes on keeping the blend; the saved entry brings its lock back.
    back->mMoveFactor(0, 0.05 + 0.9 * 0.8, true, true);
    EXPECT_NEAR(back->mGetSetting()[0] + back->mGetSetting()[1] + back->mGetSetting()[2], 1.0, 1e-12);
    back->mCommand(8); // the end of the list: the saved setting
    EXPECT_TRUE(b.mIsLocked(2));
    // Cut short inside the mixture's fields: no plot.
    for (std::size_t cut = bytes.size() - 40; cut < bytes.size(); cut += 9)
        EXPECT_EQ(CmMROptPlot::mReadState(bytes.substr(0, cut)), nullptr) << cut;
    g_pCurOptiPlot = nullptr;
}

TEST(MixtureBlendRule, OthersMoveTogetherOrTheFreeOneTakesTheChange) {
    struct Case {
        std::vector<double> x;
        INT4 locked; // -1: none
        INT4 component;
        double value;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{0.5, 0.3, 0.2}, -1, 0, 0.6, {0.6, 0.24, 0.16}},
        {{0.5, 0.3, 0.2}, 2, 0, 0.6, {0.6, 0.2, 0.2}},
        // At its largest value without a reference point: the others share the change equally.
        {{1.0, 0.0, 0.0}, -1, 0, 0.8, {0.8, 0.1, 0.1}},
    };
    for (const Case& c : cases) {
        CmMixMROptimizer opt;
        CmMROptimizer::Goals g;
        g.goal = {3};
        g.lower = {0};
        g.target = {1};
        g.upper = {1};
        opt.mSetMixtureProblem(g, {0, 0, 0}, {1, 1, 1}, kQuadraticTerms, {{1, 1, 1, 0, 0, 0}}, {});
        opt.mInitialize();
        opt.mResetPlotState();
        if (c.locked >= 0)
            opt.mSetLock(c.locked, true, c.x[static_cast<std::size_t>(c.locked)]);
        std::vector<double> x = c.x;
        opt.mSetComponent(x, c.component, c.value);
        for (std::size_t j = 0; j < x.size(); ++j)
            EXPECT_NEAR(x[j], c.expected[j], 1e-12) << c.locked << " " << j;
        // The current range always holds the current value.
        opt.mComputeCurrentBounds(x);
        for (INT4 j = 0; j < 3; ++j) {
            EXPECT_LE(opt.mGetFactorLow(j), x[static_cast<std::size_t>(j)]);
            EXPECT_GE(opt.mGetFactorHigh(j), x[static_cast<std::size_t>(j)]);
        }
    }
}

// The soil blends' model, whose optimum lies on the zero bound of the first component (the
// search returns it a rounding error below 0): every component can still move over its whole
// range, and none of the plot's labels reads "-0.0".
TEST(MixPlotAtABound, AnOptimumOnAZeroBoundLeavesTheOthersTheirWholeRange) {
    CmMROptPlot::mSetWindowsWanted(false);
    auto* opt = new CmMixMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3};
    g.lower = {10};
    g.target = {16};
    g.upper = {16};
    g.weight = {1};
    g.importance = {1};
    opt->mSetMixtureProblem(g, {0, 0, 0}, {1, 1, 1}, kQuadraticTerms,
                            {{11.057, 14.023, 8.252, 3.191, -4.558, 12.719}}, {});
    opt->mInitialize();
    opt->mSearch(false);
    auto plot = std::make_unique<CmMixMROptPlot>(opt);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    const std::vector<double>& x = plot->mGetSetting();
    EXPECT_NEAR(x[0], 0.0, 1e-9);
    for (INT4 j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(opt->mGetFactorLow(j), 0.0, 1e-9);
        EXPECT_NEAR(opt->mGetFactorHigh(j), 1.0, 1e-9);
        std::string low, high, current;
        plot->mFactorTexts(j, low, high, current);
        EXPECT_EQ(low, "0.0");
        EXPECT_EQ(high, "1.0");
        EXPECT_EQ(current.find('-'), std::string::npos) << current;
    }
    std::string low, high, current;
    plot->mFactorTexts(0, low, high, current);
    EXPECT_EQ(current, "[0.0]");
    plot.reset();
    CmMROptPlot::mSetWindowsWanted(true);
}

} // namespace
