// 3-D graphs that keep their scene beyond the command that drew them: a 3-D scatter, surface or
// mixture surface plot saved to a graph file and a project by one run of the program (`ksx13
// --console`) opens here and turns exactly as the same graph drawn and turned here; the figures of
// a layout turn one at a time, the one clicked; a graph saved turned keeps the view it was drawn
// with for Home; a damaged or missing scene leaves a graph that opens and does not turn.
#include "commands/command_registration.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_plots.h"
#include "graph/surfaces/three_d_scene.h"
#include "graphdoc/graph_doc.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool runProgram(const fs::path& folder, const std::string& lines) {
    std::ofstream(folder / "in.txt") << lines;
    fs::create_directories(folder / "config");
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' HOME='" + folder.string() + "' LC_ALL=C '" +
                                ksxtest::programPath() + "' --console < in.txt > out.txt 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 6 x 5 grid with whole-number heights, and a three-component mixture with its yields.
const std::vector<double> kX = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2,
                                3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};
const std::vector<double> kY = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};
const std::vector<double> kZ = {3, 5, 6, 6, 5, 3, 4, 6, 7, 7, 6, 4, 4, 7, 9,
                                9, 7, 4, 3, 6, 8, 8, 6, 3, 1, 3, 5, 5, 3, 1};
const std::vector<double> kGroup = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3,
                                    1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
const std::vector<double> kA = {1, 0, 0, .5, .5, 0, .25, .5, .25, .25};
const std::vector<double> kB = {0, 1, 0, .5, 0, .5, .25, .25, .5, .25};
const std::vector<double> kC = {0, 0, 1, 0, .5, .5, .5, .25, .25, .5};
const std::vector<double> kYield = {11.4, 13.3, 7.6, 13.3, 8.7, 14.5, 12.9, 11.5, 14.4, 10};

std::string setLines(INT4 c, const std::vector<double>& v) {
    std::ostringstream out;
    out << "SET C" << c << "\n";
    for (double x : v)
        out << x << " ";
    out << "\nEND\n";
    return out.str();
}

// The 3-D graphs of the tests: the commands that draw each, the name of its graph file and the
// turns given to it.
struct Graph {
    const char* file;
    std::vector<std::string> lines; // the last ends with ";", the graph file's subcommand follows
    std::vector<INT4> turns;
};
const std::vector<Graph> kGraphs = {
    {"cloud",
     {"PLTX C3*C2*C1;", "  SYMBOL C4;", "    COLOR 2 3 4;", "  PROJECT;"},
     {TURN3D_LEFT, TURN3D_UP, TURN3D_ZOOM_IN}},
    {"mesh",
     {"SURFACE C3*C2*C1;", "  SURFACE;", "    COLOR 3;", "  LIGHT 1 -2 3;", "  VBOX 1;"},
     {TURN3D_DOWN, TURN3D_RIGHT, TURN3D_RIGHT}},
    {"wire",
     {"SURFACE C3*C2*C1;", "  SURFACE;", "    TYPE 0;", "  TICK 3 2 4 6 8;", "  GRID 1;"},
     {TURN3D_LEFT, TURN3D_LEFT, TURN3D_LEFT, TURN3D_LEFT, TURN3D_LEFT, TURN3D_LEFT, TURN3D_ZOOM_OUT}},
    {"mixture", {"MIXSURFACE C5 C13;"}, {TURN3D_RIGHT, TURN3D_UP, TURN3D_UP}},
};

class ThreeDSceneTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphWindows();
        mRegisterGraphTransferExports();
        folder =
            fs::temp_directory_path() / ("ksx-scene-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        setColumn(1, kX);
        setColumn(2, kY);
        setColumn(3, kZ);
        setColumn(4, kGroup);
    }
    void TearDown() override {
        mResetGraphWindows();
        fs::remove_all(folder);
        CommandSessionTest::TearDown();
    }
    // The mixture model the mixture surface draws (C13).
    void fitMixture() {
        setColumn(6, kA);
        setColumn(7, kB);
        setColumn(8, kC);
        setColumn(5, kYield);
        const std::string fit =
            joined(run({"MIXREG C5 = C6 C7 C8 C6*C7 C6*C8 C7*C8;", "BRIEF 0;", "MODEL C13."}));
        ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    }
    // Draws graph g here; its window.
    std::size_t draw(const Graph& g) {
        std::vector<std::string> lines = g.lines;
        lines.back().back() = '.';
        const std::size_t before = mGraphWindows().size();
        const std::string text = joined(run(lines));
        EXPECT_EQ(mGraphWindows().size(), before + 1) << text;
        return mGraphWindows().size() - 1;
    }
    static std::string object(std::size_t window, const std::string& figure = "Figure1") {
        return host::gfx::dumpTree(mGraphWindows()[window].path + "/" + figure + "/Object");
    }
    static void turn(std::size_t window, const std::vector<INT4>& turns) {
        for (INT4 t : turns)
            ASSERT_TRUE(mTurnGraphWindow(mGraphWindows()[window].doc, t)) << t;
    }
    static bool turns(std::size_t window) { return mGraphSceneOf(mGraphWindows()[window].doc) != nullptr; }
    std::size_t open(const std::string& file) {
        const std::size_t before = mGraphWindows().size();
        EXPECT_TRUE(mOpenGraphFile((folder / file).string(), false)) << file;
        EXPECT_EQ(mGraphWindows().size(), before + 1) << file;
        return mGraphWindows().size() - 1;
    }
    fs::path folder;
};

// Each graph, saved by the program to a graph file and in a project and opened here, shows what the
// program drew; turned, both show what the program draws from the turned view (VPOSITION and
// VFIELD at the turned view's; a mixture surface keeps a view of its own, and its two copies are
// compared); saved turned and opened again it shows its new view, and Home the one it was drawn
// with.
TEST_F(ThreeDSceneTest, AGraphOpenedInTheNextProcessTurnsAsTheOriginal) {
    const std::string data = setLines(1, kX) + setLines(2, kY) + setLines(3, kZ) + setLines(4, kGroup) +
                             setLines(5, kYield) + setLines(6, kA) + setLines(7, kB) + setLines(8, kC) +
                             "MIXREG C5 = C6 C7 C8 C6*C7 C6*C8 C7*C8;\n  BRIEF 0;\n  MODEL C13.\n";
    std::string program = data;
    for (const Graph& g : kGraphs) {
        for (const std::string& line : g.lines)
            program += line + "\n";
        program += "  GSAVE \"" + std::string(g.file) + "\".\n";
    }
    ASSERT_TRUE(runProgram(folder, program + "SAVE 'scenes';\n  PROJECT.\nSTOP\n"))
        << fileText(folder / "out.txt");
    fitMixture();
    const std::string retrieved =
        joined(run({"RETRIEVE '" + (folder / "scenes").string() + "';", "PROJECT."}));
    ASSERT_EQ(mGraphWindows().size(), kGraphs.size()) << retrieved;
    std::string views = data;
    std::vector<std::string> turnedViews(kGraphs.size());
    for (std::size_t k = 0; k < kGraphs.size(); ++k) {
        const Graph& g = kGraphs[k];
        SCOPED_TRACE(g.file);
        const std::string drawn = object(k);
        const std::size_t opened = open(std::string(g.file) + ".KGF");
        EXPECT_EQ(object(opened), drawn);
        for (const std::size_t window : {opened, k}) {
            ASSERT_TRUE(turns(window)) << window;
            turn(window, g.turns);
        }
        const std::string turned = object(opened);
        EXPECT_NE(turned, drawn);
        EXPECT_EQ(object(k), turned);
        turnedViews[k] = turned;
        // saved turned, it opens turned and Home shows it as it was drawn
        const std::string again = (folder / (std::string(g.file) + "-turned.KGF")).string();
        ASSERT_TRUE(mSaveGraphFile(opened, again));
        const std::size_t reopened = open(std::string(g.file) + "-turned.KGF");
        EXPECT_EQ(object(reopened), turned);
        if (const char* dir = std::getenv("KSX_PICTURES"))
            mSaveGraphWindow(reopened, FORMAT_PNG_COLOR,
                             std::string(dir) + "/three_d_reopened_" + g.file + ".png");
        turn(reopened, {TURN3D_RESET});
        EXPECT_EQ(object(reopened), drawn);
        if (std::string(g.file) == "mixture")
            continue;
        const ThreeDView& v = m3DSceneView(*mGraphSceneOf(mGraphWindows()[opened].doc));
        char view[200];
        std::snprintf(view, sizeof view, "  VPOSITION %.17g %.17g %.17g;\n  VFIELD %.17g %.17g;\n",
                      v.position[0], v.position[1], v.position[2], v.size[0], v.size[1]);
        for (const std::string& line : g.lines)
            views += line + "\n";
        views += view + std::string("  GSAVE \"") + g.file + "-view\".\n";
    }
    // the program draws each graph from the view it was turned to
    ASSERT_TRUE(runProgram(folder, views + "STOP\n")) << fileText(folder / "out.txt");
    for (std::size_t k = 0; k < kGraphs.size(); ++k) {
        if (std::string(kGraphs[k].file) == "mixture")
            continue;
        SCOPED_TRACE(kGraphs[k].file);
        EXPECT_EQ(object(open(std::string(kGraphs[k].file) + "-view.KGF")), turnedViews[k]);
    }
}

