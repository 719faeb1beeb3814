// The drivers of the 3-D, mixture, overlaid contour, trace and design plot commands, with the
// graph types' routines replaced by recorders: which reader, selection and drawer run for which
// graph, where ABORT and counted errors stop them, the mode words seen while they run and left
// at 0, the mesh handed to the drawers and the erasing of the design plot's temporary column.
#include "commands/command_registration.h"
#include "doe/core/design_temp_column.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/design_plot_types.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "services/macro_state.h"
#include "services/variable_kind.h"
#include "support/command_session.h"
#include "worksheet/temp_columns.h"

#include <string>
#include <vector>

namespace ksxtest {
namespace {

// What the recorders saw, and how they behave.
struct Script {
    INT4 graphs = 0;      // the graph count the list yields
    INT4 abortAt = 0;     // the reader's graph that answers ABORT
    INT4 errorInDraw = 0; // the graph whose drawing counts an error
    INT4 errorInRead = 0; // the graph whose reading counts an error
    INT4 skipGraph = 0;   // the graph that the selection refuses
};
Script g_script;
struct Seen {
    std::vector<std::string> log;
    INT4 erased = 0;
};
Seen g_seenCalls;

void note(const std::string& what, INT4 graph) {
    g_seenCalls.log.push_back(what + std::to_string(graph));
}

// The mode words a drawer saw: mixture, overlaid, design, trace.
std::string modes() {
    return "[" + std::to_string(g_MixturePlotMode) + std::to_string(g_OverlaidContourMode) +
           std::to_string(g_DesignPlotMode) + std::to_string(g_TracePlotMode) + "]";
}

void parse() {
    g_GraphCount = g_script.graphs;
}
void requestGraph(const INT4&, CellStore&) {}
void read(const INT4& graph, CellStore&) {
    note("R", graph);
    g_GraphCount = g_script.graphs; // the overlaid contour plot's reader counts its graphs
    if (graph == g_script.abortAt)
        g_GraphSubcommandAbort = 1;
    if (graph == g_script.errorInRead)
        mSetErrorCount(mGetErrorCount() + 1);
}
void draw() {
    note("D", g_GraphNumber);
    g_seenCalls.log.back() += modes();
    if (g_GraphNumber == g_script.errorInDraw)
        mSetErrorCount(mGetErrorCount() + 1);
}
void drawStore(CellStore&) {
    draw();
}
void drawOrigin(const INT4&, CellStore&) {
    draw();
}
void select(const INT4& graph, INT4& selected, CellStore&) {
    note("S", graph);
    if (graph == g_script.skipGraph)
        selected = 0;
}
void build(const INT4& graph, INT4& skip, CellStore&) {
    note("B", graph);
    skip = graph == g_script.skipGraph ? 1 : 0;
}
INT4 erase() {
    ++g_seenCalls.erased;
    return 1;
}

class GraphTypeDriversTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphTypeCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        g_script = Script{};
        g_seenCalls = Seen{};
        g_GraphTypeRoutines = {&parse, &requestGraph, &read,       &drawStore, &read, &drawOrigin,
                               &read,  &read,         &read,       &drawStore, &read, &drawStore,
                               &read,  &read,         &drawOrigin, &select,    &build};
        previous_ = mSetDesignTempColumnEraser(&erase);
        g_iMacroLevel = -99;
    }
    void TearDown() override {
        mSetDesignTempColumnEraser(previous_);
        mResetGraphTypeRoutines();
        mSetErrorCount(0);
        g_iMacroLevel = -99;
        CommandSessionTest::TearDown();
    }
    static std::string log() {
        std::string text;
        for (const std::string& s : g_seenCalls.log)
            text += (text.empty() ? "" : " ") + s;
        return text;
    }
    DesignTempColumnEraser previous_ = nullptr;
};

using Driver = void (*)(CellStore&);

