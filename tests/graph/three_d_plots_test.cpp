// The 3-D view: a box point's place on the screen checked against rotations computed here from
// the camera's azimuth and elevation (orthographic and perspective), the data-to-box map with its
// aspect, the octants and axis edges, the box faces of each box mode and the camera's refusals;
// and the 3-D scatter and surface commands, whose quadrilaterals and points are drawn back to
// front.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/plot_elements.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_plots.h"
#include "host/gfx/gfx.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "support/text_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

// The screen place of box point b seen from p towards the origin with the z axis up: the point
// turned about z by minus the azimuth (the viewer then stands on the x axis), then about y by the
// elevation (the viewer then looks along minus x, level).
void expected(const double p[3], const double b[3], double half, bool perspective, double& sx, double& sy) {
    const double azimuth = std::atan2(p[1], p[0]);
    const double elevation = std::atan2(p[2], std::hypot(p[0], p[1]));
    const double x1 = std::cos(azimuth) * b[0] + std::sin(azimuth) * b[1];
    const double y1 = -std::sin(azimuth) * b[0] + std::cos(azimuth) * b[1];
    const double z1 = b[2];
    const double depth = std::cos(elevation) * x1 + std::sin(elevation) * z1;
    const double up = -std::sin(elevation) * x1 + std::cos(elevation) * z1;
    double f = 1;
    if (perspective) {
        const double d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        f = d / (d - depth);
    }
    sx = y1 * f / half;
    sy = up * f / half;
}

TEST(ThreeDViewTest, ProjectionAgreesWithRotations) {
    const double up[3] = {0, 0, 1}, target[3] = {0, 0, 0}, field[2] = {4, 4};
    const double positions[][3] = {
        {-3.5, 1.75, 1.0}, {3.5, -1.75, -1.0}, {1, 2, 3}, {0.2, -5, 0.5}, {-2, -2, 2}};
    const double points[][3] = {{1, 1, 1}, {-1, 0.5, -0.25}, {0.3, -1, 0.7}, {0, 0, 0}, {-1, -1, 1}};
    for (const auto& p : positions)
        for (INT4 perspective = 0; perspective <= 1; ++perspective) {
            ViewProjection v;
            ASSERT_EQ(mMakeViewProjection(p, target, up, field, perspective, v), "");
            for (const auto& b : points) {
                double sx = 0, sy = 0, depth = 0, ex = 0, ey = 0;
                mProjectBoxPoint(v, b, sx, sy, depth);
                expected(p, b, 2.0, perspective == 1, ex, ey);
                EXPECT_NEAR(sx, ex, 1e-12) << p[0] << "," << p[1] << "," << p[2] << " " << perspective;
                EXPECT_NEAR(sy, ey, 1e-12) << p[0] << "," << p[1] << "," << p[2] << " " << perspective;
            }
        }
    // the nearer of two points has the larger depth
    ViewProjection v;
    const double p[3] = {-3.5, 1.75, 1.0};
    ASSERT_EQ(mMakeViewProjection(p, target, up, field, 0, v), "");
    const double nearCorner[3] = {-1, 1, 1}, farCorner[3] = {1, -1, -1};
    double sx, sy, dn, df;
    mProjectBoxPoint(v, nearCorner, sx, sy, dn);
    mProjectBoxPoint(v, farCorner, sx, sy, df);
    EXPECT_GT(dn, df);
}

