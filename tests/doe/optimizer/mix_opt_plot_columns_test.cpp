// The mixture optimization plot's columns after the components: a process variable (Temp,
// 50..100 uncoded, coded -1..+1 in the model) or the amount (1..2). Moving or typing either
// changes the setting and the predictions are the optimizer's at that setting; the texts show the
// uncoded levels and the amount's range. The model is that of mroptimize_mixture_process.ksx:
// Hardness = 10 Resin + 12 Filler + 8 Solvent + 3 Resin Temp (or with the centred amount).
#include "commands/command_registration.h"
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "support/command_session.h"

#include <cmath>

namespace {

class MixPlotColumnsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        CmMROptPlot::mSetWindowsWanted(false);
        setColumn(1, {0.8, 0.1, 0.1, 0.45, 0.45, 0.1, 0.3, 0.8});
        setColumn(2, {0.1, 0.7, 0.3, 0.4, 0.2, 0.5, 0.3, 0.1});
        setColumn(3, {0.1, 0.2, 0.6, 0.15, 0.35, 0.4, 0.4, 0.1});
        setColumn(4, {11, 9, 8, 13, 10, 9, 10, 11});
        setColumn(6, {50, 100, 50, 100, 50, 100, 75, 75});
        setColumn(7, {1, 2, 1, 2, 1, 2, 1, 2});
        setColumn(10, {3, 1, 4, 0, 0, 0, 0, 1, 2, 3, 6, 1, 2, 3,  1,  0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10, 12, 8, 3});
        setColumn(14, {3, 0, 4, 0, 0, 7, 0, 11, 12, 13, 1, 2, 3, 1,  0,  0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0, 0, 1, 10, 12, 8, 3});
        // The amount model's terms are the blend's amounts C11..C13.
        run({"NAME C1 'Resin' C2 'Filler' C3 'Solvent' C4 'Hardness' C6 'Temp' C7 'Amount'",
             "LET C11 = C1 * C7", "LET C12 = C2 * C7", "LET C13 = C3 * C7"});
    }
    void TearDown() override {
        while (mOptiPlotCount() > 0 && g_pCurOptiPlot != nullptr)
            mOptiPlotDestroy();
        CmMROptPlot::mSetWindowsWanted(true);
        CommandSessionTest::TearDown();
    }
    CmMixMROptPlot* optimize(const std::vector<std::string>& models) {
        std::vector<std::string> lines = {"MROptimize 'Hardness';"};
        lines.insert(lines.end(), models.begin(), models.end());
        lines.insert(lines.end(),
                     {"  Goal 3;", "  Minaccept 8;", "  Target 14;", "  Maxaccept 14;", "  OptiPlot."});
        output = joined(run(lines));
        return dynamic_cast<CmMixMROptPlot*>(g_pCurOptiPlot);
    }
    std::string output;
    // The plot's numbers are the optimizer's at its setting.
    static void expectOptimizerValues(const CmMixMROptPlot& plot) {
        std::vector<double> y, d;
        plot.mGetOptimizer()->mPredictAll(plot.mGetSetting(), y);
        plot.mGetOptimizer()->mGetDesirabilities(y, d);
        EXPECT_EQ(plot.mGetPredicted(), y);
        EXPECT_EQ(plot.mGetDesirability(), d);
    }
};

