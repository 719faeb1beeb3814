// Graph commands typed with element subcommands and their sub-subcommand lines: the records and
// items they leave, the hand-back of a graph-level word from a nested level, the annotation and
// region readers with their refusals, and the tick words of TICK.
#include "command/command_dictionary.h"
#include "commands/command_ids.h"
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/element_readers.h"
#include "graph/requests/frame_elements.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/requests/ts_plot_checks.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "support/graph_command_session.h"
#include "support/missing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

class ElementReadersTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        setColumn(1, {1, 2, 3, 4});
        setColumn(2, {2, 4, 3, 5});
    }
    // Runs PLOT C2*C1 with the subcommand lines; the records read and the session text.
    std::vector<GraphRecord> plot(const std::vector<std::string>& subcommands, std::string* text = nullptr) {
        std::vector<std::string> lines = {"PLOT C2*C1;"};
        lines.insert(lines.end(), subcommands.begin(), subcommands.end());
        const std::string out = joined(run(lines));
        if (text != nullptr)
            *text = out;
        return mGraphCommandRecords();
    }
    static GraphItem item(INT4 code, std::vector<double> values) {
        return GraphItem{code, std::move(values), ""};
    }
};

TEST_F(ElementReadersTest, SubSubcommandsBecomeItemsOfTheirElement) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<GraphRecord> want; // after the header record
    };
    const std::vector<Case> cases = {
        {"the first table holding a word takes it: COLOR is the axis line's, TCOLOR its text's",
         {"AXIS 1;", "COLOR 3;", "TCOLOR 4;", "SIDE 2;", "LABEL 'Time'."},
         {{GREC_AXIS,
           {1, M, M},
           "",
           {item(104, {3}), item(1071, {4}), item(260, {2}), GraphItem{107, {}, "Time"}}}}},
        {"a graph-level word ends the level and is read once",
         {"AXIS 2 0 10;", "TSIZE 2;", "GRID 2;", "SIZE 1 0.5;", "TITLE 'T'."},
         {{GREC_AXIS, {2, 0, 10}, "", {item(1072, {2})}},
          {GREC_GRID, {2}, "", {item(105, {1, 0.5})}},
          {GREC_TEXT, {}, "T", {}}}},
        {"title placement",
         {"TITLE 'Growth';", "RIGHT;", "CENTER;", "TFONT 3."},
         {{GREC_TEXT, {}, "Growth", {item(1082, {}), item(1081, {}), item(1070, {3})}}}},
        {"tick words with the current counts",
         {"TICK 1 2 4;", "NUMBER 4 1;", "NMAJOR 6;", "NMINOR 2;", "ORIENT 1;", "LENGTH 0.6."},
         {{GREC_TICKS,
           {1, 2, 2, 4},
           "",
           {item(286, {4, 1}), item(286, {6, 1}), item(286, {6, 2}), item(288, {1, 1}),
            item(281, {0.6, 0.3})}}}},
        {"annotation points and their attributes",
         {"MARKER 1 2 3 4;", "TYPE 3;", "LINE 1 2 3 4;", "COLOR 2;", "POLYGON 1 1 2 2 3 1;", "ETYPE 2."},
         {{GREC_SYMBOLS, {1, 3, 2, 4}, "", {item(100, {3})}},
          {GREC_LINES, {1, 3, 2, 4}, "", {item(104, {2})}},
          {GREC_POLYGON, {1, 2, 3, 1, 2, 1}, "", {item(112, {2})}}}},
        {"text at a point with its direction",
         {"TEXT 2 3 'Peak';", "ANGLE 180;", "FOOTNOTE 'F'."},
         {{GREC_LABEL, {2, 3}, "Peak", {item(1073, {-1, 0})}}, {GREC_FOOTNOTE, {}, "F", {}}}},
        {"regions with fills and clipping",
         {"FIGURE;", "DATA 0.1 0.9 0.1 0.9;", "TYPE 2;", "NOCLIP;", "LEGEND 0.8 1 0 0.5;", "TCOLOR 3;",
          "COLOR 2."},
         {{GREC_PAGE_REGION, {0, 1, 0, 1}, "", {}},
          {GREC_DATA_REGION, {0.1, 0.9, 0.1, 0.9}, "", {item(110, {2})}},
          {GREC_LEGEND_REGION, {0.8, 1, 0, 0.5}, "", {item(1071, {3}), item(111, {2})}}}},
        {"OVERLAY takes no sub-subcommands: the next graph-level word is read",
         {"OVERLAY;", "AXIS 1."},
         {{GREC_AXIS, {1, M, M}, "", {}}}},
    };
    for (const Case& c : cases) {
        std::string text;
        std::vector<GraphRecord> r = plot(c.lines, &text);
        ASSERT_FALSE(r.empty()) << c.name;
        r.erase(r.begin());
        EXPECT_EQ(r, c.want) << c.name << "\n" << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(ElementReadersTest, RefusedLinesLeaveNoItemAndNamedMessages) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"TICK 1;", "NUMBER 1."}, "One or more arguments too small."},
        {{"TICK 1;", "NUMBER 5 101."}, "The maximum number of minor ticks is 100."},
        {{"TICK 1;", "NUMBER 1001 200."}, "The maximum number of major ticks is 1000."},
        {{"TICK 1;", "LENGTH 1.2."}, "One or more arguments too large."},
        {{"TICK 1;", "ORIENT 4."}, "One or more arguments too large."},
        {{"GRID 1;", "BELOW;", "GRID 2."},
         "Unknown KESTRIX subcommand:  BELO or subcommand out of sequence."},
        {{"TITLE 'A';", "ABOVE;", "GRID 2."},
         "Unknown KESTRIX subcommand:  ABOV or subcommand out of sequence."},
        {{"MARKER 1 2 3."}, "3 is an illegal number of arguments."},
        {{"TEXT 'a' 3 'b'."}, "Expecting numeric data."},
        {{"TEXT 2 3 4."}, "Expecting text data."},
        {{"FIGURE 0.5 0.4 0 1."}, "Minimum must be less than maximum."},
        {{"FIGURE 0 1.2 0 1."}, "Specify a value between 0 and 1 inclusive."},
        {{"DATA 0.1 0.9."}, "2 is an illegal number of arguments."},
        {{"MARGIN 0.2 0.2 0 0;", "DATA 0.3 0.7 0 1."}, "Maximum margin exceeded."},
    };
    for (const Case& c : cases) {
        std::string text;
        const std::vector<GraphRecord> r = plot(c.lines, &text);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.lines.back() << "\n" << text;
        for (const GraphRecord& record : r)
            EXPECT_TRUE(record.items.empty()) << c.lines.back();
    }
}

