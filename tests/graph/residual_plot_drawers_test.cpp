// Residual graphs of REGRESS and the scree, score and loading plots drawn through the engine: their
// texts, the normal scores against R, the segment trees against golden dumps (KSX_UPDATE_GOLDEN=1
// rewrites them after a deliberate change), and the pictures and graph files made of them.
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/types/multivariate_graphs.h"
#include "graph/types/residual_graphs.h"
#include "graph/types/residual_plot_drawers.h"
#include "host/gfx/gfx.h"
#include "stats/regression/regress.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "support/missing.h"
#include "support/text_search.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class ResidualPlotDrawersTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterRegressionCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mClearResidualGraphs();
        mClearMultivariateGraphs();
        setColumn(1, {3.1, 4.2, 4.0, 6.3, 6.9, 8.4});
        setColumn(2, {1, 2, 3, 4, 5, 6});
        setColumn(3, {2, 1, 4, 3, 6, 5});
        mSetVarNameText(COLUMN_VARIABLE, 1, "Yield", 5);
        mSetVarNameText(COLUMN_VARIABLE, 2, "Dose", 4);
        mSetVarNameText(COLUMN_VARIABLE, 3, "Batch", 5);
    }
    static std::string tree(std::size_t window) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
    }
    // The markers drawn in window w's data segment.
    static INT4 markers(std::size_t w) {
        gfx::beginContentsSearch("/driver/msw/kestrix" + std::to_string(w) + "/Figure1/Object/Data",
                                 "markers");
        const INT4 n = gfx::showContentsCount();
        gfx::endContentsSearch();
        return n;
    }
};

TEST(ResidualPlotTexts, TitlesAndAxisLabelsFollowTheGraphAndTheResidualType) {
    struct Case {
        INT4 graph, type;
        const char* other;
        const char *title, *x, *y;
    };
    const Case cases[] = {
        {RESIDUAL_HISTOGRAM, 1, "", "Histogram of the Residuals", "Residual", "Frequency"},
        {RESIDUAL_NORMAL, 2, "", "Normal Probability Plot of the Standardized Residuals",
         "Standardized Residual", "Normal Score"},
        {RESIDUAL_VS_FITS, 3, "FITS1", "Deleted Residuals Versus the Fitted Values", "Fitted Value",
         "Deleted Residual"},
        {RESIDUAL_VS_ORDER, 1, "", "Residuals Versus the Order of the Data", "Observation Order", "Residual"},
        {RESIDUAL_VS_ORDER, 1, "Time", "Residuals Versus the Order of the Data", "Time", "Residual"},
        {RESIDUAL_VS_VARIABLE, 2, "Dose", "Standardized Residuals Versus Dose", "Dose",
         "Standardized Residual"},
    };
    for (const Case& c : cases) {
        const ResidualGraphTexts t = mResidualGraphTexts(c.graph, c.type, "Yield", c.other);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.subtitle, "(response is Yield)");
        EXPECT_EQ(t.xLabel, c.x) << c.title;
        EXPECT_EQ(t.yLabel, c.y) << c.title;
    }
}

