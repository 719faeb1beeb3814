// The graph-level keywords: the table a graph's context leaves, the per-graph switches (FRAME,
// NOFRAME, OVERLAY, SAME, TRANSPOSE, SCAN), the frame element records of AXIS, TICK, GRID and
// REFERENCE, and the text attribute items with their refusals.
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "support/missing.h"

#include <cstring>

namespace ksxtest {
namespace {

class GraphKeywordsTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetFrameSettings();
        g_GraphKeywordSettings = GraphKeywordSettings{};
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        std::memcpy(g_FreeReadState.lastCommandWord, "PLOT", 4);
        mBeginSubcmdRecords(g_CellStore);
    }
    void TearDown() override {
        mClearArgs();
        g_StatementState.iArgCount = 0;
        g_GraphDimension = 2;
        g_OverlayMode = 0;
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    // Runs keyword `position` with the numbers as its arguments; the session lines written.
    static std::string key(INT4 position, const std::vector<double>& args, INT4* ignoredOut = nullptr) {
        setArgs(args);
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = 0, abort = 0;
        EXPECT_EQ(mApplyGraphKeyword(position, ignored, abort, g_CellStore), 1);
        if (ignoredOut != nullptr)
            *ignoredOut = ignored;
        return output(first);
    }
    static void setArgs(const std::vector<double>& args) {
        mClearArgs();
        for (std::size_t i = 0; i < args.size(); ++i) {
            mSetArgKind(static_cast<INT4>(i) + 1, ARG_NUMBER);
            mSetArgNumber(static_cast<INT4>(i) + 1, args[i]);
        }
        g_StatementState.iArgCount = static_cast<INT4>(args.size());
        mSetErrorCount(0);
        // the line ended the subcommands: element readers read no sub-subcommand line
        g_FreeReadState.lineBuffer[0] = '.';
        g_FreeReadState.lastNonBlank = 1;
    }
    static std::string output(INT4 first) {
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        return text;
    }
    static std::vector<GraphRecord> records() {
        return mDecodeRequestRecords(g_GraphRequest.areaStart, g_GraphRequest.recordCount, g_CellStore);
    }
};

TEST_F(GraphKeywordsTest, ContextsDisableKeywords) {
    std::vector<std::string> words;
    std::vector<INT4> codes;
    mGraphKeywordTable(words, codes);
    EXPECT_EQ(words[GKEY_AXIS - 1], "AXIS");
    EXPECT_EQ(codes[GKEY_TEXT - 1], 13361);
    g_GraphDimension = 3;
    mGraphKeywordTable(words, codes);
    // a 3-D plot reads its frame's elements (drawn along the box) but no TEXT
    for (const INT4 frame : {GKEY_AXIS, GKEY_TICK, GKEY_GRID, GKEY_REFERENCE})
        EXPECT_NE(words[static_cast<std::size_t>(frame - 1)], "@@@@") << frame;
    EXPECT_EQ(words[GKEY_TEXT - 1], "@@@@");
    EXPECT_EQ(codes[GKEY_TEXT - 1], -1);
    EXPECT_EQ(words[GKEY_NOOVERLAY - 1], "NOOV"); // only the mixture 3-D plots drop NOOVERLAY
    EXPECT_EQ(words[GKEY_TITLE - 1], "TITL");
    g_GraphDimension = 2;
    g_NoVariableDirections = 1;
    mGraphKeywordTable(words, codes);
    g_NoVariableDirections = 0;
    EXPECT_EQ(words[GKEY_MARGIN - 1], "@@@@");
    EXPECT_EQ(words[GKEY_AXIS - 1], "AXIS");
}

// RSContour takes no OVERLAY, NOOVERLAY or SAME; the reader knows the command from the last
// command-mode statement, not from the subcommand line that is the statement now.
TEST_F(GraphKeywordsTest, ResponseSurfaceContoursRefuseOverlay) {
    for (const char* command : {"RSCO", "PLOT"}) {
        std::memcpy(g_FreeReadState.lastCommandWord, command, 4);
        std::memcpy(g_StatementState.szCommandWord, "OVER", 4);
        g_OverlayMode = 0;
        INT4 ignored = 0;
        const std::string text = key(GKEY_OVERLAY, {}, &ignored);
        const bool refused = command[0] == 'R';
        EXPECT_EQ(ignored != 0, refused) << command << "\n" << text;
        EXPECT_EQ(g_OverlayMode, refused ? 0 : 1) << command;
    }
}

TEST_F(GraphKeywordsTest, SameOverlayAndTranspose) {
    struct Case {
        const char* name;
        bool transposed, overlay;
        std::vector<double> args;
        INT4 shared;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"SAME", false, false, {}, 0, ""},
        {"SAME 1 transposed", true, false, {1}, 2, ""},
        {"SAME 1 2 after OVERLAY", false, true, {1, 2}, 3, ""},
        {"SAME 2 after OVERLAY",
         false,
         true,
         {2},
         2,
         "* ERROR * SAME, SAME 1, and SAME 2 are not valid following OVERLAY."},
        {"SAME 3", false, false, {3}, 0, "* ERROR * Specify an integer value between 1 and 2 inclusive."},
    };
    for (const Case& c : cases) {
        g_FrameSettings.transposed = c.transposed ? 1 : 0;
        g_OverlayMode = 0;
        g_GraphKeywordSettings = GraphKeywordSettings{};
        if (c.overlay)
            key(GKEY_OVERLAY, {});
        INT4 ignored = 0;
        const std::string text = key(GKEY_SAME, c.args, &ignored);
        EXPECT_EQ(ignored != 0, *c.message != '\0') << c.name << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << "\n" << text;
        if (*c.message == '\0' || c.overlay) {
            EXPECT_EQ(g_GraphKeywordSettings.sharedAxes, c.shared) << c.name;
        }
    }
    // TRANSPOSE after TITLE is accepted, after AXIS refused
    g_FrameSettings.transposed = 0;
    g_GraphDraw.elementSeen = 0;
    // TITLE is not an element seen
    setArgs({});
    INT4 ignored = 0, abort = 0;
    EXPECT_EQ(mApplyGraphKeyword(GKEY_TITLE, ignored, abort, g_CellStore), 1);
    EXPECT_EQ(g_GraphDraw.elementSeen, 0);
    key(GKEY_TRANSPOSE, {}, &ignored);
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(g_FrameSettings.transposed, 1);
    key(GKEY_GRID, {1});
    const std::string text = key(GKEY_TRANSPOSE, {}, &ignored);
    EXPECT_NE(ignored, 0);
    EXPECT_NE(text.find("* ERROR * TRANSPOSE must be specified before all other subcommands."),
              std::string::npos);
}

