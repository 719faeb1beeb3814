// Dotplots and boxplots of samples and groups drawn through the engine: the box summary and its
// quartile rule (against R and against DESCRIBE's quartiles), the stacking bins of dots, what
// each request draws (rows, titles, interval marks, the row subset), and golden dumps of the
// segment tree of a one-sample boxplot with its interval, a two-sample dotplot and a one-way
// group boxplot (KSX_UPDATE_GOLDEN=1 rewrites them after a deliberate change; KSX_PICTURES=dir
// also writes each of these graphs there as a PNG picture to look at).
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/types/box_dot_drawers.h"
#include "graph/types/group_plots.h"
#include "graph/types/sample_graph_requests.h"
#include "graph/types/sample_graphs.h"
#include "host/gfx/gfx.h"
#include "stats/basic/basic_session.h"
#include "support/golden.h"
#include "support/missing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class BoxDotGraphsTest : public BasicSessionTest {
protected:
    void SetUp() override {
        BasicSessionTest::SetUp();
        mResetGraphRequests();
    }
    static std::string tree(INT4 window) {
        std::string dump = gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
        if (const char* dir = std::getenv("KSX_PICTURES"))
            mSaveGraphWindow(static_cast<std::size_t>(window), FORMAT_PNG_COLOR,
                             std::string(dir) + "/" + std::to_string(window) + ".png");
        return dump;
    }
    static std::vector<std::string> labels(const DrawnGraph& g, INT4 code) {
        std::vector<std::string> out;
        for (const GraphRecord& r : g.records)
            if (r.code == code)
                out.push_back(r.text);
        return out;
    }
};

TEST_F(BoxDotGraphsTest, BoxSummaryAgainstR) {
    // R: quantile(x, c(.25, .5, .75), type = 6); whiskers are the furthest values within
    // 1.5 IQR of the quartiles, the rest are outliers
    struct Case {
        std::vector<double> x;
        double q1, median, q3, low, high;
        std::vector<double> outliers;
    } cases[] = {
        {{5}, 5, 5, 5, 5, 5, {}},
        {{3, 1}, 1, 2, 3, 1, 3, {}},
        {{1, 2, 3}, 1, 2, 3, 1, 3, {}},
        {{2, 4, 4, 5, 7, 8, 9}, 4, 5, 8, 2, 9, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 40}, 2.75, 5.5, 8.25, 1, 9, {40}},
        {{-30, 10, 11, 12, 13, 14, NA, 60}, 10, 12, 14, 10, 14, {-30, 60}},
        {{4.1, 5.2, 4.8, 5.9, 5.0, 4.4, 5.5, 4.9}, 4.5, 4.95, 5.425, 4.1, 5.9, {}},
    };
    for (const Case& c : cases) {
        const BoxSummary b = mBoxSummary(c.x);
        const std::string context = std::to_string(c.x.size()) + " values";
        EXPECT_DOUBLE_EQ(b.q1, c.q1) << context;
        EXPECT_DOUBLE_EQ(b.median, c.median) << context;
        EXPECT_DOUBLE_EQ(b.q3, c.q3) << context;
        EXPECT_DOUBLE_EQ(b.lowWhisker, c.low) << context;
        EXPECT_DOUBLE_EQ(b.highWhisker, c.high) << context;
        EXPECT_EQ(b.outliers, c.outliers) << context;
    }
    EXPECT_EQ(mBoxSummary({NA, NA}).n, 0);
}

// The quartiles come from the values at their places of the sorted order, found by selection:
// samples of every length up to 60, with ties and outliers, give the summary the full sort
// gives (values at the places, interpolated; outliers ascending).
TEST_F(BoxDotGraphsTest, BoxSummarySelectsWhatTheSortGives) {
    uint64_t state = 5;
    for (std::size_t size = 1; size <= 60; ++size) {
        std::vector<double> x;
        for (std::size_t i = 0; i < size; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const double u = static_cast<double>(state >> 11) / 9007199254740992.0;
            x.push_back(i % 7 == 3 ? 50.0 * u - 25.0 : std::floor(u * 8)); // ties and far values
        }
        std::vector<double> sorted = x;
        std::sort(sorted.begin(), sorted.end());
        const double n = static_cast<double>(size);
        auto at = [&](double p) {
            p = std::clamp(p, 1.0, n);
            const auto i = static_cast<std::size_t>(std::floor(p));
            const double f = p - std::floor(p);
            return i < size && f > 0 ? sorted[i - 1] + f * (sorted[i] - sorted[i - 1]) : sorted[i - 1];
        };
        const BoxSummary b = mBoxSummary(x);
        const std::string context = std::to_string(size) + " values";
        EXPECT_EQ(b.q1, at((n + 1) / 4)) << context;
        EXPECT_EQ(b.median, at((n + 1) / 2)) << context;
        EXPECT_EQ(b.q3, at(3 * (n + 1) / 4)) << context;
        const double reach = 1.5 * (b.q3 - b.q1);
        std::vector<double> outliers;
        for (const double v : sorted)
            if (v < b.q1 - reach || v > b.q3 + reach)
                outliers.push_back(v);
        EXPECT_EQ(b.outliers, outliers) << context;
    }
}

