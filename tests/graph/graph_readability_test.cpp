// Graphs that statistical and graph commands draw, as a new user meets them on small well-known
// data (rows of R's mtcars): each graph's picture is written among the build's test pictures to be
// looked at, no text in it covers another, runs under a frame line or is cut by the
// picture's edge, and its data lie where the data say.
#include "doe/optimizer/mr_opt_plot.h"
#include "graph/requests/graph_state.h"
#include "graph/surfaces/three_d_plots.h"
#include "host/sys/paths.h"
#include "support/golden.h"
#include "support/readable_graphs.h"
#include "support/shipped_macros.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// mtcars: mpg, cyl, disp, hp, wt, qsec, am (the first 20 cars).
const std::vector<double> kMpg = {21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2,
                                  17.8, 16.4, 17.3, 15.2, 10.4, 10.4, 14.7, 32.4, 30.4, 33.9};
const std::vector<double> kCyl = {6, 6, 4, 6, 8, 6, 8, 4, 4, 6, 6, 8, 8, 8, 8, 8, 8, 4, 4, 4};
const std::vector<double> kDisp = {160,   160,   108,   258,   360, 225, 360, 146.7, 140.8, 167.6,
                                   167.6, 275.8, 275.8, 275.8, 472, 460, 440, 78.7,  75.7,  71.1};
const std::vector<double> kHp = {110, 110, 93,  110, 175, 105, 245, 62, 95, 123,
                                 123, 180, 180, 180, 205, 215, 230, 66, 52, 65};
const std::vector<double> kWt = {2.62, 2.875, 2.32, 3.215, 3.44, 3.46,  3.57,  3.19, 3.15,  3.44,
                                 3.44, 4.07,  3.73, 3.78,  5.25, 5.424, 5.345, 2.2,  1.615, 1.835};

class GraphReadabilityTest : public ReadableGraphsTest {
protected:
    void SetUp() override {
        ReadableGraphsTest::SetUp();
        setColumn(1, kMpg);
        setColumn(2, kCyl);
        setColumn(3, kDisp);
        setColumn(4, kHp);
        setColumn(5, kWt);
        run({"NAME C1 'mpg' C2 'cyl' C3 'disp' C4 'hp' C5 'wt'"});
    }

    // R's npk (N, P and K coded -1 and 1) in C15-C17, named as `names` says, and its yield in
    // C18, named Crop.
    void setNpk(const std::string& names) {
        setColumn(15, {-1, 1, -1, 1, 1, 1, -1, -1, -1, 1, 1, -1, 1, 1, -1, -1, 1, -1, 1, -1, 1, 1, -1, -1});
        setColumn(16, {1, 1, -1, -1, -1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, 1, -1, 1, 1, -1});
        setColumn(17, {1, -1, -1, 1, -1, 1, 1, -1, -1, 1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, 1, -1, 1, -1});
        setColumn(18, {49.5, 62.8, 46.8, 57,   59.8, 58.5, 55.5, 56,   62.8, 55.8, 69.5, 55,
                       62,   48.8, 45.5, 44.2, 52,   51.5, 49.8, 48.8, 57.2, 59,   53.2, 56});
        run({"NAME C15 " + names + " C18 'Crop'"});
    }

    // A three-component mixture (sand, silt, clay) in C21-C23 and its yield in C24.
    void setSoilMixture() {
        setColumn(21, {1, 0, 0, .5, .5, 0, 1 / 3.0, 2 / 3.0, 1 / 6.0, 1 / 6.0, 1, 0, 0, 1 / 3.0});
        setColumn(22, {0, 1, 0, .5, 0, .5, 1 / 3.0, 1 / 6.0, 2 / 3.0, 1 / 6.0, 0, 1, 0, 1 / 3.0});
        run({"LET C23 = 1 - C21 - C22"});
        setColumn(24, {11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11,
                       11.79});
        run({"NAME C21 'Sand' C22 'Silt' C23 'Clay' C24 'Yld'"});
    }
};

TEST_F(GraphReadabilityTest, ScatterPlotWithTitle) {
    drawn("plot", {"PLOT C1*C3;", "TITLE \"Mileage and displacement\"."});
}

// A title or footnote wider than the picture is written smaller, so that it is shown whole,
// wherever it is placed.
TEST_F(GraphReadabilityTest, LongTitlesAndFootnotesAreShownWhole) {
    const std::string source =
        "\"Source: Henderson and Velleman (1981), Building multiple regression models inter\"";
    const std::string title =
        "\"Motor Trend car road tests of 1974, miles per gallon against weight in lbs\"";
    drawn("plot_long_footnote", {"PLOT C1*C5;", "FOOTNOTE " + source + "."});
    drawn("plot_long_title", {"PLOT C1*C5;", "TITLE " + title + ";", "  SIZE 1.4."});
    drawn("plot_long_title_left", {"PLOT C1*C5;", "TITLE " + title + ";", "  SIZE 1.4;", "  LEFT."});
    drawn("plot_long_footnote_right", {"PLOT C1*C5;", "FOOTNOTE " + source + ";", "  RIGHT."});
    drawn("histogram_long_footnote", {"HISTOGRAM C1;", "FOOTNOTE " + source + "."});
}

// Symbols and lines grouped by the same column: the legend lists each level once.
TEST_F(GraphReadabilityTest, SymbolsAndLinesOfTheSameGroupsShareTheirLegend) {
    const auto windows = drawn("plot_groups", {"PLOT C1*C5;", "SYMBOL C2;", "CONNECT C2."});
    ASSERT_EQ(windows.size(), 1u);
    const std::string legend = gfx::dumpTree(mGraphWindows()[windows[0]].path + "/Figure1/region/Legend");
    for (const char* level : {"\"4\"", "\"6\"", "\"8\""})
        EXPECT_EQ(occurrences(legend, level), 1u) << level << "\n" << legend;
    // lines grouped by another column keep entries of their own
    run({"LET C17 = C2 > 5"});
    const auto other = drawn("plot_groups_other", {"PLOT C1*C5;", "SYMBOL C2;", "CONNECT C17."});
    ASSERT_EQ(other.size(), 1u);
    const std::string both = gfx::dumpTree(mGraphWindows()[other[0]].path + "/Figure1/region/Legend");
    EXPECT_NE(both.find("Connect"), std::string::npos) << both;
}