// Turning the view about the target by known angles: the new position, and the corners of the
// box where the camera from there puts them (computed by hand: a camera on the y axis looks with
// its right along -x; one 45 degrees up from the x axis has its right along y and its up along
// (-1, 0, 1) / sqrt 2).
TEST(ThreeDViewTest, OrbitTurnsTheViewAboutTheTarget) {
    const double t[3] = {0, 0, 0}, up[3] = {0, 0, 1}, field[2] = {4, 4};
    const double h = std::sqrt(0.5);
    struct Corner {
        double box[3], sx, sy;
    };
    struct Case {
        double from[3], azimuth, elevation, to[3];
        std::vector<Corner> corners;
    };
    const Case cases[] = {
        {{3, 0, 0},
         90,
         0,
         {0, 3, 0},
         {{{1, 1, 1}, -0.5, 0.5}, {{1, -1, -1}, -0.5, -0.5}, {{-1, 1, -1}, 0.5, -0.5}}},
        {{3, 0, 0}, 0, 45, {3 * h, 0, 3 * h}, {{{1, 1, 1}, 0.5, 0}, {{-1, -1, 1}, -0.5, h}}},
        {{3, 0, 0}, -90, 0, {0, -3, 0}, {{{1, 1, 1}, 0.5, 0.5}}},
        // a whole turn comes back; the default view turned a quarter keeps its height
        {{-3.5, 1.75, 1}, 360, 0, {-3.5, 1.75, 1}, {}},
        {{-3.5, 1.75, 1}, 90, 0, {-1.75, -3.5, 1}, {}},
    };
    for (const Case& c : cases) {
        double p[3];
        mOrbitViewPosition(c.from, t, up, c.azimuth, c.elevation, p);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.to[k], 1e-12) << c.azimuth << " " << c.elevation << " " << k;
        ViewProjection v;
        ASSERT_EQ(mMakeViewProjection(p, t, up, field, 0, v), "");
        for (const Corner& corner : c.corners) {
            double sx = 0, sy = 0, depth = 0;
            mProjectBoxPoint(v, corner.box, sx, sy, depth);
            EXPECT_NEAR(sx, corner.sx, 1e-12) << c.azimuth << " " << c.elevation;
            EXPECT_NEAR(sy, corner.sy, 1e-12) << c.azimuth << " " << c.elevation;
        }
    }
    // turned up past the top, the view stops 1 degree short of it and the camera can still be set
    const double from[3] = {3, 0, 0};
    double p[3];
    mOrbitViewPosition(from, t, up, 0, 120, p);
    EXPECT_NEAR(std::atan2(p[2], std::hypot(p[0], p[1])) * 180 / std::numbers::pi, 89, 1e-9);
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 3, 1e-12);
    ViewProjection v;
    EXPECT_EQ(mMakeViewProjection(p, t, up, field, 0, v), "");
    // straight above the target there is no way round to turn: the position stays
    const double above[3] = {0, 0, 5};
    mOrbitViewPosition(above, t, up, 30, 10, p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 5);
}

TEST(ThreeDViewTest, CameraRefusals) {
    const double t[3] = {0, 0, 0}, field[2] = {4, 4};
    struct Case {
        double p[3], u[3];
        const char* error;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "View position and view target are equal."},
        {{1, 1, 1}, {0, 0, 0}, "View up direction is equal to (0, 0, 0)."},
        {{0, 0, 5}, {0, 0, 1}, "View normal and view up are parallel."},
        {{0, 0, 5}, {0, 0, -2}, "View normal and view up are parallel."},
        {{0, 0, 5}, {0, 1, 0}, ""},
    };
    for (const Case& c : cases) {
        ViewProjection v;
        EXPECT_EQ(mMakeViewProjection(c.p, t, c.u, field, 0, v), c.error);
    }
}