TEST_F(BoxDotGraphsTest, BoxQuartilesAreThoseOfDescribe) {
    setColumn(1, {2.7, 1.2, 9.4, 3.3, 5.1, 4.8, 0.6, 7.7, 6.2, 3.9, 8.8});
    const std::string text = joined(run({"DESCRIBE C1"}));
    const BoxSummary b = mBoxSummary({2.7, 1.2, 9.4, 3.3, 5.1, 4.8, 0.6, 7.7, 6.2, 3.9, 8.8});
    // DESCRIBE prints Q1 2.700 and Q3 7.700 for these eleven values
    EXPECT_NE(text.find("2.700"), std::string::npos) << text;
    EXPECT_NE(text.find("7.700"), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(b.q1, 2.7);
    EXPECT_DOUBLE_EQ(b.q3, 7.7);
    EXPECT_DOUBLE_EQ(b.median, 4.8);
}

TEST_F(BoxDotGraphsTest, DotsStackOnTheNearestBin) {
    const std::vector<DotBin> bins = mDotBins({1.0, 1.04, 0.96, 2.0, NA, 2.26, 0.0}, 0.0, 0.1);
    const std::vector<DotBin> expected = {{0.0, 1}, {1.0, 3}, {2.0, 1}, {2.3, 1}};
    ASSERT_EQ(bins.size(), expected.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
        EXPECT_NEAR(bins[i].centre, expected[i].centre, 1e-12) << i;
        EXPECT_EQ(bins[i].count, expected[i].count) << i;
    }
}

TEST_F(BoxDotGraphsTest, OneSampleBoxplotWithInterval) {
    setColumn(1, {4.1, 5.2, 4.8, 5.9, 5.0, 4.4, 5.5, 4.9});
    const INT4 columns[] = {1};
    mRequestOneSampleDotBoxplot(ONE_SAMPLE_T_INTERVAL_BOXPLOT, 95, 0, 0, 1, columns, 0, g_CellStore);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    const DrawnGraph& g = mDrawnGraphs()[0];
    EXPECT_EQ(g.drawer, DRAWER_BOXPLOT);
    EXPECT_EQ(g.requestText, "t Boxplot of C1");
    EXPECT_EQ(labels(g, GREC_TEXT),
              (std::vector<std::string>{"Boxplot of C1", "(with 95% t-confidence interval for the mean)"}));
    EXPECT_EQ(labels(g, GREC_LABEL), (std::vector<std::string>{"[", "]", "X", "_"}));
    expectGolden("boxplot_one_sample_interval.txt", tree(0));
}

TEST_F(BoxDotGraphsTest, OneSampleKindsAndAlternatives) {
    setColumn(1, {4.1, 5.2, 4.8, 5.9, 5.0, 4.4, 5.5, 4.9});
    const INT4 columns[] = {1};
    struct Case {
        INT4 kind, alternative;
        double percent;
        std::string title;
        std::vector<std::string> labels;
    } cases[] = {
        {ONE_SAMPLE_T_TEST_DOTPLOT,
         0,
         90,
         "(with Ho and 90% t-confidence interval for the mean)",
         {"[", "]", "X", "_", "Ho"}},
        {ONE_SAMPLE_Z_TEST_BOXPLOT,
         -1,
         97.5,
         "(with Ho and 97.5% Z-confidence bound for the mean, and sigma = 2.0000)",
         {"]", "X", "_", "Ho"}},
        {ONE_SAMPLE_Z_INTERVAL_DOTPLOT,
         1,
         95,
         "(with 95% Z-confidence bound for the mean, and sigma = 2.0000)",
         {"[", "X", "_"}},
    };
    for (const Case& c : cases) {
        mResetGraphRequests();
        mRequestOneSampleDotBoxplot(c.kind, c.percent, 5, 2, 1, columns, c.alternative, g_CellStore);
        ASSERT_EQ(mDrawnGraphs().size(), 1u) << c.kind;
        const DrawnGraph& g = mDrawnGraphs()[0];
        EXPECT_EQ(g.drawer, c.kind % 2 == 1 ? DRAWER_DOTPLOT : DRAWER_BOXPLOT) << c.kind;
        EXPECT_EQ(labels(g, GREC_TEXT).at(1), c.title) << c.kind;
        EXPECT_EQ(labels(g, GREC_LABEL), c.labels) << c.kind;
    }
}

TEST_F(BoxDotGraphsTest, TwoSampleDotplotHasARowPerSample) {
    setColumn(1, {3.1, 2.8, 3.6, 3.3, 2.9, 3.3, 4.0});
    setColumn(2, {4.2, 3.9, NA, 4.6, 4.4, 3.8});
    const INT4 columns[] = {1, 2};
    mRequestTwoSampleDotplot(TWO_SAMPLE_FORM_COLUMNS, 2, columns, g_CellStore);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    const DrawnGraph& g = mDrawnGraphs()[0];
    EXPECT_EQ(g.drawer, DRAWER_DOTPLOT);
    EXPECT_EQ(labels(g, GREC_TEXT), (std::vector<std::string>{"Dotplot of C1, C2"}));
    EXPECT_EQ(g.data, (std::vector<double>{3.1, 2.8, 3.6, 3.3, 2.9, 3.3, 4.0, 4.2, 3.9, 4.6, 4.4, 3.8}));
    expectGolden("dotplot_two_samples.txt", tree(0));
}

TEST_F(BoxDotGraphsTest, OneWayGroupBoxplot) {
    setColumn(1, {12, 15, 11, 14, 18, 21, 19, 22, 15, 16, 17, 16, 15, 16, 30});
    setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3});
    const INT4 columns[] = {1, 2};
    mPlotGroupBoxplots(GROUP_PLOT_STACKED, 2, columns, g_CellStore);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    EXPECT_EQ(labels(mDrawnGraphs()[0], GREC_TEXT), (std::vector<std::string>{"Boxplot of C1 by C2"}));
    const std::string dump = tree(0);
    // the level 3 outlier 30 is a '*' and each level's mean is marked
    EXPECT_NE(dump.find("marker symbol: *"), std::string::npos);
    EXPECT_NE(dump.find("marker symbol: (X)"), std::string::npos);
    expectGolden("boxplot_oneway_groups.txt", dump);
}

