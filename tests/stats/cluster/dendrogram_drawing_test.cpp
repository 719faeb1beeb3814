// The dendrogram that CLUO and CLUV draw with DEND: the segment tree of the graphs against golden
// dumps, the graphs of each page mode, the labels of the leaves and of the height axis, and the
// graph file GSAV writes.
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "stats/cluster/dendrogram_drawing.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "support/text_search.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

std::string tree(std::size_t window) {
    return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
}

class DendrogramDrawingTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterClusterCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {1, 2, 6, 7, 15});
        setColumn(2, {1, 1, 5, 6, 14});
    }
};

TEST_F(DendrogramDrawingTest, WholeTreeOnOnePage) {
    const std::string out = joined(run({"CLUO C1 C2;", "DEND;", "TITL \"Five points\"."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << out;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    expectGolden("dendrogram_whole.txt", tree(0));
}

TEST_F(DendrogramDrawingTest, FinalPartitionOnOnePage) {
    const std::string out = joined(run({"CLUO C1 C2;", "NUMB 2;", "DEND;", "COLO 2 4;", "YDIS."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << out;
    expectGolden("dendrogram_partition.txt", tree(0));
}

TEST_F(DendrogramDrawingTest, OneGraphPerFinalClusterWithItsNumber) {
    setColumn(1, {1, 2, 6, 7, 15, 16});
    setColumn(2, {1, 1, 5, 6, 14, 15});
    const std::string out = joined(run({"CLUO C1 C2;", "NUMB 2;", "DEND;", "MULT."}));
    ASSERT_EQ(mGraphWindows().size(), 2u) << out;
    const std::string first = tree(0), second = tree(1);
    EXPECT_EQ(count(first, "\"Cluster 1 \""), 1u) << first;
    EXPECT_EQ(count(second, "\"Cluster 2 \""), 1u) << second;
    // the leaves of each cluster only: 1 to 4, then 5 and 6
    EXPECT_EQ(count(first, "text: ") - 4 - 3, 4u); // besides the 4 height labels and 3 titles
    EXPECT_EQ(count(second, "\"6\""), 1u);
    EXPECT_EQ(count(second, "\"1\""), 0u);
}

TEST_F(DendrogramDrawingTest, VariablesAreLabelledByName) {
    setColumn(3, {2, 1, 7, 6, 14});
    const std::string out = joined(run({"CLUV C1-C3;", "DEND."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << out;
    const std::string dump = tree(0);
    for (const char* name : {"\"C1\"", "\"C2\"", "\"C3\"", "\"Variables\"", "\"Similarity\""})
        EXPECT_EQ(count(dump, name), 1u) << name;
    // a given distance matrix labels its objects by number
}

TEST_F(DendrogramDrawingTest, ManyLeavesGetSmallerLabelsOrNone) {
    struct Case {
        INT4 n;
        std::size_t leafLabels; // 45 labels of two digits are made smaller to stand clear: all drawn
        const char* titleAt;    // the y of "Observations" in window units
    };
    const Case cases[] = {{45, 45, "-0.839958"}, {90, 0, "-0.699965"}};
    for (const Case& c : cases) {
        std::vector<double> x, y;
        for (INT4 i = 0; i < c.n; ++i) {
            x.push_back(std::fmod(i * 7.3, 11.0));
            y.push_back(std::fmod(i * 3.1, 5.0) + i * 0.01);
        }
        setColumn(1, x);
        setColumn(2, y);
        const std::size_t window = mGraphWindows().size();
        const std::string out = joined(run({"CLUO C1 C2;", "DEND."}));
        ASSERT_EQ(mGraphWindows().size(), window + 1) << out;
        const std::string dump = tree(window);
        const std::string ticks =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window) + "/Figure1/Object/Frame/Tick");
        EXPECT_EQ(count(ticks, "text: "), c.leafLabels + 4) << c.n;
        EXPECT_NE(dump.find(std::string(c.titleAt) + " 0) \"Observations\""), std::string::npos) << dump;
    }
}

TEST_F(DendrogramDrawingTest, RefusedSubcommandsAreIgnored) {
    // at the terminal the reading goes on after a refused subcommand
    struct Case {
        std::vector<std::string> lines;
        bool layout;
        const char* message;
    };
    const Case cases[] = {
        {{"CLUO C1 C2;", "DEND;", "TITL 5;", "YDIS."}, false, "Expecting text data."},
        {{"CLUO C1 C2;", "DEND;", "GSAV \"tree\";", "YDIS."},
         true,
         "* ERROR * Cannot save individual graphs while in LAYOUT mode."},
    };
    for (const Case& c : cases) {
        mResetGraphRequests();
        g_EngineWords.layoutMode = c.layout ? 1 : 0;
        const std::string out = joined(run(c.lines));
        g_EngineWords.layoutMode = 0;
        EXPECT_NE(out.find(c.message), std::string::npos) << "[" << out << "]";
        EXPECT_EQ(out.find("Kestrix system"), std::string::npos) << out;
    }
}

TEST_F(DendrogramDrawingTest, GsavWritesTheGraphFile) {
    const std::string name = "dend" + std::to_string(getpid());
    const std::string out = joined(run({"CLUO C1 C2;", "DEND;", "GSAV \"" + name + "\"."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << out;
    const std::string file = name + ".KGF";
    EXPECT_TRUE(IsKestrixGraph(file)) << out;
    // the file opens again as a graph of its own
    EXPECT_TRUE(mOpenGraphFile(file, false));
    EXPECT_EQ(mGraphWindows().size(), 2u);
    std::filesystem::remove(file);
    // the same graph as a picture
    const std::string png = name + ".PNG";
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_PNG_COLOR, png));
    std::ifstream in(png, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (std::getenv("KSX_KEEP_PICTURES") == nullptr)
        std::filesystem::remove(png);
    // one graph per final cluster: a numbered file for each (in a folder of this process, as
    // the numbered names keep only the start of the name)
    const std::string folder = "dendfiles" + std::to_string(getpid());
    std::filesystem::create_directory(folder);
    setColumn(1, {1, 2, 6, 7, 15, 16});
    setColumn(2, {1, 1, 5, 6, 14, 15});
    const std::string multiple =
        joined(run({"CLUO C1 C2;", "NUMB 2;", "DEND;", "MULT;", "GSAV \"" + folder + "/tree\"."}));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"tree001.KGF", "tree002.KGF"})) << multiple;
    std::filesystem::remove_all(folder);
}

TEST(DendrogramLabels, HeightAndClusterLabels) {
    EXPECT_EQ(mDendrogramHeightLabels(6.0, 12.0, 1),
              (std::vector<std::string>{"  100.00", "   83.33", "   66.67", "   50.00"}));
    EXPECT_EQ(mDendrogramHeightLabels(6.0, 12.0, 2),
              (std::vector<std::string>{"    0.00", "    2.00", "    4.00", "    6.00"}));
    EXPECT_EQ(mDendrogramHeightLabels(3000.0, 3000.0, 2).back(), " 3000.00");
    EXPECT_EQ(mDendrogramClusterLabel(1), "Cluster 1 ");
    EXPECT_EQ(mDendrogramClusterLabel(9), "Cluster 9 ");
    EXPECT_EQ(mDendrogramClusterLabel(12), "Cluster 12");
}

TEST(DendrogramLabels, LeafLabelStyleByCount) {
    struct Case {
        INT4 kind, m;
        bool labels, names;
        double size, offset, alignH, alignV;
        bool pending;
        double titleY;
    };
    const Case cases[] = {
        {1, 81, false, false, 1.0, 0.0, -9, -9, false, 0.15},
        {2, 81, false, false, 1.0, 0.0, -9, -9, false, 0.15},
        {1, 80, true, false, 0.42, -0.126, 0, 1, false, 0.08},
        {2, 40, true, false, 0.75, -0.225, 0, 1, false, 0.08},
        {1, 39, true, false, 0.75, 0.0, -9, -9, false, 0.1},
        {1, 16, true, false, 0.75, 0.0, -9, -9, false, 0.1},
        {1, 15, true, false, 1.0, 0.0, -9, -9, false, 0.1},
        {2, 5, true, true, 1.0, 0.0, -9, -9, false, 0.1},
        {2, 6, true, true, 0.75, 0.0, -9, -9, false, 0.1},
        {2, 8, true, true, 0.75, 0.0, -9, -9, false, 0.1},
        {2, 9, true, true, 0.75, 0.0, 1.0, 0.8, true, 0.03},
        {2, 25, true, true, 0.75, 0.0, 1.0, 0.8, true, 0.03},
        {2, 26, true, true, 0.6, 0.0, 1.0, 0.85, true, 0.03},
        {2, 39, true, true, 0.6, 0.0, 1.0, 0.85, true, 0.03},
    };
    for (const Case& c : cases) {
        const LeafLabelStyle s = mLeafLabelStyle(c.kind, c.m, true);
        const std::string at = "kind " + std::to_string(c.kind) + " m " + std::to_string(c.m);
        EXPECT_EQ(s.labels, c.labels) << at;
        EXPECT_EQ(s.names, c.names) << at;
        EXPECT_NEAR(s.size, c.size, 1e-12) << at;
        EXPECT_NEAR(s.offset, c.offset, 1e-12) << at;
        EXPECT_EQ(s.alignment[0], c.alignH) << at;
        EXPECT_EQ(s.alignment[1], c.alignV) << at;
        EXPECT_EQ(s.pendingMode, c.pending) << at;
        EXPECT_EQ(s.titleY, c.titleY) << at;
    }
    EXPECT_FALSE(mLeafLabelStyle(2, 5, false).names); // a given matrix: numbers
}

} // namespace
} // namespace ksxtest
