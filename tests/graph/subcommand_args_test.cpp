// Reading the arguments of graph subcommands into value lists, label sources, directions and
// grouping columns, with the message of each refusal; the records of the parse path, also across
// a record area that fills up; label texts by position.
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "support/missing.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <cstring>

namespace ksxtest {
namespace {

// An argument as the scanner leaves it: a number, or a column.
struct Arg {
    double number;
    INT4 column = 0;
};
Arg col(INT4 c) {
    return Arg{0, c};
}

class SubcommandArgsTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mSetErrorCount(0);
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    }
    void TearDown() override {
        mClearArgs();
        g_StatementState.iArgCount = 0;
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    static void setArgs(const std::vector<Arg>& args) {
        mClearArgs();
        for (std::size_t i = 0; i < args.size(); ++i) {
            const INT4 n = static_cast<INT4>(i) + 1;
            if (args[i].column > 0) {
                mSetArgKind(n, ARG_COLUMN);
                mSetArgId(n, args[i].column);
            } else {
                mSetArgKind(n, ARG_NUMBER);
                mSetArgNumber(n, args[i].number);
            }
        }
        g_StatementState.iArgCount = static_cast<INT4>(args.size());
    }
    // The session lines written since `first`.
    static std::string output(INT4 first) {
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        EXPECT_EQ(text.find("* ERROR * *"), std::string::npos) << text; // one error mark a line
        return text;
    }
    static std::vector<double> list(double count, double base) {
        std::vector<double> out;
        for (INT4 k = 1; k <= static_cast<INT4>(count); ++k)
            out.push_back(g_CellStore.real(static_cast<INT4>(base) + k));
        return out;
    }
};

TEST_F(SubcommandArgsTest, ValueLists) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {4, 5, 6});
    setColumn(3, {7, 8});
    setColumn(4, {1, M, 3});
    struct Case {
        const char* name;
        std::vector<Arg> args;
        INT4 lists, type;
        double lower;
        INT4 inclusive, maxCount, missingAllowed;
        std::vector<std::vector<double>> want; // empty: ignored
        const char* message;                   // a text the session shows, or ""
    };
    const std::vector<Case> cases = {
        {"interleaved", {{1}, {2}, {3}, {4}}, 2, 1, -1e30, 1, -1, 0, {{1, 3}, {2, 4}}, ""},
        {"odd count", {{1}, {2}, {3}}, 2, 1, -1e30, 1, -1, 0, {}, "3 is an illegal number of arguments."},
        {"columns", {col(1), col(2)}, 2, 1, -1e30, 1, -1, 0, {{1, 2, 3}, {4, 5, 6}}, ""},
        {"unequal columns", {col(1), col(3)}, 2, 1, -1e30, 1, -1, 0, {}, "Specify columns of equal length."},
        {"empty column", {col(9), col(1)}, 2, 1, -1e30, 1, -1, 0, {}, "No data in column."},
        {"column count", {col(1)}, 2, 1, -1e30, 1, -1, 0, {}, "Number of arguments conflicts"},
        {"mixed kinds", {{1}, col(1)}, 1, 1, -1e30, 1, -1, 0, {}, "Illegal sequence of arguments."},
        {"not integral", {{2.5}}, 1, 2, -1e30, 1, -1, 0, {}, "unexpected non-integer value."},
        {"too large", {{3e9}}, 1, 2, -1e30, 1, -1, 0, {}, "One or more arguments too large."},
        {"below the bound", {{-1}, {2}}, 1, 2, 0, 1, -1, 0, {{-1, 2}}, "One or more arguments too small."},
        {"at an exclusive bound", {{0}}, 1, 1, 0, 0, -1, 0, {{0}}, "One or more arguments too small."},
        {"too long", {{1}, {2}, {3}}, 1, 1, -1e30, 1, 2, 0, {}, "List is too long."},
        {"any length", {{1}, {2}, {3}}, 1, 1, -1e30, 1, -1, 0, {{1, 2, 3}}, ""},
        {"missing refused", {col(4)}, 1, 1, -1e30, 1, -1, 0, {}, "Improper use of missing data"},
        {"missing allowed", {col(4)}, 1, 1, -1e30, 1, -1, 1, {{1, M, 3}}, ""},
    };
    for (const Case& c : cases) {
        setArgs(c.args);
        mSetErrorCount(0);
        const INT4 first = mSessionView().lineCount();
        double out[6] = {-1, -1, -1, -1, -1, -1};
        INT4 ignored = -1, abort = -1;
        mReadSubcmdLists(0, 1, c.lists, c.type, c.lower, c.inclusive, c.maxCount, 6, c.missingAllowed, out,
                         ignored, abort, g_CellStore);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, c.want.empty()) << c.name << "\n" << text;
        for (std::size_t t = 0; t < c.want.size(); ++t)
            EXPECT_EQ(list(out[0], out[1 + t]), c.want[t]) << c.name;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(SubcommandArgsTest, NoArgumentsGiveAnEmptyListWithoutAMessage) {
    setArgs({{5}});
    double out[4] = {-1, -1, -1, -1};
    INT4 ignored = -1, abort = -1;
    mReadSubcmdLists(1, 2, 2, 1, 0, 1, -1, 4, 0, out, ignored, abort, g_CellStore);
    EXPECT_EQ((std::vector<double>{out[0], out[1], out[2], out[3]}), (std::vector<double>{-1, 0, 0, 0}));
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(mGetErrorCount(), 0);
    mReadSubcmdLists(1, 3, 2, 1, 0, 1, -1, 4, 0, out, ignored, abort, g_CellStore); // capacity too small
    EXPECT_GT(mGetErrorCount(), 0);
}