TEST(ThreeDViewTest, BoxMapOctantsEdgesAndFaces) {
    // data 10..20 onto -1..1, scaled about the centre by the aspect
    EXPECT_DOUBLE_EQ(mMapToBox(10, 10, 20, 1), -1);
    EXPECT_DOUBLE_EQ(mMapToBox(20, 10, 20, 1), 1);
    EXPECT_DOUBLE_EQ(mMapToBox(17.5, 10, 20, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(mMapToBox(3, 3, 3, 1), 0); // one value: the centre
    double aspect[3];
    const double given[3] = {3, 3, 2}, none[3] = {0, 0, 0}, ranges[3] = {10, 40, 20};
    mFinishAspect(given, ranges, aspect);
    EXPECT_DOUBLE_EQ(aspect[2], 2.0 / 3);
    mFinishAspect(none, ranges, aspect);
    EXPECT_DOUBLE_EQ(aspect[0], 0.25);
    EXPECT_DOUBLE_EQ(aspect[1], 1);

    EXPECT_EQ(mGetViewOctant(-3.5, 1.75, 1.0), 3);
    EXPECT_EQ(mGetViewOctant(3.5, -1.75, -1.0), 6);
    EXPECT_EQ(mGetViewOctant(0, 0, 0), 1);
    EXPECT_EQ(mGetViewOctant(-1, -1, -1), 8);
    // the default view (octant 3): X at Y high with sign +1, Y at X low with -1, Z at X low, Y low
    // with -1, leaving along X
    AxisEdge x = mGet3DAxisEdge(1, 3), y = mGet3DAxisEdge(2, 3), z = mGet3DAxisEdge(3, 3);
    EXPECT_EQ(x.fixed[0], 1);
    EXPECT_EQ(x.sign, 1);
    EXPECT_EQ(y.fixed[0], 0);
    EXPECT_EQ(y.sign, -1);
    EXPECT_EQ(z.fixed[0], 0);
    EXPECT_EQ(z.fixed[1], 0);
    EXPECT_EQ(z.sign, -1);
    EXPECT_EQ(z.leaves, 1);
    // octant 6: X still at Y high with +1; Z at X high, Y high
    x = mGet3DAxisEdge(1, 6);
    z = mGet3DAxisEdge(3, 6);
    EXPECT_EQ(x.fixed[0], 1);
    EXPECT_EQ(x.sign, 1);
    EXPECT_EQ(z.fixed[0], 1);
    EXPECT_EQ(z.fixed[1], 1);

    const double p[3] = {-3.5, 1.75, 1.0};
    struct Case {
        INT4 mode;
        std::vector<INT4> flags; // XMin, YMin, ZMin, XMax, YMax, ZMax
    } cases[] = {{0, {0, 0, 0, 0, 0, 0}}, {1, {0, 1, 1, 1, 0, 0}}, {2, {1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        INT4 f[6];
        mBoxFaceFlags(c.mode, p, f);
        EXPECT_EQ(std::vector<INT4>(f, f + 6), c.flags) << c.mode;
    }
}

class ThreeDPlotsTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
    // a 6 x 5 grid of z = sin x + cos y in scrambled row order
    void grid() {
        std::vector<double> x, y, z;
        for (int k = 0; k < 30; ++k) {
            const int r = (k * 7) % 30;
            x.push_back(r % 6);
            y.push_back(r / 6);
            z.push_back(std::sin(r % 6) + std::cos(r / 6));
        }
        setColumn(1, x);
        setColumn(2, y);
        setColumn(3, z);
    }
};

bool nonDecreasing(const std::vector<double>& v) {
    for (std::size_t k = 1; k < v.size(); ++k)
        if (v[k] < v[k - 1])
            return false;
    return true;
}

TEST_F(ThreeDPlotsTest, SurfaceAndScatterAreDrawnBackToFront) {
    grid();
    struct Case {
        std::vector<std::string> lines;
        std::size_t quads, points;
    } cases[] = {
        {{"SURFACE C3*C2*C1"}, 20, 0},
        {{"SURFACE C3*C2*C1;", "  VPOS 2 -3 -1;", "  SURFACE;", "  TYPE 0."}, 20, 0},
        {{"SURFACE C3*C2*C1;", "  VPRO 1;", "  SYMBOL."}, 0, 30},
        {{"SURFACE C3*C2*C1;", "  LIGHT 1 2 3;", "    COLOR 2;", "    VISIBLE 0;", "  LBRIGHT 2;",
          "  VBOX 1."},
         20,
         0},
        {{"SURFACE C3*C2*C1;", "  IRREGULAR;", "  NMESH 1 8;", "  VASPECT."}, 7 * 14, 0},
        {{"PLTX C3*C2*C1"}, 0, 30},
        {{"PLTX C3*C2*C1;", "  VPOS 1 1 4;", "  PROJECT;", "  SYMBOL."}, 0, 30},
    };
    for (const Case& c : cases) {
        const size_t before = mGraphWindows().size();
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(mGraphWindows().size(), before + 1) << c.lines[0] << "\n" << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_EQ(text.find("Grid is irregular") != std::string::npos, c.lines[0] == "SURFACE C13*C12*C11")
            << text;
        const Drawn3D& d = mLast3DGraph();
        EXPECT_EQ(d.quadDepths.size(), c.quads) << c.lines[0];
        EXPECT_EQ(d.pointDepths.size(), c.points) << c.lines[0];
        EXPECT_TRUE(nonDecreasing(d.quadDepths)) << c.lines[0];
        EXPECT_TRUE(nonDecreasing(d.pointDepths)) << c.lines[0];
    }
}

TEST_F(ThreeDPlotsTest, Refusals) {
    grid();
    setColumn(4, {1, 2, 3});
    struct Case {
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        {{"SURFACE C3*C2*C4"}, "Column lengths not equal."},
        {{"PLTX C3*C2*C1;", "  VUP 0 0 0."}, "View up direction is equal to (0, 0, 0)."},
        {{"PLTX C3*C2*C1;", "  VPOS 0 0 0."}, "View position and view target are equal."},
        {{"PLTX C3*C2*C1;", "  VPOS 0 0 5."}, "View normal and view up are parallel."},
        {{"PLTX C3*C2*C1;", "  JITTER 0.1 0.2."}, "is an illegal number of arguments"},
        {{"PLTX C3*C2*C1;", "  JITTER 0 0 1.5."}, "Specify a value between"},
        {{"PLTX C3*C2*C1;", "  VASPECT 1 2."}, "Invalid number of arguments."},
        {{"SURFACE C3*C2*C1;", "  HSREMOVAL 6."}, "Specify an integer value between 0 and 5"},
        {{"SURFACE C3*C2*C1;", "  LIGHT 0 0 0."}, "Light position is equal to (0, 0, 0)."},
        {{"SURFACE C3*C2*C1;", "  LBRIGHT 0."}, "Specify a value between"},
        {{"SURFACE C3*C2*C1;", "  LIGHT 1 1 1;", "    COLOR 16."},
         "Specify an integer value between 0 and 15"},
        {{"SURFACE C3*C2*C1;", "  LIGHT 1 1 1;", "    VISIBLE 2."},
         "Specify an integer value between 0 and 1"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.text), std::string::npos) << c.lines.back() << "\n" << text;
    }
}

// The frame records a 3-D request may hold (the graph-level AXIS, TICK, GRID and REFERENCE
// subcommands are not read for 3-D graphs, so these come from a program-built request): added
// after the reader's own records, like a statistical command's graph.
void readWithFrameRecords(const INT4& graph, CellStore& store) {
    mRead3DPlot(graph, store);
    mAddCode28Record(2, {1.5, 2.5});                             // the Y axis's own ticks
    mAddCode30Record(g_GraphRequest.lastRecord, 3, g_CellStore); // Z grid
    mAddValueListRecord(1, {2.0});                               // an X reference line
    mAddCode26Record(2, kMissingValue, kMissingValue);
}

TEST_F(ThreeDPlotsTest, FrameRecordsAndDefaultAxes) {
    grid();
    setColumn(4, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3});
    auto frame = [](const std::string& part) {
        const INT4 n = mGraphWindows().back().number;
        return host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(n) + "/Figure1/Object/Frame/" +
                                   part);
    };
    // without records: one tick set and one axis per axis; the session heading names the graph
    auto heading = [] {
        std::string text(g_StatementState.szTitleText, sizeof g_StatementState.szTitleText);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    run({"SURFACE C3*C2*C1"});
    EXPECT_EQ(heading().rfind("SurfacePlot C3 * C2 * C1", 0), 0u) << heading();
    run({"PLTX C3*C2*C1"});
    EXPECT_EQ(heading().rfind("Pltx C3 * C2 * C1", 0), 0u) << heading();
    EXPECT_EQ(count(frame("Tick"), "Set"), 3u);
    EXPECT_EQ(count(frame("Axis"), "Set"), 3u);
    EXPECT_EQ(frame("Grid").find("Set"), std::string::npos);

    g_GraphTypeRoutines.read3DPlot = readWithFrameRecords;
    run({"PLTX C3*C2*C1"});
    mResetGraphTypeRoutines();
    if (const char* dir = std::getenv("KSX_PICTURES"))
        mSaveGraphWindow(mGraphWindows().size() - 1, FORMAT_PNG_COLOR,
                         std::string(dir) + "/three_d_frame_records.png");
    const std::string ticks = frame("Tick");
    // the Y axis's record first, then the default ticks of X and Z
    EXPECT_EQ(count(ticks, "Set"), 3u) << ticks;
    // labelled with the decimals that tell them apart
    EXPECT_NE(ticks.find("\"1.5\""), std::string::npos) << ticks;
    EXPECT_NE(ticks.find("\"2.5\""), std::string::npos) << ticks;
    EXPECT_EQ(count(frame("Axis"), "Set"), 3u);
    // the Z grid on the two back faces holding Z, at each Z tick; the X reference likewise
    EXPECT_EQ(count(frame("Grid"), "Set"), 1u);
    EXPECT_EQ(count(frame("Reference"), "Set"), 1u);
    EXPECT_EQ(count(frame("Reference"), "polyline"), 2u) << frame("Reference");

    // SYMBOL with a grouping column: each point takes its group's symbol
    run({"PLTX C3*C2*C1;", "  SYMBOL C4;", "    COLOR 2 3 4."});
    const Drawn3D& d = mLast3DGraph();
    const std::string symbols =
        host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().back().number) +
                            "/Figure1/Object/Data/Symbol1/Points");
    EXPECT_EQ(count(symbols, "markers=index 3"), 10u) << symbols;
    ASSERT_EQ(d.pointGroups.size(), 30u);
    EXPECT_EQ(std::count(d.pointGroups.begin(), d.pointGroups.end(), 2), 10);
    EXPECT_EQ(std::count(d.pointGroups.begin(), d.pointGroups.end(), 0), 0);

    // PROJECT with a grouping column, along X to a base: one line per point, each group its colour
    run({"PLTX C3*C2*C1;", "  PROJECT C4;", "    DIRECTION 1;", "    BASE 2;", "    COLOR 2 3 4."});
    const INT4 n = mGraphWindows().back().number;
    const std::string project =
        host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(n) + "/Figure1/Object/Data/Project");
    EXPECT_EQ(count(project, "polyline"), 30u) << project;
    EXPECT_EQ(count(project, "lines=index 2"), 10u) << project;
    EXPECT_EQ(count(project, "lines=index 3"), 10u) << project;
    EXPECT_EQ(count(project, "lines=index 4"), 10u) << project;
}

