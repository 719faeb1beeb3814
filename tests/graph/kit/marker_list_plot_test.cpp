// Plots whose elements keep their markers in marker lists: each plot draws the same picture as
// with one segment per point, the lists hold the rows of the points drawn (missing and clipped
// points left out), points that do not look alike keep their own segments, and a graph file of a
// plot with marker lists opens in a second run of the program with the same picture.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/symbols.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

constexpr const char* kLists = "?Current/Figure*/Object/*/Symbol*/Points/...";

class MarkerListPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        setColumn(2, {2, 6, 3, 5, 1, 4, 8, kMissingValue, 7, 9});
        setColumn(3, {1, 2, 1, 2, 1, 2, 3, 3, 1, 1});
    }
    void TearDown() override {
        g_MarkerListFrom = from;
        CommandSessionTest::TearDown();
    }

    // The picture of the newest graph.
    static std::vector<uint8_t> picture() {
        const std::string path = mGraphWindows().back().path;
        return gfx::renderToRaster(path, 341, 234).data();
    }
    // How many things of a kind the newest graph's symbol segments hold.
    static int count(const char* kinds) {
        gfx::beginContentsSearch(kLists, kinds);
        const int n = gfx::showContentsCount();
        gfx::endContentsSearch();
        return n;
    }
    // The values of the newest graph's marker lists, in order.
    static std::vector<long> listValues() {
        std::vector<long> values;
        gfx::beginContentsSearch(kLists, "marker lists");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            if (const auto list = gfx::showGeometry(item.key))
                for (std::size_t i = 0; i < list->points.size(); ++i)
                    values.push_back(list->valueOf(i));
        gfx::endContentsSearch();
        return values;
    }

    INT4 from = g_MarkerListFrom;
};

TEST_F(MarkerListPlotTest, PlotsDrawTheSamePictureWithMarkerLists) {
    struct Case {
        std::vector<std::string> command;
        int lists;                // marker lists drawn when every element is drawn as lists
        std::vector<long> values; // their rows
    };
    const std::vector<Case> cases = {
        {{"PLOT C2*C1"}, 1, {1, 2, 3, 4, 5, 6, 7, 9, 10}},
        {{"PLOT C2*C1;", "SYMBOL;", "TYPE 6;", "COLOR 2;", "SIZE 2."}, 1, {1, 2, 3, 4, 5, 6, 7, 9, 10}},
        {{"PLOT C2*C1;", "SYMBOL C3;", "TYPE 1 2 6;", "COLOR 2 3 4."}, 3, {1, 3, 5, 9, 10, 2, 4, 6, 7}},
        // a data region that leaves out the highest points
        {{"PLOT C2*C1;", "MINIMUM 2 0;", "MAXIMUM 2 6.5;", "DATA 0.2 0.8 0.2 0.8."}, 1, {1, 2, 3, 4, 5, 6}},
        // lists of several types on ungrouped points: each point looks different
        {{"PLOT C2*C1;", "SYMBOL;", "TYPE 1 2 6."}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0] + (c.command.size() > 1 ? " " + c.command[1] : ""));
        g_MarkerListFrom = 1000;
        run(c.command);
        ASSERT_FALSE(mGraphWindows().empty());
        EXPECT_EQ(count("marker lists"), 0);
        const int pointSegments = count("markers");
        const std::vector<uint8_t> segments = picture();
        g_MarkerListFrom = 1;
        run(c.command);
        EXPECT_EQ(count("marker lists"), c.lists);
        EXPECT_EQ(listValues(), c.values);
        if (c.lists > 0)
            EXPECT_EQ(count("markers"), 0); // no point segments
        else
            EXPECT_EQ(count("markers"), pointSegments);
        EXPECT_TRUE(picture() == segments);
    }
}

// The graph file written with marker lists, opened by a second run (the test below).
TEST_F(MarkerListPlotTest, SecondProcessOpensThePlotsMarkerLists) {
    const char* file = std::getenv("KSX_MARKER_LIST_FILE");
    if (file == nullptr)
        GTEST_SKIP() << "run by AGraphFileKeepsItsMarkerLists";
    ASSERT_TRUE(mOpenGraphFile(file, false));
    EXPECT_EQ(count("marker lists"), 1);
    EXPECT_EQ(listValues(), (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 9, 10}));
    const std::vector<uint8_t> pixels = picture();
    EXPECT_EQ(std::to_string(std::hash<std::string>{}(std::string(pixels.begin(), pixels.end()))),
              std::getenv("KSX_MARKER_LIST_PICTURE"));
}

TEST_F(MarkerListPlotTest, AGraphFileKeepsItsMarkerLists) {
    if (std::getenv("KSX_MARKER_LIST_FILE") != nullptr)
        GTEST_SKIP();
    g_MarkerListFrom = 1;
    run({"PLOT C2*C1"});
    ASSERT_EQ(count("marker lists"), 1);
    const std::vector<uint8_t> pixels = picture();
    const std::string hash =
        std::to_string(std::hash<std::string>{}(std::string(pixels.begin(), pixels.end())));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("marker_list_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    ASSERT_TRUE(mSaveGraphFile(mGraphWindows().size() - 1, path));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KSX_MARKER_LIST_FILE", path.c_str(), 1);
        ::setenv("KSX_MARKER_LIST_PICTURE", hash.c_str(), 1);
        ::execl("/proc/self/exe", "test_graph",
                "--gtest_filter=MarkerListPlotTest.SecondProcessOpensThePlotsMarkerLists",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::remove(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace ksxtest