TEST_F(MixPlotColumnsTest, AProcessVariableIsAColumnOfItsOwn) {
    CmMixMROptPlot* plot = optimize({"  Models C10;", "    FLevels 50 100;", "    InUnit 1;"});
    ASSERT_NE(plot, nullptr) << output;
    EXPECT_EQ(plot->mGetFactorCount(), 3);
    ASSERT_EQ(plot->mGetColumnCount(), 4);
    ASSERT_EQ(plot->mGetSetting().size(), 4u);
    EXPECT_EQ(plot->mGetFactorLabels()[3], "Temp");
    // The optimum: Resin 0.8, Temp 100 (coded 1), Hardness 12.4.
    EXPECT_NEAR(plot->mGetSetting()[3], 1.0, 1e-6);
    EXPECT_NEAR(plot->mGetPredicted()[0], 12.4, 1e-6);
    std::string low, high, current;
    plot->mFactorTexts(3, low, high, current);
    EXPECT_EQ(low + " " + high + " " + current, "50.0 100.0 [100.0]");
    EXPECT_EQ(plot->mFactorHeading(3), "Temp");
    double lo = 0, hi = 0;
    EXPECT_TRUE(plot->mIsFactorContinuous(3, &lo, &hi));
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 100);

    // Dragged to a quarter of its range: coded -0.5 (Temp 62.5); 10 Resin + ... + 3 Resin Temp.
    plot->mMoveFactor(3, 3 + 0.05 + 0.9 * 0.25, true, true);
    EXPECT_NEAR(plot->mGetSetting()[3], -0.5, 1e-12);
    expectOptimizerValues(*plot);
    const std::vector<double>& x = plot->mGetSetting();
    EXPECT_NEAR(plot->mGetPredicted()[0], 10 * x[0] + 12 * x[1] + 8 * x[2] + 3 * x[0] * x[3], 1e-9);
    // The curve along Temp: 20 points over -1..1.
    std::vector<double> xs, ys;
    plot->mCurve(0, 3, xs, ys);
    ASSERT_EQ(xs.size(), 20u);
    EXPECT_EQ(xs.front(), -1.0);
    EXPECT_NEAR(xs.back(), 1.0, 1e-12);
    // Typed in uncoded units: 75 is coded 0.
    plot->mSetFactorValue(3, 75, true);
    EXPECT_NEAR(plot->mGetSetting()[3], 0.0, 1e-12);
    EXPECT_NEAR(plot->mGetPositions()[3], 3.5, 1e-12);
    expectOptimizerValues(*plot);
    plot->mFactorTexts(3, low, high, current);
    EXPECT_EQ(current, "[75.0]");
    // Moving a component leaves the process variable where it is.
    plot->mMoveFactor(1, 1 + 0.05 + 0.9 * 0.5, true, true);
    EXPECT_NEAR(plot->mGetSetting()[3], 0.0, 1e-12);
    expectOptimizerValues(*plot);
    // Saved and shown again with the list, in uncoded units.
    plot->mCommand(1);
    const std::string list = plot->mGetListText();
    EXPECT_NE(list.find("Temp"), std::string::npos) << list;
    EXPECT_NE(list.find("75.0000"), std::string::npos) << list;
}

TEST_F(MixPlotColumnsTest, TheAmountIsAColumnOverItsDesignValues) {
    CmMixMROptPlot* plot = optimize({"  Models C14;", "    Total 1 2;"});
    ASSERT_NE(plot, nullptr) << output;
    ASSERT_EQ(plot->mGetColumnCount(), 4);
    EXPECT_EQ(plot->mGetFactorLabels()[3], "Amount");
    // The optimum: Amount 2, Hardness 11.5.
    EXPECT_NEAR(plot->mGetSetting()[3], 2.0, 1e-6);
    EXPECT_NEAR(plot->mGetPredicted()[0], 11.5, 1e-6);
    std::string low, high, current;
    plot->mFactorTexts(3, low, high, current);
    EXPECT_EQ(low + " " + high + " " + current, "1.0 2.0 [2.0]");
    plot->mMoveFactor(3, 3 + 0.05, true, true);
    EXPECT_EQ(plot->mGetSetting()[3], 1.0);
    expectOptimizerValues(*plot);
    plot->mSetFactorValue(3, 1.5, true);
    EXPECT_EQ(plot->mGetSetting()[3], 1.5);
    EXPECT_NEAR(plot->mGetPositions()[3], 3.5, 1e-12);
    expectOptimizerValues(*plot);
    std::vector<double> xs, ys;
    plot->mCurve(0, 3, xs, ys);
    ASSERT_EQ(xs.size(), 20u);
    EXPECT_EQ(xs.front(), 1.0);
    EXPECT_NEAR(xs.back(), 2.0, 1e-12);
    // The amount has no lock box and cannot be locked.
    EXPECT_EQ(plot->mFactorHeading(3), "Amount");
}

} // namespace
