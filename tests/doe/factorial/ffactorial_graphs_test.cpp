// The effects plots of FFactorial drawn as graphs: the normal plot and the Pareto chart of an
// unreplicated 2^4 (with interactions, so with the factor letter key) are drawn and rendered to
// PNG files among the build's test pictures (picturePath) to be looked at; the drawn requests
// carry the titles, the reference line at Lenth's margin of error and the labels of the
// significant effects.
#include "commands/command_registration.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>

namespace ksxtest {
namespace {

namespace gfx = host::gfx;

class FFactorialGraphsTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
};

bool hasText(const DrawnGraph& g, const std::string& text) {
    for (const GraphRecord& r : g.records) {
        if (r.text.find(text) != std::string::npos)
            return true;
        for (const GraphItem& i : r.items)
            if (i.text.find(text) != std::string::npos)
                return true;
    }
    return false;
}

TEST_F(FFactorialGraphsTest, NormalPlotAndParetoChartOfTheEffectsAreDrawn) {
    std::vector<double> cols[4];
    for (int i = 0; i < 16; ++i)
        for (int f = 0; f < 4; ++f)
            cols[f].push_back(((i >> f) & 1) != 0 ? 1.0 : -1.0);
    for (int f = 0; f < 4; ++f)
        setColumn(f + 1, cols[f]);
    setColumn(5, {45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96});
    const size_t before = mGraphWindows().size();
    const auto out = run({"FFACTORIAL C5 = C1|C2|C3|C4;", "  GEFF;", "  GPAR."});
    for (const auto& l : out)
        std::printf("%s\n", l.c_str());
    ASSERT_EQ(mGraphWindows().size(), before + 2);
    const auto& drawn = mDrawnGraphs();
    ASSERT_GE(drawn.size(), 2u);
    const DrawnGraph& normal = drawn[drawn.size() - 2];
    const DrawnGraph& pareto = drawn.back();
    EXPECT_TRUE(hasText(normal, "Normal Probability Plot of the Effects"));
    EXPECT_TRUE(hasText(normal, "(response is C5, Alpha = .10)"));
    EXPECT_TRUE(hasText(normal, "A:"));
    EXPECT_TRUE(hasText(pareto, "Pareto Chart of the Effects"));
    // the reference line of the Pareto chart stands at Lenth's margin of error, 5.2895 (R)
    bool line = false;
    for (const GraphRecord& r : pareto.records)
        if (r.code == GREC_LINES && r.values.size() >= 2 && std::fabs(r.values[0] - 5.28950198) < 1e-5)
            line = true;
    EXPECT_TRUE(line);
    const char* names[] = {"effects_normal", "effects_pareto"};
    for (int k = 0; k < 2; ++k) {
        const std::string path = mGraphWindows()[before + static_cast<size_t>(k)].path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        const host::raster::Raster image = gfx::renderToRaster(path, size.width, size.height);
        const std::string png = host::raster::encodePng(image, 24);
        std::ofstream(picturePath(std::string(names[k]) + ".png"), std::ios::binary) << png;
        EXPECT_GT(png.size(), 1000u);
    }
}

TEST_F(FFactorialGraphsTest, WithAnErrorTermThePlotsShowStandardizedEffects) {
    std::vector<double> a, b, c;
    for (int rep = 0; rep < 2; ++rep)
        for (int i = 0; i < 8; ++i) {
            a.push_back((i & 1) != 0 ? 1.0 : -1.0);
            b.push_back((i & 2) != 0 ? 1.0 : -1.0);
            c.push_back((i & 4) != 0 ? 1.0 : -1.0);
        }
    setColumn(1, a);
    setColumn(2, b);
    setColumn(3, c);
    setColumn(4, {22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41});
    const size_t before = mGraphWindows().size();
    run({"FFACTORIAL C4 = C1 C2 C3;", "  GEFF 5;", "  GPAR 5."});
    ASSERT_EQ(mGraphWindows().size(), before + 2);
    const auto& drawn = mDrawnGraphs();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_TRUE(hasText(drawn[drawn.size() - 2], "Normal Probability Plot of the Standardized Effects"));
    EXPECT_TRUE(hasText(drawn[drawn.size() - 2], "(response is C4, Alpha = .05)"));
    EXPECT_TRUE(hasText(drawn.back(), "Pareto Chart of the Standardized Effects"));
    const char* names[] = {"standardized_normal", "standardized_pareto"};
    for (int k = 0; k < 2; ++k) {
        const std::string path = mGraphWindows()[before + static_cast<size_t>(k)].path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        const host::raster::Raster image = gfx::renderToRaster(path, size.width, size.height);
        std::ofstream(picturePath(std::string(names[k]) + ".png"), std::ios::binary)
            << host::raster::encodePng(image, 24);
    }
}

} // namespace
} // namespace ksxtest