// The smallest and largest x of the polygon and polyline points of a dump ("polygon 5: (x y z)
// ...", in the segment's window, -1 to 1 across the figure).
std::pair<double, double> polylineXRange(const std::string& dump) {
    double low = 1e9, high = -1e9;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.find("polygon") == std::string::npos && line.find("polyline") == std::string::npos)
            continue;
        std::istringstream points(line.substr(line.find(':') + 1));
        for (std::string token; std::getline(points, token, '(');) {
            std::istringstream xyz(token);
            double x = 0;
            if (xyz >> x) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
    return {low, high};
}

// A legend of names too long for the room beside the data region: the region gives it room, so
// that the box stands whole inside the figure, right of the data region, its names whole; the
// 3-D scatter plot's box keeps left of its legend.
TEST_F(GraphReadabilityTest, LongLegendNamesTakeRoomFromTheDataRegion) {
    const std::string coded = joined(
        run({"CODE (4) 'control group of the long study' (6) 'placebo' (8) 'treatment alpha' C2 C17"}));
    ASSERT_EQ(coded.find("* ERROR *"), std::string::npos) << coded;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"legend_longer_names", {"PLOT C1*C5;", "SYMBOL C17."}},
        {"legend_longer_names_3d", {"PLTX C1*C5*C4;", "SYMBOL C17."}},
    };
    for (const Case& c : cases) {
        const auto windows = drawn(c.name, c.lines);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const std::string path = mGraphWindows()[windows[0]].path + "/Figure1/region/";
        const std::string box = gfx::dumpTree(path + "Legend Box");
        const auto [left, right] = polylineXRange(box);
        // the figure's right edge is 1 (its own box line); the legend's border stands inside
        EXPECT_LT(left, right) << c.name << "\n" << box;
        EXPECT_LE(right, 0.991) << c.name << "\n" << box;
        const std::string legend = gfx::dumpTree(path + "Legend");
        EXPECT_NE(legend.find("\"control group of the long study \""), std::string::npos) << c.name << legend;
        if (c.name == std::string("legend_longer_names")) {
            const auto data = polylineXRange(gfx::dumpTree(path + "Data Box"));
            EXPECT_GT(left, data.second) << box;
        }
    }
}

// Group names of the legend end inside the picture: a name too long for the room right of the
// legend's key is written smaller (as iris's "versicolor" is at the default size), with two
// grouping columns as well, and whatever the element that the legend keys; more entries than the
// figure is high stand closer.
TEST_F(GraphReadabilityTest, LegendNamesEndInsideThePicture) {
    const std::string coded = joined(run({"CODE (4) 'setosa' (6) 'versicolor' (8) 'virginica' C2 C16",
                                          "CODE (4) 'four cylinder cars' (6) 'six' (8) 'eight' C2 C17"}));
    ASSERT_EQ(coded.find("* ERROR *"), std::string::npos) << coded;
    setColumn(19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"legend_species", {"PLOT C1*C5;", "SYMBOL C16."}, {"versicolor "}},
        {"legend_connect", {"PLOT C1*C5;", "CONNECT C16."}, {"versicolor "}},
        {"legend_long_name", {"PLOT C1*C5;", "SYMBOL C17."}, {"four cylinder cars "}},
        {"legend_two_columns", {"PLOT C1*C5;", "SYMBOL C16 C2."}, {"versicolor "}},
        {"legend_chart", {"CHART C1*C2;", "CLUSTER C16."}, {"versicolor "}},
        // twenty levels (a car's row) stand closer, so that the last ends above the bottom
        {"legend_many_levels", {"PLOT C5*C4;", "SYMBOL C19."}, {"1", "20"}},
    };
    for (const Case& c : cases) {
        const auto windows = drawn(c.name, c.lines);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const std::string legend = gfx::dumpTree(mGraphWindows()[windows[0]].path + "/Figure1/region/Legend");
        for (const std::string& text : c.texts)
            EXPECT_NE(legend.find("\"" + text + "\""), std::string::npos) << c.name << "\n" << legend;
    }
}

TEST_F(GraphReadabilityTest, RegressionResidualGraphsAreDrawnAndReadable) {
    const auto windows = drawn("regress_residuals", {"REGRESS C1 2 C4 C5;", "GHISTOGRAM;", "GNORMAL;",
                                                     "GFITS;", "GORDER;", "GVARS C4."});
    EXPECT_EQ(windows.size(), 5u);
}

TEST_F(GraphReadabilityTest, DescribeGraphs) {
    const auto windows =
        drawn("describe", {"DESCRIBE C1;", "BY C2;", "GHISTOGRAM;", "GNHIST;", "GDOTPLOT;", "GBOXPLOT."});
    // a histogram, a histogram with its normal curve and a dotplot for each of the three levels,
    // and one boxplot of the levels
    EXPECT_EQ(windows.size(), 8u);
}

// Groups named by a text column keep their whole names on the axis.
TEST_F(GraphReadabilityTest, BoxplotGroupsKeepTheirNames) {
    const std::string coded = joined(run({"CODE (4) 'Four cyl.' (6) 'Six cyl.' (8) 'Eight cyl.' C2 C16"}));
    ASSERT_EQ(coded.find("* ERROR *"), std::string::npos) << coded;
    for (const auto& lines : {std::vector<std::string>{"BOXPLOT C1*C16"},
                              std::vector<std::string>{"DESCRIBE C1;", "BY C16;", "GBOXPLOT."}}) {
        const auto windows = drawn("boxplot_names_" + lines.front().substr(0, 4), lines);
        ASSERT_FALSE(windows.empty());
        const std::string all = tree(windows.back());
        for (const char* name : {"\"Four cyl.\"", "\"Six cyl.\"", "\"Eight cyl.\""})
            EXPECT_NE(all.find(name), std::string::npos) << lines.front() << ": " << name;
    }
}