// A layout of two 3-D graphs: a click on a figure chooses the graph the keys turn, each turns on
// its own, and the layout saved and opened again still turns its figures.
TEST_F(ThreeDSceneTest, TheFiguresOfALayoutTurnOneAtATime) {
    const std::string text = joined(run({"LAYOUT.", "SURFACE C3*C2*C1;", "  FIGURE 0 0.5 0 1.",
                                         "PLTX C3*C2*C1;", "  FIGURE 0.5 1 0 1.", "ENDLAYOUT"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    ASSERT_EQ(mGraphWindows()[0].scenes.size(), 2u) << text;
    const std::string left = object(0, "Figure1"), right = object(0, "Figure2");
    CmGraphDoc* doc = mGraphWindows()[0].doc;
    // a click in the right half, on the scatter plot's box, then one on the surface
    ASSERT_TRUE(mChooseGraphScene(doc, 0.5f, 0.0f));
    turn(0, {TURN3D_LEFT});
    EXPECT_EQ(object(0, "Figure1"), left);
    const std::string rightTurned = object(0, "Figure2");
    EXPECT_NE(rightTurned, right);
    ASSERT_TRUE(mChooseGraphScene(doc, -0.5f, 0.0f));
    turn(0, {TURN3D_UP});
    const std::string leftTurned = object(0, "Figure1");
    EXPECT_NE(leftTurned, left);
    EXPECT_EQ(object(0, "Figure2"), rightTurned);
    // a click outside both boxes keeps the graph chosen
    EXPECT_FALSE(mChooseGraphScene(doc, 0.0f, 0.99f));
    EXPECT_EQ(mGraphSceneOf(doc), mGraphWindows()[0].scenes[0].get());
    if (const char* dir = std::getenv("KSX_PICTURES"))
        mSaveGraphWindow(0, FORMAT_PNG_COLOR, std::string(dir) + "/three_d_layout_turned.png");

    ASSERT_TRUE(mSaveGraphFile(0, (folder / "layout.KGF").string()));
    const std::size_t opened = open("layout.KGF");
    EXPECT_EQ(mGraphWindows()[opened].scenes.size(), 2u);
    ASSERT_TRUE(mChooseGraphScene(mGraphWindows()[opened].doc, 0.5f, 0.0f));
    turn(opened, {TURN3D_RESET});
    EXPECT_EQ(object(opened, "Figure2"), right);
    EXPECT_EQ(object(opened, "Figure1"), leftTurned);
}

// A mixture surface turns: its prism, height axis, facets and floor texts are drawn from the new
// view, and Home draws it as it was.
TEST_F(ThreeDSceneTest, AMixtureSurfaceTurns) {
    fitMixture();
    const std::size_t window = draw(kGraphs[3]);
    ASSERT_TRUE(turns(window));
    const std::string drawn = object(window);
    const Drawn3D first = mLast3DGraph();
    for (const INT4 t : {TURN3D_LEFT, TURN3D_DOWN, TURN3D_ZOOM_IN}) {
        const std::string before = object(window);
        turn(window, {t});
        EXPECT_NE(object(window), before) << t;
        EXPECT_EQ(mLast3DGraph().facets, first.facets) << t;
        EXPECT_EQ(mLast3DGraph().prismFaces.size(), first.prismFaces.size()) << t;
    }
    const std::string frame = host::gfx::dumpTree(mGraphWindows()[window].path + "/Figure1/Object/Frame");
    for (const char* part : {"Tick", "Axis", "BCFace", "ZMin"})
        EXPECT_NE(frame.find(part), std::string::npos) << part << "\n" << frame;
    turn(window, {TURN3D_RESET});
    EXPECT_EQ(object(window), drawn);
}

// A graph file whose scene is damaged, of another form or missing (a file written before graphs
// kept their scene) opens and shows its picture; it does not turn.
TEST_F(ThreeDSceneTest, ADamagedOrMissingSceneOpensWithoutTurning) {
    const std::size_t window = draw(kGraphs[0]);
    const std::string drawn = object(window);
    ASSERT_TRUE(mSaveGraphFile(window, (folder / "good.KGF").string()));
    const std::string good = fileText(folder / "good.KGF");
    const std::string key = "\"" + std::string(kSceneOption) + "\" \"";
    const std::size_t start = good.find(key);
    ASSERT_NE(start, std::string::npos);
    const std::size_t from = start + key.size(), to = good.find('"', from);
    const std::string value = good.substr(from, to - from);
    ASSERT_GT(value.size(), 100u);
    auto flipped = [&](std::size_t at) {
        std::string v = value;
        v[at] = v[at] == '0' ? '1' : '0';
        return v;
    };
    const struct Case {
        const char* name;
        std::string value; // the option's new value; "-" removes the option
    } cases[] = {
        {"digit flipped inside", flipped(value.size() / 2)},
        {"digit flipped in the length", flipped(12)},
        {"cut short", value.substr(0, value.size() / 2)},
        {"odd length", value.substr(0, value.size() - 1)},
        {"not hexadecimal", "zz" + value.substr(2)},
        {"empty", ""},
        {"other form", "00" + value.substr(2)},
        {"missing", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = good;
        if (c.value == "-") {
            const std::size_t open = good.rfind("(attr", start);
            damaged.erase(open, good.find(')', to) + 1 - open);
        } else {
            damaged.replace(from, to - from, c.value);
        }
        const std::string name = std::string("damaged-") + std::to_string(&c - cases) + ".KGF";
        std::ofstream(folder / name, std::ios::binary) << damaged;
        const std::size_t opened = open(name);
        EXPECT_EQ(object(opened), drawn);
        EXPECT_FALSE(turns(opened));
        EXPECT_FALSE(mTurnGraphWindow(mGraphWindows()[opened].doc, TURN3D_LEFT));
        EXPECT_EQ(object(opened), drawn);
    }
    // the scene's own text with a digit changed in its first bytes is refused whole, or (where the
    // packing ignores the bit) read as the scene it was
    const std::string picture = mGraphWindows()[window].path;
    const std::shared_ptr<ThreeDScene> sound = mDecode3DScene(value, picture);
    ASSERT_NE(sound, nullptr);
    const std::string soundText = mEncode3DScene(*sound);
    for (std::size_t at = 0; at < 64; ++at) {
        if (const std::shared_ptr<ThreeDScene> read = mDecode3DScene(flipped(at), picture)) {
            EXPECT_EQ(mEncode3DScene(*read), soundText) << at;
        }
    }
}

} // namespace
