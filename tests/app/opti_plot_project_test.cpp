// An optimization plot saved with a project: a second run of this program opens the project and
// finds the plot again in its graph window, with the same current setting, the same saved
// settings list and the same predictions (the child process is run by the test below).
#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "doe/optimizer/mr_opt_plot.h"
#include "doe/optimizer/mr_optimizer.h"
#include "files/file_manager.h"
#include "graph/files/graph_data_object.h"
#include "graph/kit/graph_windows.h"
#include "shell_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class OptiPlotProjectTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        mResetGraphWindows();
        hmInitializeHoops();
        mRegisterGraphTransferExports();
        mRegisterOptiPlotExports();
        mRegisterOptiPlotStreams();
    }
    void TearDown() override {
        while (mOptiPlotCount() > 0 && g_pCurOptiPlot != nullptr)
            mOptiPlotDestroy();
        mResetGraphWindows();
        ShellTest::TearDown();
    }
};

// What a plot shows, as text: setting, predictions, list entries and index, the label name.
std::string describePlot(const CmMROptPlot& plot) {
    std::ostringstream out;
    out.precision(17);
    for (double v : plot.mGetSetting())
        out << v << ' ';
    out << "| ";
    for (double v : plot.mGetPredicted())
        out << v << ' ';
    out << "| " << plot.mGetCurrentD() << " | ";
    for (const auto& entry : plot.mGetSettingsList()->mGetEntries()) {
        for (double v : entry)
            out << v << ' ';
        out << "; ";
    }
    out << plot.mGetSettingsList()->mGetCurrentIndex() << ' ' << plot.mDLabelName();
    for (const std::string& name : plot.mGetFactorLabels())
        out << ' ' << name;
    return out.str();
}

TEST_F(OptiPlotProjectTest, SecondProcessOpensThePlot) {
    const char* file = std::getenv("KSX_OPTI_PROJECT");
    if (file == nullptr)
        GTEST_SKIP() << "run by AProjectKeepsTheOptimizationPlot";
    ASSERT_EQ(mOpenProject(file, false), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    CmMROptPlot* plot = mFindOptiPlot(mGraphWindows().back().number);
    ASSERT_NE(plot, nullptr);
    std::ifstream in(std::string(file) + ".state");
    std::string expected;
    std::getline(in, expected);
    std::string shown = describePlot(*plot);
    // A mixture plot also keeps its locks.
    if (const auto* mixture = dynamic_cast<const CmMixMROptPlot*>(plot))
        shown += " locked " + std::to_string(mixture->mGetLockedSum());
    EXPECT_EQ(shown, expected);
    // The reopened plot goes on working: a move recomputes through the optimizer.
    g_pCurOptiPlot = plot;
    plot->mMoveFactor(0, 0.5, true, true);
    std::vector<double> y;
    plot->mGetOptimizer()->mPredictAll(plot->mGetSetting(), y);
    EXPECT_EQ(plot->mGetPredicted(), y);
}

// The problems kept: a response-surface optimizer, and a factorial one with a text factor and a
// covariate.
CmMROptimizer* surfaceOptimizer() {
    auto* opt = new CmMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3, 2};
    g.lower = {0, 2};
    g.target = {12, 5};
    g.upper = {12, 8};
    g.weight = {1, 1};
    g.importance = {2, 1};
    opt->mSetProblem(g,
                     {CmFactorLevels(CmFactorLevels::NUMERIC, 0.0, 10.0),
                      CmFactorLevels(CmFactorLevels::NUMERIC, -1.0, 1.0)},
                     {{5, 1, 2, -0.1, 0, 0}, {3, 0.5, 0, 0, 1, 0}});
    opt->mInitialize();
    return opt;
}

CmMROptimizer* factorialOptimizer() {
    auto* opt = new CmFactMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3, 1};
    g.lower = {0, 2};
    g.target = {20, 4};
    g.upper = {20, 12};
    g.weight = {1, 1};
    g.importance = {2, 1};
    // Constant, the covariate, A, B, C, AB, AC, BC.
    opt->mSetFactorialProblem(g,
                              {CmFactorLevels(CmFactorLevels::NUMERIC, 0.0, 10.0),
                               CmFactorLevels(CmFactorLevels::NUMERIC, -1.0, 1.0),
                               CmFactorLevels(CmFactorLevels::TEXT, -1, 1, CmString("Old"), CmString("New"))},
                              2, false, {0.5},
                              {{10, 1, 0.2, 3, 1, 0.1, 0, 0.5}, {6, 0.5, 0.3, 2, -1, 0, 0.2, 0}});
    opt->mSetShown(false, {"Humid"});
    opt->mInitialize();
    return opt;
}

