// The pictures of the contour, surface, wireframe and 3-D scatter plots of R's volcano and trees
// data (tests/graph/data, written by volcano_r.R), rendered as the graph windows show them and
// kept as PNG files among the build's test pictures (picturePath), to be looked at. Each picture
// draws its data: a filled contour plot uses as many colours as it has bands, a surface hides
// part of the box behind it.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/contour_plot.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_plots.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class VolcanoPicturesTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
    // volcano as C1 (x = 1..87), C2 (y = 1..61), C3 (height); trees as C4 girth, C5 height,
    // C6 volume
    void data() {
        std::ifstream in(std::string(testSourceDir()) + "/graph/data/volcano.txt");
        std::vector<std::vector<double>> rows;
        for (std::string line; std::getline(in, line);) {
            std::istringstream s(line);
            rows.emplace_back();
            for (double d; s >> d;)
                rows.back().push_back(d);
        }
        std::vector<double> x, y, z;
        for (std::size_t j = 0; j < 61; ++j)
            for (std::size_t i = 0; i < rows.size(); ++i) {
                x.push_back(static_cast<double>(i + 1));
                y.push_back(static_cast<double>(j + 1));
                z.push_back(rows[i][j]);
            }
        setColumn(1, x);
        setColumn(2, y);
        setColumn(3, z);
        std::ifstream t(std::string(testSourceDir()) + "/graph/data/trees.txt");
        std::vector<double> girth, height, volume;
        for (double g, h, v; t >> g >> h >> v;) {
            girth.push_back(g);
            height.push_back(h);
            volume.push_back(v);
        }
        setColumn(4, girth);
        setColumn(5, height);
        setColumn(6, volume);
    }
};

TEST_F(VolcanoPicturesTest, EachPlotOfVolcanoAndTreesIsDrawn) {
    data();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::size_t colours; // at least this many colours in the picture
    } cases[] = {
        {"volcano_contour", {"CONTOUR C3*C2*C1"}, 4},
        {"volcano_filled_contour", {"CONTOUR C3*C2*C1;", "  AREA;", "  CONNECT."}, 6},
        {"volcano_surface", {"SURFACE C3*C2*C1"}, 3},
        {"volcano_wireframe", {"SURFACE C3*C2*C1;", "  SURFACE;", "    TYPE 0."}, 3},
        {"trees_scatter", {"PLTX C6*C5*C4;", "  PROJECT;", "  SYMBOL."}, 3},
        {"trees_surface", {"SURFACE C6*C5*C4;", "  VPOS -3 -2 1.5."}, 3},
        {"trees_contour", {"CONTOUR C6*C5*C4;", "  AREA."}, 4},
    };
    for (const Case& c : cases) {
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(mGraphWindows().size(), before + 1) << c.name << "\n" << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << c.name << "\n" << text;
        const std::string path = mGraphWindows().back().path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        const host::raster::Raster image = gfx::renderToRaster(path, size.width, size.height);
        const std::string png = host::raster::encodePng(image, 24);
        std::ofstream(picturePath(std::string(c.name) + ".png"), std::ios::binary) << png;
        std::set<unsigned> colours;
        const auto& d = image.data();
        for (std::size_t i = 0; i + 2 < d.size(); i += 3)
            colours.insert((static_cast<unsigned>(d[i]) << 16) | (static_cast<unsigned>(d[i + 1]) << 8) |
                           d[i + 2]);
        EXPECT_GE(colours.size(), c.colours) << c.name;
    }
}

} // namespace
} // namespace ksxtest
