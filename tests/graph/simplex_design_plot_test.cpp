// The Simplex command: each run of the plotted triple at the barycentric point of its three
// components' proportions, the runs on the slice of a four-component design, all triplets, and
// the refusals.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/simplex_design_plot.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// The sides of the triangle that fills `box` (figure units) of a figure `width` by `height` on
// the page (units of equal length): base, left and right side.
void triangleSides(const double box[4], double width, double height, double sides[3]) {
    const double base = (box[2] - box[0]) * width, rise = (box[3] - box[1]) * height;
    sides[0] = base;
    sides[1] = sides[2] = std::hypot(base / 2, rise);
}

class SimplexDesignPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
    }
    // the barycentric point: vertex 1 at the top (1/2, sqrt(3)/2), 2 at (0, 0), 3 at (1, 0)
    static void expected(double a, double b, double c, double& x, double& y) {
        const double s = a + b + c;
        x = (a / s) * 0.5 + (b / s) * 0.0 + (c / s) * 1.0;
        y = (a / s) * std::sqrt(3.0) / 2;
    }
};

TEST_F(SimplexDesignPlotTest, PointsAtTheirBarycentricCoordinates) {
    double x = 0, y = 0;
    mSimplexCoordinates(2, 1, 1, x, y); // amounts are taken as proportions of their sum
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, std::sqrt(3.0) / 4);
    // a simplex centroid design in amounts that sum to 10, and one more run
    const std::vector<double> a{10, 0, 0, 5, 5, 0, 10.0 / 3, 2}, b{0, 10, 0, 5, 0, 5, 10.0 / 3, 3},
        c{0, 0, 10, 0, 5, 5, 10.0 / 3, 5};
    setColumn(1, a);
    setColumn(2, b);
    setColumn(3, c);
    const std::string text = joined(run({"GPRO", "SIMPLEX C1 C2 C3;", "LABEL."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const SimplexPlotPoints& p = mLastSimplexPlotPoints();
    ASSERT_EQ(p.x.size(), a.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        expected(a[r], b[r], c[r], x, y);
        EXPECT_NEAR(p.x[r], x, 1e-12) << r;
        EXPECT_NEAR(p.y[r], y, 1e-12) << r;
        EXPECT_EQ(p.rows[r], static_cast<INT4>(r + 1));
    }
    // SINGLE puts its first column at the top vertex
    run({"SIMPLEX C1 C2 C3;", "SINGLE C3 C1 C2."});
    const SimplexPlotPoints& s = mLastSimplexPlotPoints();
    ASSERT_EQ(s.x.size(), a.size());
    expected(c[7], a[7], b[7], x, y);
    EXPECT_NEAR(s.x[7], x, 1e-12);
    EXPECT_NEAR(s.y[7], y, 1e-12);
}

TEST_F(SimplexDesignPlotTest, RunsOnTheSliceOfAFourComponentDesign) {
    // the fourth component at its lowest value (0) in rows 1 to 4, at 0.4 in rows 5 and 6
    setColumn(1, {1, 0, 0, 0.2, 0.6, 0});
    setColumn(2, {0, 1, 0, 0.3, 0, 0.3});
    setColumn(3, {0, 0, 1, 0.5, 0, 0.3});
    setColumn(4, {0, 0, 0, 0, 0.4, 0.4});
    std::string text = joined(run({"GPRO", "SIMPLEX C1-C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().rows, (std::vector<INT4>{1, 2, 3, 4}));
    // CHIGH: the slice at the fourth component's highest value (rows 5 and 6; row 6 is the
    // point (0, 0.5, 0.5) of the triple)
    run({"SIMPLEX C1-C4;", "CHIGH."});
    const SimplexPlotPoints& high = mLastSimplexPlotPoints();
    ASSERT_EQ(high.rows, (std::vector<INT4>{5, 6}));
    EXPECT_NEAR(high.x[1], 0.5, 1e-12);
    EXPECT_NEAR(high.y[1], 0.0, 1e-12);
    // ALLTRIPLETS: four graphs, the last of components 2, 3, 4
    text = joined(run({"SIMPLEX C1-C4;", "ALLTRIPLETS."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().graphs, 4);
    EXPECT_EQ(mLastSimplexPlotPoints().triple[0], 1);
    EXPECT_EQ(mLastSimplexPlotPoints().triple[2], 3);
}

TEST_F(SimplexDesignPlotTest, LabelsAndUnitsFlags) {
    // vertex 1 run twice, the centroid three times, vertex 2 once
    setColumn(1, {1, 1, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0});
    setColumn(2, {0, 0, 1, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0});
    setColumn(3, {0, 0, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
    setColumn(5, {11, 12, 13, kMissingValue, 15, 16, 17});
    // LABEL alone: the number of points at each position that several share, once per position
    std::string text = joined(run({"GPRO", "SIMPLEX C1 C2 C3;", "LABEL."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().labels, (std::vector<std::string>{"2", "", "", "3", "", "", ""}));
    // LABEL with a column: every point its value, none where it is missing
    run({"SIMPLEX C1 C2 C3;", "LABEL C5."});
    EXPECT_EQ(mLastSimplexPlotPoints().labels,
              (std::vector<std::string>{"11", "12", "13", "", "15", "16", "17"}));
    // a text column: every point its text; a column of missing values is refused
    const char* names[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"};
    mAllocateAlphaColumn(6, 7, 3);
    for (INT4 r = 1; r <= 7; ++r)
        mSetAlphaCell(6, r, names[r - 1]);
    text = joined(run({"SIMPLEX C1 C2 C3;", "LABEL C6."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().labels,
              (std::vector<std::string>{"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"}));
    setColumn(7, std::vector<double>(7, kMissingValue));
    text = joined(run({"SIMPLEX C1 C2 C3;", "LABEL C7."}));
    EXPECT_NE(text.find("Improper use of missing data"), std::string::npos) << text;
    run({"SIMPLEX C1 C2 C3"});
    EXPECT_TRUE(mLastSimplexPlotPoints().labels.empty());
    // PROPORTION and PSEUDO act without an argument or with 1, and do nothing with 0
    struct Case {
        std::vector<std::string> lines;
        INT4 units;
    } cases[] = {
        {{"SIMPLEX C1 C2 C3;", "PROPORTION."}, 2},
        {{"SIMPLEX C1 C2 C3;", "PSEUDO 1."}, 3},
        {{"SIMPLEX C1 C2 C3;", "PROPORTION 0;", "PSEUDO 0."}, 1},
        {{"SIMPLEX C1 C2 C3;", "PROPORTION 0;", "PSEUDO 1."}, 3},
        {{"SIMPLEX C1 C2 C3;", "PROPORTION 1;", "PSEUDO 0."}, 2},
    };
    for (const Case& c : cases) {
        text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_EQ(mLastSimplexPlotPoints().units, c.units) << c.lines[1];
    }
}

TEST_F(SimplexDesignPlotTest, Refusals) {
    setColumn(1, {1, 0, 0});
    setColumn(2, {0, 1, 0});
    setColumn(3, {0, 0, 1});
    setColumn(5, {1, 2});
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"SIMPLEX C1 C2"}, "Must specify between 3 and 20 components."},
        {{"SIMPLEX C1 C2 5"}, "but a column was expected."},
        {{"SIMPLEX C1 C2 C3;", "SINGLE C1 C2 C4."}, "Invalid column specified in SINGLE subcommand."},
        {{"SIMPLEX C1 C2 C3;", "LABEL C5."}, "Invalid LABEL column length."},
        {{"SIMPLEX C1 C2 C9"}, "No data in column."},
        {{"SIMPLEX C1 C2 C3;", "LOWER 0.1 0.1."}, "Invalid number of entries in LOWER bound column."},
        {{"SIMPLEX C1 C2 C3;", "UPPER 1 1."}, "Invalid number of entries in UPPER bound column."},
        {{"SIMPLEX C1 C2 C3;", "GRID 1."}, "Invalid grid spacing."},
        {{"SIMPLEX C1 C2 C3;", "LINEAR 0.5 1 1."}, "The number of arguments to the Linear subcommand"},
        {{"SIMPLEX C1 C2 C3;", "LINEAR 0.5 1 1 0 0.2."},
         "The upper bound specified in the Linear subcommand"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.error), std::string::npos) << c.lines.back() << "\n" << text;
    }
}

TEST_F(SimplexDesignPlotTest, ConstrainedRegionGridAndHoldLegend) {
    // a four-component design; the fourth component held at 0 on the plotted triangle
    setColumn(1, {1, 0, 0, 0, 0.5, 0.25});
    setColumn(2, {0, 1, 0, 0, 0.5, 0.25});
    setColumn(3, {0, 0, 1, 0, 0, 0.25});
    setColumn(4, {0, 0, 0, 1, 0, 0.25});
    std::string text = joined(run({"GPRO", "SIMPLEX C1-C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_TRUE(mLastSimplexPlotPoints().region.empty());
    ASSERT_EQ(mLastSimplexPlotPoints().legend.size(), 1u);
    EXPECT_EQ(mLastSimplexPlotPoints().legend[0], "C4: 0");
    // upper bounds of 0.7 cut each corner: a hexagon; a linear constraint cuts a seventh side
    text = joined(run({"SIMPLEX C1-C4;", "UPPER 0.7 0.7 0.7 1;", "GRID 0.25;", "NOHLEGEND."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().region.size(), 6u);
    EXPECT_TRUE(mLastSimplexPlotPoints().legend.empty());
    text = joined(run({"SIMPLEX C1-C4;", "UPPER 0.7 0.7 0.7 1;", "LINEAR 0.5 1 1 0 0 '*'."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const SimplexPlotPoints& p = mLastSimplexPlotPoints();
    EXPECT_EQ(p.region.size(), 6u);
    for (const auto& v : p.region) {
        EXPECT_NEAR(v[0] + v[1] + v[2], 1.0, 1e-12);
        EXPECT_GE(v[0] + v[1], 0.5 - 1e-12);
        for (double x : v)
            EXPECT_LE(x, 0.7 + 1e-12);
    }
    // a constraint without coefficients is accepted and not kept: the whole triangle
    text = joined(run({"SIMPLEX C1-C4;", "LINEAR 0 0 0 0 0 1."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_TRUE(mLastSimplexPlotPoints().region.empty());
    // bounds in amounts are divided by the total
    text = joined(run({"SIMPLEX C1-C4;", "TOTAL 10;", "UPPER 7 7 7 10."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().region.size(), 6u);
}

TEST_F(SimplexDesignPlotTest, ProcessVariablesAmountsHoldsAndMinimum) {
    // a simplex centroid design run at two settings of a process variable (rows 1-4 at -1, 5-8
    // at 1) and, in C11-C13, at two amounts (1 and 2, in C7)
    const double t = 1.0 / 3;
    const std::vector<double> a{1, 0, 0, t, 1, 0, 0, t}, b{0, 1, 0, t, 0, 1, 0, t}, c{0, 0, 1, t, 0, 0, 1, t};
    setColumn(1, a);
    setColumn(2, b);
    setColumn(3, c);
    setColumn(5, {-1, -1, -1, -1, 1, 1, 1, 1});
    setColumn(7, {1, 1, 1, 1, 2, 2, 2, 2});
    std::vector<double> a2, b2, c2;
    for (std::size_t r = 0; r < a.size(); ++r) {
        const double f = r < 4 ? 1 : 2;
        a2.push_back(a[r] * f);
        b2.push_back(b[r] * f);
        c2.push_back(c[r] * f);
    }
    setColumn(11, a2);
    setColumn(12, b2);
    setColumn(13, c2);
    struct Case {
        std::vector<std::string> lines;
        std::vector<INT4> rows;
        const char* legend;
    };
    const std::vector<Case> cases = {
        {{"SIMPLEX C1-C3;", "PROCESS C5."}, {1, 2, 3, 4}, "C5: -1"},
        {{"SIMPLEX C1-C3;", "PROCESS C5;", "FHIGH."}, {5, 6, 7, 8}, "C5: 1"},
        {{"SIMPLEX C1-C3;", "PROCESS C5;", "FHIGH;", "FHOLD -1."}, {1, 2, 3, 4}, "C5: -1"},
        {{"SIMPLEX C11-C13;", "AMOUNT C7."}, {1, 2, 3, 4}, "C7: 1"},
        {{"SIMPLEX C11-C13;", "AMOUNT C7;", "AHOLD 2."}, {5, 6, 7, 8}, "C7: 2"},
    };
    for (const Case& k : cases) {
        const std::string text = joined(run(k.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const SimplexPlotPoints& p = mLastSimplexPlotPoints();
        EXPECT_EQ(p.rows, k.rows) << k.lines.back();
        ASSERT_EQ(p.legend.size(), 1u) << k.lines.back();
        EXPECT_EQ(p.legend[0], k.legend);
        // the points of runs at twice the amount stand where those at the single amount do
        for (std::size_t n = 0; n < p.rows.size(); ++n) {
            const std::size_t r = static_cast<std::size_t>((p.rows[n] - 1) % 4);
            double x = 0, y = 0;
            expected(a[r], b[r], c[r], x, y);
            EXPECT_NEAR(p.x[n], x, 1e-12);
            EXPECT_NEAR(p.y[n], y, 1e-12);
        }
    }
    // MINIMUM 1 0.2: the part of the triangle where the first component is at least 0.2, as a
    // triangle of its own: the runs with less are left out, the others placed by their shares
    // above the minimums, (v - lo) / (1 - sum of lo)
    std::string text = joined(run({"SIMPLEX C1-C3;", "MINIMUM 1 0.2."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const SimplexPlotPoints& m = mLastSimplexPlotPoints();
    EXPECT_EQ(m.rows, (std::vector<INT4>{1, 4, 5, 8}));
    EXPECT_DOUBLE_EQ(m.lo[0], 0.2);
    double x = 0, y = 0;
    expected((t - 0.2) / 0.8, t / 0.8, t / 0.8, x, y);
    ASSERT_EQ(m.x.size(), 4u);
    EXPECT_NEAR(m.x[1], x, 1e-12);
    EXPECT_NEAR(m.y[1], y, 1e-12);
    EXPECT_NEAR(m.y[0], std::sqrt(3.0) / 2, 1e-12); // the pure first component at the top
    // CHOLD holds a fourth component at a given value: the runs at it are shown
    setColumn(14, {0, 0, 0, 0, 0.4, 0.4, 0.4, 0.4});
    std::vector<double> s1, s2, s3;
    for (std::size_t r = 0; r < a.size(); ++r) {
        const double f = r < 4 ? 1 : 0.6;
        s1.push_back(a[r] * f);
        s2.push_back(b[r] * f);
        s3.push_back(c[r] * f);
    }
    setColumn(15, s1);
    setColumn(16, s2);
    setColumn(17, s3);
    text = joined(run({"SIMPLEX C15-C17 C14;", "CHOLD 0 0 0 0.4."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().rows, (std::vector<INT4>{5, 6, 7, 8}));
    EXPECT_EQ(mLastSimplexPlotPoints().legend, (std::vector<std::string>{"C14: 0.4"}));
    // refusals
    struct Refusal {
        std::vector<std::string> lines;
        const char* error;
    };
    const std::vector<Refusal> refusals = {
        {{"SIMPLEX C1-C3;", "PROCESS C5;", "FHOLD 0."}, "Hold value must be -1 or 1."},
        {{"SIMPLEX C1-C3;", "PROCESS C5;", "FHOLD 1 1."}, "Invalid number of entries in HOLD column."},
        {{"SIMPLEX C1-C3;", "FHOLD 1."}, "No process variable"},
        {{"SIMPLEX C11-C13;", "AMOUNT C7;", "PROCESS C5."}, "Cannot have multiple mixture totals"},
        {{"SIMPLEX C11-C13;", "AMOUNT C7;", "AHOLD 1.5."}, "Invalid Hold specified for mixture amount"},
        {{"SIMPLEX C1-C3;", "MINIMUM 4 0.2."}, "Invalid data."},
        {{"SIMPLEX C1-C3;", "MINIMUM 1 0.6;", "MINIMUM 2 0.5."}, "Insufficient remaining mixture amount."},
        {{"SIMPLEX C1-C3;", "CHOLD 0 0."}, "Invalid number of entries in HOLD column."},
        {{"SIMPLEX C15-C17 C14;", "CHOLD 0 0 0 1."}, "Cannot create a plot with the specified hold values."},
        {{"SIMPLEX C1-C3;", "PROCESS C9."}, "Invalid PROCESS variable column length."},
    };
    for (const Refusal& r : refusals) {
        text = joined(run(r.lines));
        EXPECT_NE(text.find(r.error), std::string::npos) << r.lines.back() << "\n" << text;
    }
}

TEST(SimplexTriangleBoxTest, EquilateralInTheDataAreaOfAnyFigure) {
    // a page of 682 by 468 pixels has the aspect scale 1 by 468/682
    const double page = 468.0 / 682;
    struct Case {
        const char* what;
        double width, height; // the figure on the page, units of equal length
    };
    const Case cases[] = {{"whole page", 1, page},
                          {"half-width figure of a 2 x 2 layout", 0.5, 0.45 * page},
                          {"square page", 1, 0.99},
                          {"tall narrow figure", 0.3, 1}};
    const double area[4] = {0.21, 0.21, 0.79, 0.79};
    for (const Case& c : cases) {
        double box[4] = {0, 0, 0, 0}, sides[3] = {0, 0, 0};
        mSimplexTriangleBox(area, c.width, c.height, box);
        triangleSides(box, c.width, c.height, sides);
        EXPECT_NEAR(sides[1], sides[0], 1e-12) << c.what;
        EXPECT_NEAR(sides[2], sides[0], 1e-12) << c.what;
        // inside the data area, centred across it, and as large as it allows
        EXPECT_GE(box[0], area[0] - 1e-12) << c.what;
        EXPECT_LE(box[2], area[2] + 1e-12) << c.what;
        EXPECT_GE(box[1], area[1] - 1e-12) << c.what;
        EXPECT_LE(box[3], area[3] + 1e-12) << c.what;
        EXPECT_NEAR(box[0] + box[2], area[0] + area[2], 1e-12) << c.what;
        EXPECT_TRUE(std::abs(box[2] - box[0] - (area[2] - area[0])) < 1e-12 ||
                    std::abs(box[3] - box[1] - (area[3] - area[1])) < 1e-12)
            << c.what;
    }
    // a figure without extent keeps the whole area
    double box[4] = {0, 0, 0, 0};
    mSimplexTriangleBox(area, 0, page, box);
    EXPECT_EQ(box[2], area[2]);
}

class SimplexLayoutTest : public SimplexDesignPlotTest {
protected:
    void registerCommands() override {
        SimplexDesignPlotTest::registerCommands();
        mRegisterLayoutCommands();
    }
};

TEST_F(SimplexLayoutTest, FiguresOfALayoutKeepOneFrameColourAndAnEquilateralTriangle) {
    setColumn(1, {1, 0, 0, 0, 0.5, 0.25});
    setColumn(2, {0, 1, 0, 0, 0.5, 0.25});
    setColumn(3, {0, 0, 1, 0, 0, 0.25});
    setColumn(4, {0, 0, 0, 1, 0, 0.25});
    // grid lines leave the kit's line colour at grey: the next figure's frame did not start from
    // the kit's first colour
    std::string text = joined(run({"LAYOUT", "SIMPLEX C1-C4;", "GRID 0.25;", "FIGURE 0 0.5 0 0.45."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const auto expectEquilateral = [](const char* what) {
        double pageW = 0, pageH = 0, figureW = 0, figureH = 0, sides[3] = {0, 0, 0};
        mGetAspectScale(pageW, pageH);
        mGetFigureSize(figureW, figureH);
        ASSERT_NE(pageW, pageH) << what; // a page that is not square
        triangleSides(mLastSimplexPlotPoints().box, figureW * pageW, figureH * pageH, sides);
        EXPECT_NEAR(sides[1], sides[0], 1e-9 * sides[0]) << what;
        EXPECT_NEAR(sides[2], sides[0], 1e-9 * sides[0]) << what;
    };
    expectEquilateral("first figure");
    text = joined(run({"SIMPLEX C1-C4;", "SINGLE C1 C2 C4;", "FIGURE 0.5 1 0 0.45.", "SIMPLEX C1-C4;",
                       "SINGLE C2 C3 C4;", "FIGURE 0 0.5 0.45 0.9."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    expectEquilateral("third figure");
    run({"ENDLAYOUT"});
    const std::string page = gfx::dumpTree("/driver/msw/kestrix0");
    // every figure box in the frame colour of a figure of its own window; the data region is the
    // triangle, not a rectangle around it
    EXPECT_EQ(occurrences(page,
                          "Figure Box\n        color: edges=index 4, face contrast=index 4, faces=index 0, "
                          "lines=index 4"),
              3u)
        << page;
    for (std::size_t at = page.find("Data Box"); at != std::string::npos; at = page.find("Data Box", at + 1))
        EXPECT_EQ(page.substr(at, page.find("Legend Box", at) - at).find("polygon"), std::string::npos)
            << page.substr(at, 400);
}

// The hold values keep their text size in a narrow figure: the triangle of a half-width panel
// makes room for them (it is smaller than without the legend), while a whole page has room
// enough and keeps its triangle.
TEST_F(SimplexLayoutTest, TheHoldValuesOfANarrowFigureEndInsideIt) {
    setColumn(1, {1, 0, 0, 0, 0.5, 0.25});
    setColumn(2, {0, 1, 0, 0, 0.5, 0.25});
    setColumn(3, {0, 0, 1, 0, 0, 0.25});
    setColumn(4, {0, 0, 0, 1, 0, 0.25});
    const auto width = [this](std::vector<std::string> lines) {
        const std::string text = joined(run(lines));
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        const double* box = mLastSimplexPlotPoints().box;
        return box[2] - box[0];
    };
    const double wholeWith = width({"GPRO", "SIMPLEX C1-C4"});
    EXPECT_EQ(mLastSimplexPlotPoints().legend.size(), 1u);
    const double wholeWithout = width({"SIMPLEX C1-C4;", "NOHLEGEND."});
    EXPECT_NEAR(wholeWith, wholeWithout, 1e-12);
    run({"LAYOUT"});
    const double panelWith = width({"SIMPLEX C1-C4;", "FIGURE 0 0.5 0 0.9."});
    const double panelWithout = width({"SIMPLEX C1-C4;", "NOHLEGEND;", "FIGURE 0.5 1 0 0.9."});
    run({"ENDLAYOUT"});
    EXPECT_LT(panelWith, panelWithout * 0.99);
}

} // namespace
} // namespace ksxtest

namespace ksxtest {
namespace {

TEST(LegendColumnFrameTest, FrameAroundTheColumnKeptOnTheFigure) {
    // x, last line's y, margin, line height, widest right end, top
    struct Case {
        double x, lastY, margin, lineHeight, widestRight, top;
        bool drawn;
        double left, right, bottom;
    } cases[] = {
        {0.80, 0.60, 0.02, 0.04, 0.90, 0.75, true, 0.79, 0.92, 0.58},
        {0.005, 0.60, 0.02, 0.04, 0.10, 0.75, true, 0.0005, 0.12, 0.58}, // left edge would be negative
        {0.80, 0.60, 0.02, 0.04, 0.99, 0.75, true, 0.79, 0.995, 0.58},   // right end cut at the figure
        {1.05, 0.60, 0.02, 0.04, 1.20, 0.75, false, 1.04, 0.995, 0.58},  // past the figure: none
    };
    for (const Case& c : cases) {
        const LegendColumnFrame f =
            mLegendColumnFrame(c.x, c.lastY, c.margin, c.lineHeight, c.widestRight, c.top);
        EXPECT_EQ(f.drawn, c.drawn) << c.x;
        EXPECT_NEAR(f.left, c.left, 1e-12) << c.x;
        EXPECT_NEAR(f.right, c.right, 1e-12) << c.x;
        EXPECT_NEAR(f.top, c.top, 1e-12) << c.x;
        EXPECT_NEAR(f.bottom, c.bottom, 1e-12) << c.x;
    }
}

TEST_F(SimplexDesignPlotTest, HoldLegendFramedInsideTheFigureAndOffWithNoLegend) {
    setColumn(1, {1, 0, 0, 0, 0.5, 0.25});
    setColumn(2, {0, 1, 0, 0, 0.5, 0.25});
    setColumn(3, {0, 0, 1, 0, 0, 0.25});
    setColumn(4, {0, 0, 0, 1, 0, 0.25});
    setColumn(5, {-1, -1, -1, 1, 1, 1});
    const auto holdLegend = [] {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) +
                             "/Figure1/Region/Legend Box/Hold Legend");
    };
    struct Case {
        std::vector<std::string> lines;
        bool drawn;
    } cases[] = {
        {{"GPRO", "SIMPLEX C1-C4;", "PROCESS C5."}, true},
        {{"SIMPLEX C1-C4;", "PROCESS C5;", "FIGURE 0 0.25 0 1."}, true}, // tall and narrow
        {{"SIMPLEX C1-C4;", "PROCESS C5;", "NOLEGEND."}, false},
        {{"SIMPLEX C1-C4;", "PROCESS C5;", "NOHLEGEND."}, false},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const LegendColumnFrame& f = mLastHoldLegendFrame();
        const std::string dump = holdLegend();
        EXPECT_EQ(occurrences(dump, "polygon"), c.drawn ? 1u : 0u) << c.lines.back() << dump;
        EXPECT_EQ(occurrences(dump, "text: "), c.drawn ? 3u : 0u) << c.lines.back() << dump;
        if (!c.drawn)
            continue;
        // the column lies inside the figure, its frame around its three lines
        EXPECT_TRUE(f.drawn) << c.lines.back();
        EXPECT_GE(f.left, 0.0) << c.lines.back();
        EXPECT_LE(f.right, 0.995) << c.lines.back();
        EXPECT_LT(f.left, f.right);
        EXPECT_LT(f.bottom, f.top);
        EXPECT_GT(f.top - f.bottom, 3 * 0.01);
    }
}

} // namespace
} // namespace ksxtest

namespace ksxtest {
namespace {

// The height (segment units) of text `what` written in the figure's data segment; NaN if none.
double textHeightOf(const std::string& dump, const std::string& what) {
    const std::string quoted = "\"" + what + "\"";
    for (std::size_t at = dump.find("text:"); at != std::string::npos; at = dump.find("text:", at + 1)) {
        const std::size_t end = dump.find('\n', at);
        const std::string line = dump.substr(at, end - at);
        if (line.size() < quoted.size() ||
            line.compare(line.size() - quoted.size(), quoted.size(), quoted) != 0)
            continue;
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "text: (%lf %lf %lf)", &x, &y, &z) == 3)
            return y;
    }
    return std::nan("");
}

// The height of the triangle's top vertex: the first point of the outline "polyline 4".
double topVertexHeight(const std::string& dump) {
    const std::size_t at = dump.find("polyline 4: (");
    double x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(dump.c_str() + at, "polyline 4: (%lf %lf", &x, &y) != 2)
        return std::nan("");
    return y;
}

// With point labels the label of the run at the top vertex stands just above it: the top
// component's name moves up, so that it stays as far from that label as it is from the vertex
// without labels.
TEST_F(SimplexDesignPlotTest, TopComponentNameClearOfTheTopPointsLabel) {
    setColumn(1, {1, 0, 0, 1.0 / 3});
    setColumn(2, {0, 1, 0, 1.0 / 3});
    setColumn(3, {0, 0, 1, 1.0 / 3});
    setColumn(5, {41, 42, 43, 44});
    mSetVarNameText(3, 1, "Cement", 6);
    const auto dataTexts = [] {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) + "/Figure1");
    };
    std::string text = joined(run({"GPRO", "SIMPLEX C1 C2 C3."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    std::string dump = dataTexts();
    const double plainClearance = textHeightOf(dump, "Cement") - topVertexHeight(dump);
    text = joined(run({"SIMPLEX C1 C2 C3;", "LABEL C5."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    dump = dataTexts();
    const double name = textHeightOf(dump, "Cement"), label = textHeightOf(dump, "41");
    ASSERT_FALSE(std::isnan(plainClearance) || std::isnan(name) || std::isnan(label)) << dump;
    EXPECT_GE(name - label, plainClearance * 0.99) << dump;
}

} // namespace
} // namespace ksxtest