// Long group names beside or under the boxes and dots are shown whole: the frame makes room for
// them (up to a share of the picture, past that they shrink), and they neither run past the
// picture's edge nor into each other. The statistical commands' graphs have a data region of their
// own, which gives way as BOXPLOT's does; so does CHART's.
TEST_F(GraphReadabilityTest, LongGroupNamesAreShownWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"boxplot", {"BOXPLOT C1*C16"}},
        {"boxplot_transposed", {"BOXPLOT C1*C16;", "TRANSPOSE."}},
        {"chart", {"CHART C1*C16"}},
        {"chart_transposed", {"CHART C1*C16;", "TRANSPOSE."}},
        {"describe_box", {"DESCRIBE C1;", "BY C16;", "GBOXPLOT."}},
        {"describe_dot", {"DESCRIBE C1;", "BY C16;", "GDOTPLOT."}},
        {"oneway_box", {"ONEWAY C1 C16;", "GBOXPLOT."}},
        {"oneway_dot", {"ONEWAY C1 C16;", "GDOTPLOT."}},
    };
    for (const std::size_t length : {8u, 20u, 40u}) {
        // three names of that length that differ in their first word
        std::vector<std::string> names;
        for (const char* first : {"Four", "Six", "Eight"}) {
            std::string name = std::string(first) + " cylinder cars of the first test";
            name.resize(length, 'x');
            if (name.back() == ' ')
                name.back() = 's';
            names.push_back(name);
        }
        const std::string coded =
            joined(run({"CODE (4) '" + names[0] + "' (6) '" + names[1] + "' (8) '" + names[2] + "' C2 C16"}));
        ASSERT_EQ(coded.find("* ERROR *"), std::string::npos) << coded;
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + "_long_names_" + std::to_string(length);
            const auto windows = drawn(name, c.lines);
            ASSERT_FALSE(windows.empty()) << name;
            const std::string all = tree(windows.back());
            for (const std::string& n : names)
                EXPECT_NE(all.find("\"" + n + "\""), std::string::npos) << name << ": " << n;
        }
    }
}

// A box plot's outlier standing exactly at the end of the scale a MAXIMUM gives is drawn whole:
// its black pixels are those drawn without data clipping, where nothing cuts the mark (the frame's
// blue line may fall on other pixels when nothing clips it). A value past
// the end is not drawn at all. (mpg's largest value, 33.9, is an outlier.)
TEST_F(GraphReadabilityTest, BoxplotOutlierAtTheScaleEndIsDrawnWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> lines; // the graph, its last subcommand without its end
        bool upright;                   // the values go up the picture (else to the right)
        bool drawn;                     // the outlier drawn
    };
    const std::vector<Case> cases = {
        {"upright_at_max", {"BOXPLOT C1;", "MAXIMUM 2 33.9"}, true, true},
        {"upright_past_max", {"BOXPLOT C1;", "MAXIMUM 2 33.5"}, true, false},
    };
    const auto picture = [](std::size_t window) {
        return gfx::renderToRaster(mGraphWindows()[window].path, 800, 600);
    };
    const auto black = [](const host::raster::Rgb& p) { return p.r < 100 && p.g < 100 && p.b < 100; };
    for (const Case& c : cases) {
        std::vector<std::string> clipped = c.lines, whole = c.lines;
        clipped.back() += ".";
        whole.back() += ";";
        whole.insert(whole.end(), {"DATA;", "NOCLIP."});
        const auto windows = drawn("boxplot_outlier_" + std::string(c.name), clipped);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const bool outliers = tree(windows.back()).find("Outliers") != std::string::npos;
        EXPECT_EQ(outliers, c.drawn) << c.name;
        if (!c.drawn)
            continue;
        const auto unclipped = drawn("boxplot_outlier_" + std::string(c.name) + "_noclip", whole);
        ASSERT_EQ(unclipped.size(), 1u) << c.name;
        const host::raster::Raster a = picture(windows.back()), b = picture(unclipped.back());
        // the mark: the black pixel farthest along the values' axis in the unclipped picture
        int mx = -1, my = -1;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (black(b.pixel(x, y)) && (mx < 0 || (c.upright ? y < my : x > mx))) {
                    mx = x;
                    my = y;
                }
        ASSERT_GE(mx, 0) << c.name;
        int differ = 0;
        for (int y = my - 20; y <= my + 20; ++y)
            for (int x = mx - 20; x <= mx + 20; ++x)
                differ += black(a.pixel(x, y)) == black(b.pixel(x, y)) ? 0 : 1;
        EXPECT_EQ(differ, 0) << c.name << ": the outlier's mark is cut by the data region";
    }
}

TEST_F(GraphReadabilityTest, DescribeBoxplotOfOneColumn) {
    drawn("describe_box", {"DESCRIBE C1;", "GBOXPLOT."});
}

TEST_F(GraphReadabilityTest, ContourLinesAndBands) {
    std::vector<double> x, y, z;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i) {
            x.push_back(i);
            y.push_back(j);
            z.push_back(std::sin(i / 3.0) + std::cos(j / 4.0));
        }
    setColumn(11, x);
    setColumn(12, y);
    setColumn(13, z);
    drawn("contour_lines", {"CONTOUR C13*C12*C11"});
    drawn("contour_bands", {"CONTOUR C13*C12*C11;", "AREA."});
}

TEST_F(GraphReadabilityTest, ControlCharts) {
    // an individuals chart whose point 15 fails test 1 (beyond three sigmas)
    std::vector<double> x = {28,   27.5, 28.4, 27.9, 28.2, 28.6, 27.7, 28.1, 28.3, 27.8,
                             28.0, 28.5, 27.6, 28.2, 31.5, 28.1, 27.9, 28.4, 28.0, 28.3};
    setColumn(11, x);
    drawn("ichart_tests", {"ICHART C11;", "TEST 1."});
    drawn("ichart_boxcox", {"ICHART C11;", "BOXCOX 0.5."});
    // two historical stages: each stage's value stands above the frame, clear of its top line
    std::vector<double> stage(20, 1);
    std::fill(stage.begin() + 10, stage.end(), 2);
    setColumn(12, stage);
    drawn("ichart_stages", {"ICHART C11;", "HPROCESS C12."});
    drawn("xbar_stages", {"XBARCHART C11 2;", "HPROCESS C12;", "TEST 1."});
}

