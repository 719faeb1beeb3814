// The plots of the distribution analysis that the actuarial method and the zero-failure bound
// add: the actuarial survival and hazard curves (steps at the interval endpoints, the hazard at
// the intervals' midpoints) and the survival plot of a sample without failures, which draws only
// the lower bound, says so in a note and is titled as a Bayes analysis. PNG pictures of them are
// kept in the build folder for a person to look at.
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "stats/reliability/life_probability_plot.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <cmath>
#include <filesystem>

namespace ksxtest {
namespace {

class DistAnalysisPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mClearDrawnLifePlots();
    }
    void keepPicture(const std::string& name) {
        ASSERT_FALSE(mGraphWindows().empty());
        const std::filesystem::path program(ksxtest::programPath());
        const std::filesystem::path folder = (program.empty() ? std::filesystem::path(::testing::TempDir())
                                                              : program.parent_path().parent_path()) /
                                             "life_plot_pictures";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / name).string();
        ASSERT_TRUE(mSaveGraphWindow(mGraphWindows().size() - 1, FORMAT_PNG_HIGH, file));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
    }
};

TEST_F(DistAnalysisPlotTest, ActuarialSurvivalAndHazardCurves) {
    // times of 12 units, 4 of them censored; endpoints 0 10 20 30 40
    setColumn(1, {3, 6, 8, 12, 14, 15, 19, 22, 25, 28, 33, 37});
    setColumn(2, {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0});
    const std::string out = joined(run(
        {"LTES C1;", "CENS C2;", "CVAL 0;", "NOPA;", "BRIEF 0;", "INTE 0 10 20 30 40;", "SPLO;", "HPLO."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    const LifePlotDrawn& survival = mDrawnLifePlots()[0];
    const LifePlotDrawn& hazard = mDrawnLifePlots()[1];
    EXPECT_EQ(survival.settings.kind, LIFE_PLOT_NP_SURVIVAL);
    EXPECT_EQ(survival.settings.nonparametric, LIFE_NP_ACTUARIAL);
    EXPECT_EQ(survival.layout.distributionLine.substr(0, 16), "Actuarial Method");
    // the survival at the endpoints 10, 20 and 30: n' = 11.5, 8.5, 4.5 units at risk
    const LifePlotCurve& s = survival.curves[0];
    ASSERT_GE(s.fitX.size(), 4u);
    const double q1 = 2.0 / 11.5, q2 = 3.0 / 8.5, q3 = 2.0 / 4.5;
    const double S1 = 1 - q1, S2 = S1 * (1 - q2), S3 = S2 * (1 - q3);
    std::vector<double> expected = {S1, S2, S3};
    for (std::size_t k = 0; k < 3; ++k) {
        bool found = false;
        for (std::size_t i = 0; i < s.fitX.size(); ++i)
            if (std::fabs(s.fitX[i] - 10.0 * (k + 1)) < 1e-9 && std::fabs(s.fitY[i] - expected[k]) < 1e-9)
                found = true;
        EXPECT_TRUE(found) << k;
    }
    EXPECT_EQ(hazard.settings.kind, LIFE_PLOT_NP_HAZARD);
    const LifePlotCurve& h = hazard.curves[0];
    ASSERT_GE(h.fitX.size(), 1u);
    EXPECT_DOUBLE_EQ(h.fitX[0], 5.0);
    EXPECT_NEAR(h.fitY[0], 2.0 * q1 / ((2.0 - q1) * 10.0), 1e-12);
    keepPicture("ltes_actuarial_hazard.png");
    mClearDrawnLifePlots();
    run({"LTES C1;", "CENS C2;", "CVAL 0;", "NOPA;", "BRIEF 0;", "INTE 0 10 20 30 40;", "SPLO;", "CI."});
    ASSERT_EQ(mDrawnLifePlots().size(), 1u);
    keepPicture("ltes_actuarial_survival.png");
}

TEST_F(DistAnalysisPlotTest, WithoutFailuresOnlyTheLowerBoundIsDrawn) {
    setColumn(1, std::vector<double>(10, 1000.0));
    setColumn(2, std::vector<double>(10, 0.0));
    const std::string out =
        joined(run({"LTES C1;", "CENS C2;", "CVAL 0;", "SETS 2;", "BRIEF 0;", "SPLO;", "CI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& d = mDrawnLifePlots()[0];
    EXPECT_EQ(d.settings.kind, LIFE_PLOT_SURVIVAL);
    EXPECT_TRUE(d.settings.bayes);
    EXPECT_EQ(d.settings.lowerBoundCount, 1);
    EXPECT_TRUE(d.layout.lowerNote);
    EXPECT_EQ(d.layout.lowerNoteText.substr(0, 24), "Lower CI for 1 variables");
    EXPECT_EQ(d.layout.shortTitle.substr(0, 6), "Bayes ");
    // the lower bound of the survival at the bound of the scale: exp(-1) there
    const LifePlotCurve& c = d.curves[0];
    ASSERT_FALSE(c.fitX.empty());
    const double theta = std::sqrt(10.0 * 1000.0 * 1000.0 / -std::log(0.05));
    bool any = false;
    for (std::size_t k = 0; k < c.fitX.size(); ++k) {
        EXPECT_FALSE(std::fabs(c.fitY[k]) < kMissingValue && c.fitX[k] > 0.0) << k; // no estimate
        if (c.fitX[k] > 0.0 && k < c.lower.size()) {
            const double x = c.fitX[k] / theta;
            EXPECT_NEAR(c.lower[k], std::exp(-x * x), 1e-9) << c.fitX[k];
            any = true;
        }
    }
    EXPECT_TRUE(any);
    keepPicture("ltes_zero_failure_survival.png");
}

} // namespace
} // namespace ksxtest
