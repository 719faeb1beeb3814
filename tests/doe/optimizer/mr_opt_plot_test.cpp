// The optimization plot: factor moves and typed values recompute the predictions and
// desirabilities exactly as the optimizer computes them for that setting; the toolbar's saved
// settings list; new optima; the label texts; the exported callbacks without a plot.
#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mr_opt_plot.h"
#include "doe/optimizer/mr_optimizer.h"
#include "host/exports/exports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Two factors on [0, 10] and [-1, 1]; y1 = 5 + x1 - 0.1 x1^2 + 2 x2 (maximize, 0..12),
// y2 = 3 + 0.5 x1 + x2^2 (target 5 within 2..8).
CmMROptimizer* makeOptimizer(bool search) {
    auto* opt = new CmMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3, 2};
    g.lower = {0, 2};
    g.target = {12, 5};
    g.upper = {12, 8};
    g.weight = {1, 1};
    g.importance = {1, 1};
    const std::vector<CmFactorLevels> factors = {CmFactorLevels(CmFactorLevels::NUMERIC, 0.0, 10.0),
                                                 CmFactorLevels(CmFactorLevels::NUMERIC, -1.0, 1.0)};
    // constant, linear x1 x2, squares x1 x2, product x1x2
    opt->mSetProblem(g, factors, {{5, 1, 2, -0.1, 0, 0}, {3, 0.5, 0, 0, 1, 0}});
    opt->mInitialize();
    if (search)
        opt->mSearch(false);
    return opt;
}

struct PlotFixture : ::testing::Test {
    void SetUp() override { CmMROptPlot::mSetWindowsWanted(false); }
    void TearDown() override { CmMROptPlot::mSetWindowsWanted(true); }
};

// The plot's predictions, desirabilities and composite equal the optimizer's at its setting.
void expectEngineValues(const CmMROptPlot& plot) {
    const CmMROptimizer& opt = *plot.mGetOptimizer();
    std::vector<double> y, d;
    opt.mPredictAll(plot.mGetSetting(), y);
    opt.mGetDesirabilities(y, d);
    ASSERT_EQ(plot.mGetPredicted().size(), y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_EQ(plot.mGetPredicted()[i], y[i]) << i;
        EXPECT_EQ(plot.mGetDesirability()[i], d[i]) << i;
    }
    EXPECT_EQ(plot.mGetCurrentD(), opt.mGetComposite(d));
}