// The distribution analysis' plots of mileage (a time axis of less than two decades, held at the
// data's ends): the statistics table beside the frame stands clear of the data and its labels
// clear of their values, on the log scale of the probability plot as on the survival plot.
// The rows of a life data plot's statistics table, one under another, stand apart: a blank of at
// least three tenths of a row's height between them, the rows of a pair (Median and IQR) too.
void expectTableRowsApart(std::size_t window, const std::vector<std::string>& labels) {
    const std::string& path = mGraphWindows()[window].path;
    const gfx::PixelSize size = gfx::driverWindowSize(path);
    const std::vector<gfx::TextBox> texts = gfx::renderedTextBoxes(path, size.width, size.height);
    const gfx::TextBox* above = nullptr;
    for (const std::string& label : labels) {
        const auto at =
            std::find_if(texts.begin(), texts.end(), [&](const gfx::TextBox& b) { return b.text == label; });
        ASSERT_NE(at, texts.end()) << label;
        if (above != nullptr) {
            const double top = *std::min_element(at->y, at->y + 4);
            const double bottom = *std::max_element(above->y, above->y + 4);
            const double height = bottom - *std::min_element(above->y, above->y + 4);
            EXPECT_GE(top - bottom, 0.3 * height) << above->text << " / " << label;
        }
        above = &*at;
    }
}

TEST_F(GraphReadabilityTest, LifeDataPlotsKeepTheirTableBesideTheFrame) {
    drawn("ltes_probability", {"LTES C1;", "PPLOT."});
    const auto survival = drawn("ltes_survival", {"LTES C1;", "SPLOT."});
    ASSERT_EQ(survival.size(), 1u);
    expectTableRowsApart(survival[0], {"Shape", "Scale", "MTTF", "StDev", "Median", "IQR"});
    // the nonparametric survival plot of KM
    const auto km = drawn("ltes_km_survival", {"LTES C1;", "KM;", "SPLOT."});
    ASSERT_EQ(km.size(), 2u);
    expectTableRowsApart(km[1], {"MTTF", "Median", "IQR"});
}