TEST_F(GraphTypeDriversTest, CallOrderAbortAndErrors) {
    struct Case {
        const char* name;
        Driver driver;
        Script script;
        const char* log;
        INT4 errorsAfter;
    };
    const Case cases[] = {
        // a list that yields no graphs: no reader, no selection, no drawer
        {"3-D, no graphs", &mExec3DPlotCommand, {.graphs = 0}, "", 0},
        {"surface, no graphs", &mExec3DSurfaceCommand, {.graphs = 0}, "", 0},
        {"mixture contour, no graphs", &mExecMixContourCommand, {.graphs = 0}, "", 0},
        {"mixture surface, no graphs", &mExecMixSurfaceCommand, {.graphs = 0}, "", 0},
        {"trace, no graphs", &mExecTracePlotCommand, {.graphs = 0}, "", 0},
        {"design contour, no graphs", &mExecRsContourCommand, {.graphs = 0}, "", 0},
        {"design surface, no graphs", &mExecRsSurfaceCommand, {.graphs = 0}, "", 0},
        // the common loop reads and draws graph by graph; ABORT stops it at once
        {"3-D, two graphs", &mExec3DPlotCommand, {.graphs = 2}, "R1 D1[0000] R2 D2[0000]", 0},
        {"3-D, ABORT at the first", &mExec3DPlotCommand, {.graphs = 2, .abortAt = 1}, "R1", 0},
        {"surface, ABORT at the second",
         &mExec3DSurfaceCommand,
         {.graphs = 3, .abortAt = 2},
         "R1 D1[0000] R2",
         0},
        // errors do not stop the common loop
        {"3-D, error in the first reading",
         &mExec3DPlotCommand,
         {.graphs = 2, .errorInRead = 1},
         "R1 D1[0000] R2 D2[0000]",
         1},
        // the mixture and design readers run once; ABORT or an error there draws nothing
        {"mixture contour, three graphs",
         &mExecMixContourCommand,
         {.graphs = 3},
         "R1 S1 D1[1000] S2 D2[1000] S3 D3[1000]",
         0},
        {"mixture contour, ABORT", &mExecMixContourCommand, {.graphs = 3, .abortAt = 1}, "R1", 0},
        {"mixture surface, reader error", &mExecMixSurfaceCommand, {.graphs = 2, .errorInRead = 1}, "R1", 1},
        // a mixture plot clears the error of one graph before the next; not after the last
        {"mixture contour, error in the second",
         &mExecMixContourCommand,
         {.graphs = 3, .errorInDraw = 2},
         "R1 S1 D1[1000] S2 D2[1000] S3 D3[1000]",
         0},
        {"mixture contour, error in the last",
         &mExecMixContourCommand,
         {.graphs = 3, .errorInDraw = 3},
         "R1 S1 D1[1000] S2 D2[1000] S3 D3[1000]",
         1},
        {"mixture surface, second refused",
         &mExecMixSurfaceCommand,
         {.graphs = 3, .skipGraph = 2},
         "R1 S1 D1[1000] S2 S3 D3[1000]",
         0},
        // a design plot draws on without looking at the error count and keeps the error
        {"design contour, error in the second",
         &mExecRsContourCommand,
         {.graphs = 3, .errorInDraw = 2},
         "R1 B1 D1[0010] B2 D2[0010] B3 D3[0010]",
         1},
        {"design surface, second skipped",
         &mExecRsSurfaceCommand,
         {.graphs = 3, .skipGraph = 2},
         "R1 B1 D1[0010] B2 B3 D3[0010]",
         0},
        {"design contour, ABORT", &mExecRsContourCommand, {.graphs = 2, .abortAt = 1}, "R1", 0},
        // the overlaid contour plot parses no list: the reader says how many graphs there are
        {"overlaid contour", &mExecOverlaidContourCommand, {.graphs = 2}, "R1 S1 D1[1100] S2 D2[1100]", 0},
        // the trace plot reads once and draws once
        {"trace", &mExecTracePlotCommand, {.graphs = 2}, "R1 D1[0001]", 0},
        {"trace, ABORT", &mExecTracePlotCommand, {.graphs = 1, .abortAt = 1}, "R1", 0},
        {"trace, reader error", &mExecTracePlotCommand, {.graphs = 1, .errorInRead = 1}, "R1", 1},
    };
    for (const Case& c : cases) {
        g_script = c.script;
        g_seenCalls = Seen{};
        mSetErrorCount(0);
        c.driver(g_CellStore);
        EXPECT_EQ(log(), c.log) << c.name;
        EXPECT_EQ(mGetErrorCount(), c.errorsAfter) << c.name;
        EXPECT_EQ(modes(), "[0000]") << c.name;
        EXPECT_EQ(g_MixContourMode + g_MixSurfaceMode + g_MixContourAltMode + g_MixSurfaceAltMode, 0)
            << c.name;
        EXPECT_EQ(g_GraphSubcommandAbort, 0) << c.name;
    }
}