TEST_F(ElementReadersTest, RefusalOutsideTheKeyboardSkipsTheRemainingLines) {
    g_OutputState.bInteractive = 0;
    std::string text;
    const std::vector<GraphRecord> r = plot({"AXIS 1;", "TSIZE 1 2;", "GRID 2."}, &text);
    g_OutputState.bInteractive = 1;
    EXPECT_NE(text.find("* Remaining subcommands ignored."), std::string::npos) << text;
    // the line after the refused one is skipped, not read as a graph-level subcommand
    for (const GraphRecord& record : r)
        EXPECT_NE(record.code, GREC_GRID);
}

TEST_F(ElementReadersTest, ValueAtTheLowerBoundIsKeptWithANote) {
    std::string text;
    std::vector<GraphRecord> r = plot({"AXIS 1;", "TSIZE 0."}, &text);
    EXPECT_NE(text.find("* NOTE * One or more arguments too small."), std::string::npos) << text;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].items, (std::vector<GraphItem>{item(1072, {0})}));
}

TEST_F(ElementReadersTest, TitleWithoutTextFailsTheCommand) {
    std::string text;
    const std::vector<GraphRecord> r = plot({"TITLE;", "AXIS 1."}, &text);
    EXPECT_NE(text.find("is too few arguments."), std::string::npos) << text;
    for (const GraphRecord& record : r)
        EXPECT_NE(record.code, GREC_TEXT);
}

// A contour's TITLE may come without text. The reader asks which graph command it serves from
// the last command-mode statement: the TITLE line itself is the statement now.
TEST_F(ElementReadersTest, TitleWithoutTextOnlyInContours) {
    for (const char* command : {"CONT", "RSCO", "PLOT"}) {
        const bool allowed = command[0] != 'P';
        mResetGraphRequests();
        mBeginSubcmdRecords(g_CellStore);
        std::memcpy(g_FreeReadState.lastCommandWord, command, 4);
        std::memcpy(g_StatementState.szCommandWord, "TITL", 4);
        mClearArgs();
        g_StatementState.iArgCount = 0;
        mSetErrorCount(0);
        g_FreeReadState.lineBuffer[0] = '.';
        g_FreeReadState.lastNonBlank = 1;
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = 0, abort = 0;
        mReadTitleFootnote(GREC_TEXT, ignored, abort, g_CellStore);
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        EXPECT_EQ(text.find("too few arguments") == std::string::npos, allowed) << command << "\n" << text;
        const std::vector<GraphRecord> r =
            mDecodeRequestRecords(g_GraphRequest.areaStart, g_GraphRequest.recordCount, g_CellStore);
        EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const GraphRecord& g) { return g.code == GREC_TEXT; }),
                  allowed ? 1 : 0)
            << command;
    }
}