// The Response Optimizer's plot of two factors and two responses, as its window is sized: in
// the window it opens in, one as narrow as it is tall and one taller than wide, each factor's
// values stay inside its column and clear of the next one's (the texts are sized by the window's
// height, the columns by its width).
TEST_F(GraphReadabilityTest, OptimizerPlotKeepsItsTextsInTheirColumnsAtEverySize) {
    setColumn(11, {-1, -1, 1, 1, 0, 0, 0, -1, 1});
    setColumn(12, {-1, 1, -1, 1, 0, -1, 1, 0, 0});
    setColumn(13, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    setColumn(14, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // each response's quadratic model over the factors C11 and C12, in the layout MROPTIMIZE reads
    setColumn(16, {2, 0, 0, 11, 12, 9.87, 0.6, -0.4, -1, -1, 0});
    setColumn(17, {2, 0, 0, 11, 12, 5, 1, 0.5, 0.4, 0.3, 0.2});
    run({"NAME C11 'Temp' C12 'Time' C13 'Yield' C14 'Cost'"});
    const auto windows = drawn("optimizer", {"MROPTIMIZE 'Yield' 'Cost';", "  QUADRATICS C16 C17;",
                                             "  GOAL 3 1;", "  MINACCEPT 8 2;", "  TARGET 10 3;",
                                             "  MAXACCEPT 10 8;", "  IMPORTANCE 2 1;", "  OPTIPLOT."});
    ASSERT_EQ(windows.size(), 1u);
    const GraphWindowRecord& window = mGraphWindows()[windows[0]];
    struct Size {
        const char* name;
        int width, height;
    };
    for (const Size& size : {Size{"optimizer_opened", 373, 264}, Size{"optimizer_square", 400, 400},
                             Size{"optimizer_tall", 260, 540}}) {
        // as the window shown at that size asks for its picture
        host::gfx::setDriverWindowSize(window.path, {size.width, size.height});
        mOptiPlotWindowResized(window.number);
        looked(windows[0], size.name);
    }
}

// The Response Optimizer's plot after a graph that left a blue fill current: its page starts from
// a graph's first attributes (a white figure), not from that fill, which hatched the whole page
// behind its texts and curves.
TEST_F(GraphReadabilityTest, OptimizerPlotAfterAHatchedGraphHasAPlainPage) {
    setColumn(11, {-1, -1, 1, 1, 0, 0, 0, -1, 1});
    setColumn(12, {-1, 1, -1, 1, 0, -1, 1, 0, 0});
    setColumn(13, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    setColumn(16, {2, 0, 0, 11, 12, 9.87, 0.6, -0.4, -1, -1, 0});
    run({"NAME C11 'Temp' C12 'Time' C13 'Yield'"});
    // what an effects plot's last symbols leave current
    g_GraphDraw.current.fillColor = 4;
    const auto windows =
        drawn("optimizer_after_hatch", {"MROPTIMIZE 'Yield';", "  QUADRATICS C16;", "  GOAL 3;",
                                        "  MINACCEPT 8;", "  TARGET 10;", "  MAXACCEPT 10;", "  OPTIPLOT."});
    ASSERT_EQ(windows.size(), 1u);
    const std::string picture = tree(windows[0]);
    EXPECT_EQ(picture.find("face pattern: /"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("faces=index 4"), std::string::npos) << picture;
}

// The caption of a time series plot's time scale stands left of the scale's first label, however
// wide that label is: dates of a stamp column (the first of them, centred on the first tick, reach
// left of the frame), and the months and years of a calendar.
TEST_F(GraphReadabilityTest, TimeScaleCaptionKeepsClearOfItsLabels) {
    run({"DSET C12;", "DSTART '5/1/1973';", "DEND '5/20/1973';", "DAY 1."});
    drawn("ts_stamp_dates", {"TSPLOT C1;", "STAMP C12."});
    drawn("ts_calendar", {"TSPLOT C1;", "CALENDAR;", "MONTH 11;", "YEAR 1999."});
    // A stamp column's name, the caption, stands a blank of at least a text's height before the
    // first date on its line, so that "Visit" and "1/15/2024" do not read as one text.
    run({"DSET C13;", "DSTART '1/15/2024';", "DEND '2/3/2024';", "DAY 1.", "NAME C13 'Visit'"});
    const auto windows = drawn("ts_stamp_caption", {"TSPLOT C1;", "STAMP C13."});
    ASSERT_EQ(windows.size(), 1u);
    const std::string& path = mGraphWindows()[windows[0]].path;
    const gfx::PixelSize size = gfx::driverWindowSize(path);
    const std::vector<gfx::TextBox> texts = gfx::renderedTextBoxes(path, size.width, size.height);
    const auto box = [&](const std::string& text) {
        const auto at =
            std::find_if(texts.begin(), texts.end(), [&](const gfx::TextBox& b) { return b.text == text; });
        return at == texts.end() ? nullptr : &*at;
    };
    const gfx::TextBox* caption = box("Visit");
    const gfx::TextBox* first = box("1/15/2024");
    ASSERT_TRUE(caption != nullptr && first != nullptr);
    const double captionRight = *std::max_element(caption->x, caption->x + 4);
    const double labelLeft = *std::min_element(first->x, first->x + 4);
    const double height =
        *std::max_element(first->y, first->y + 4) - *std::min_element(first->y, first->y + 4);
    EXPECT_GE(labelLeft - captionRight, height);
    // on the labels' line
    EXPECT_NEAR(caption->y[0], first->y[0], 0.25 * height);
}

// Data labels of the points at the edges of the data region (the highest, the lowest, the
// leftmost and the rightmost car) stand whole inside it: a label that would run past a side moves
// along until it ends at that side, one that would rise above the top goes under its point.
TEST_F(GraphReadabilityTest, DataLabelsAtTheEdgesStayWholeInsideTheData) {
    const char* names[] = {"Mazda RX4",         "Mazda RX4 Wag", "Datsun 710",         "Hornet 4 Drive",
                           "Hornet Sportabout", "Valiant",       "Duster 360",         "Merc 240D",
                           "Merc 230",          "Merc 280",      "Merc 280C",          "Merc 450SE",
                           "Merc 450SL",        "Merc 450SLC",   "Cadillac Fleetwood", "Lincoln Continental",
                           "Chrysler Imperial", "Fiat 128",      "Honda Civic",        "Toyota Corolla"};
    for (int row = 1; row <= 20; ++row)
        run({"LET C16(" + std::to_string(row) + ") = \"" + names[row - 1] + "\""});
    // (the labels of the cars close together cover each other: the points are that close)
    drawn("labels_cars", {"PLOT C1*C5;", "SYMBOL;", "LABEL C16."}, {"covers"});
    drawn("labels_cars_hp", {"PLOT C1*C4;", "SYMBOL;", "LABEL C16."}, {"covers"});
}

// A matrix plot's bottom row slants its scale labels; the names under them stay whole inside the
// picture, whether the labels are short, as mtcars's are, or as wide as a label gets (eight
// characters), and with the names on the diagonal as well.
TEST_F(GraphReadabilityTest, MatrixPlotNamesUnderSlantedLabels) {
    drawn("matrix_mtcars", {"MATRIXPLOT C1 C3 C4 C5."});
    drawn("matrix_lower_named_diagonal", {"MATRIXPLOT C1 C3 C4 C5;", "LL;", "DIAG."});
    setColumn(11, {-61000, -38000, -75000, -42000, -52000, -30000, -66000, -47000});
    setColumn(12, {1.1e-4, -5e-5, 3e-5, 8e-5, -2e-5, 6e-5, -4e-5, 1e-5});
    setColumn(13, {1, 5, 9, 13, 17, 21, 25, 30});
    setColumn(14, {99.1, 100.3, 101.7, 99.8, 100.9, 101.2, 98.9, 100.1});
    run({"NAME C11 'Alpha' C12 'Beta' C13 'Gamma' C14 'Delta'"});
    drawn("matrix_wide_labels", {"MATRIXPLOT C11-C14."});
    // names longer than a panel is high (or wide) are written smaller, clear of their neighbours
    run({"NAME C11 'Sepal.Length' C12 'Sepal.Width' C13 'Petal.Length' C14 'Petal.Width'"});
    drawn("matrix_long_names", {"MATRIXPLOT C11-C14."});
    drawn("matrix_long_names_lower", {"MATRIXPLOT C11-C14;", "LL;", "DIAG."});
    drawn("matrix_long_names_rows", {"MATRIXPLOT (C11-C14)*(C11 C12)."});
}

// The text sizes the names of a matrix plot are drawn with in graph window `window`, one per name
// drawn (`names` are the variables' names).
std::vector<std::string> matrixNameSizes(std::size_t window, const std::vector<std::string>& names) {
    std::vector<std::string> sizes;
    gfx::beginContentsSearch(mGraphWindows()[window].path + "/...", "text");
    for (gfx::ContentsItem item; gfx::findContents(item);) {
        const auto g = gfx::showGeometry(item.key);
        if (!g || std::find(names.begin(), names.end(), g->text) == names.end())
            continue;
        const std::string owner = gfx::segmentPath(gfx::showOwnerByKey(item.key));
        sizes.push_back(gfx::showNetAt(owner, "text font", "size").value_or("?"));
    }
    gfx::endContentsSearch();
    return sizes;
}

// All the names of one matrix plot are drawn in one size: where some are longer than a panel is
// high or wide, every name takes the size the longest needs, in a full or half matrix and in one
// of two lists.
TEST_F(GraphReadabilityTest, MatrixPlotNamesAreAllOneSize) {
    setColumn(11, {5.1, 4.9, 4.7, 4.6, 5.0, 5.4, 4.6, 5.0});
    setColumn(12, {3.5, 3.0, 3.2, 3.1, 3.6, 3.9, 3.4, 3.4});
    setColumn(13, {1.4, 1.4, 1.3, 1.5, 1.4, 1.7, 1.4, 1.5});
    setColumn(14, {0.2, 0.2, 0.2, 0.2, 0.2, 0.4, 0.3, 0.2});
    run({"NAME C11 'Sepal.Length' C12 'Width' C13 'Petal.Length' C14 'Size'"});
    const std::vector<std::string> names = {"Sepal.Length", "Width", "Petal.Length", "Size"};
    struct Case {
        const char* picture;
        std::vector<std::string> lines;
        std::size_t namesDrawn;
    };
    const Case cases[] = {
        {"matrix_names_one_size", {"MATRIXPLOT C11-C14."}, 8},
        {"matrix_names_one_size_lower", {"MATRIXPLOT C11-C14;", "LL."}, 8},
        {"matrix_names_one_size_rows", {"MATRIXPLOT (C11-C14)*(C11 C12)."}, 6},
    };
    for (const Case& c : cases) {
        const std::vector<std::size_t> windows = drawn(c.picture, c.lines);
        ASSERT_EQ(windows.size(), 1u) << c.picture;
        const std::vector<std::string> sizes = matrixNameSizes(windows[0], names);
        EXPECT_EQ(sizes.size(), c.namesDrawn) << c.picture;
        for (const std::string& size : sizes)
            EXPECT_EQ(size, sizes.front()) << c.picture;
    }
}

TEST_F(GraphReadabilityTest, ThreeDimensionalPlots) {
    std::vector<double> x, y, z;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            x.push_back(i);
            y.push_back(j * 10);
            z.push_back(std::sin(i / 2.0) * std::cos(j / 3.0) * 100);
        }
    setColumn(11, x);
    setColumn(12, y);
    setColumn(13, z);
    drawn("pltx", {"PLTX C13*C12*C11"});
    // the labels of two axes meeting at a corner of the box keep clear of each other
    drawn("pltx_cars", {"PLTX C4*C3*C1"});
    drawn("surface_cars", {"SURFACE C4*C3*C5"});
    drawn("surface", {"SURFACE C13*C12*C11"});
    // the frame subcommands: ticks at given values, grid lines and a reference value on z
    const auto windows =
        drawn("surface_frame", {"SURFACE C13*C12*C11;", "TICK 3 -100 0 100;", "GRID 1;", "REFERENCE 3 50."});
    ASSERT_EQ(windows.size(), 1u);
    const std::string all = tree(windows[0]);
    EXPECT_NE(all.find("\"-100\""), std::string::npos);
    EXPECT_NE(gfx::dumpTree(mGraphWindows()[windows[0]].path + "/Figure1/Object/Frame/Grid").find("polyline"),
              std::string::npos);
}

// Seen from steep and shallow angles, above and below, the tick marks of the slanted edges end
// short of their labels, and the labels of two axes meeting at a corner keep clear of each other.
TEST_F(GraphReadabilityTest, ThreeDimensionalTickLabelsClearTheirMarks) {
    const char* const views[] = {"1 1 4", "-3 -2 1.5", "2 -3 -1", "4 1 1", "-1 -4 3", "3 3 0.5"};
    int n = 0;
    for (const char* view : views) {
        const std::string at = std::to_string(++n);
        drawn("pltx_view_" + at, {"PLTX C4*C3*C1;", std::string("VPOS ") + view + "."});
        drawn("surface_view_" + at, {"SURFACE C4*C3*C5;", std::string("VPOS ") + view + "."});
    }
}

TEST_F(GraphReadabilityTest, InteractionPlotMacro) {
    // the macros are looked up beside the program
    installShippedMacros({"FFInt.MAC", "FFMain.MAC", "FFCube.MAC"});
    setColumn(11, {-1, 1, -1, 1, -1, 1, -1, 1});
    setColumn(12, {-1, -1, 1, 1, -1, -1, 1, 1});
    setColumn(13, {-1, -1, -1, -1, 1, 1, 1, 1});
    setColumn(14, {22, 32, 35, 55, 44, 40, 60, 39});
    run({"NAME C11 'Temperature' C12 'Pressure' C13 'Catalyst' C14 'Yield'"});
    // (in figures narrower than the page the second axis's name keeps clear of its tick labels)
    drawn("ffint", {"%FFInt C11 C12 C13;", "Resp C14."});
    drawn("ffmain", {"%FFMain C11 C12 C13;", "Resp C14."});
    // the cube's and the square's factor names stand clear of the edges and the level labels
    drawn("ffcube", {"%FFCube C11 C12 C13;", "Resp C14."});
    drawn("ffsquare", {"%FFCube C11 C12;", "Resp C14."});
    // R's npk: three runs a corner, so that the corners' means show four decimals, beside
    // factors of one letter
    setNpk("'N' C16 'P' C17 'K'");
    const auto npk = drawn("ffcube_npk", {"%FFCube C15 C16 C17;", "Resp C18."});
    ASSERT_EQ(npk.size(), 1u);
    // the corners' means of R's aggregate(yield ~ N + P + K, npk, mean)
    const std::string cube = tree(npk[0]);
    for (const char* mean : {"\"51.4333\"", "\"63.7667\"", "\"54.3333\"", "\"57.9333\"", "\"52.0000\"",
                             "\"54.6667\"", "\"50.5000\"", "\"54.3667\""})
        EXPECT_NE(cube.find(mean), std::string::npos) << mean;
    drawn("ffsquare_npk", {"%FFCube C15 C16;", "Resp C18."});
}

// An axis name longer than the figure is written smaller, so that it ends inside the picture,
// on the plots' upright axes and a boxplot's turned ones alike.
TEST_F(GraphReadabilityTest, LongAxisNamesEndInsideThePicture) {
    const std::string across = "Weight in thousands of pounds, as the road test of the magazine measured it";
    const std::string up = "Miles per United States gallon over the road test of the magazine";
    const std::vector<std::string> names = {"AXIS 1;", "LABEL '" + across + "';", "AXIS 2;",
                                            "LABEL '" + up + "'."};
    std::vector<std::string> plot = {"PLOT C1*C5;"}, boxplot = {"BOXPLOT C1*C2;", "TRANSPOSE;"};
    plot.insert(plot.end(), names.begin(), names.end());
    boxplot.insert(boxplot.end(), names.begin(), names.end());
    for (const auto& [name, lines] :
         {std::pair{"long_axis_names", plot}, std::pair{"long_axis_names_box", boxplot}}) {
        const auto windows = drawn(name, lines);
        ASSERT_EQ(windows.size(), 1u) << name;
        const std::string all = tree(windows[0]);
        EXPECT_NE(all.find(across), std::string::npos) << name;
        EXPECT_NE(all.find(up), std::string::npos) << name;
    }
}

// The general factorial plots of numeric factors put their ticks at the factors' levels only: a
// two-level factor coded 1 and 2 shows no tick at 1.5, which no run was made at.
TEST_F(GraphReadabilityTest, GeneralFactorialPlotsTickTheLevels) {
    installShippedMacros({"GFMain.MAC", "GFInt.MAC"});
    setColumn(21, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
    setColumn(22, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3});
    setColumn(23, {26, 18, 36, 30, 21, 28, 27, 42, 20, 14, 29, 21});
    for (const char* macro : {"%GFMain C21 C22;", "%GFInt C21 C22;"}) {
        const auto windows = drawn(macro[3] == 'M' ? "gfmain_levels" : "gfint_levels", {macro, "Resp C23."});
        ASSERT_EQ(windows.size(), 1u) << macro;
        const std::string all = tree(windows[0]);
        EXPECT_NE(all.find("\"2\""), std::string::npos) << macro;
        for (const char* between : {"\"1.5\"", "\"2.5\"", "\"1.0\""})
            EXPECT_EQ(all.find(between), std::string::npos) << macro << " " << between;
    }
}

// A text's alignment is its own: a text turned by ANGLE before it does not turn the alignment of
// the texts after it (each is placed against a line drawn through its anchor).
TEST_F(GraphReadabilityTest, AnnotationTextsKeepTheirAlignmentAfterATurnedText) {
    enum Side { Left, Centre, Right };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::pair<std::string, Side>> texts; // the level texts and their side
    };
    const std::vector<Case> cases = {
        {"level_only",
         {"TEXT 5 8 \"BBBB\";", "ALIGN 1 0;", "TEXT 5 6 \"CCCC\";", "TEXT 5 4 \"DDDD\";", "ALIGN 0 0;"},
         {{"BBBB", Right}, {"CCCC", Left}, {"DDDD", Centre}}},
        {"after_turned",
         {"TEXT 2 5 \"AAAA\";", "ANGLE 90;", "ALIGN 0 0;", "TEXT 5 8 \"BBBB\";", "ALIGN 1 0;",
          "TEXT 5 6 \"CCCC\";", "TEXT 5 4 \"DDDD\";", "ALIGN 0 0;"},
         {{"BBBB", Right}, {"CCCC", Left}, {"DDDD", Centre}}},
    };
    setColumn(11, {0, 10});
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"PLOT C11*C11;"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("LINE 5 0 5 10.");
        const auto windows = drawn(std::string("text_alignment_") + c.name, lines);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const std::string& path = mGraphWindows()[windows[0]].path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        const gfx::DrawnPicture picture = gfx::renderedPicture(path, size.width, size.height);
        double anchor = std::nan("");
        for (const gfx::DrawnLine& line : picture.lines)
            if (line.segment.find("Annotation") != std::string::npos && line.x.size() == 2)
                anchor = line.x[0];
        ASSERT_FALSE(std::isnan(anchor)) << c.name;
        for (const auto& entry : c.texts) {
            const std::string& text = entry.first;
            const Side side = entry.second;
            const auto box = std::find_if(picture.texts.begin(), picture.texts.end(),
                                          [&](const gfx::TextBox& b) { return b.text == text; });
            ASSERT_NE(box, picture.texts.end()) << c.name << " " << text;
            const auto [minX, maxX] = std::minmax_element(box->x, box->x + 4);
            const double at = side == Left ? *minX : side == Right ? *maxX : (*minX + *maxX) / 2;
            EXPECT_NEAR(at, anchor, 2.0) << c.name << " " << text << " from " << *minX << " to " << *maxX;
        }
    }
}

// A TEXT turned by ANGLE turns nothing else: the legend, the tick labels, the axis names and the
// graphs' own texts stand where they stand without it.
TEST_F(GraphReadabilityTest, ATurnedTextLeavesTheOtherTextsWhereTheyWere) {
    struct Case {
        const char* name;
        std::vector<std::string> lines; // the graph's command and subcommands
        const char* text;               // a turned TEXT at a place inside the graph
    };
    const std::vector<Case> cases = {
        {"plot_legend", {"PLOT C1*C5;", "SYMBOL C2;", "TITLE \"Cars\";"}, "TEXT 3 20 \"Turned\";"},
        {"plot_groups_lines", {"PLOT C1*C5;", "SYMBOL C2;", "CONNECT C2;"}, "TEXT 3 20 \"Turned\";"},
        {"histogram", {"HISTOGRAM C1;", "FOOTNOTE \"Twenty cars\";"}, "TEXT 20 2 \"Turned\";"},
        {"boxplot", {"BOXPLOT C1*C2;"}, "TEXT 1 20 \"Turned\";"},
    };
    const auto boxesOf = [](std::size_t window) {
        const std::string& path = mGraphWindows()[window].path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        std::vector<gfx::TextBox> out = gfx::renderedPicture(path, size.width, size.height).texts;
        std::erase_if(out, [](const gfx::TextBox& b) { return b.text == "Turned"; });
        return out;
    };
    for (const Case& c : cases) {
        std::vector<std::string> plain = c.lines;
        plain.back().back() = '.';
        std::vector<std::string> turned = c.lines;
        turned.push_back(c.text);
        turned.push_back("ANGLE 90.");
        const auto a = drawn(std::string("turned_text_") + c.name + "_without", plain);
        const auto b = drawn(std::string("turned_text_") + c.name, turned);
        ASSERT_EQ(a.size(), 1u) << c.name;
        ASSERT_EQ(b.size(), 1u) << c.name;
        const std::vector<gfx::TextBox> without = boxesOf(a[0]), with = boxesOf(b[0]);
        ASSERT_EQ(with.size(), without.size()) << c.name;
        for (std::size_t i = 0; i < with.size(); ++i) {
            EXPECT_EQ(with[i].text, without[i].text) << c.name;
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(with[i].x[k], without[i].x[k], 0.5) << c.name << " \"" << with[i].text << "\"";
                EXPECT_NEAR(with[i].y[k], without[i].y[k], 0.5) << c.name << " \"" << with[i].text << "\"";
            }
        }
    }
}