TEST_F(SubcommandArgsTest, LabelsOfNumbersShareOneFormat) {
    setArgs({{2}, {0.25}, {10}});
    double out[3] = {};
    INT4 ignored = 0, abort = 0;
    mReadLabelArgs(0, 1, -1, 3, out, ignored, abort, g_CellStore);
    ASSERT_EQ(ignored, 0);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 5); // "10.00"
    std::vector<std::string> texts;
    for (INT4 i = 1; i <= 3; ++i) {
        char field[20];
        INT4 trimmed = 0;
        mGetLabelText(static_cast<INT4>(out[0]), i, 0, field, 20, trimmed, g_CellStore);
        texts.emplace_back(field, static_cast<std::size_t>(trimmed));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"2.00", "0.25", "10.00"}));
}

TEST_F(SubcommandArgsTest, LabelTextsOfATextColumnByPosition) {
    mAllocTextColumnStorage(3, 4, 5, g_CellStore);
    for (INT4 r = 1; r <= 3; ++r) {
        const std::string t = std::string(1, static_cast<char>('a' + r - 1)) + "bc";
        mSetTextCell(r, 5, 3, t.data(), g_CellStore);
    }
    struct Case {
        INT4 position, cyclic;
        std::string want;
    };
    for (const Case& c : {Case{2, 0, "bbc"}, Case{5, 1, "bbc"}, Case{5, 0, ""}, Case{3, 1, "cbc"}}) {
        char field[10];
        INT4 trimmed = -1;
        mGetLabelText(-5, c.position, c.cyclic, field, 10, trimmed, g_CellStore);
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(trimmed)), c.want) << c.position << c.cyclic;
    }
}

TEST_F(SubcommandArgsTest, Directions) {
    setColumn(1, {1, 2});
    setColumn(2, {3, 4});
    mOpenGraphRequest(0);
    INT4 previous = 0;
    mAddGraphToRequest(previous, 1, 2, 0, 0, 2, 0, 0, g_CellStore);
    struct Case {
        Arg arg;
        INT4 dimension;
        INT4 want; // 0: ignored
        const char* message;
    };
    for (const Case& c :
         {Case{{1}, 2, 1, ""}, Case{{2}, 2, 2, ""},
          Case{{3}, 2, 0, "Specify an integer value between 1 and 2 inclusive."}, Case{{3}, 3, 3, ""},
          Case{col(2), 2, -2, ""}, Case{col(3), 2, 0, "Illegal argument."}}) {
        setArgs({c.arg});
        g_GraphDimension = c.dimension;
        mSetErrorCount(0);
        const INT4 first = mSessionView().lineCount();
        INT4 direction = 0, ignored = 0, abort = 0;
        mReadDirectionArg(1, direction, ignored, abort, g_CellStore);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, c.want == 0) << c.arg.number << "\n" << text;
        if (c.want != 0) {
            EXPECT_EQ(direction, c.want);
        }
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    g_GraphDimension = 2;
    g_NoVariableDirections = 1;
    setArgs({col(1)});
    const INT4 first = mSessionView().lineCount();
    INT4 direction = 0, ignored = 0, abort = 0;
    mReadDirectionArg(1, direction, ignored, abort, g_CellStore);
    g_NoVariableDirections = 0;
    EXPECT_NE(output(first).find("does not accept variables as direction indicators."), std::string::npos);
}

