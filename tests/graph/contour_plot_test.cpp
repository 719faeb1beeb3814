// The CONTOUR command: a grid drawn as it is, scattered points interpolated onto the default mesh
// with the grid note, the refusals, and the pieces of a level's line through the mesh cells.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/contour_plot.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"
#include "support/golden.h"

#include <cmath>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class ContourPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
    // a 3 x 3 grid, x varying fastest, z = x + y
    void grid() {
        setColumn(1, {0, 1, 2, 0, 1, 2, 0, 1, 2});
        setColumn(2, {0, 0, 0, 1, 1, 1, 2, 2, 2});
        setColumn(3, {0, 1, 2, 1, 2, 3, 2, 3, 4});
    }
};

TEST_F(ContourPlotTest, PiecesOfOneCell) {
    const std::vector<double> mx{0, 1}, my{0, 1};
    struct Case {
        std::vector<double> z; // lower left, lower right, upper left, upper right
        double level;
        std::vector<ContourPiece> pieces;
    } cases[] = {
        {{0, 2, 0, 2}, 1, {{0.5, 0, 0.5, 1}}},                         // a vertical line through the middle
        {{0, 0, 4, 4}, 1, {{1, 0.25, 0, 0.25}}},                       // a horizontal one a quarter up
        {{0, 0, 0, 0}, 1, {}},                                         // no crossing
        {{1, 1, 1, 1}, 1, {}},                                         // on the level counts as above: none
        {{0, 1, 1, 2}, 2, {}},                                         // the level only touches a corner
        {{0, 2, 2, 0}, 1.5, {{0.75, 0, 1, 0.25}, {0.25, 1, 0, 0.75}}}, // saddle, low centre
        {{0, 2, 2, 0}, 0.5, {{0, 0.25, 0.25, 0}, {1, 0.75, 0.75, 1}}}, // saddle, high centre
    };
    for (const Case& c : cases) {
        const std::vector<ContourPiece> p = mContourPieces(mx, my, c.z, c.level);
        ASSERT_EQ(p.size(), c.pieces.size()) << c.level;
        for (std::size_t k = 0; k < p.size(); ++k) {
            EXPECT_DOUBLE_EQ(p[k].x1, c.pieces[k].x1) << c.level << " piece " << k;
            EXPECT_DOUBLE_EQ(p[k].y1, c.pieces[k].y1) << c.level << " piece " << k;
            EXPECT_DOUBLE_EQ(p[k].x2, c.pieces[k].x2) << c.level << " piece " << k;
            EXPECT_DOUBLE_EQ(p[k].y2, c.pieces[k].y2) << c.level << " piece " << k;
        }
    }
    // a missing corner leaves the cell out
    EXPECT_TRUE(mContourPieces(mx, my, {0, 2, kMissingValue, 2}, 1).empty());
}

