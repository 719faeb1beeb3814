// The optimization plot's picture in its graph window: a factor of a few levels shows its
// predictions as points, a factorial plot lists its covariates three to a line in rows of their
// own below the responses (and the graph window scrolls over those rows too), and a locked
// blend component's line is drawn as one that cannot be moved.
#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "doe/optimizer/mr_opt_plot.h"
#include "graph/kit/graph_windows.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "support/mixture_terms.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace {

struct PictureItem {
    std::string kind, text;
    std::vector<gfx::Point> points;
};

// What the newest graph window's optimization plot holds.
struct PlotPictureParts {
    // The part of the newest window's plot ("xlabels", "plot", "plot/covariates").
    static std::string part(const std::string& name) {
        std::string found;
        gfx::beginSegmentSearch(mGraphWindows().back().path + "/.../optiplot");
        gfx::findSegment(found);
        gfx::endSegmentSearch();
        return found + "/" + name;
    }
    // What the segments matching `pattern` hold, of the kinds asked.
    static std::vector<PictureItem> contents(const std::string& pattern, const char* kinds) {
        std::vector<PictureItem> out;
        gfx::beginContentsSearch(pattern, kinds);
        gfx::ContentsItem item;
        while (gfx::findContents(item))
            if (const auto geometry = gfx::showGeometry(item.key))
                out.push_back(
                    {item.kind, geometry->text, {geometry->points.begin(), geometry->points.end()}});
        gfx::endContentsSearch();
        return out;
    }
    static std::vector<PictureItem> panels(const char* kinds) { return contents(part("plot") + "/*", kinds); }
    // The colour of the vertical line of a column's panels.
    static std::string lineColour(INT4 column) {
        std::string colour;
        gfx::beginSegmentSearch(part("plot") + "/*");
        std::string path;
        while (gfx::findSegment(path))
            for (const PictureItem& line : contents(path, "lines"))
                if (line.points[0].x == line.points[1].x && line.points[0].x > static_cast<float>(column) &&
                    line.points[0].x < static_cast<float>(column + 1))
                    colour = gfx::showNetAt(path, "color", "lines").value_or("");
        gfx::endSegmentSearch();
        return colour;
    }
};

class OptiPlotPicture : public SessionFixture, protected PlotPictureParts {
protected:
    void TearDown() override {
        g_pCurOptiPlot = nullptr;
        SessionFixture::TearDown();
    }
};

// Two responses on one factor A (100..200) with a centre-point term, so that the models are
// discrete and each curve has the three points low, centre and high; `covariates` covariates
// named Z1, Z2, ... held at 1, 2, ...
CmFactMROptimizer* pictureFactorial(std::size_t covariates) {
    CmMROptimizer::Goals g;
    g.goal = {3, 1};
    g.lower = {0, 0};
    g.target = {30, 2};
    g.upper = {30, 40};
    g.weight = {1, 1};
    g.importance = {1, 1};
    CmDoubles values;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < covariates; ++k) {
        values.push_back(static_cast<double>(k + 1));
        names.push_back("Z" + std::to_string(k + 1));
    }
    // The constant, a small coefficient per covariate, A, the centre point.
    CmDoubles first{10}, second{20};
    first.insert(first.end(), covariates, 0.01);
    second.insert(second.end(), covariates, -0.01);
    first.insert(first.end(), {0.05, 2});
    second.insert(second.end(), {-0.1, -3});
    auto* opt = new CmFactMROptimizer();
    opt->mSetFactorialProblem(g, {CmFactorLevels(CmFactorLevels::NUMERIC, 100, 200)}, 1, true, values,
                              {first, second});
    opt->mSetShown(false, names);
    opt->mInitialize();
    opt->mSearch(false);
    return opt;
}

TEST_F(OptiPlotPicture, AFactorOfThreeLevelsShowsItsPredictionsAsPoints) {
    auto* plot = new CmMROptPlot(pictureFactorial(0));
    mKeepOptiPlot(plot);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    ASSERT_FALSE(mGraphWindows().empty());
    // One panel per response, each with its three points at the low, middle and high of the
    // column, and no curve through them: the only polylines are the panels' frames.
    const std::vector<PictureItem> markers = panels("markers");
    ASSERT_EQ(markers.size(), 6u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(markers[k].points[0].x, 0.05 + 0.45 * static_cast<double>(k), 1e-6) << k;
    for (const PictureItem& line : contents(part("plot"), "polylines"))
        EXPECT_EQ(line.points.size(), 5u);
    EXPECT_TRUE(panels("polylines").empty());
}

// Covariates fill rows of 15 below the responses, five lines of three to a row, the first line
// 0.04 below the top of those rows (row y from 1 up, a response row above them each); the graph
// window's scrolling counts them among the rows.
TEST_F(OptiPlotPicture, CovariatesAreListedInRowsOfTheirOwn) {
    mRegisterOptiPlotExports();
    const auto info = host::findExportAs<void (*)(INT4*, INT4*, INT4*, INT4*)>("mGetOptiPlotInfo");
    ASSERT_TRUE(info);
    struct Case {
        std::size_t covariates;
        INT4 rows;
        std::size_t lines;
        double firstY;
    };
    for (const Case& c : {Case{7, 3, 3, 1.96}, Case{15, 3, 5, 1.96}, Case{16, 4, 6, 2.96}}) {
        SCOPED_TRACE(c.covariates);
        auto* plot = new CmMROptPlot(pictureFactorial(c.covariates));
        mKeepOptiPlot(plot);
        plot->mCreateSettingsList();
        plot->mDraw(true, false);
        g_pCurOptiPlot = plot;
        INT4 visibleColumns = 0, factors = 0, visibleRows = 0, rows = 0;
        info(&visibleColumns, &factors, &visibleRows, &rows);
        EXPECT_EQ(rows, c.rows);
        const std::vector<PictureItem> lines = contents(part("plot/covariates"), "texts");
        ASSERT_EQ(lines.size(), c.lines);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_NEAR(lines[l].points[0].x, 0.05, 1e-6);
            EXPECT_NEAR(lines[l].points[0].y, c.firstY - 0.2 * static_cast<double>(l), 1e-5) << l;
        }
        EXPECT_EQ(lines[0].text, "Z1 = 1.0   Z2 = 2.0   Z3 = 3.0   ");
        EXPECT_EQ(lines.back().text.substr(0, 3), c.covariates == 7    ? "Z7 "
                                                  : c.covariates == 15 ? "Z13"
                                                                       : "Z16");
        // The label of those rows stands where a response's name would.
        bool labelled = false;
        for (const PictureItem& label : contents(part("xlabels"), "texts"))
            labelled = labelled || label.text == "Covariates";
        EXPECT_TRUE(labelled);
    }
}