TEST_F(ElementReadersTest, TextOfThreeColumnsWritesOneRecordPerRow) {
    run({"LET C3(1) = \"one\"", "LET C3(2) = \"two\""});
    std::string text;
    std::vector<GraphRecord> r = plot({"TEXT C1 C2 C3;", "TSIZE 2."}, &text);
    ASSERT_EQ(r.size(), 5u) << text;
    const char* texts[] = {"one", "two", "", ""};
    for (INT4 row = 1; row <= 4; ++row) {
        const GraphRecord& g = r[static_cast<std::size_t>(row)];
        EXPECT_EQ(g.code, GREC_LABEL);
        EXPECT_EQ(g.values, (std::vector<double>{static_cast<double>(row),
                                                 column(2)[static_cast<std::size_t>(row - 1)]}));
        std::string t = g.text;
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        EXPECT_EQ(t, texts[row - 1]) << row;
        EXPECT_EQ(g.items, (std::vector<GraphItem>{item(1072, {2})})) << row;
    }
    // a numeric third column is refused as a command error
    plot({"TEXT C1 C2 C1."}, &text);
    EXPECT_NE(text.find("* ERROR * Text column must be alpha"), std::string::npos) << text;
}

TEST_F(ElementReadersTest, PolygonOf1800PointsOnly) {
    std::vector<double> xs(1801), ys(1801);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        xs[k] = static_cast<double>(k);
        ys[k] = static_cast<double>(k % 7);
    }
    setColumn(5, xs);
    setColumn(6, ys);
    std::string text;
    plot({"POLYGON C5 C6."}, &text);
    EXPECT_NE(text.find("The number of points for a POLYGON must be less than or equal to"),
              std::string::npos)
        << text;
    xs.pop_back();
    ys.pop_back();
    setColumn(5, xs);
    setColumn(6, ys);
    const std::vector<GraphRecord> r = plot({"POLYGON C5 C6."}, &text);
    ASSERT_EQ(r.size(), 2u) << text;
    EXPECT_EQ(r[1].values.size(), 3600u);
}

TEST_F(ElementReadersTest, RegionsSetTheGraphRegionsAndClipping) {
    plot({"DATA 0.1 0.9 0.2 0.7;", "NOCLIP;", "LEGEND 0.8 1 0 0.5."});
    // the drawing resets the regions of the next command; what the readers set is kept until then
    EXPECT_EQ(mGraphCommandRecords().size(), 3u);
    EXPECT_EQ(g_DataRegion[0], 0.1);
    EXPECT_EQ(g_DataRegion[3], 0.9);
    EXPECT_EQ(g_DataRegion[1], 0.2);
    EXPECT_EQ(g_DataRegion[4], 0.7);
    EXPECT_EQ(g_ClipOn, 0);
    EXPECT_EQ(g_LegendRegion[0], 0.8);
    EXPECT_EQ(g_LegendRegion[3], 0.5);
    EXPECT_EQ(g_FrameSettings.legendClip, 0);
}