TEST_F(ContourPlotTest, GridIsDrawnAsItIs) {
    grid();
    const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("Grid is irregular"), std::string::npos) << text;
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    const ContourGraphMesh& m = mLastContourMesh();
    EXPECT_EQ(m.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(m.y, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(m.z, (std::vector<double>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
    ASSERT_GE(m.levels.size(), 2u);
    const std::string data = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Data");
    EXPECT_EQ(occurrences(data, "Connect"), m.levels.size() - 1) << data;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    expectGolden("contour_grid.txt", data);
}

// The colour value a segment's dump gives its lines (or faces): "" when it sets none.
std::string colourOf(const std::string& dump, const std::string& kind) {
    const std::size_t at = dump.find("color:");
    if (at == std::string::npos)
        return {};
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    const std::size_t k = line.find(kind + "=");
    if (k == std::string::npos)
        return {};
    const std::size_t end = line.find(')', k);
    return line.substr(k + kind.size() + 1,
                       end == std::string::npos ? std::string::npos : end - k - kind.size());
}

// Without colours of their own the levels' lines (and the bands) take an ordered ramp: each
// level's colour differs from the others, darker for lower levels, and the legend's entry of a
// level shows its line's colour.
TEST_F(ContourPlotTest, LevelsWithoutColoursTakeAnOrderedRamp) {
    grid();
    const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const std::size_t levels = mLastContourMesh().levels.size() - 1;
    ASSERT_GE(levels, 3u);
    const std::string figure = "/driver/msw/kestrix0/Figure1";
    std::vector<double> luminance;
    for (std::size_t k = 1; k <= levels; ++k) {
        const std::string line = colourOf(
            gfx::dumpTree(figure + "/Object/Data/Contour/set1/Connect" + std::to_string(k)), "lines");
        ASSERT_NE(line.find("r="), std::string::npos) << k << ": " << line;
        const host::raster::Rgb rgb = gfx::colourOf(line);
        luminance.push_back(0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b);
        const std::string entry =
            colourOf(gfx::dumpTree(figure + "/region/Legend/Contour1/Group" + std::to_string(k)), "lines");
        EXPECT_EQ(entry, line) << "legend entry " << k;
    }
    for (std::size_t k = 1; k < luminance.size(); ++k)
        EXPECT_GT(luminance[k], luminance[k - 1] + 5) << k;
    // the bands likewise, from the lowest to the highest
    run({"GPRO", "CONTOUR C3*C2*C1;", "AREA."});
    std::vector<double> bands;
    for (std::size_t g = 1; g <= levels + 1; ++g) {
        const std::string face = colourOf(
            gfx::dumpTree("/driver/msw/kestrix1/Figure1/Object/Data/Contour/set1/Area" + std::to_string(g)),
            "faces");
        ASSERT_NE(face.find("r="), std::string::npos) << g << ": " << face;
        const host::raster::Rgb rgb = gfx::colourOf(face);
        bands.push_back(0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b);
    }
    for (std::size_t g = 1; g < bands.size(); ++g)
        EXPECT_GT(bands[g], bands[g - 1]) << g;
}

TEST_F(ContourPlotTest, ScatteredPointsAreInterpolatedOnTheDefaultMesh) {
    setColumn(1, {0, 4, 0, 4, 1.5, 3});
    setColumn(2, {0, 0, 4, 4, 2.5, 1});
    setColumn(3, {0, 4, 4, 8, 4, 4});
    const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("* NOTE * Grid is irregular."), std::string::npos) << text;
    const ContourGraphMesh& m = mLastContourMesh();
    ASSERT_EQ(m.x.size(), 15u);
    ASSERT_EQ(m.y.size(), 15u);
    // z = x + y is linear, so every node inside the hull (here the whole square) is exact
    for (std::size_t j = 0; j < 15; ++j)
        for (std::size_t i = 0; i < 15; ++i)
            EXPECT_NEAR(m.z[i + 15 * j], m.x[i] + m.y[j], 1e-9) << i << "," << j;
}

TEST_F(ContourPlotTest, SubcommandsSetLevelsMeshAndFill) {
    grid();
    std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1;", "LEVELS 1 2.5;", "NMESH 1 4."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    // NMESH turns the grid off without the note; the other axis takes the default 15 values
    EXPECT_EQ(text.find("Grid is irregular"), std::string::npos) << text;
    EXPECT_EQ(mLastContourMesh().levels, (std::vector<double>{1, 2.5, 5}));
    EXPECT_EQ(mLastContourMesh().x.size(), 4u);
    EXPECT_EQ(mLastContourMesh().y.size(), 15u);
    // the points' hull is the triangle below the diagonal: nodes above it take the IRREGULAR value
    setColumn(1, {0, 4, 0, 1});
    setColumn(2, {0, 0, 4, 1});
    setColumn(3, {0, 4, 4, 2});
    text = joined(run({"GPRO", "CONTOUR C3*C2*C1;", "NMESH 1 2;", "NMESH 2 2;", "IRREGULAR 7."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastContourMesh().z, (std::vector<double>{0, 4, 4, 7}));
    // without it they stay missing, and their cells are not drawn: the least z there would show
    // a band the data do not have
    text = joined(run({"GPRO", "CONTOUR C3*C2*C1;", "NMESH 1 2;", "NMESH 2 2."}));
    EXPECT_EQ(mLastContourMesh().z, (std::vector<double>{0, 4, 4, kMissingValue}));
}

// The legend writes each level as it was given: with the decimals the closest two levels need,
// and more where a level has more of its own (110.125 is not written 110.12). (An entry's text
// ends in a blank.)
TEST_F(ContourPlotTest, LegendWritesEveryLevelWhole) {
    grid();
    struct Case {
        const char* levels;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"LEVELS 0.5 1.25 2.125 3.0625", {"0.5000", "1.2500", "2.1250", "3.0625"}},
        {"LEVELS 1 1.5 3", {"1.0", "1.5", "3.0"}},
        {"LEVELS 0.1 0.2 0.3", {"0.1", "0.2", "0.3"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1;", std::string(c.levels) + "."}));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        ASSERT_EQ(mGraphWindows().size(), before + 1) << text;
        const std::string legend =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(before) + "/Figure1/Region/Legend");
        for (const std::string& t : c.texts)
            EXPECT_NE(legend.find("\"" + t + " "), std::string::npos) << c.levels << ": " << t << "\n"
                                                                      << legend;
    }
}

TEST_F(ContourPlotTest, Refusals) {
    const struct {
        std::vector<double> x, y, z;
        const char* message;
    } cases[] = {
        {{0, 1, 2, 3}, {0, 0, 0, 0}, {1, 2, 3, 4}, "All points are collinear."},
        {{0, 1, 0, 1}, {0, 1, 0, 1}, {1, 2, 3, 4}, "Must have at least 3 distinct points."},
        {{0, 1, 2}, {0, 1, 0}, {1, 2}, "Column lengths not equal."},
    };
    for (const auto& c : cases) {
        setColumn(1, c.x);
        setColumn(2, c.y);
        setColumn(3, c.z);
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1"}));
        // the texts themselves are checked by the session transcript
        EXPECT_NE(text.find("* ERROR *"), std::string::npos) << c.message << "\n" << text;
        EXPECT_EQ(mGraphWindows().size(), before) << text;
    }
}

TEST_F(ContourPlotTest, MissingRowsAreLeftOutWithANote) {
    grid();
    setColumn(3, {0, 1, 2, 1, 2, 3, 2, 3, kMissingValue});
    const std::string text = joined(run({"GPRO", "CONTOUR C3*C2*C1"}));
    EXPECT_NE(text.find("* NOTE * N missing = 1"), std::string::npos) << text;
    // one grid node gone: the grid is incomplete and the rest is interpolated
    EXPECT_NE(text.find("Grid is irregular."), std::string::npos) << text;
}

} // namespace
} // namespace ksxtest
