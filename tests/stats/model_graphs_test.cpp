// The graphs of the model commands drawn as a user asks for them, on R's warpbreaks and the first
// four years of AirPassengers: the residual graphs of ANOVA, GLM, TWOWAY and ONEWAY plot the
// residuals and fitted values that R's aov gives; ARIMA's series plot joins the series by a line,
// its residual autocorrelations stand as spikes with R's values, and graphs drawn after them
// scale their axes from their own data. Every picture is written and checked for readability.
#include "graph/requests/graph_request.h"
#include "support/golden.h"
#include "support/mtcars.h"
#include "support/readable_graphs.h"
#include "support/warpbreaks.h"

#include <cmath>

namespace ksxtest {
namespace {

// R: fitted(aov(breaks ~ wool * tension)) by cell (A-L, A-M, A-H, B-L, B-M, B-H) and
// fitted(aov(breaks ~ tension)) by level.
const double kCellMeans[6] = {44.555556, 24.000000, 24.555556, 28.222222, 28.777778, 18.777778};
const double kTensionMeans[3] = {36.388889, 26.388889, 21.666667};
// R: rstandard(lm(breaks ~ wool * tension))[1:9]
const std::vector<double> kStandardized = {-1.798960, -1.411161, 0.915639,  -1.895910, 2.466838,
                                           0.721739,  0.624789,  -1.798960, 2.175988};

// AirPassengers, 1949-1952.
const std::vector<double> kAir = {112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118,
                                  115, 126, 141, 135, 125, 149, 170, 170, 158, 133, 114, 140,
                                  145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166,
                                  171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194};
// R: acf() and pacf() to lag 12 of the 47 residuals of ARIMA 1 1 0 (as the command stores them,
// to four decimals).
const std::vector<double> kAcf = {0.0318,  -0.1552, -0.2842, -0.2374, 0.0641, 0.2527,
                                  -0.0369, -0.2616, -0.1647, -0.1373, 0.1457, 0.5912};
const std::vector<double> kPacf = {0.0318,  -0.1564, -0.2806, -0.2819, -0.0538, 0.1034,
                                   -0.1833, -0.3496, -0.2218, -0.3585, -0.3807, 0.2346};

class ModelGraphsTest : public ReadableGraphsTest {
protected:
    void SetUp() override {
        ReadableGraphsTest::SetUp();
        std::vector<double> wool, tension;
        for (int i = 0; i < 54; ++i) {
            wool.push_back(i < 27 ? 1 : 2);
            tension.push_back((i % 27) / 9 + 1);
        }
        setColumn(1, kAllBreaks);
        setColumn(2, wool);
        setColumn(3, tension);
        setColumn(4, kAir);
        run({"NAME C1 'breaks' C2 'wool' C3 'tension' C4 'AirPass'"});
    }
    static std::size_t cell(std::size_t row) { return row / 9; }
    static std::size_t level(std::size_t row) { return (row % 27) / 9; }
    // The graph kept for window `w` of the run just made (the drawn graphs are kept in order).
    static const DrawnGraph& lastDrawn(std::size_t fromEnd) {
        return mDrawnGraphs()[mDrawnGraphs().size() - 1 - fromEnd];
    }
    static std::vector<std::string> texts(const DrawnGraph& g) {
        std::vector<std::string> out;
        for (const GraphRecord& r : g.records)
            if (!r.text.empty())
                out.push_back(r.text);
        return out;
    }
};

// Each command's residuals against its fits: the fits are R's cell (or level) means and the
// residuals the data less them, in the graph's kept values and in the points drawn.
TEST_F(ModelGraphsTest, ResidualsVersusFitsOfTheAnalysesOfVarianceAgreeWithR) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool byTension;
    };
    const Case cases[] = {
        {"anova",
         {"ANOVA C1 = C2|C3;", "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER;", "GVARIABLES C3."},
         false},
        {"glm", {"GLM C1 = C2|C3;", "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER;", "GVARIABLES C3."}, false},
        {"twoway",
         {"TWOWAY C1 C2 C3;", "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER;", "GVARIABLES C2."},
         false},
        {"oneway",
         {"ONEWAY C1 C3;", "GDOTPLOT;", "GBOXPLOT;", "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER;",
          "GVARIABLES C2."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mClearResidualGraphs();
        const auto windows = drawn(c.name, c.lines);
        EXPECT_EQ(windows.size(), c.byTension ? 7u : 5u);
        ASSERT_EQ(mResidualGraphs().size(), 5u);
        const ResidualGraph& fits = mResidualGraphs()[2];
        ASSERT_EQ(fits.request.graph, RESIDUAL_VS_FITS);
        ASSERT_EQ(fits.against.size(), kAllBreaks.size());
        ASSERT_EQ(fits.residuals.size(), kAllBreaks.size());
        for (std::size_t r = 0; r < kAllBreaks.size(); ++r) {
            const double fit = c.byTension ? kTensionMeans[level(r)] : kCellMeans[cell(r)];
            EXPECT_NEAR(fits.against[r], fit, 1e-5) << r;
            EXPECT_NEAR(fits.residuals[r], kAllBreaks[r] - fit, 1e-5) << r;
        }
        // the points drawn against the fits are the residuals, under the graph's own texts
        const DrawnGraph& versusFits = lastDrawn(2);
        ASSERT_EQ(versusFits.data.size(), kAllBreaks.size());
        for (std::size_t r = 0; r < kAllBreaks.size(); ++r)
            EXPECT_NEAR(versusFits.data[r], fits.residuals[r], 1e-12) << r;
        const std::vector<std::string> words = texts(versusFits);
        EXPECT_NE(std::find(words.begin(), words.end(), "Residuals Versus the Fitted Values"), words.end());
        EXPECT_NE(std::find(words.begin(), words.end(), "(response is breaks)"), words.end());
        EXPECT_NE(tree(windows[windows.size() - 3]).find("\"Fitted Value\""), std::string::npos);
        // the graphs before scale from their own data: nothing set the histogram's limits
        EXPECT_EQ(lastDrawn(4).state.xMinimum, kMissingValue);
    }
}

TEST_F(ModelGraphsTest, GlmPlotsStandardizedResidualsOfRType2) {
    const auto windows = drawn("glm_rtype2", {"GLM C1 = C2|C3;", "GFITS;", "RTYPE 2."});
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(mResidualGraphs().size(), 1u);
    const ResidualGraph& g = mResidualGraphs()[0];
    EXPECT_EQ(g.request.residualType, 2);
    ASSERT_GE(g.residuals.size(), kStandardized.size());
    for (std::size_t r = 0; r < kStandardized.size(); ++r)
        EXPECT_NEAR(g.residuals[r], kStandardized[r], 1e-5) << r;
    const std::string all = tree(windows[0]);
    EXPECT_NE(all.find("\"Standardized Residual\""), std::string::npos) << all;
}

TEST_F(ModelGraphsTest, ArimaGraphsAreDrawnWithTheirLinesAndLeaveNoScaleBehind) {
    const auto windows = drawn("arima", {"ARIMA 1 1 0 C4;", "FORECAST 12;", "GSERIES;", "GACF;", "GPACF;",
                                         "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER."});
    ASSERT_EQ(windows.size(), 7u);
    // the series joined by its line, the autocorrelations as spikes from 0
    EXPECT_NE(tree(windows[0]).find("Connect1"), std::string::npos);
    for (std::size_t w : {windows[1], windows[2]})
        EXPECT_NE(tree(w).find("Project1"), std::string::npos);
    const auto& graphs = mDrawnGraphs();
    ASSERT_EQ(graphs.size(), 7u);
    EXPECT_EQ(graphs[0].data, kAir);
    for (const auto& [index, expected] : {std::pair{1, &kAcf}, std::pair{2, &kPacf}}) {
        const std::vector<double>& got = graphs[static_cast<std::size_t>(index)].data;
        ASSERT_EQ(got.size(), expected->size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], (*expected)[k], 2e-4) << index << " lag " << k + 1;
    }
    // the residual graphs after them set no limits of their own and keep none of the ARIMA
    // graphs': the histogram's bars and the order plot's points are all inside their frames
    for (std::size_t g = 3; g < 7; ++g) {
        EXPECT_EQ(graphs[g].state.xMinimum, kMissingValue) << g;
        EXPECT_EQ(graphs[g].state.yMaximum, kMissingValue) << g;
    }
    // and so do the next command's graphs
    run({"UNSTACK C1 C11 C12 C13;", "SUBSCRIPTS C3."});
    drawn("aovoneway_after_arima", {"AOVONEWAY C11-C13;", "GBOXPLOT."});
    EXPECT_EQ(mDrawnGraphs().back().state.xMinimum, kMissingValue);
}

// HairEyeColor summed over sex (rows Black, Brown, Red, Blond hair; columns Brown, Blue, Hazel,
// Green eyes), and R's principal coordinates on the first two components from the singular value
// decomposition of its standardized residuals (a component's sign is arbitrary).
const double kColumnPrincipal[4][2] = {
    {-0.492158, 0.088322}, {0.547414, 0.082954}, {-0.212597, -0.167391}, {0.161753, -0.339040}};
const double kRowPrincipal[4][2] = {
    {-0.504562, 0.214820}, {-0.148253, -0.032666}, {-0.129523, -0.319642}, {0.835348, 0.069579}};

// The symmetric plot: the columns and the rows in one frame under one title, at R's coordinates,
// each point named.
TEST_F(ModelGraphsTest, CorrespondencePlotShowsBothSetsAtRsCoordinatesWithTheirNames) {
    setColumn(21, {68, 119, 26, 7});
    setColumn(22, {20, 84, 17, 94});
    setColumn(23, {15, 54, 14, 10});
    setColumn(24, {5, 29, 14, 16});
    setColumn(27, {1, 2, 3, 4});
    run({"CODE (1) 'Black' (2) 'Brown' (3) 'Red' (4) 'Blond' C27 C25",
         "CODE (1) 'Brown' (2) 'Blue' (3) 'Hazel' (4) 'Green' C27 C26"});
    const auto windows =
        drawn("ca_symmetric", {"CA C21-C24;", "CONTINGENCY;", "RNAMES C25;", "CNAMES C26;", "SPLOT."});
    ASSERT_EQ(windows.size(), 1u);
    const DrawnGraph& g = mDrawnGraphs().back();
    // the columns are the graph's own points: component 2 up
    ASSERT_EQ(g.data.size(), 4u);
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_NEAR(std::fabs(g.data[j]), std::fabs(kColumnPrincipal[j][1]), 1e-5) << j;
    // the rows are drawn in the same frame: their x values, then their y values
    std::vector<double> rows;
    for (const GraphRecord& r : g.records)
        if (r.code == GREC_SYMBOLS)
            rows = r.values;
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(std::fabs(rows[j]), std::fabs(kRowPrincipal[j][0]), 1e-5) << j;
        EXPECT_NEAR(std::fabs(rows[4 + j]), std::fabs(kRowPrincipal[j][1]), 1e-5) << j;
    }
    const std::string all = tree(windows[0]);
    for (const char* name : {"\"Black\"", "\"Red\"", "\"Blond\"", "\"Blue\"", "\"Hazel\"", "\"Green\"",
                             "\"Component  1\"", "\"Component  2\""})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_NE(all.find("Symmetric Plot"), std::string::npos);
    EXPECT_EQ(occurrences(all, "\"Brown\""), 2u); // a hair colour and an eye colour
    // one frame: the second set brings no axes of its own
    EXPECT_EQ(all.find("\"C20"), std::string::npos);
}