// The residual graphs of the response-surface and mixture analyses.
TEST_F(GraphReadabilityTest, DesignAnalysesResidualGraphs) {
    run({"CCDESIGN 2;", "XMATRIX C11 C12."});
    setColumn(13, {43.1, 52.3, 48.8, 61.2, 56.4, 55.9, 57.1, 41.7, 60.5, 46.0, 55.3, 57.8, 56.6});
    run({"NAME C11 'Temp' C12 'Time' C13 'Yield'"});
    auto windows = drawn("rsregress", {"RSREGRESS 'Yield' = C11 C12 C11*C11 C12*C12 C11*C12;", "GHISTOGRAM;",
                                       "GNORMAL;", "GFITS;", "GORDER;", "BRIEF 0."});
    EXPECT_EQ(windows.size(), 4u);
    setSoilMixture();
    windows = drawn("mixreg", {"MIXREG C24 = C21 C22 C23 C21*C22 C21*C23 C22*C23;", "GHISTOGRAM;", "GNORMAL;",
                               "GFITS;", "GORDER;", "RTYPE 2."});
    EXPECT_EQ(windows.size(), 4u);
    // the histogram counts every residual the analysis recorded
    ASSERT_FALSE(mResidualGraphs().empty());
    EXPECT_EQ(mResidualGraphs()[mResidualGraphs().size() - 4].residuals.size(), 14u);
}