// The rows of the 3-D scatter plot's point segments (".../Symbol<n>/Points/<point>") and whether
// the points segment can be brushed.
std::vector<INT4> pointRows(INT4& canBrush) {
    std::vector<std::string> paths;
    host::gfx::beginSegmentSearch("?Current/Figure*/Object/*/Symbol*/Points/*");
    for (std::string path; host::gfx::findSegment(path);)
        paths.push_back(path);
    host::gfx::endSegmentSearch();
    std::vector<INT4> rows;
    for (const std::string& path : paths) {
        host::gfx::openSegment(path);
        rows.push_back(static_cast<INT4>(host::gfx::showUserValue()));
        host::gfx::closeSegment();
    }
    std::sort(rows.begin(), rows.end());
    canBrush = 0;
    host::gfx::beginSegmentSearch("?Current/Figure*/Object/*/Symbol*/Points");
    for (std::string path; host::gfx::findSegment(path);) {
        host::gfx::openSegment(path);
        mGetIntUserOption("CanBrush", canBrush);
        host::gfx::closeSegment();
    }
    host::gfx::endSegmentSearch();
    return rows;
}

TEST_F(ThreeDPlotsTest, PointsCarryTheirRowsForBrushing) {
    grid();
    std::vector<double> z = column(3);
    z[4] = kMissingValue; // row 5 is not drawn
    setColumn(3, z);
    std::vector<INT4> expected;
    for (INT4 r = 1; r <= 30; ++r)
        if (r != 5)
            expected.push_back(r);
    struct Case {
        std::vector<std::string> lines;
        INT4 canBrush;
    } cases[] = {{{"PLTX C3*C2*C1"}, 1}, {{"PLTX C3*C2*C1;", "  SYMBOL;", "  NOBRUSH."}, 0}};
    for (const Case& c : cases) {
        run(c.lines);
        INT4 canBrush = -1;
        EXPECT_EQ(pointRows(canBrush), expected) << c.lines[0];
        EXPECT_EQ(canBrush, c.canBrush) << c.lines.back();
    }
}

