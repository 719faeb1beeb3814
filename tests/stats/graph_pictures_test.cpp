// The graphs of commands saved as pictures from a session without a display: the histogram of
// DESCRIBE, the residual plots of REGRESS and a scatter plot become PNG files of the graph
// window's size.
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "host/gfx/gfx.h"
#include "host/sys/safe_file.h"
#include "support/command_session.h"

#include <filesystem>
#include <unistd.h>

namespace ksxtest {
namespace {

uint32_t be32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) | static_cast<uint8_t>(s[at + 3]);
}

class GraphPicturesTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("ksx_graph_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        setColumn(1, {4.1, 5.2, 5.9, 6.3, 6.8, 7.0, 7.4, 7.9, 8.3, 8.8, 9.6, 11.2});
        setColumn(2, {2.0, 3.1, 3.5, 4.4, 4.6, 5.5, 5.2, 6.1, 6.7, 6.9, 7.8, 9.0});
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        CommandSessionTest::TearDown();
    }

    // Saves the newest graph as a colour PNG; checks its header against the window's size.
    void savePng(const std::string& name) { savePngOf(mGraphWindows().size() - 1, name); }
    void savePngOf(size_t window, const std::string& name) {
        ASSERT_LT(window, mGraphWindows().size());
        const std::string file = (folder / name).string();
        ASSERT_TRUE(mSaveGraphWindow(window, FORMAT_PNG_HIGH, file));
        std::string png;
        ASSERT_EQ(host::readWholeFile(file, png), 0) << file;
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        const host::gfx::PixelSize size = host::gfx::driverWindowSize(mGraphWindows()[window].path);
        EXPECT_EQ(be32(png, 16), static_cast<uint32_t>(size.width));
        EXPECT_EQ(be32(png, 20), static_cast<uint32_t>(size.height));
        EXPECT_EQ(png[24], 8);
        EXPECT_EQ(png[25], 2); // RGB on a true-colour display
        if (const char* keep = std::getenv("KSX_KEEP_PICTURES"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path folder;
};

TEST_F(GraphPicturesTest, DescribeHistogramAndAPlotAsPng) {
    run({"DESCRIBE C1;", "GHISTOGRAM."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    savePng("describe_histogram.png");
    run({"PLOT C2*C1"});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    savePng("plot.png");
}

TEST_F(GraphPicturesTest, RegressionResidualPlotsAsPng) {
    run({"REGRESS C2 1 C1;", "GHIST;", "GNORMAL;", "GFITS;", "GORDER."});
    ASSERT_EQ(mGraphWindows().size(), 4u);
    const char* names[] = {"regress_histogram.png", "regress_normal.png", "regress_fits.png",
                           "regress_order.png"};
    for (size_t i = 0; i < 4; ++i)
        savePngOf(i, names[i]);
}

TEST_F(GraphPicturesTest, MixtureRegressionResidualPlotsAsPng) {
    setColumn(3, {1, 0, 0, .5, .5, 0, 1, 0, 0, .5, .5, 0});
    setColumn(4, {0, 1, 0, .5, 0, .5, 0, 1, 0, .5, 0, .5});
    setColumn(5, {0, 0, 1, 0, .5, .5, 0, 0, 1, 0, .5, .5});
    run({"MIXREG C2 = C3 C4 C5 C3*C4;", "GHIST;", "GNORMAL;", "GFITS;", "GORDER."});
    ASSERT_EQ(mGraphWindows().size(), 4u);
    const char* names[] = {"mixreg_histogram.png", "mixreg_normal.png", "mixreg_fits.png",
                           "mixreg_order.png"};
    for (size_t i = 0; i < 4; ++i)
        savePngOf(i, names[i]);
}

} // namespace
} // namespace ksxtest