// The response trace plot of a stored mixture model: curves, legend and axis names read cleanly.
TEST_F(GraphReadabilityTest, ResponseTracePlot) {
    setSoilMixture();
    run({"MIXREG C24 = C21 C22 C23 C21*C22 C21*C23 C22*C23;", "BRIEF 0;", "MODEL C30."});
    EXPECT_EQ(drawn("trace", {"TRACE C24 C30"}).size(), 1u);
    EXPECT_EQ(drawn("trace_piepel", {"TRACE C24 C30;", "PIEPEL."}).size(), 1u);
}

// A mixture surface turned in its window reads cleanly from every side and height: the component
// names and corner labels on its floor stay inside the picture and clear of each other and of the
// frame, however steep the view.
TEST_F(GraphReadabilityTest, TurnedMixtureSurface) {
    setSoilMixture();
    run({"MIXREG C24 = C21 C22 C23 C21*C22 C21*C23 C22*C23;", "BRIEF 0;", "MODEL C30."});
    const auto windows = drawn("mixsurface", {"MIXSURFACE C24 C30."});
    ASSERT_EQ(windows.size(), 1u);
    CmGraphDoc* doc = mGraphWindows()[windows[0]].doc;
    struct View {
        const char* name;
        std::vector<INT4> turns; // from the view the graph was drawn with
    };
    const INT4 up = TURN3D_UP, down = TURN3D_DOWN, left = TURN3D_LEFT, right = TURN3D_RIGHT;
    const std::vector<View> views = {
        {"up_1", {up}},
        {"up_2", {up, up}},
        {"up_3", {up, up, up}},
        {"up_4", {up, up, up, up}},
        {"down_1", {down}},
        {"left_up_2", {left, up, up}},
        {"right_up_2", {right, up, up}},
        {"left_3_up_1", {left, left, left, up}},
        // the height axis seen almost end on: its labels stand across it, clear of its marks
        {"right_3_up_3", {right, right, right, up, up, up}},
        {"left_6_up_3", {left, left, left, left, left, left, up, up, up}},
        {"right_9_up_1", {right, right, right, right, right, right, right, right, right, up}},
        {"down_2", {down, down}},
        {"right_6_up_2", {right, right, right, right, right, right, up, up}},
        {"zoom_out_up_3", {TURN3D_ZOOM_OUT, up, up, up}},
    };
    for (const View& v : views) {
        ASSERT_TRUE(mTurnGraphWindow(doc, TURN3D_RESET)) << v.name;
        for (const INT4 t : v.turns)
            ASSERT_TRUE(mTurnGraphWindow(doc, t)) << v.name;
        looked(windows[0], std::string("mixsurface_") + v.name);
    }
}

