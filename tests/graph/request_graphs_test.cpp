// Graph requests of the statistical commands run through the drawers into the graphics kit: the
// segment tree of a histogram and a time series plot with forecasts, against golden
// dumps (KSX_UPDATE_GOLDEN=1 rewrites them after a deliberate change).
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/axis_frame.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/types/ts_plot.h"
#include "host/gfx/gfx.h"
#include "stats/basic/histogram_requests.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "support/picture_checks.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"
#include "worksheet/variable_id.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class RequestGraphsTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterTimeSeriesCommands();
        mRegisterGraphCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
    static std::string tree(INT4 window) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
    }
};

TEST_F(RequestGraphsTest, HistogramOfDescribe) {
    setColumn(1, {1, 2, 2, 3, 3, 3, 4, 4, 5, 7});
    const INT4 columns[] = {1};
    mRequestHistograms(1, columns, 0, 0, HISTOGRAM_PLAIN, 0, 0, 0, 0, g_CellStore);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    expectGolden("request_histogram.txt", tree(0));
}

TEST_F(RequestGraphsTest, TimeSeriesPlotWithForecasts) {
    setColumn(1, {2.4, 2.4, 2.4, 2.2, 2.1, 1.5, 2.3, 2.3, 2.5, 2, 1.9, 1.7, 2.2, 1.8, 3.2, 3.2,
                  2.7, 2.2, 2.2, 1.9, 1.9, 1.8, 2.7, 3,   2.3, 2, 2,   2.9, 2.9, 2.7, 2.7, 2.3});
    run({"ARIMA 0 1 1 C1;", "FORECAST 3;", "GSERIES."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    const std::string dump = tree(0);
    EXPECT_NE(dump.find("polyline"), std::string::npos); // the forecasts and their limits
    expectGolden("request_series.txt", dump);
}

TEST_F(RequestGraphsTest, PlotCommandDrawsEachGraphOfItsList) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {2, 4, 3, 5});
    setColumn(3, {kMissingValue, 1, 1, 2});
    const std::string text = joined(run({"PLOT (C2 C3)*C1;", "GRID 2;", "MINIMUM 2 0."}));
    ASSERT_EQ(mGraphWindows().size(), 2u) << text;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    for (INT4 w = 0; w < 2; ++w) {
        // one point segment per drawn row
        gfx::beginContentsSearch(
            "/driver/msw/kestrix" + std::to_string(w) + "/Figure1/Object/Data/Symbol1/Points/*", "markers");
        EXPECT_EQ(gfx::showContentsCount(), w == 0 ? 4 : 3) << w; // the missing value is not drawn
        gfx::endContentsSearch();
    }
    // at the terminal an ignored subcommand is left out and the graph is drawn; a graph list
    // with an error draws nothing
    run({"PLOT C2*C1;", "SAME 3."});
    EXPECT_EQ(mGraphWindows().size(), 3u);
    run({"PLOT C2*C1 C3"});
    EXPECT_EQ(mGraphWindows().size(), 3u);
    // the limits of MINIMUM and MAXIMUM stay with their command
    run({"PLOT C2*C1;", "MINIMUM 1 -5;", "MAXIMUM 2 50."});
    EXPECT_EQ(g_GraphState.xMinimum, kMissingValue);
    EXPECT_EQ(g_GraphState.yMaximum, kMissingValue);
}

TEST_F(RequestGraphsTest, TimeSeriesPlotCommandDrawsTheSeriesAgainstItsIndex) {
    setColumn(1, {3, 5, 4, kMissingValue, 6, 8});
    setColumn(2, {1, 2});
    const std::string text = joined(run({"TSPLOT C1 C2"}));
    ASSERT_EQ(mGraphWindows().size(), 2u) << text;
    const std::string dump = tree(0);
    EXPECT_NE(dump.find("Index"), std::string::npos);
    expectGolden("tsplot_index.txt", dump);
    // the plot's state is cleared after the command
    EXPECT_EQ(g_TimeSeriesPlot.mode, 0);
    EXPECT_EQ(g_FrameGraph.timeSeries, 0);
    // a graph type the time series plot does not take draws nothing
    run({"TSPLOT C1*C2"});
    EXPECT_EQ(mGraphWindows().size(), 2u);
}