TEST_F(BoxDotGraphsTest, RowsHonourTheSubsetAndTheGroups) {
    setColumn(1, {1, 7, 2, 8, 100, NA});
    setColumn(2, {5, 6, 5, 6, 5, 6});
    excludeRows(6, {5});
    const INT4 columns[] = {1};
    for (const INT4 kind : {SAMPLE_DOTPLOT, SAMPLE_BOXPLOT}) {
        mResetGraphRequests();
        mPlotSampleDotBox(1, columns, 0, kind, g_CellStore);
        ASSERT_EQ(mDrawnGraphs().size(), 1u);
        EXPECT_EQ(mDrawnGraphs()[0].data, (std::vector<double>{1, 7, 2, 8})) << kind;
    }
    // by the levels of C2: one graph per column, the values in level order
    mResetGraphRequests();
    const INT4 two[] = {1, 1};
    mPlotSampleDotBox(2, two, 2, SAMPLE_DOTPLOT, g_CellStore);
    ASSERT_EQ(mDrawnGraphs().size(), 2u);
    EXPECT_EQ(mDrawnGraphs()[0].data, (std::vector<double>{1, 2, 7, 8}));
    EXPECT_EQ(labels(mDrawnGraphs()[0], GREC_TEXT), (std::vector<std::string>{"Dotplot of C1 by C2"}));
    EXPECT_EQ(mDrawnGraphs()[0].requestText, "Dotplot of C1, C1 by C2");
    // a column without values draws nothing
    mResetGraphRequests();
    setColumn(3, {NA, NA});
    const INT4 empty[] = {3};
    mPlotSampleDotBox(1, empty, 0, SAMPLE_BOXPLOT, g_CellStore);
    EXPECT_TRUE(mDrawnGraphs().empty());
    EXPECT_EQ(mGetErrorCount(), 0);
}

} // namespace
} // namespace ksxtest