TEST_F(ThreeDPlotsTest, JitterMovesCopiesThroughThePlotJitter) {
    grid();
    const std::vector<double> before = column(3);
    run({"PLTX C3*C2*C1"});
    const Drawn3D plain = mLast3DGraph();
    // z alone jittered: the worksheet keeps its values; x and y are drawn as before, z not
    run({"PLTX C3*C2*C1;", "  JITTER 0 0 0.2."});
    EXPECT_EQ(column(3), before);
    const Drawn3D& d = mLast3DGraph();
    EXPECT_DOUBLE_EQ(d.low[0], plain.low[0]);
    EXPECT_DOUBLE_EQ(d.high[1], plain.high[1]);
    EXPECT_TRUE(d.low[2] != plain.low[2] || d.high[2] != plain.high[2]) << d.low[2] << " " << d.high[2];
    run({"PLTX C3*C2*C1;", "  JITTER 0.1 0 0;", "  NOJITTER."});
    EXPECT_DOUBLE_EQ(mLast3DGraph().high[0], plain.high[0]);
    EXPECT_EQ(g_PlotJitter[0], kMissingValue);
}

// Turning a drawn graph: the view after each run of steps and the screen places (across and up,
// -1 to 1 over the field) of three box corners seen from it, as R computes them: the position
// turned about the up axis through the target, then raised towards it, at the same distance.
TEST_F(ThreeDPlotsTest, TurnedViewsProjectTheBoxAsComputed) {
    grid();
    struct Case {
        std::vector<INT4> turns;
        double position[3];
        double screen[6]; // corners (1, 1, 1), (1, -1, -1), (-1, 1, -1)
    } cases[] = {
        {{},
         {-3.5, 1.75, 1.0},
         {-0.6708203932, 0.5397956190, 0.2236067977, -0.3183410061, -0.2236067977, -0.6505229255}},
        {{TURN3D_LEFT},
         {-3.8336737209, 0.7845035381, 1.0},
         {-0.5900890448, 0.5808966519, 0.3896086745, -0.3383295862, -0.3896086745, -0.6305343454}},
        {{TURN3D_LEFT, TURN3D_LEFT},
         {-3.9060889132, -0.2344555434, 1.0},
         {-0.4691441031, 0.6154237758, 0.5290593639, -0.3682748020, -0.5290593639, -0.6005891296}},
        {{TURN3D_RIGHT},
         {-2.9278070631, 2.5962368539, 1.0},
         {-0.7058364405, 0.4949216447, 0.0423664873, -0.3096712505, -0.0423664873, -0.6591926812}},
        {{TURN3D_UP},
         {-3.1492456005, 1.5746228003, 1.9787155391},
         {-0.6708203932, 0.5454332744, 0.2236067977, -0.1072375906, -0.2236067977, -0.7645311163}},
        {{TURN3D_DOWN, TURN3D_DOWN},
         {-3.4783025087, 1.7391512544, -1.0905340765},
         {-0.6708203932, 0.4210528844, 0.2236067977, -0.6625566862, -0.2236067977, -0.3003009835}},
        // the field 4 made 3.2 wide and high
        {{TURN3D_LEFT, TURN3D_UP, TURN3D_ZOOM_IN},
         {-3.4494800284, 0.7058840903, 1.9787155391},
         {-0.7376113060, 0.7834506585, 0.4870108431, -0.1834866307, -0.4870108431, -0.9062242529}},
        {{TURN3D_LEFT, TURN3D_UP, TURN3D_ZOOM_OUT, TURN3D_RESET},
         {-3.5, 1.75, 1.0},
         {-0.6708203932, 0.5397956190, 0.2236067977, -0.3183410061, -0.2236067977, -0.6505229255}},
    };
    const double corners[3][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}};
    for (const Case& c : cases) {
        run({"PLTX C3*C2*C1"});
        const std::shared_ptr<ThreeDScene> scene = mLast3DScene();
        ASSERT_TRUE(scene != nullptr);
        for (INT4 turn : c.turns)
            ASSERT_TRUE(mTurn3DScene(*scene, turn)) << turn;
        const ThreeDView& v = m3DSceneView(*scene);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(v.position[k], c.position[k], 1e-9) << c.turns.size() << " " << k;
        ViewProjection camera;
        ASSERT_EQ(mMakeViewProjection(v.position, v.target, v.up, v.size, v.word, camera), "");
        for (int k = 0; k < 3; ++k) {
            double sx = 0, sy = 0, depth = 0;
            mProjectBoxPoint(camera, corners[k], sx, sy, depth);
            EXPECT_NEAR(sx, c.screen[2 * k], 1e-9) << c.turns.size() << " corner " << k;
            EXPECT_NEAR(sy, c.screen[2 * k + 1], 1e-9) << c.turns.size() << " corner " << k;
        }
    }
}

