// The list of graphs of a graph command: models, groups and ranges expanded into graph records in
// their order, the forms each graph type allows, and every refusal with its message.
#include "command/token_scanner.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "worksheet/cell_store.h"

#include <cstring>

namespace ksxtest {
namespace {

class GraphListTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        for (INT4 c = 1; c <= 6; ++c)
            setColumn(c, {1.0 * c, 2.0 * c, 3.0 * c});
        setColumn(7, {1, 2});
        setColumn(8, {kMissingValue, kMissingValue, kMissingValue});
    }
    void TearDown() override {
        g_iScanContext = SCAN_NORMAL;
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    // Parses `list` for the command word; the session lines written meanwhile.
    static std::string parse(const char* word, const std::string& list) {
        std::memcpy(g_StatementState.szCommandWord, word, 4);
        mSetErrorCount(0);
        mSetScanText(list.data(), static_cast<INT4>(list.size()));
        const INT4 first = mSessionView().lineCount();
        mParseGraphList();
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        return text;
    }
    // Each graph as "Y*X" (or "X" for one position, "Z*Y*X" for three), in order.
    static std::vector<std::string> graphs() {
        std::vector<std::string> out;
        for (INT4 g = 1; g <= g_GraphCount; ++g) {
            GraphDimensionResult d[3];
            mGetRequestGraph(g, d, g_CellStore);
            std::string s;
            if (d[2].variable > 0)
                s += "C" + std::to_string(d[2].variable) + "*";
            if (d[0].variable > 0)
                s = s + "C" + std::to_string(d[1].variable) + "*C" + std::to_string(d[0].variable);
            else
                s += "C" + std::to_string(d[1].variable);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(GraphListTest, ModelsExpandIntoGraphsInOrder) {
    struct Case {
        const char* word;
        std::string list;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"PLOT", "C2 * C1 C4 * C3", {"C2*C1", "C4*C3"}},
        {"PLOT", "(C2 C3) * (C1 C4)", {"C2*C1", "C2*C4", "C3*C1", "C3*C4"}},
        {"PLOT", "(C1-C3) * C4", {"C1*C4", "C2*C4", "C3*C4"}},
        {"PLOT", "C2*C1", {"C2*C1"}},
        {"HIST", "C1 C3-C1", {"C1", "C3", "C2", "C1"}},
        {"BOXP", "C1 C2 * C3", {"C1", "C2*C3"}},
        {"SURF", "C3 * C2 * C1", {"C3*C2*C1"}},
        {"MATR", "(C1 C2) * (C3 C4 C5)", {"C1*C3", "C1*C4", "C1*C5", "C2*C3", "C2*C4", "C2*C5"}},
    };
    for (const Case& c : cases) {
        const std::string text = parse(c.word, c.list);
        EXPECT_EQ(mGetErrorCount(), 0) << c.list << "\n" << text;
        EXPECT_EQ(graphs(), c.want) << c.list;
    }
    parse("MATR", "(C1 C2) * (C3 C4 C5)");
    EXPECT_EQ(g_MatrixPlotRows, 2);
    EXPECT_EQ(g_MatrixPlotColumns, 3);
}

TEST_F(GraphListTest, GraphRecordsHoldEachColumnsRowsAndData) {
    parse("PLOT", "C2 * C1");
    ASSERT_EQ(g_GraphCount, 1);
    GraphDimensionResult d[3];
    mGetRequestGraph(1, d, g_CellStore);
    EXPECT_EQ(d[0].rows, 3);
    EXPECT_EQ(g_CellStore.real(d[0].offset + 2), 2.0); // C1 row 2
    EXPECT_EQ(g_CellStore.real(d[1].offset + 3), 6.0); // C2 row 3
    EXPECT_EQ(d[0].indexFlag, 0);                      // a measurement
}

TEST_F(GraphListTest, Refusals) {
    struct Case {
        const char* word;
        std::string list;
        const char* message;
        INT4 graphs; // stored before the refusal
    };
    const std::vector<Case> cases = {
        {"PLOT", "C1", "Graph type is not allowed for this command.", 0},
        {"HIST", "C1 * C2", "Graph type is not allowed for this command.", 0},
        {"PLOT", "C2 * C1 C6 * C5 * C4", "Graph type is not allowed for this command.", 1},
        {"SURF", "C3 * C2 * C1 * C4", "Maximum number of dimensions = 3.", 0},
        {"PLOT", "C2 *", "Incomplete model", 0},
        {"PLOT", "* C1", "Incomplete model", 0},
        {"HIST", "C1-C3 * C4", "Incomplete model", 3}, // the model ends after the range
        {"PLOT", "((C1) * C2)", "Nested parentheses not allowed.", 0},
        {"PLOT", "(C1 * C2", "Unmatched parentheses.", 0},
        {"PLOT", "C2 * C1)", "Unmatched parentheses.", 1},
        {"PLOT", "C7 * C1", "Column lengths not equal.", 1},
        {"PLOT", "C8 * C1", "Column contains all missing data.", 0},
        {"PLOT", "C2 * K1", "column was expected.", 0},
        {"PLOT", "C2 * C1-K1", "Invalid (thru) construction.", 0},
        {"MATR", "C1", "MATRIXPLOT requires a minimum of 2 subplots.", 0},
        {"PLOT", "", "No valid graphs are specified.", 0},
    };
    for (const Case& c : cases) {
        const std::string text = parse(c.word, c.list);
        EXPECT_GT(mGetErrorCount(), 0) << c.list;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.list << "\n" << text;
        EXPECT_EQ(g_GraphCount, c.graphs) << c.list;
    }
}

TEST_F(GraphListTest, FormsOfTheGraphTypes) {
    struct Case {
        const char* word;
        INT4 one, two, three;
    };
    for (const Case c : {Case{"BOXP", 2, 5, 0}, Case{"CHAR", 1, 5, 0}, Case{"PLOT", 0, 6, 0},
                         Case{"PLTX", 0, 0, 14}, Case{"MIXS", 2, 0, 0}}) {
        EXPECT_EQ(mGetGraphForm(c.word, 1), c.one) << c.word;
        EXPECT_EQ(mGetGraphForm(c.word, 2), c.two) << c.word;
        EXPECT_EQ(mGetGraphForm(c.word, 3), c.three) << c.word;
    }
    mSetErrorCount(0);
    EXPECT_EQ(mGetGraphForm("XYZW", 1), 0);
    EXPECT_GT(mGetErrorCount(), 0);
}

} // namespace
} // namespace ksxtest