// The dendrogram of 32 observations names every leaf (none left out for want of room), and its
// similarity axis shows R's levels: 100 (1 - h t / 3 / dmax) for the last single-linkage merge
// height h of hclust over the standardized columns and their largest distance dmax.
TEST_F(ModelGraphsTest, DendrogramNamesEveryObservationAndShowsRsLevels) {
    setColumn(11, kMpg);
    setColumn(12, kDisp);
    for (const char* number : {"1", "3"}) {
        SCOPED_TRACE(number);
        const auto windows =
            drawn(std::string("dendrogram_") + number,
                  {"CLUOBS C11 C12;", "STANDARDIZE;", std::string("NUMBER ") + number + ";", "DENDROGRAM."});
        ASSERT_EQ(windows.size(), 1u);
        const std::string ticks =
            host::gfx::dumpTree(mGraphWindows()[windows[0]].path + "/Figure1/Object/Frame/Tick");
        for (int leaf = 1; leaf <= 32; ++leaf)
            EXPECT_EQ(occurrences(ticks, "\"" + std::to_string(leaf) + "\""), 1u) << leaf;
        for (const char* level : {"\"85.56\"", "\"90.37\"", "\"95.19\"", "\"100.00\""})
            EXPECT_NE(ticks.find(level), std::string::npos) << level;
    }
}