TEST_F(GraphTypeDriversTest, TheMixtureWordsAreClearedByTheirDriver) {
    g_script.graphs = 1;
    g_MixContourMode = g_MixContourAltMode = 1;
    mExecMixContourCommand(g_CellStore);
    EXPECT_EQ(g_MixContourMode + g_MixContourAltMode, 0);
    g_MixSurfaceMode = g_MixSurfaceAltMode = 1;
    mExecMixSurfaceCommand(g_CellStore);
    EXPECT_EQ(g_MixSurfaceMode + g_MixSurfaceAltMode, 0);
}

TEST_F(GraphTypeDriversTest, TheTemporaryColumnIsErasedOutsideMacrosAndAlwaysAfterADesignPlot) {
    struct Case {
        Driver driver;
        INT4 macroLevel;
        INT4 erased;
    };
    for (const Case& c : {
             Case{&mExecMixContourCommand, -99, 1},
             Case{&mExecMixContourCommand, 1, 0},
             Case{&mExecMixSurfaceCommand, 2, 0},
             Case{&mExecOverlaidContourCommand, 0, 1},
             Case{&mExecTracePlotCommand, 1, 0},
             Case{&mExecTracePlotCommand, -99, 1},
             Case{&mExecRsContourCommand, 1, 1},
             Case{&mExecRsSurfaceCommand, -99, 1},
             Case{&mExec3DPlotCommand, -99, 0},
         }) {
        g_script = Script{.graphs = 1};
        g_seenCalls = Seen{};
        g_iMacroLevel = c.macroLevel;
        c.driver(g_CellStore);
        EXPECT_EQ(g_seenCalls.erased, c.erased) << c.macroLevel;
    }
}

// The mesh the selection prepared: its offsets, nx times ny rows, the variables 0 for a mixture
// plot and 1 for a design plot, and the level settings cleared whose marks are off.
GraphDimensionResult g_seen[3];
void drawSeen(const INT4&, CellStore&) {
    std::copy(g_GraphRequest.dimension, g_GraphRequest.dimension + 3, g_seen);
    g_seenCalls.log.push_back(std::to_string(g_ContourSettings.levelCount) + "/" +
                              std::to_string(g_ContourSettings.levelRecord));
}

TEST_F(GraphTypeDriversTest, TheDrawersGetTheMesh) {
    g_GraphTypeRoutines.drawContour = &drawSeen;
    for (const Driver driver : {&mExecMixContourCommand, &mExecRsContourCommand}) {
        g_script = Script{.graphs = 1};
        g_GraphTypeRoutines.readMixtureContour =
            g_GraphTypeRoutines.readDesignContour = [](const INT4&, CellStore&) {
                g_DesignPlotMesh = DesignPlotMesh{{11, 22, 33}, 4, 5, {1, 0}};
                g_ContourSettings.levelCount = 7;
                g_ContourSettings.levelRecord = 9;
            };
        driver(g_CellStore);
        const INT4 variable = driver == &mExecRsContourCommand ? 1 : 0;
        for (INT4 k = 0; k < 3; ++k) {
            EXPECT_EQ(g_seen[k].offset, 11 * (k + 1));
            EXPECT_EQ(g_seen[k].rows, 20);
        }
        EXPECT_EQ(g_seen[0].variable, variable);
        EXPECT_EQ(g_seen[1].variable, variable);
        EXPECT_EQ(g_seenCalls.log.back(), "7/0");
    }
}