TEST_F(PlotFixture, MovesAndTypedValuesRecomputeThroughTheOptimizer) {
    CmMROptPlot plot(makeOptimizer(true));
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    EXPECT_EQ(plot.mGetSetting(), plot.mGetOptimizer()->mGetOptimum());
    EXPECT_TRUE(plot.mIsSavedSetting());
    EXPECT_EQ(plot.mDLabelName(), "Optimal");
    expectEngineValues(plot);
    const double best = plot.mGetCurrentD();
    EXPECT_GT(best, 0.0);

    // Dragging factor 1's line to position 0.05 + 0.9 * 0.25 sets it a quarter up its range.
    plot.mMoveFactor(0, 0.05 + 0.9 * 0.25, true, true);
    EXPECT_NEAR(plot.mGetSetting()[0], 2.5, 1e-12);
    EXPECT_FALSE(plot.mIsSavedSetting());
    EXPECT_EQ(plot.mDLabelName(), "New");
    expectEngineValues(plot);
    EXPECT_LE(plot.mGetCurrentD(), best);

    // Beyond the column's ends the value stops at the factor's limits.
    plot.mMoveFactor(1, 1.99, true, true);
    EXPECT_EQ(plot.mGetSetting()[1], 1.0);
    plot.mMoveFactor(1, 1.0, true, true);
    EXPECT_EQ(plot.mGetSetting()[1], -1.0);
    expectEngineValues(plot);

    // A typed value moves the line to its position.
    plot.mSetFactorValue(1, 0.5, true);
    EXPECT_EQ(plot.mGetSetting()[1], 0.5);
    EXPECT_NEAR(plot.mGetPositions()[1], 1 + 0.05 + 0.9 * 0.75, 1e-12);
    expectEngineValues(plot);

    double low = 0, high = 0;
    EXPECT_TRUE(plot.mIsFactorContinuous(0, &low, &high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 10.0);
    EXPECT_FALSE(plot.mIsFactorContinuous(5, &low, &high));
}

TEST_F(PlotFixture, ToolbarSavesAndRestoresSettings) {
    CmMROptPlot plot(makeOptimizer(true));
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    const std::vector<double> optimum = plot.mGetSetting();
    CmOptiSettingsList& list = *plot.mGetSettingsList();
    ASSERT_EQ(list.mGetSize(), 2);

    // Code 8 on Initial and Optimal only shows Optimal.
    EXPECT_TRUE(plot.mCommand(8));
    EXPECT_EQ(list.mGetCurrentIndex(), 1);
    EXPECT_FALSE(plot.mIsDeleteActive());

    plot.mSetFactorValue(0, 3.0, true);
    const std::vector<double> first = plot.mGetSetting();
    EXPECT_TRUE(plot.mCommand(1)); // save
    EXPECT_EQ(list.mGetSize(), 3);
    EXPECT_EQ(plot.mDLabelName(), "1");
    EXPECT_TRUE(plot.mIsDeleteActive());
    plot.mSetFactorValue(1, -0.5, true);
    const std::vector<double> second = plot.mGetSetting();
    plot.mCommand(1);
    EXPECT_EQ(plot.mDLabelName(), "2");

    plot.mCommand(3); // initial
    EXPECT_EQ(plot.mGetSetting(), optimum);
    EXPECT_EQ(plot.mDLabelName(), "Initial");
    expectEngineValues(plot);
    plot.mCommand(7); // next: Optimal
    plot.mCommand(7); // next: saved 1
    EXPECT_EQ(plot.mGetSetting(), first);
    expectEngineValues(plot);
    EXPECT_NEAR(plot.mGetPositions()[0], 0.05 + 0.9 * 0.3, 1e-12);
    plot.mCommand(6); // previous: Optimal
    EXPECT_EQ(plot.mDLabelName(), "Optimal");
    plot.mCommand(8); // end of list
    EXPECT_EQ(plot.mGetSetting(), second);

    // Delete the last saved setting: Initial becomes current, the plot keeps the values as New.
    EXPECT_TRUE(plot.mIsDeleteActive());
    plot.mCommand(2);
    EXPECT_EQ(list.mGetSize(), 3);
    EXPECT_EQ(list.mGetCurrentIndex(), 0);
    EXPECT_EQ(plot.mGetSetting(), second);
    EXPECT_EQ(plot.mDLabelName(), "New");
    EXPECT_FALSE(plot.mIsDeleteActive());
    // Initial and Optimal cannot be deleted.
    plot.mCommand(3);
    plot.mCommand(2);
    plot.mCommand(4);
    plot.mCommand(2);
    EXPECT_EQ(list.mGetSize(), 3);

    // After changing a saved setting, Previous first returns to it.
    plot.mCommand(8);
    EXPECT_EQ(plot.mGetSetting(), first);
    plot.mSetFactorValue(0, 9.0, true);
    plot.mCommand(6);
    EXPECT_EQ(plot.mGetSetting(), first);

    const std::string text = plot.mGetListText();
    EXPECT_EQ(text.substr(0, 17), "Setting \tD-Value\t");
    EXPECT_NE(text.find("\r\nInitial\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n1      \t"), std::string::npos);
    EXPECT_NE(text.find("    3.0000\t"), std::string::npos);
    EXPECT_EQ(plot.mGetSetting(), first); // listing does not change the plot
    EXPECT_FALSE(plot.mCommand(5));
}

TEST_F(PlotFixture, NewOptimumKeepsThePreviousOneInTheList) {
    // No search: the plot starts at the origin of the factors, far from the best setting.
    CmMROptPlot plot(makeOptimizer(false));
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    const double start = plot.mGetCurrentD();
    const std::vector<double> initial = plot.mGetSetting();
    plot.mSetFactorValue(0, 5.0, true);
    ASSERT_GT(plot.mGetCurrentD(), start);
    CmOptiSettingsList& list = *plot.mGetSettingsList();
    EXPECT_EQ(list.mGetSize(), 3); // the previous optimum was kept
    EXPECT_EQ(list.mGetEntries()[2], initial);
    EXPECT_EQ(list.mGetEntries()[1], plot.mGetSetting());
    EXPECT_EQ(plot.mDLabelName(), "Optimal");
    EXPECT_EQ(plot.mGetBestD(), plot.mGetCurrentD());

    plot.mSetOptions(false, true);
    plot.mSetFactorValue(1, 0.5, true);
    ASSERT_EQ(plot.mGetBestD(), plot.mGetCurrentD());
    EXPECT_EQ(list.mGetSize(), 3); // not kept now
}

TEST(OptiPlotText, NumbersAndGoalLabels) {
    EXPECT_EQ(mDecimalsNeeded(5.0, 4), 1);
    EXPECT_EQ(mDecimalsNeeded(0.25, 4), 3);
    EXPECT_EQ(mDecimalsNeeded(1.0 / 3.0, 4), 4);
    EXPECT_EQ(mDecimalsNeeded(1.0, 0), 0);
    EXPECT_TRUE(mIsWholeNumber(2.00004));
    EXPECT_FALSE(mIsWholeNumber(2.0001));
    EXPECT_EQ(mOptiGoalLabel(2, 10), "Targ: 10.0");
    EXPECT_EQ(mOptiGoalLabel(2, -2.5), "Targ: -2.50");
    EXPECT_EQ(mOptiGoalLabel(1, 0), "Minimum");
    EXPECT_EQ(mOptiGoalLabel(3, 0), "Maximum");
    EXPECT_EQ(mFormatOptiValue(0.25, 10, 4), "0.250");
    EXPECT_EQ(mFormatOptiValue(-1, 10, 4), "-1.0");
}

// A value a hair off a whole number or a short decimal prints as that number whichever side of it
// the value lies: a factor's setting left at its bound by the search reads 1.0 or -1.0 as the
// bound itself does, never 1.0000 beside another factor's 1.0.
TEST(OptiPlotText, NearWholeValuesPrintAsTheirNumber) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{0.9999999, "1.0"},     {1.0000001, "1.0"},  {-0.9999999, "-1.0"},
                          {-1.0000001, "-1.0"},   {2.9999999, "3.0"},  {0.2499999, "0.250"},
                          {-0.2500001, "-0.250"}, {0.99990, "0.9999"}, {0.5, "0.50"}};
    for (const Case& c : cases)
        EXPECT_EQ(mFormatOptiValue(c.v, 10, 4), c.text) << c.v;
    EXPECT_TRUE(mIsWholeNumber(1.99996));
    EXPECT_FALSE(mIsWholeNumber(1.9999));
}

