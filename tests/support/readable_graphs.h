// Fixture of the tests that run commands drawing graphs and read the pictures: every graph window
// the lines open is written as a picture among the build's test pictures (picturePath) to be
// looked at, and checked for text that covers other text, runs under a frame line or is cut by
// the picture's edge (picture_checks.h).
#pragma once
#include "commands/command_registration.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/types/multivariate_graphs.h"
#include "graph/types/residual_graphs.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "support/command_session.h"
#include "support/picture_checks.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ksxtest {

class ReadableGraphsTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mClearResidualGraphs();
        mClearMultivariateGraphs();
    }
    // Runs the lines; every graph window they open is written as a picture named after the case
    // (with its number when there are several) and checked for readability. Returns the windows'
    // indexes. `tolerated` names kinds of problem left for later (they are reported, not failed).
    std::vector<std::size_t> drawn(const std::string& name, const std::vector<std::string>& lines,
                                   const std::vector<std::string>& tolerated = {}) {
        namespace gfx = host::gfx;
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run(lines));
        EXPECT_EQ(text.find("* ERROR *"), std::string::npos) << name << "\n" << text;
        std::vector<std::size_t> windows;
        for (std::size_t w = before; w < mGraphWindows().size(); ++w) {
            windows.push_back(w);
            looked(w,
                   name + (w + 1 == mGraphWindows().size() && w == before
                               ? ""
                               : "_" + std::to_string(w - before + 1)),
                   tolerated);
        }
        EXPECT_FALSE(windows.empty()) << name << "\n" << text;
        return windows;
    }
    // Writes the picture of graph window `window` as it is now to NAME.png among the test pictures
    // and checks it for readability (a graph turned, zoomed or edited after it was drawn).
    static void looked(std::size_t window, const std::string& name,
                       const std::vector<std::string>& tolerated = {}) {
        namespace gfx = host::gfx;
        const std::string& path = mGraphWindows()[window].path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);
        const std::string file = picturePath(name + ".png");
        std::ofstream(file, std::ios::binary)
            << host::raster::encodePng(gfx::renderToRaster(path, size.width, size.height), 24);
        for (const std::string& problem : textCollisions(path)) {
            if (std::any_of(tolerated.begin(), tolerated.end(),
                            [&](const std::string& t) { return problem.find(t) != std::string::npos; }))
                std::printf("known: %s: %s\n", file.c_str(), problem.c_str());
            else
                ADD_FAILURE() << file << ": " << problem;
        }
    }
    static std::string tree(std::size_t window) { return host::gfx::dumpTree(mGraphWindows()[window].path); }
};

} // namespace ksxtest