TEST(ResidualPlotTexts, NormalScoresAgreeWithR) {
    // R: qqnorm(x)$x (n <= 10: qnorm(ppoints(n)) with a = 3/8); ties share their mean rank,
    // qnorm((rank(y) - 3/8) / (n + 1/4)); a missing value keeps its place
    struct Case {
        std::vector<double> values, scores;
    };
    const Case cases[] = {
        {{2.5, -1, 0.3, 4, -2.2},
         {0.497200570681554, -0.497200570681554, 0.0, 1.179761117611860, -1.179761117611860}},
        {{1, 2, 2, 3, M, 0.5},
         {-0.497200570681554, 0.241040393886027, 0.241040393886027, 1.179761117611860, M,
          -1.179761117611860}},
        {{7}, {0.0}},
        {{M}, {M}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> s = mResidualNormalScores(c.values);
        ASSERT_EQ(s.size(), c.scores.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            EXPECT_NEAR(s[i], c.scores[i], 1e-12) << i;
    }
    // twelve distinct values: the first, sixth and last score
    std::vector<double> twelve;
    for (INT4 i = 1; i <= 12; ++i)
        twelve.push_back(i * 0.5);
    const std::vector<double> s = mResidualNormalScores(twelve);
    EXPECT_NEAR(s[0], -1.635039266801711, 1e-12);
    EXPECT_NEAR(s[5], -0.102490507691451, 1e-12);
    EXPECT_NEAR(s[11], 1.635039266801711, 1e-12);
}

TEST_F(ResidualPlotDrawersTest, EachResidualGraphOfRegressIsAGraphWindow) {
    const std::string out = joined(
        run({"REGRESS C1 1 C2;", "RESIDUALS C5;", "GHIST;", "GNORMAL;", "GFITS;", "GORDER;", "GVARS C3."}));
    ASSERT_EQ(mResidualGraphs().size(), 5u) << out;
    ASSERT_EQ(mGraphWindows().size(), 5u) << out;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    const char* const golden[] = {"residual_histogram.txt", "residual_normal.txt", "residual_vs_fits.txt",
                                  "residual_vs_order.txt", "residual_vs_variable.txt"};
    for (std::size_t w = 0; w < 5; ++w) {
        EXPECT_TRUE(mGraphWindows()[w].done) << w;
        const std::string dump = tree(w);
        EXPECT_TRUE(has(dump, "(response is Yield)")) << w;
        expectGolden(golden[w], dump);
    }
    EXPECT_TRUE(has(tree(0), "\"Histogram of the Residuals\""));
    EXPECT_TRUE(has(tree(4), "\"Residuals Versus Batch\""));
    // one marker per row in every plot; the order plot joins them, vs fits and vs a variable have a
    // reference line at 0
    for (std::size_t w = 1; w < 5; ++w)
        EXPECT_EQ(markers(w), 6) << w;
    EXPECT_TRUE(has(gfx::dumpTree("/driver/msw/kestrix3/Figure1/Annotation/Line1"), "polyline 6"));
    for (const std::size_t w : {2u, 4u})
        EXPECT_EQ(count(gfx::dumpTree("/driver/msw/kestrix" + std::to_string(w) +
                                      "/Figure1/Object/Frame/Reference"),
                        "polyline"),
                  1u)
            << w;
}

// The response and the variables are named whole, as the session's PLOT names them.
TEST_F(ResidualPlotDrawersTest, NamesLongerThanEightCharactersAreShownWhole) {
    mSetVarNameText(COLUMN_VARIABLE, 1, "SepalLengthCm", 13);
    mSetVarNameText(COLUMN_VARIABLE, 3, "SepalWidthCm", 12);
    const std::string out = joined(run({"REGRESS C1 1 C2;", "GHIST;", "GVARS C3."}));
    ASSERT_EQ(mGraphWindows().size(), 2u) << out;
    for (std::size_t w = 0; w < 2; ++w)
        EXPECT_TRUE(has(tree(w), "\"(response is SepalLengthCm)\"")) << w;
    EXPECT_TRUE(has(tree(1), "\"Residuals Versus SepalWidthCm\""));
    EXPECT_TRUE(has(gfx::dumpTree("/driver/msw/kestrix1/Figure1/Object/Frame/Axis"), "\"SepalWidthCm\""));
}

TEST_F(ResidualPlotDrawersTest, MissingResidualsAreLeftOutAndAnEmptyColumnDrawsNothing) {
    setColumn(6, {0.5, M, -0.2, 0.1, M, -0.4});
    setColumn(7, {M, M});
    mPlotResidualsVsOrder(0, 6, 1, 1);
    mPlotResidualNormal(COLUMN_VARIABLE, 6, 1, 1);
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_EQ(markers(0), 4);
    EXPECT_EQ(markers(1), 4);
    mPlotResidualHistogram(COLUMN_VARIABLE, 7, 1, 1);
    mPlotResidualsVsFits(7, 2, 1, 1);
    EXPECT_EQ(mGraphWindows().size(), 2u);
    EXPECT_EQ(mResidualGraphs().size(), 4u); // the requests are still kept
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(ResidualPlotDrawersTest, AResidualPlotIsSavedAsAPictureAndAGraphFileAndReadBack) {
    run({"REGRESS C1 1 C2;", "RESIDUALS C5;", "GFITS."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    const std::string base = "/tmp/ksx_residual_plot_" + std::to_string(getpid());
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_PNG_COLOR, base + ".png"));
    std::ifstream png(base + ".png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    ASSERT_TRUE(mSaveGraphFile(0, base + ".kgf"));
    EXPECT_TRUE(IsKestrixGraph(base + ".kgf"));
    ASSERT_TRUE(mOpenGraphFile(base + ".kgf", false));
    EXPECT_EQ(mGraphWindows().size(), 2u);
    if (std::getenv("KSX_KEEP_PICTURES") == nullptr)
        std::remove((base + ".png").c_str());
    std::remove((base + ".kgf").c_str());
}

TEST_F(ResidualPlotDrawersTest, ScreeScoreAndLoadingPlots) {
    const double eigen[] = {2.4, 1.1, 0.35, 0.15};
    mPlotScree(1, 4, eigen, 1, 3);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    const std::string scree = tree(0);
    EXPECT_TRUE(has(scree, "\"Scree Plot of Yield, ..., Batch\""));
    EXPECT_TRUE(has(scree, "\"Component Number\""));
    EXPECT_TRUE(has(scree, "\"Eigenvalue\""));
    EXPECT_TRUE(has(gfx::dumpTree("/driver/msw/kestrix0/Figure1/Annotation/Line1"), "polyline 4"));
    EXPECT_EQ(markers(0), 4);
    expectGolden("scree_plot.txt", scree);
    // scores and loadings: two columns read from the cell store
    setColumn(8, {0.9, -0.3, 0.5});
    setColumn(9, {0.1, 0.8, -0.6});
    const INT4 first = mGetVarOffsetByRef(COLUMN_VARIABLE, 8);
    const INT4 second = mGetVarOffsetByRef(COLUMN_VARIABLE, 9);
    mPlotScores(2, 3, first, second, 1, 3);
    mPlotLoadings(2, 3, first, second, 1, 3);
    ASSERT_EQ(mGraphWindows().size(), 3u);
    EXPECT_TRUE(has(tree(1), "\"Score Plot of Yield, ..., Batch\""));
    EXPECT_TRUE(has(tree(1), "\"First Factor\""));
    EXPECT_TRUE(has(tree(1), "\"Second Factor\""));
    EXPECT_TRUE(has(tree(2), "\"Loading Plot of Yield, ..., Batch\""));
    EXPECT_EQ(markers(1), 3);
    EXPECT_EQ(markers(2), 3);
    // loadings other than of factors are refused and draw nothing
    mPlotLoadings(1, 3, first, second, 1, 3);
    EXPECT_EQ(mGraphWindows().size(), 3u);
    mSetErrorCount(0);
}

} // namespace
} // namespace ksxtest