// A value that rounds to zero at the decimals shown (rounding noise at a component's zero bound)
// prints without a sign; a small value that shows a digit keeps it.
TEST(OptiPlotText, ZeroNeverShowsASign) {
    struct Case {
        double v;
        INT4 width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {-1e-17, 10, 4, "0.0"},   {-0.0, 10, 4, "0.0"},        {0.0, 10, 4, "0.0"},
        {-0.00001, 10, 4, "0.0"}, {-0.0001, 10, 4, "-0.0001"}, {-0.0004, 8, 5, "-0.00040"},
        {-2.5e-18, 8, 5, "0.0"},  {-0.5, 10, 4, "-0.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mFormatOptiValue(c.v, c.width, c.decimals), c.text) << c.v;
    EXPECT_EQ(mOptiGoalLabel(2, -1e-15), "Targ: 0.0");
    EXPECT_EQ(mOptiGoalLabel(2, -0.25), "Targ: -0.250");
}

TEST_F(PlotFixture, LabelsCurvesAndCallbacks) {
    CmMROptPlot* plot = new CmMROptPlot(makeOptimizer(true));
    mKeepOptiPlot(plot);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    EXPECT_EQ(plot->mGetGoalLabels(), (std::vector<std::string>{"Maximum", "Targ: 5.0"}));
    EXPECT_EQ(plot->mPredictionText(0).substr(0, 4), "y = ");
    std::string low, high, current;
    plot->mFactorTexts(0, low, high, current);
    EXPECT_EQ(low, "0.0");
    EXPECT_EQ(high, "10.0");
    EXPECT_EQ(current.front(), '[');
    std::vector<double> xs, ys;
    plot->mCurve(0, 0, xs, ys);
    ASSERT_EQ(xs.size(), 20u);
    EXPECT_EQ(xs.front(), 0.0);
    EXPECT_EQ(xs.back(), 10.0);
    double ymin = 0, ymax = 0;
    plot->mResponseRange(1, ymin, ymax);
    EXPECT_LE(ymin, plot->mGetPredicted()[1]);
    EXPECT_GE(ymax, plot->mGetPredicted()[1]);

    // The graph window's callbacks reach the current plot by name.
    mRegisterOptiPlotExports();
    auto drag = host::findExportAs<void (*)(INT4, double)>("mUpdateOptiX");
    auto command = host::findExportAs<void (*)(INT4)>("mOptiPlotCmnd");
    auto info = host::findExportAs<void (*)(INT4*, INT4*, INT4*, INT4*)>("mGetOptiPlotInfo");
    auto destroy = host::findExportAs<void (*)()>("mOptiPlotDestroy");
    ASSERT_TRUE(drag && command && info && destroy);
    drag(0, 0.5);
    EXPECT_NEAR(plot->mGetSetting()[0], 5.0, 1e-12);
    expectEngineValues(*plot);
    command(4);
    EXPECT_EQ(plot->mGetSetting(), plot->mGetOptimizer()->mGetOptimum());
    INT4 cols = 0, factors = 0, rows = 0, allRows = 0;
    info(&cols, &factors, &rows, &allRows);
    EXPECT_EQ(cols, 6);
    EXPECT_EQ(factors, 2);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(allRows, 2);
    const std::size_t kept = mOptiPlotCount();
    destroy();
    EXPECT_EQ(mOptiPlotCount(), kept - 1);
    EXPECT_EQ(g_pCurOptiPlot, nullptr);
    // Without a current plot every callback does nothing.
    drag(0, 0.5);
    command(1);
    info(&cols, &factors, &rows, &allRows);
    EXPECT_EQ(allRows, 0);
    auto active = host::findExportAs<INT4 (*)()>("mIsOptiDeleteActive");
    ASSERT_TRUE(active);
    EXPECT_EQ(active(), 0);
}

} // namespace

namespace {

TEST_F(PlotFixture, SavedStateReadsBackAndRefusesDamagedBytes) {
    CmMROptPlot plot(makeOptimizer(true));
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    plot.mSetFactorValue(0, 2.0, true);
    plot.mCommand(1);
    const std::string bytes = plot.mWriteState();
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CmMROptPlot> back(CmMROptPlot::mReadState(bytes));
    ASSERT_TRUE(back);
    back->mSetUp(false);
    EXPECT_EQ(back->mGetSetting(), plot.mGetSetting());
    EXPECT_EQ(back->mGetPredicted(), plot.mGetPredicted());
    EXPECT_EQ(back->mGetSettingsList()->mGetEntries(), plot.mGetSettingsList()->mGetEntries());
    EXPECT_EQ(back->mDLabelName(), "1");
    g_pCurOptiPlot = nullptr;
    // Every cut of the bytes before the settings list, and a few damaged counts, give no plot.
    for (std::size_t cut = 0; cut < 200 && cut < bytes.size(); cut += 7)
        EXPECT_EQ(CmMROptPlot::mReadState(bytes.substr(0, cut)), nullptr) << cut;
    for (std::size_t at : {0u, 4u, 8u, 20u}) {
        std::string bad = bytes;
        bad[at] = '\x7f';
        bad[at + 3] = '\x7f';
        EXPECT_EQ(CmMROptPlot::mReadState(bad), nullptr) << at;
    }
}

// The graph window reports where it drew each factor's line: a new plot keeps the position, a
// plot read back keeps the positions it was saved with.
TEST_F(PlotFixture, ReportedLinePositionsAreKeptOnANewPlotOnly) {
    mRegisterOptiPlotExports();
    const auto report = host::findExportAs<void (*)(INT4, double)>("mSetOptiXVal");
    ASSERT_TRUE(report);
    CmMROptPlot plot(makeOptimizer(true));
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    g_pCurOptiPlot = &plot;
    report(0, 0.4);
    EXPECT_EQ(plot.mGetPositions()[0], 0.4);
    plot.mSetFactorValue(1, 0.5, true);
    std::unique_ptr<CmMROptPlot> back(CmMROptPlot::mReadState(plot.mWriteState()));
    ASSERT_TRUE(back);
    back->mSetUp(false);
    const std::vector<double> stored = back->mGetPositions();
    g_pCurOptiPlot = back.get();
    report(0, 0.9);
    report(1, 1.1);
    EXPECT_EQ(back->mGetPositions(), stored);
    g_pCurOptiPlot = nullptr;
}

TEST_F(PlotFixture, AFactorialPlotWithATextFactorAndACovariateReadsBack) {
    // A text factor and a numeric one, both interactions, one covariate held at 0.5; coded units.
    CmMROptimizer::Goals g;
    g.goal = {3, 1};
    g.lower = {0, 2};
    g.target = {20, 4};
    g.upper = {20, 12};
    g.weight = {1, 1};
    g.importance = {2, 1};
    const std::vector<CmFactorLevels> factors = {
        CmFactorLevels(CmFactorLevels::TEXT, -1, 1, CmString("Old"), CmString("New")),
        CmFactorLevels(CmFactorLevels::NUMERIC, 100, 200)};
    // Constant, the covariate, A, B, AB.
    auto* opt = new CmFactMROptimizer();
    opt->mSetFactorialProblem(g, factors, 2, false, {0.5}, {{10, 1, -2, 3, 1}, {6, 0.5, 1, 2, -1}});
    opt->mSetShown(true, {"Humid"});
    opt->mInitialize();
    opt->mSearch(false);
    CmMROptPlot plot(opt);
    plot.mCreateSettingsList();
    plot.mDraw(true, false);
    plot.mSetFactorValue(1, 0.25, true);
    plot.mCommand(1);
    const std::string bytes = plot.mWriteState();
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CmMROptPlot> back(CmMROptPlot::mReadState(bytes));
    ASSERT_TRUE(back);
    back->mSetUp(false);
    const auto* again = dynamic_cast<const CmFactMROptimizer*>(back->mGetOptimizer());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->mHasCodedUnits());
    EXPECT_EQ(again->mGetFactorCount(1), 1);
    EXPECT_EQ(again->mGetFactorLevel(0).mGetHighLabel().str(), "New");
    EXPECT_EQ(back->mGetSetting(), plot.mGetSetting());
    EXPECT_EQ(back->mGetPredicted(), plot.mGetPredicted());
    EXPECT_EQ(back->mGetDesirability(), plot.mGetDesirability());
    EXPECT_EQ(back->mGetSettingsList()->mGetEntries(), plot.mGetSettingsList()->mGetEntries());
    EXPECT_EQ(back->mGetRowCount(), plot.mGetRowCount());
    expectEngineValues(*back);
    g_pCurOptiPlot = nullptr;
    // A damaged order or covariate count gives no plot.
    const std::size_t tail = bytes.size() - (1 + 1 + 4 + 4 + 4 + 8 + 4 + 5);
    for (std::size_t at : {tail + 6, tail + 10}) {
        std::string bad = bytes;
        bad[at] = '\x40';
        EXPECT_EQ(CmMROptPlot::mReadState(bad), nullptr) << at;
    }
}

// The older saved form of a plot, written field by field: the global solution is the column of
// the local solutions that field 4 names, the ranges come as two vectors, the coefficients as a
// matrix; the list holds Initial and Optimal at the global solution, Optimal current.
struct OldStream {
    std::string bytes;
    void i32(INT4 v) {
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    }
    void f64(double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            bytes += static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    void text(const std::string& t) {
        i32(static_cast<INT4>(t.size()));
        bytes += t;
    }
    void f64s(const std::vector<double>& v) {
        i32(static_cast<INT4>(v.size()));
        for (double d : v)
            f64(d);
    }
    void matrix(const std::vector<std::vector<double>>& m) {
        i32(static_cast<INT4>(m.size()));
        i32(m.empty() ? 0 : static_cast<INT4>(m[0].size()));
        for (const auto& row : m)
            for (double d : row)
                f64(d);
    }
};

TEST_F(PlotFixture, AnOlderSavedPlotReadsBack) {
    OldStream w;
    w.i32(2); // responses
    w.i32(2); // factors
    w.i32(6); // coefficients
    w.i32(2); // the global solution is the third local solution
    w.f64(2); // importance sum
    w.i32(2);
    w.text("Temp");
    w.text("");
    w.i32(2);
    w.text("Yield");
    w.text("Cost");
    w.f64s({0, 2});  // lower
    w.f64s({12, 8}); // upper
    w.f64s({12, 5}); // target
    w.i32(2);        // goals
    w.i32(3);
    w.i32(2);
    w.f64s({1, 1}); // weights
    w.f64s({1, 1}); // importances
    w.f64s({9, 9}); // not kept
    w.i32(2);       // factor columns
    w.i32(5);
    w.i32(6);
    w.f64s({});      // not kept
    w.f64s({0, -1}); // lows
    w.f64s({10, 1}); // highs
    w.f64s({0.5, 1.95});
    w.matrix({{1, 2, 5}, {0, 0.5, 1}});
    w.matrix({{7}});
    w.matrix({});
    w.matrix({{5, 1, 2, -0.1, 0, 0}, {3, 0.5, 0, 0, 1, 0}});
    const std::string bytes = w.bytes;
    std::unique_ptr<CmMROptPlot> back(CmMROptPlot::mReadOldState(bytes));
    ASSERT_TRUE(back);
    back->mSetUp(false);
    EXPECT_EQ(back->mGetOptimizer()->mGetOptimum(), (std::vector<double>{5, 1}));
    EXPECT_EQ(back->mGetSetting(), (std::vector<double>{5, 1}));
    ASSERT_EQ(back->mGetSettingsList()->mGetEntries().size(), 2u);
    EXPECT_EQ(back->mGetSettingsList()->mGetEntries()[0], (std::vector<double>{5, 1}));
    EXPECT_EQ(back->mGetSettingsList()->mGetCurrentIndex(), 1);
    EXPECT_EQ(back->mGetFactorLabels()[0], "Temp");
    EXPECT_EQ(back->mGetResponseNames()[1], "Cost");
    // The same problem as makeOptimizer's: the same predictions at that setting.
    std::unique_ptr<CmMROptimizer> same(makeOptimizer(false));
    std::vector<double> y;
    same->mPredictAll({5, 1}, y);
    EXPECT_EQ(back->mGetPredicted(), y);
    expectEngineValues(*back);
    g_pCurOptiPlot = nullptr;
    // The current reader refuses it, as the older one refuses cut or damaged bytes.
    EXPECT_EQ(CmMROptPlot::mReadState(bytes), nullptr);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 5)
        EXPECT_EQ(CmMROptPlot::mReadOldState(bytes.substr(0, cut)), nullptr) << cut;
    std::string bad = bytes;
    bad[12] = '\x7f'; // field 4 beyond the local solutions
    EXPECT_EQ(CmMROptPlot::mReadOldState(bad), nullptr);
}

} // namespace