TEST_F(ElementReadersTest, CategoricalAndTimeScaleDirections) {
    struct Case {
        INT4 categorical1, categorical2, transposed, direction;
        bool counts, want;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 1, false, true},  {1, 0, 0, 2, false, false}, {1, 0, 1, 2, false, true},
        {0, 1, 1, 1, false, true},  {0, 0, 0, 11, true, true},  {0, 0, 0, 11, false, false},
        {0, 0, 1, 12, true, false}, {1, 0, 0, -3, false, true}, {1, 0, 0, -4, false, false},
    };
    for (const Case& c : cases) {
        mResetFrameSettings();
        g_FrameSettings.categorical[0] = c.categorical1;
        g_FrameSettings.categorical[1] = c.categorical2;
        g_FrameSettings.categoryColumn[0] = 3;
        g_FrameSettings.transposed = c.transposed;
        EXPECT_EQ(mIsCategoricalDirection(c.direction, c.counts), c.want)
            << c.direction << " transposed " << c.transposed << " counts " << c.counts;
    }
    mResetFrameSettings();
    struct TsCase {
        INT4 levels, direction, transposed, want, message;
    };
    const std::vector<TsCase> ts = {
        {1, 11, 0, 1, 0},  {1, 12, 0, 12, 2}, {2, 1, 0, 1, 2},   {2, 12, 0, 12, 0},
        {2, 13, 0, 13, 2}, {3, 13, 0, 13, 0}, {1, 2, 0, 2, 0},   {1, 5, 0, 5, 2},
        {2, 2, 1, 2, 0},   {2, 1, 1, 1, 0},   {1, -4, 0, -4, 0},
    };
    for (const TsCase& c : ts) {
        g_TsPlotScale.levels = c.levels;
        g_FrameSettings.transposed = c.transposed;
        INT4 direction = c.direction, message = -1;
        mCheckTsPlotDirection(direction, message);
        EXPECT_EQ(direction, c.want) << c.direction << " levels " << c.levels;
        EXPECT_EQ(message, c.message) << c.direction << " levels " << c.levels;
    }
    g_TsPlotScale = TsPlotScaleState{};
    mResetFrameSettings();
    const double good[] = {1, 2, 2, 5}, fraction[] = {1, 2.5}, falling[] = {3, 1};
    INT4 message = -1;
    mCheckTsPlotTickPositions(1, good, 4, message);
    EXPECT_EQ(message, 0);
    mCheckTsPlotTickPositions(1, fraction, 2, message);
    EXPECT_EQ(message, 31);
    mCheckTsPlotTickPositions(1, falling, 2, message);
    EXPECT_EQ(message, 148);
    mCheckTsPlotTickPositions(2, fraction, 2, message); // the value axis takes any
    EXPECT_EQ(message, 0);
    // a column as direction: index positions start at 1 unless the plot has time stamps
    const double zero[] = {0, 2};
    mCheckTsPlotTickPositions(-3, zero, 2, message);
    EXPECT_EQ(message, 147);
    mCheckTsPlotTickPositions(-3, falling, 2, message); // the order is checked first
    EXPECT_EQ(message, 148);
    g_TsTimeScale.kind = TS_SCALE_STAMP;
    mCheckTsPlotTickPositions(-3, zero, 2, message);
    EXPECT_EQ(message, 0);
    g_TsTimeScale = TsTimeScale{};
}

TEST_F(ElementReadersTest, TickPositionsOnACategoricalAxis) {
    struct Case {
        std::vector<double> args;
        const char* message; // "" when the record is written
    };
    const std::vector<Case> cases = {
        {{1, 1, 2, 2, 4}, ""},
        {{1, 1, 2.5}, "Column contains unexpected non-integer value."},
        {{1, 3, 1}, "Categorical tick positions must be specified in ascending order."},
        {{2, 3, 1}, ""}, // direction 2 is not categorical here
    };
    for (const Case& c : cases) {
        mSetErrorCount(0);
        mBeginSubcmdRecords(g_CellStore);
        mResetFrameSettings();
        g_FrameSettings.categorical[0] = 1;
        // the subcommand line ended the subcommands: no sub-subcommand line is read
        g_FreeReadState.lineBuffer[0] = '.';
        g_FreeReadState.lastNonBlank = 1;
        mClearArgs();
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            mSetArgKind(static_cast<INT4>(i) + 1, ARG_NUMBER);
            mSetArgNumber(static_cast<INT4>(i) + 1, c.args[i]);
        }
        g_StatementState.iArgCount = static_cast<INT4>(c.args.size());
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = 0, abort = 0;
        mReadTickSubcmd(ignored, abort, g_CellStore);
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        EXPECT_NE(text.find(c.message), std::string::npos) << c.args[1] << "\n" << text;
        EXPECT_EQ(ignored != 0, *c.message != '\0') << c.args[1];
        EXPECT_EQ(g_GraphRequest.recordCount, *c.message != '\0' ? 0 : 1) << c.args[1];
    }
    mClearArgs();
    g_StatementState.iArgCount = 0;
    mResetFrameSettings();
}

} // namespace
} // namespace ksxtest

namespace ksxtest {
namespace {

// Whether subcommands follow, as a command that takes no arguments sees it.
INT4 g_probeAnswer = -1;

class SubcommandsFollowTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterCommand(GROUP_PRO_GRAPH, CMD_PRO_LAYO,
                         {[](INT4&) { g_probeAnswer = mAreSubcommands(); }, nullptr});
    }
};

TEST_F(SubcommandsFollowTest, CommandWithoutArguments) {
    const std::pair<const char*, INT4> cases[] = {
        {"LAYOUT;", 1}, {"LAYOUT ;", 1}, {"LAYOUT", 0}, {"LAYOUT  ", 0}};
    for (const auto& [line, want] : cases) {
        g_probeAnswer = -1;
        run({line});
        EXPECT_EQ(g_probeAnswer, want) << line;
    }
}

} // namespace
} // namespace ksxtest