TEST_F(OptiPlotProjectTest, AProjectKeepsTheOptimizationPlot) {
    if (std::getenv("KSX_OPTI_PROJECT") != nullptr)
        GTEST_SKIP();
    for (CmMROptimizer* (*make)() : {&surfaceOptimizer, &factorialOptimizer}) {
        CmMROptimizer* opt = make();
        SCOPED_TRACE(opt->mGetOptimizerKind());
        opt->mSearch(false);
        auto* plot = new CmMROptPlot(opt);
        mKeepOptiPlot(plot);
        plot->mCreateSettingsList();
        plot->mDraw(true, false);
        ASSERT_EQ(mGraphWindows().size(), 1u);
        ASSERT_EQ(mFindOptiPlot(mGraphWindows().back().number), plot);
        // Two saved settings, then a third setting not saved, shown as New.
        plot->mSetFactorValue(0, 3.0, true);
        plot->mCommand(1);
        plot->mSetFactorValue(1, -0.5, true);
        plot->mCommand(1);
        plot->mMoveFactor(0, 0.05 + 0.9 * 0.7, true, true);
        ASSERT_EQ(plot->mDLabelName(), "New");
        const std::string state = describePlot(*plot);

        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ksx-opti-plot-" + std::to_string(::getpid()) + ".KPJ");
        ASSERT_EQ(mSaveProject(path.string(), false), 0);
        std::ofstream(path.string() + ".state") << state << '\n';
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("KSX_OPTI_PROJECT", path.c_str(), 1);
            ::execl("/proc/self/exe", "test_app",
                    "--gtest_filter=OptiPlotProjectTest.SecondProcessOpensThePlot",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + ".state");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The next problem starts from no graph.
        while (mOptiPlotCount() > 0 && g_pCurOptiPlot != nullptr)
            mOptiPlotDestroy();
        mResetGraphWindows();
    }
}

TEST_F(OptiPlotProjectTest, AProjectKeepsTheMixturePlotWithItsLocks) {
    if (std::getenv("KSX_OPTI_PROJECT") != nullptr)
        GTEST_SKIP();
    auto* opt = new CmMixMROptimizer();
    CmMROptimizer::Goals g;
    g.goal = {3, 2};
    g.lower = {5, 8};
    g.target = {12, 10};
    g.upper = {12, 14};
    g.weight = {1, 1};
    g.importance = {1, 1};
    opt->mSetMixtureProblem(g, {0.1, 0.0, 0.1}, {0.7, 0.8, 0.8},
                            {{1, 0, 0, 0, 0},
                             {2, 0, 0, 0, 0},
                             {3, 0, 0, 0, 0},
                             {1, 2, 0, 0, 0},
                             {1, 3, 0, 0, 0},
                             {2, 3, 0, 0, 0}},
                            {{8, 12, 6, 4, -2, 3}, {10, 8, 14, 0, 5, -4}}, {});
    opt->mInitialize();
    opt->mSearch(false);
    auto* plot = new CmMixMROptPlot(opt);
    mKeepOptiPlot(plot);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    // A saved setting, then a lock and a move not saved.
    plot->mMoveFactor(0, 0.05 + 0.9 * 0.3, true, true);
    plot->mCommand(1);
    plot->mLockComponent(2);
    plot->mMoveFactor(1, 1.05 + 0.9 * 0.6, true, true);
    const std::string state = describePlot(*plot) + " locked " + std::to_string(plot->mGetLockedSum());

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ksx-opti-mix-" + std::to_string(::getpid()) + ".KPJ");
    ASSERT_EQ(mSaveProject(path.string(), false), 0);
    std::ofstream(path.string() + ".state") << state << '\n';
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KSX_OPTI_PROJECT", path.c_str(), 1);
        ::execl("/proc/self/exe", "test_app", "--gtest_filter=OptiPlotProjectTest.SecondProcessOpensThePlot",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".state");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