TEST_F(GraphReadabilityTest, SimplexDesignPlot) {
    run({"SCDESIGN 3;", "AUGMENT;", "XMATRIX C11-C13."});
    run({"NAME C11 'Cement' C12 'Water' C13 'Sand'"});
    const auto windows = drawn("simplex", {"SIMPLEX C11 C12 C13"});
    ASSERT_EQ(windows.size(), 1u);
    // the design points are the plots' solid dots
    EXPECT_NE(tree(windows[0]).find("marker symbol: (*)"), std::string::npos);
}

// A replicated two-level design of three factors (eight runs twice).
const std::vector<double> kY = {22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41};

// R's npk, main effects only: the points of the effects plot are named by their factors, and the
// name of the largest effect, beside the data region's right edge, ends at its point instead of
// being cut by the edge.
TEST_F(GraphReadabilityTest, EffectsPlotNamesTheLargestEffectWhole) {
    setNpk("'Nitrogen' C16 'Phosphate' C17 'Potassium'");
    const auto windows = drawn("effects_npk_main", {"FFACTORIAL C18 = C15 C16 C17;", "GEFFECTS."});
    ASSERT_EQ(windows.size(), 1u);
    // Nitrogen (effect 5.617, p 0.019) and Potassium (-3.983, p 0.086) are significant at 0.10
    const std::string labels = gfx::dumpTree(mGraphWindows()[windows[0]].path + "/Figure1/Object/Data");
    EXPECT_NE(labels.find("\"Nitrogen\""), std::string::npos) << labels;
    EXPECT_NE(labels.find("\"Potassiu\""), std::string::npos) << labels;
}

TEST_F(GraphReadabilityTest, FactorialResidualAndEffectsGraphs) {
    setColumn(11, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1});
    setColumn(12, {-1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1});
    setColumn(13, {-1, -1, -1, -1, 1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1});
    setColumn(14, kY);
    run({"NAME C11 'A' C12 'B' C13 'C' C14 'Y'"});
    // the residual histogram alone, then every graph of the analysis in one run (where the
    // effects graphs before it leave none of their settings to the residual graphs)
    drawn("ffactorial_histogram", {"FFACTORIAL C14 = C11|C12|C13;", "GHISTOGRAM."});
    const std::string alone = tree(mGraphWindows().size() - 1);
    mClearResidualGraphs();
    const auto windows = drawn("ffactorial", {"FFACTORIAL C14 = C11|C12|C13;", "GEFFECTS;", "GPARETO;",
                                              "GHISTOGRAM;", "GNORMAL;", "GFITS;", "GORDER."});
    EXPECT_EQ(windows.size(), 6u);
    EXPECT_EQ(tree(windows[2]).substr(tree(windows[2]).find('\n')), alone.substr(alone.find('\n')));
    // the residuals of the replicated full model are the halves of each pair's difference
    ASSERT_FALSE(mResidualGraphs().empty());
    const ResidualGraph& histogram = mResidualGraphs().front();
    EXPECT_EQ(histogram.request.graph, RESIDUAL_HISTOGRAM);
    std::vector<double> expected;
    for (std::size_t k = 0; k < 8; ++k) {
        const double half = (kY[k] - kY[k + 8]) / 2;
        expected.push_back(half);
        expected.push_back(-half);
    }
    std::vector<double> got = histogram.residuals;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], expected[k], 1e-9) << k;
}

} // namespace
} // namespace ksxtest