TEST_F(GraphKeywordsTest, FrameSwitches) {
    key(GKEY_NOFRAME, {});
    EXPECT_EQ(g_GraphKeywordSettings.frameDefaultsOff, 1);
    EXPECT_EQ(g_GraphKeywordSettings.frameOff, 0);
    key(GKEY_NOFRAME, {1});
    EXPECT_EQ(g_GraphKeywordSettings.frameOff, 1);
    INT4 ignored = 0;
    const std::string text = key(GKEY_NOFRAME, {2}, &ignored);
    EXPECT_NE(ignored, 0);
    EXPECT_NE(text.find("Specify an integer value between 1 and 1 inclusive."), std::string::npos);
    key(GKEY_FRAME, {});
    EXPECT_EQ(g_GraphKeywordSettings.frameDefaultsOff + g_GraphKeywordSettings.frameOff, 0);
    key(GKEY_SCAN, {});
    key(GKEY_NOLEGEND, {});
    EXPECT_EQ(g_GraphKeywordSettings.scan, 1);
    EXPECT_EQ(g_LegendBoxState, 1);
}

TEST_F(GraphKeywordsTest, FrameElementRecords) {
    key(GKEY_AXIS, {1, 0, 10});
    key(GKEY_AXIS, {2});
    key(GKEY_TICK, {2, 1, 2, 3});
    key(GKEY_TICK, {1});
    key(GKEY_GRID, {2});
    key(GKEY_REFERENCE, {1, 5});
    INT4 ignored = 0;
    const std::string text = key(GKEY_AXIS, {1, 5, 5}, &ignored);
    EXPECT_NE(text.find("Minimum must be less than maximum."), std::string::npos);
    const std::vector<GraphRecord> r = records();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[1], (GraphRecord{GREC_AXIS, {1, 0, 10}, "", {}}));
    EXPECT_EQ(r[2], (GraphRecord{GREC_AXIS, {2, M, M}, "", {}}));
    EXPECT_EQ(r[3], (GraphRecord{GREC_TICKS, {2, 3, 1, 2, 3}, "", {}}));
    EXPECT_EQ(r[4].values, (std::vector<double>{1, -1}));
    EXPECT_EQ(r[5], (GraphRecord{GREC_GRID, {2}, "", {}}));
    EXPECT_EQ(r[6], (GraphRecord{GREC_REFERENCE, {1, 5}, "", {}}));
    // in a transposed graph direction 1 is written as 2
    g_FrameSettings.transposed = 1;
    key(GKEY_GRID, {1});
    EXPECT_EQ(records().back().values, (std::vector<double>{2}));
}

TEST_F(GraphKeywordsTest, TextAttributeItems) {
    const double body[] = {1, M, M};
    mOpenSubcmdRecord(GREC_AXIS, body, 3, g_CellStore);
    struct Case {
        INT4 position;
        std::vector<double> args;
        GraphItem want; // code 0: refused
        const char* message;
    };
    const std::vector<Case> cases = {
        {7, {90}, {1073, {6.123233995736766e-17, 1}, ""}, ""},
        {7, {180}, {1073, {-1, 0}, ""}, ""},
        {11, {1, -1}, {1075, {-1, 2}, ""}, ""},
        {9, {1, -2}, {1075, {1, -2}, ""}, ""},
        {9, {1, 3}, {}, "Specify an integer value between -2 and 2 inclusive."},
        {8, {4}, {}, "Specify an integer value between 1 and 3 inclusive."},
        {10, {0.5, 2}, {}, "Specify a value between -1 and 1 inclusive."},
        {5, {1.5, 2}, {1072, {1.5, 2}, ""}, ""},
        {1, {2.5}, {}, "Column contains unexpected non-integer value."},
    };
    std::vector<GraphItem> items;
    for (const Case& c : cases) {
        setArgs(c.args);
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = 0, abort = 0;
        mReadTextAttrItem(c.position, 2, -1, ignored, abort, g_CellStore);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, c.want.code == 0) << c.position << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        if (c.want.code != 0)
            items.push_back(c.want);
    }
    setArgs({45});
    INT4 ignored = 0, abort = 0;
    mReadTextAttrItem(7, 3, -1, ignored, abort, g_CellStore); // mode 3 checks only
    mCloseSubcmdRecord(g_CellStore);
    const std::vector<GraphRecord> r = records();
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[1].items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(r[1].items[i].code, items[i].code) << i;
        ASSERT_EQ(r[1].items[i].values.size(), items[i].values.size()) << i;
        for (std::size_t k = 0; k < items[i].values.size(); ++k)
            EXPECT_NEAR(r[1].items[i].values[k], items[i].values[k], 1e-15) << i;
    }
}

} // namespace
} // namespace ksxtest