// A locked component of a blend cannot move: its line is black, not red, and the pointer does
// not drag it; the others' lines stay red.
TEST_F(OptiPlotPicture, ALockedComponentsLineIsHeld) {
    CmMROptimizer::Goals g;
    g.goal = {3, 2};
    g.lower = {5, 8};
    g.target = {12, 10};
    g.upper = {12, 14};
    g.weight = {1, 1};
    g.importance = {1, 1};
    auto* opt = new CmMixMROptimizer();
    opt->mSetMixtureProblem(g, {0.1, 0.0, 0.1}, {0.7, 0.8, 0.8}, kQuadraticTerms,
                            {{8, 12, 6, 4, -2, 3}, {10, 8, 14, 0, 5, -4}}, {});
    opt->mInitialize();
    opt->mSearch(false);
    auto* plot = new CmMixMROptPlot(opt);
    mKeepOptiPlot(plot);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    g_pCurOptiPlot = plot;
    plot->mLockComponent(1);
    EXPECT_EQ(lineColour(1), "index 1");
    EXPECT_NE(lineColour(0), "index 1");
    EXPECT_NE(lineColour(2), "index 1");
    const std::vector<double> before = plot->mGetSetting();
    // A press in the locked column's panels and a drag across it change nothing.
    const INT4 window = mGraphWindows().back().number;
    const double column1 = 0.15 + 0.85 * (1.5 / 3.0); // the page's x of the middle of column 1
    EXPECT_FALSE(mOptiPlotMouse(window, column1, 0.6, 0));
    EXPECT_FALSE(mOptiPlotMouse(window, column1 + 0.1, 0.6, 1));
    mOptiPlotMouse(window, column1 + 0.1, 0.6, 2);
    EXPECT_EQ(plot->mGetSetting(), before);
}

// A component whose range is closed (its bounds are one value) has nowhere to go: its points
// stand in the middle of its panels and its line is held, at the panel's left.
TEST_F(OptiPlotPicture, AColumnOfOneValueHasItsPointsInTheMiddleAndAHeldLine) {
    CmMROptimizer::Goals g;
    g.goal = {3};
    g.lower = {5};
    g.target = {12};
    g.upper = {12};
    g.weight = {1};
    g.importance = {1};
    auto* opt = new CmMixMROptimizer();
    opt->mSetMixtureProblem(g, {0.2, 0.0, 0.1}, {0.2, 0.8, 0.8}, kQuadraticTerms, {{8, 12, 6, 4, -2, 3}}, {});
    opt->mInitialize();
    opt->mSearch(false);
    auto* plot = new CmMixMROptPlot(opt);
    mKeepOptiPlot(plot);
    plot->mCreateSettingsList();
    plot->mDraw(true, false);
    g_pCurOptiPlot = plot;
    bool seen = false;
    for (const PictureItem& curve : panels("polylines"))
        if (curve.points.front().x < 1.0f) {
            seen = true;
            for (const gfx::Point& p : curve.points)
                EXPECT_NEAR(p.x, 0.5, 1e-6);
        }
    EXPECT_TRUE(seen);
    EXPECT_EQ(lineColour(0), "index 1");
    EXPECT_NE(lineColour(2), "index 1");
    const std::vector<double> before = plot->mGetSetting();
    const INT4 window = mGraphWindows().back().number;
    const double column0 = 0.15 + 0.85 * (0.5 / 3.0);
    EXPECT_FALSE(mOptiPlotMouse(window, column0, 0.6, 0));
    EXPECT_FALSE(mOptiPlotMouse(window, column0 + 0.05, 0.6, 1));
    mOptiPlotMouse(window, column0 + 0.05, 0.6, 2);
    EXPECT_EQ(plot->mGetSetting(), before);
}

} // namespace