// A turned graph is drawn as the same graph drawn from its new view: its frame and data in the
// figure are those of the graph drawn with VPOSITION at the turned position (and VFIELD at the
// zoomed field), back to front; the picture before the turn differs, and so does the graph file
// saved from it.
TEST_F(ThreeDPlotsTest, ATurnedGraphIsTheGraphSeenFromItsNewView) {
    grid();
    setColumn(4, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3});
    auto object = [] {
        const INT4 n = mGraphWindows().back().number;
        return host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(n) + "/Figure1/Object");
    };
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    struct Case {
        std::vector<std::string> lines;
        std::vector<INT4> turns;
    } cases[] = {
        {{"PLTX C3*C2*C1;", "  SYMBOL C4;", "    COLOR 2 3 4;", "  PROJECT."}, {TURN3D_LEFT, TURN3D_UP}},
        {{"PLTX C3*C2*C1;", "  VPROJECTION 1;", "  GRID 3;", "  TICK 2 1.5 2.5."},
         {TURN3D_RIGHT, TURN3D_RIGHT, TURN3D_DOWN}},
        {{"SURFACE C3*C2*C1"}, {TURN3D_LEFT, TURN3D_LEFT, TURN3D_LEFT}},
        {{"SURFACE C3*C2*C1;", "  SURFACE;", "    COLOR 3;", "  LIGHT 1 -2 3;", "  VBOX 1."},
         {TURN3D_DOWN, TURN3D_ZOOM_IN}},
    };
    for (const Case& c : cases) {
        std::size_t windows = mGraphWindows().size();
        std::string text = joined(run(c.lines));
        ASSERT_EQ(mGraphWindows().size(), windows + 1) << text;
        EXPECT_EQ(text.find("*"), std::string::npos) << text;
        const std::string before = object();
        const std::string savedBefore = mGraphFileText(mGraphWindows().size() - 1);
        const std::shared_ptr<ThreeDScene> scene = mLast3DScene();
        ASSERT_TRUE(scene != nullptr) << c.lines[0];
        for (INT4 turn : c.turns)
            ASSERT_TRUE(mTurn3DScene(*scene, turn));
        const Drawn3D turned = mLast3DGraph();
        const std::string after = object();
        EXPECT_NE(after, before) << c.lines[0];
        // the graph saved now keeps the view it shows
        EXPECT_NE(mGraphFileText(mGraphWindows().size() - 1), savedBefore) << c.lines[0];
        if (const char* dir = std::getenv("KSX_PICTURES")) {
            static int shot = 0;
            mSaveGraphWindow(mGraphWindows().size() - 1, FORMAT_PNG_COLOR,
                             std::string(dir) + "/three_d_turned_" + std::to_string(++shot) + ".png");
        }
        const ThreeDView& v = m3DSceneView(*scene);
        std::vector<std::string> lines = c.lines;
        std::string& last = lines.back();
        if (lines.size() == 1)
            last += ";";
        else
            last.back() = ';';
        lines.push_back("  VPOSITION " + number(v.position[0]) + " " + number(v.position[1]) + " " +
                        number(v.position[2]) + ";");
        lines.push_back("  VFIELD " + number(v.size[0]) + " " + number(v.size[1]) + ".");
        windows = mGraphWindows().size();
        text = joined(run(lines));
        ASSERT_EQ(mGraphWindows().size(), windows + 1) << text;
        EXPECT_EQ(after, object()) << c.lines[0];
        EXPECT_EQ(turned.pointDepths, mLast3DGraph().pointDepths) << c.lines[0];
        EXPECT_EQ(turned.quadDepths, mLast3DGraph().quadDepths) << c.lines[0];
        EXPECT_TRUE(nonDecreasing(turned.quadDepths)) << c.lines[0];
        EXPECT_TRUE(nonDecreasing(turned.pointDepths)) << c.lines[0];
    }
}