// The model column a plot's refit stores is an ordinary column (no temporary mark): the erase
// after each queued plot removes it (contour and surface of one dialog share it, so it is
// remembered until the last of them), and with no plot pending a column of that number is the
// user's and stays.
TEST_F(GraphTypeDriversTest, DesignPlotModelColumnIsErasedAfterEachPendingPlot) {
    const auto inUse = [](INT4 c) { return mIsRCVarInUse(COLUMN_VARIABLE, c) != 0; };
    mSetDesignTempColumn(0);
    mSetDesignTempColumn(2000);
    mSetDesignTempColumn(2000);
    setColumn(2000, {1, 2, 3});
    EXPECT_EQ(mEraseDesignTempColumn(), 1);
    EXPECT_FALSE(inUse(2000));
    EXPECT_EQ(mDesignTempColumn(), 2000);
    setColumn(2000, {4, 5, 6}); // the second plot's refit
    EXPECT_EQ(mEraseDesignTempColumn(), 1);
    EXPECT_FALSE(inUse(2000));
    EXPECT_EQ(mDesignTempColumn(), 0);
    setColumn(2000, {7});
    EXPECT_EQ(mEraseDesignTempColumn(), 1);
    EXPECT_TRUE(inUse(2000));
    EXPECT_EQ(column(2000), std::vector<double>{7});
}

// The graph types as far as they are built: a design plot's reader refuses the plot with a
// message and its driver draws nothing; a column without data gives message 3.
TEST_F(GraphTypeDriversTest, StandInReadersRefuseModelPlots) {
    mResetGraphTypeRoutines();
    mSetDesignTempColumnEraser(&erase);
    INT4 column = 0;
    mAllocTempColumn(column);
    ASSERT_GT(column, 0);
    mSetDesignTempColumn(column);
    EXPECT_EQ(mEraseDesignTempColumn(), 1);
    EXPECT_EQ(mDesignTempColumn(), 0);
    EXPECT_EQ(mEraseDesignTempColumn(), 1); // nothing left to erase
    INT4 selected = 1, skip = 0;
    mSelectPlottedComponents(1, selected, g_CellStore);
    mBuildDesignPlotMesh(1, skip, g_CellStore);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(skip, 1);
}

// SURF's NMESH names the axis (1 or 2) and then its number of mesh values (2 to 101); each
// accepted one drops the regular grid.
TEST_F(GraphTypeDriversTest, SurfaceMeshCountsTakeTheAxisFirst) {
    mResetGraphTypeRoutines();
    setColumn(1, {1, 2, 3, 1, 2, 3, 1, 2, 3});
    setColumn(2, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    setColumn(3, {5, 6, 7, 6, 7, 8, 7, 8, 9});
    struct Case {
        std::vector<std::string> lines;
        INT4 countX, countY, regular;
        const char* error; // the range error written, or "" for none
    };
    const Case cases[] = {
        {{"SURF C3*C2*C1;", "NMESH 1 5;", "NMESH 2 7."}, 5, 7, 0, ""},
        {{"SURF C3*C2*C1;", "NMESH 5 5."}, 0, 0, 1, "Specify an integer value between 1 and 2 inclusive."},
        {{"SURF C3*C2*C1;", "NMESH 2 200."},
         0,
         0,
         1,
         "Specify an integer value between 2 and 101 inclusive."},
        {{"SURF C3*C2*C1;", "NMESH 2 1."}, 0, 0, 1, "Specify an integer value between 2 and 101 inclusive."},
        {{"SURF C3*C2*C1;", "NMESH 1 101;", "REGULAR."}, 101, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : run(c.lines))
            text += line + "\n";
        EXPECT_EQ(g_ContourSettings.meshCountX, c.countX) << text;
        EXPECT_EQ(g_ContourSettings.meshCountY, c.countY) << text;
        EXPECT_EQ(g_ContourSettings.regular, c.regular) << text;
        if (*c.error != 0)
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("* ERROR *"), std::string::npos) << text;
    }
}

} // namespace
} // namespace ksxtest