TEST_F(RequestGraphsTest, BoxplotCommandDrawsOneBoxPerLevelOfTheGroupingColumn) {
    // level 2 holds 40, beyond 1.5 interquartile ranges of its box: an outlier
    setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40});
    setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
    const std::string text = joined(run({"BOXPLOT C1*C2"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    // the boxes in the data segment, the outlier beside it in a segment clipped a mark wider
    expectGolden("boxplot_by_levels.txt", gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object"));
    // one box of a single column; then one graph per column of a list
    run({"BOXPLOT C1"});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    run({"BOXPLOT C1 C2"});
    EXPECT_EQ(mGraphWindows().size(), 4u);
    // three positions are not a box plot
    const std::string refused = joined(run({"BOXPLOT C1*C2*C2"}));
    EXPECT_NE(refused.find("* ERROR *"), std::string::npos) << refused;
    EXPECT_EQ(mGraphWindows().size(), 4u);
    // the graph-level subcommands apply to the box plot
    run({"BOXPLOT C1*C2;", "TITLE \"By group\"."});
    ASSERT_EQ(mGraphWindows().size(), 5u);
    EXPECT_NE(tree(4).find("By group"), std::string::npos);
}

TEST_F(RequestGraphsTest, MatrixPlotDrawsOnePanelPerPairInOneWindow) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {2, 4, 3, 5});
    setColumn(3, {4, 1, 2, 3});
    const std::string text = joined(run({"MATRIXPLOT C1-C3"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    EXPECT_EQ(g_MatrixPlotMode, 0);
    expectGolden("matrix_plot_three.txt", tree(0));
    // a list in parentheses needs "*"; the command draws nothing then
    EXPECT_NE(joined(run({"MATRIXPLOT (C1-C3)"})).find("Graph type is not allowed"), std::string::npos);
    EXPECT_EQ(mGraphWindows().size(), 1u);
    // the matrix mode does not outlive the refused command: a plot after it is shown
    EXPECT_EQ(g_MatrixPlotMode, 0);
    run({"PLOT C2*C1"});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_TRUE(mGraphWindows()[1].done);
}

// The markers of one figure's data segment placed on the page (-1 to 1 each way): the segment's
// window maps its own -1 to 1 onto the figure.
struct PagePoints {
    std::vector<double> x, y;
};
PagePoints markersOnPage(const std::string& dataDump) {
    PagePoints p;
    std::istringstream in(dataDump);
    double w[4] = {-1, 1, -1, 1};
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos)
            continue;
        double a, b;
        if (line.compare(at, 8, "window: ") == 0)
            std::sscanf(line.c_str() + at + 8, "%lf %lf %lf %lf", &w[0], &w[1], &w[2], &w[3]);
        else if (line.compare(at, 9, "marker: (") == 0 &&
                 std::sscanf(line.c_str() + at + 9, "%lf %lf", &a, &b) == 2) {
            p.x.push_back(w[0] + (a + 1) / 2 * (w[1] - w[0]));
            p.y.push_back(w[2] + (b + 1) / 2 * (w[3] - w[2]));
        }
    }
    return p;
}

// Whether v is a u times a positive slope plus a constant, to 1e-4 of its range.
bool increasingLinear(const std::vector<double>& u, const std::vector<double>& v) {
    if (u.size() != v.size() || u.size() < 2)
        return false;
    const auto [uLow, uHigh] = std::minmax_element(u.begin(), u.end());
    const double slope = (v[uHigh - u.begin()] - v[uLow - u.begin()]) / (*uHigh - *uLow);
    if (!(slope > 0))
        return false;
    for (std::size_t i = 0; i < u.size(); ++i)
        if (std::fabs(v[uLow - u.begin()] + slope * (u[i] - *uLow) - v[i]) >
            1e-4 * (slope * (*uHigh - *uLow)))
            return false;
    return true;
}

// A full matrix of four columns: twelve panels of points, each column against each other one in
// its cell of the grid (the diagonal holds no points), one title, and every text readable.
TEST_F(RequestGraphsTest, MatrixPlotOfFourColumnsDrawsItsTwelvePanels) {
    const std::vector<std::vector<double>> data = {
        {21, 22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8},
        {160, 108, 258, 360, 225, 360, 146.7, 140.8, 167.6, 167.6},
        {110, 93, 110, 175, 105, 245, 62, 95, 123, 123},
        {2.62, 2.32, 3.215, 3.44, 3.46, 3.57, 3.19, 3.15, 3.44, 3.44}};
    for (INT4 c = 0; c < 4; ++c)
        setColumn(c + 1, data[static_cast<std::size_t>(c)]);
    const std::string text = joined(run({"MATRIXPLOT C1-C4;", "TITLE \"Pairs\"."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    int panels = 0;
    std::vector<double> left(4, 1e9), bottom(4, 1e9);
    for (INT4 r = 1; r <= 4; ++r)
        for (INT4 c = 1; c <= 4; ++c) {
            const std::string figure = "/driver/msw/kestrix0/Figure" + std::to_string((r - 1) * 4 + c);
            const PagePoints p = markersOnPage(gfx::dumpTree(figure + "/Object/Data"));
            if (r == c) {
                EXPECT_TRUE(p.x.empty()) << "diagonal panel " << r;
                continue;
            }
            ++panels;
            // x follows column c, y follows column r, row by row
            EXPECT_TRUE(increasingLinear(data[static_cast<std::size_t>(c - 1)], p.x)) << r << "," << c;
            EXPECT_TRUE(increasingLinear(data[static_cast<std::size_t>(r - 1)], p.y)) << r << "," << c;
            const auto [xLow, xHigh] = std::minmax_element(p.x.begin(), p.x.end());
            const auto [yLow, yHigh] = std::minmax_element(p.y.begin(), p.y.end());
            left[static_cast<std::size_t>(c - 1)] = std::min(left[static_cast<std::size_t>(c - 1)], *xLow);
            bottom[static_cast<std::size_t>(r - 1)] =
                std::min(bottom[static_cast<std::size_t>(r - 1)], *yLow);
            // the panel's points stay in its own cell of the grid
            EXPECT_LT(*xHigh - *xLow, 2.0 / 4) << r << "," << c;
            EXPECT_LT(*yHigh - *yLow, 2.0 / 4) << r << "," << c;
        }
    EXPECT_EQ(panels, 12);
    // columns run left to right, rows top to bottom
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_GT(left[k], left[k - 1]);
        EXPECT_LT(bottom[k], bottom[k - 1]);
    }
    const std::string all = tree(0);
    EXPECT_EQ(occurrences(all, "\"Pairs\""), 1u) << all;
    // each column is named once below its column of panels and once left of its row
    for (const char* name : {"\"C1\"", "\"C2\"", "\"C3\"", "\"C4\""})
        EXPECT_EQ(occurrences(all, name), 2u) << name;
    for (const std::string& problem : textCollisions(mGraphWindows()[0].path))
        ADD_FAILURE() << problem;
}

// The panels of a matrix carry ticks, scales and names only on the matrix's edges; a half matrix
// of one list leaves out the panels across its diagonal, and DIAG names the variables there.
TEST_F(RequestGraphsTest, MatrixPlotPanelsFrameOnlyTheMatrixEdges) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {2, 4, 3, 5});
    setColumn(3, {4, 1, 2, 3});
    auto panel = [](const char* below) { return gfx::dumpTree(std::string("/driver/msw/kestrix0") + below); };
    // the command's list goes on over continuation lines
    const std::string text = joined(run({"MATRIXPLOT C1 &", "C2 ++", "C3"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    // the middle panel of a 3 by 3 matrix draws no tick marks and no scale labels
    const std::string middle = panel("/Figure5/Object/Frame");
    EXPECT_EQ(middle.find("polyline"), std::string::npos) << middle;
    EXPECT_EQ(middle.find("text:"), std::string::npos) << middle;
    // the bottom row's first-axis labels are slanted by 30 degrees
    EXPECT_NE(panel("/Figure8/Object/Frame/Tick").find("text path: 0.866025 0.5 0"), std::string::npos);
    EXPECT_EQ(panel("/Figure2/Object/Frame/Tick").find("text path: 0.866025"), std::string::npos);
    const std::string half = joined(run({"MATRIXPLOT C1-C3;", "LL;", "DIAG."}));
    ASSERT_EQ(mGraphWindows().size(), 2u) << half;
    expectGolden("matrix_plot_lower_diagonal.txt", tree(1));
    // six panels: the three above the diagonal are left out
    const std::string all = tree(1);
    EXPECT_NE(all.find("Figure6"), std::string::npos);
    EXPECT_EQ(all.find("Figure7"), std::string::npos);
}

TEST_F(RequestGraphsTest, PlotCommandDrawsItsFrameElements) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {2, 4, 3, 5});
    // the number of "Set" segments under each frame folder of window w's figure
    auto sets = [](INT4 w, const char* folder) {
        const std::string dump =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(w) + "/Figure1/Object/Frame/" + folder);
        std::size_t n = 0;
        for (std::size_t at = dump.find("\n  Set"); at != std::string::npos;
             at = dump.find("\n  Set", at + 1))
            ++n;
        return n;
    };
    const std::string text = joined(run({"PLOT C2*C1;", "REFERENCE 2 3 4.5;", "AXIS 1;", "NOFRAME."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_EQ(sets(0, "Reference"), 1u);
    EXPECT_EQ(sets(0, "Axis"), 1u); // only the AXIS element: NOFRAME leaves out the defaults
    const std::string reference = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Frame/Reference/Set1");
    std::size_t lines = 0;
    for (std::size_t at = reference.find("polyline"); at != std::string::npos;
         at = reference.find("polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << reference;
    run({"PLOT C2*C1;", "NOFRAME 1."});
    EXPECT_EQ(sets(1, "Axis"), 0u);
    // the switches stay with their command: the next graph has both default axes
    run({"PLOT C2*C1"});
    EXPECT_EQ(sets(2, "Axis"), 2u);
}

TEST_F(RequestGraphsTest, GridLinesAndAxisLabelsLineUpWithTheDrawnTicks) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {2, 4, 3, 5});
    const std::string text = joined(run({"PLOT C2*C1;", "GRID 1."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    const std::string frame = "/driver/msw/kestrix0/Figure1/Object/Frame/";
    // the first coordinate of each polyline's first point, or the second for texts
    auto numbers = [](const std::string& dump, const std::string& what, bool second) {
        std::vector<double> out;
        for (std::size_t at = dump.find(what); at != std::string::npos; at = dump.find(what, at + 1)) {
            double x = 0, y = 0;
            if (std::sscanf(dump.c_str() + dump.find('(', at), "(%lf %lf", &x, &y) == 2)
                out.push_back(second ? y : x);
        }
        return out;
    };
    const std::vector<double> ticks = numbers(gfx::dumpTree(frame + "Tick/Set1/Major"), "polyline", false);
    const std::vector<double> grid = numbers(gfx::dumpTree(frame + "Grid/Set1/Major"), "polyline", false);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(grid, ticks); // the grid of the first axis runs through its tick marks
    // the first axis's label sits below its tick labels, the tick labels below the axis line
    const std::vector<double> tickLabels = numbers(gfx::dumpTree(frame + "Tick/Set1"), "text:", true);
    const std::vector<double> axisLabel = numbers(gfx::dumpTree(frame + "Axis/Set1"), "text:", true);
    ASSERT_EQ(tickLabels.size(), ticks.size());
    ASSERT_EQ(axisLabel.size(), 1u);
    // the axis line runs along the bottom of the data region
    const std::vector<double> line = numbers(gfx::dumpTree(frame + "Axis/Set1"), "polyline", true);
    ASSERT_EQ(line.size(), 1u);
    for (const double y : tickLabels) {
        EXPECT_LT(y, line[0]);
        EXPECT_LT(axisLabel[0], y - 0.03); // beyond the height of the tick labels
    }
}

TEST_F(RequestGraphsTest, RunsBetweenBeginAndEndOfALayoutShareOnePage) {
    setColumn(1, {1, 2, 3});
    mOpenGraphRequest(0);
    const double values[] = {3, 1, 2};
    const INT4 temp = mStoreTempColumn(values, 3);
    mBeginRequestLayout();
    EXPECT_EQ(g_EngineWords.layoutMode, 1);
    for (const double left : {0.0, 0.5}) {
        mResetGraphRequest();
        mAddGraphToRequest(1, temp, 3, DRAWER_PLOT);
        mBeginRequestRecords();
        mAddRegionRecord(GREC_PAGE_REGION, left, left + 0.5, 0.0, 1.0);
        mRunPlotRequest();
    }
    mEndRequestLayout();
    mCloseGraphRequest();
    ASSERT_EQ(mGetErrorCount(), 0) << joined(run({}));
    EXPECT_EQ(g_EngineWords.layoutMode, 0);
    EXPECT_EQ(mGraphWindows().size(), 1u);
    EXPECT_NE(gfx::segmentKey("/driver/msw/kestrix0/Figure2"), 0);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
}

TEST_F(RequestGraphsTest, ALayoutPageGetsItsAnnotation) {
    mOpenGraphRequest(0);
    mBeginRequestRecords();
    mAddTextRecord("Page title<");
    mBeginRequestLayout();
    mEndRequestLayout();
    mCloseGraphRequest();
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_NE(tree(0).find("text: (0 0.881726 0) \"Page title\""), std::string::npos) << tree(0);
}

TEST_F(RequestGraphsTest, TemporaryTextColumnsAndMatrices) {
    run({"SET C1", "1 2", "END", "SET C3", "1 2", "END"});
    mOpenGraphRequest(0);
    INT4 offset = 0;
    const INT4 text = mAllocTempTextColumn(2, 8, offset);
    EXPECT_EQ(text, 2); // searched down from the last column in use
    EXPECT_GT(offset, 0);
    INT4 matrix = 0;
    mAllocTempMatrix(matrix);
    EXPECT_EQ(matrix, 50);
    mCloseGraphRequest();
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, 2), 0); // listed: erased with the request
    EXPECT_NE(mGetCurrentWorksheet()->mFindVariable(50, MATRIX_VARIABLE), nullptr);
    mFreeTempMatrix(matrix);
    EXPECT_EQ(mGetCurrentWorksheet()->mFindVariable(50, MATRIX_VARIABLE), nullptr);
    EXPECT_EQ(mGetErrorCount(), 0);
}

} // namespace
} // namespace ksxtest