// A SYMBOL element grouped by a column gives the 3-D scatter plot's legend one entry per group: a
// key with the group's colour and the group's value; turning the graph leaves the legend as it is.
TEST_F(ThreeDPlotsTest, GroupedSymbolsGetLegendEntries) {
    grid();
    setColumn(4, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3});
    auto legend = [] {
        const INT4 n = mGraphWindows().back().number;
        return host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(n) + "/Figure1/Region/Legend");
    };
    run({"PLTX C3*C2*C1;", "  SYMBOL C4;", "    COLOR 2 3 4."});
    const std::string entries = legend();
    EXPECT_EQ(count(entries, "Group"), 3u) << entries;
    for (const char* colour : {"markers=index 2", "markers=index 3", "markers=index 4"})
        EXPECT_EQ(count(entries, colour), 1u) << colour << "\n" << entries;
    for (const char* value : {"\"1\"", "\"2\"", "\"3\""})
        EXPECT_EQ(count(entries, value), 1u) << value << "\n" << entries;
    const std::shared_ptr<ThreeDScene> scene = mLast3DScene();
    ASSERT_TRUE(scene != nullptr);
    ASSERT_TRUE(mTurn3DScene(*scene, TURN3D_RIGHT));
    EXPECT_EQ(legend(), entries);
    if (const char* dir = std::getenv("KSX_PICTURES"))
        mSaveGraphWindow(mGraphWindows().size() - 1, FORMAT_PNG_COLOR,
                         std::string(dir) + "/three_d_legend.png");
    // without grouping columns there is no entry
    run({"PLTX C3*C2*C1;", "  SYMBOL;", "    COLOR 2."});
    EXPECT_EQ(legend().find("Group"), std::string::npos) << legend();
}

// A graph turned after a command that failed is drawn whole: the failed command's error does not
// stop the drawing of the frame.
TEST_F(ThreeDPlotsTest, ATurnAfterAFailedCommandDrawsTheWholeFrame) {
    grid();
    run({"PLTX C3*C2*C1"});
    const std::shared_ptr<ThreeDScene> scene = mLast3DScene();
    ASSERT_TRUE(scene != nullptr);
    const std::string failed = joined(run({"PLTX C3*C2*C9"}));
    EXPECT_NE(failed.find("* ERROR *"), std::string::npos) << failed;
    ASSERT_TRUE(mTurn3DScene(*scene, TURN3D_LEFT));
    const std::string frame = host::gfx::dumpTree(
        "/driver/msw/kestrix" + std::to_string(mGraphWindows().back().number) + "/Figure1/Object/Frame");
    EXPECT_EQ(count(frame, "Set"), 6u) << frame; // three tick sets and three axes
    EXPECT_NE(frame.find("Back"), std::string::npos) << frame;
}

} // namespace
} // namespace ksxtest