// R: the first two principal-component loadings of mtcars' mpg, disp, hp, wt and qsec
// (eigenvectors of the correlation matrix times the square roots of their eigenvalues; a factor's
// sign is arbitrary).
const double kLoadings[5][2] = {{0.930972, -0.175670},
                                {-0.942280, 0.167447},
                                {-0.912585, -0.275208},
                                {-0.871067, 0.454599},
                                {0.592160, 0.787222}};

// FACTOR's loading plot: one point per variable at R's loadings, each named by its column.
TEST_F(ModelGraphsTest, LoadingPlotNamesEachVariableAtRsLoadings) {
    setColumn(11, kMpg);
    setColumn(12, kDisp);
    setColumn(13, {110, 110, 93, 110, 175, 105, 245, 62,  95,  123, 123, 180, 180, 180, 205, 215,
                   230, 66,  52, 65,  97,  150, 150, 245, 175, 66,  91,  113, 264, 175, 335, 109});
    setColumn(14, {2.62,  2.875, 2.32,  3.215, 3.44,  3.46,  3.57, 3.19,  3.15,  3.44,  3.44,
                   4.07,  3.73,  3.78,  5.25,  5.424, 5.345, 2.2,  1.615, 1.835, 2.465, 3.52,
                   3.435, 3.84,  3.845, 1.935, 2.14,  1.513, 3.17, 2.77,  3.57,  2.78});
    setColumn(15, {16.46, 17.02, 18.61, 19.44, 17.02, 20.22, 15.84, 20,    22.9, 18.3,  18.9,
                   17.4,  17.6,  18,    17.98, 17.82, 17.42, 19.47, 18.52, 19.9, 20.01, 16.87,
                   17.3,  15.41, 17.05, 18.9,  16.7,  16.9,  14.5,  15.5,  14.6, 18.6});
    run({"NAME C11 'mpg' C12 'disp' C13 'hp' C14 'wt' C15 'qsec'"});
    const auto windows = drawn("factor_loadings", {"FACTOR C11-C15;", "NFACTORS 2;", "GLOADINGS."});
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(mMultivariateGraphs().size(), 1u);
    const MultivariateGraph& g = mMultivariateGraphs()[0];
    ASSERT_EQ(g.x.size(), 5u);
    ASSERT_EQ(g.y.size(), 5u);
    for (std::size_t j = 0; j < 5; ++j) {
        EXPECT_NEAR(std::fabs(g.x[j]), std::fabs(kLoadings[j][0]), 1e-4) << j;
        EXPECT_NEAR(std::fabs(g.y[j]), std::fabs(kLoadings[j][1]), 1e-4) << j;
    }
    EXPECT_EQ(g.labels, (std::vector<std::string>{"mpg", "disp", "hp", "wt", "qsec"}));
    const std::string all = tree(windows[0]);
    for (const char* name :
         {"\"mpg\"", "\"disp\"", "\"hp\"", "\"wt\"", "\"qsec\"", "\"Loading Plot of mpg, ..., qsec\""})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

} // namespace
} // namespace ksxtest