TEST_F(SubcommandArgsTest, GroupingColumns) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {1, 1, 2});
    setColumn(3, {1, 2});
    mOpenGraphRequest(0);
    INT4 previous = 0;
    mAddGraphToRequest(previous, 2, 1, 0, 0, 3, 0, 0, g_CellStore);
    struct Case {
        const char* command;
        std::vector<Arg> args;
        INT4 count; // -1: ignored
        const char* message;
    };
    for (const Case& c :
         {Case{"PLOT", {col(2)}, 1, ""}, Case{"PLOT", {col(2), col(1)}, 2, ""},
          Case{"PLOT", {col(3)}, -1, "Column lengths not equal."},
          Case{"PLOT", {col(2), col(2)}, -1, "Group variables must be distinct."},
          Case{"PLOT", {col(1), col(2), col(1), col(2)}, -1, "3 is the maximum number of grouping"},
          Case{"BOXP", {col(1)}, -1, "Invalid grouping column."}, Case{"BOXP", {col(2)}, 1, ""}}) {
        // the subcommand line's own word is the statement's word; the graph command's is the last
        // command-mode statement's
        std::memcpy(g_StatementState.szCommandWord, "SYMB", 4);
        std::memcpy(g_FreeReadState.lastCommandWord, c.command, 4);
        setArgs(c.args);
        mSetErrorCount(0);
        const INT4 first = mSessionView().lineCount();
        INT4 out[2] = {-1, -1}, ignored = 0, abort = 0;
        mReadGroupColumns(out, ignored, abort, g_CellStore);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, c.count < 0) << c.command << " " << c.args.size() << "\n" << text;
        if (c.count >= 0) {
            EXPECT_EQ(out[0], c.count);
        }
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST_F(SubcommandArgsTest, ParsePathRecordsStayChainedAcrossFullAreas) {
    mBeginSubcmdRecords(g_CellStore);
    const INT4 start = g_GraphRequest.areaStart;
    ASSERT_GT(start, 0);
    // 12 records of 4 + 3 + 3 words: more than the first area of 80 words holds
    for (INT4 i = 1; i <= 12; ++i) {
        const double body[] = {static_cast<double>(i), 0.5, -1};
        mOpenSubcmdRecord(GREC_AXIS, body, 3, g_CellStore);
        const double item[] = {260, static_cast<double>(i % 2 + 1)};
        mAddSubcmdValue(item, 2, g_CellStore);
        const double flag[] = {106};
        mAddSubcmdValue(flag, 1, g_CellStore);
        mCloseSubcmdRecord(g_CellStore);
    }
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_NE(mRequestWord(start, 2, g_CellStore), 0); // a further block was taken
    const std::vector<GraphRecord> records =
        mDecodeRequestRecords(start, g_GraphRequest.recordCount, g_CellStore);
    ASSERT_EQ(records.size(), 13u);
    for (INT4 i = 1; i <= 12; ++i) {
        const GraphRecord& r = records[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.values, (std::vector<double>{static_cast<double>(i), 0.5, -1})) << i;
        EXPECT_EQ(r.items,
                  (std::vector<GraphItem>{{260, {static_cast<double>(i % 2 + 1)}, ""}, {106, {}, ""}}))
            << i;
    }
    // records are found by code across the blocks and loaded
    const INT4 codes[] = {GREC_AXIS};
    const std::vector<FoundRecord> found = mFindRecordsByCode(codes, 1, g_CellStore);
    ASSERT_EQ(found.size(), 12u);
    mLoadRecordAttributes(GREC_AXIS, found[11].record, g_CellStore);
    EXPECT_EQ(g_GraphDraw.axis.axis, 12);
    EXPECT_EQ(g_GraphDraw.axis.side, 1);
    EXPECT_EQ(g_GraphDraw.axis.noLine, 1);
}

TEST_F(SubcommandArgsTest, RecordBuildingOutOfOrderIsAnInternalError) {
    mBeginSubcmdRecords(g_CellStore);
    const double word[] = {1};
    struct Step {
        const char* name;
        void (*run)(const double*);
    };
    for (const Step s :
         {Step{"item without a record", [](const double* w) { mAddSubcmdValue(w, 1, g_CellStore); }},
          Step{"close without a record", [](const double*) { mCloseSubcmdRecord(g_CellStore); }},
          Step{"open twice", [](const double*) {
                   mOpenSubcmdRecord(GREC_GRID, nullptr, 0, g_CellStore);
                   mOpenSubcmdRecord(GREC_GRID, nullptr, 0, g_CellStore);
               }}}) {
        mSetErrorCount(0);
        s.run(word);
        EXPECT_GT(mGetErrorCount(), 0) << s.name;
    }
}

} // namespace
} // namespace ksxtest
