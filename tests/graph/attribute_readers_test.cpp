// The attribute sub-subcommands of graph elements as items of the open record: line, marker,
// fill and symbol lists, labels, placement, SIDE, DIRECTION and BASE, STEP and ORDER with their
// conflicts, statistic lines and the XY limits; each refusal with its message.
#include "graph/requests/attribute_readers.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "support/missing.h"

#include <cstring>
#include <functional>

namespace ksxtest {
namespace {

class AttributeReadersTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetFrameSettings();
        g_XYLimits = XYLimits{};
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        std::memcpy(g_FreeReadState.lastCommandWord, "PLOT", 4);
        mBeginSubcmdRecords(g_CellStore);
        const double body[] = {0, 0};
        mOpenSubcmdRecord(GREC_CONNECT, body, 2, g_CellStore);
    }
    void TearDown() override {
        mClearArgs();
        g_StatementState.iArgCount = 0;
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    static void setArgs(const std::vector<double>& args) {
        mClearArgs();
        for (std::size_t i = 0; i < args.size(); ++i) {
            mSetArgKind(static_cast<INT4>(i) + 1, ARG_NUMBER);
            mSetArgNumber(static_cast<INT4>(i) + 1, args[i]);
        }
        g_StatementState.iArgCount = static_cast<INT4>(args.size());
        mSetErrorCount(0);
    }
    static std::string output(INT4 first) {
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        return text;
    }
    // The items of the element record once it is closed.
    static std::vector<GraphItem> items() {
        mCloseSubcmdRecord(g_CellStore);
        const std::vector<GraphRecord> r =
            mDecodeRequestRecords(g_GraphRequest.areaStart, g_GraphRequest.recordCount, g_CellStore);
        return r.size() > 1 ? r[1].items : std::vector<GraphItem>{};
    }
};

using Read = std::function<void(INT4& ignored, INT4& abort)>;
struct Case {
    const char* name;
    std::vector<double> args;
    Read read;
    GraphItem want; // code 0: refused
    const char* message;
};

TEST_F(AttributeReadersTest, ItemsAndRefusals) {
    CellStore& s = g_CellStore;
    const std::vector<Case> cases = {
        {"line TYPE",
         {1, 2},
         [&](INT4& i, INT4& a) { mReadLineAttrItem(1, 2, -1, i, a, s); },
         {103, {1, 2}, ""},
         ""},
        {"line SIZE",
         {0.5},
         [&](INT4& i, INT4& a) { mReadLineAttrItem(3, 2, -1, i, a, s); },
         {105, {0.5}, ""},
         ""},
        {"line COLO too many",
         {1, 2},
         [&](INT4& i, INT4& a) { mReadLineAttrItem(2, 2, 1, i, a, s); },
         {},
         "List is too long."},
        {"marker COLO",
         {4},
         [&](INT4& i, INT4& a) { mReadMarkerAttrItem(2, 2, -1, i, a, s); },
         {101, {4}, ""},
         ""},
        {"fill ETYP",
         {2},
         [&](INT4& i, INT4& a) { mReadFillAttrItem(3, 2, -1, 0, i, a, s); },
         {112, {2}, ""},
         ""},
        {"fill ETYP of a contour area",
         {2},
         [&](INT4& i, INT4& a) { mReadFillAttrItem(3, 2, -1, 1, i, a, s); },
         {},
         "Edge attributes are not valid for this command."},
        {"symbol TYPE",
         {1, 6},
         [&](INT4& i, INT4& a) { mReadSymbolAttrItem(1, 2, -1, i, a, s); },
         {505, {1, 6}, ""},
         ""},
        {"symbol FONT",
         {3},
         [&](INT4& i, INT4& a) { mReadSymbolAttrItem(4, 2, -1, i, a, s); },
         {508, {3}, ""},
         ""},
        {"SIDE 2", {2}, [&](INT4& i, INT4& a) { mReadSideItem(2, i, a, s); }, {260, {2}, ""}, ""},
        {"SIDE 3",
         {3},
         [&](INT4& i, INT4& a) { mReadSideItem(2, i, a, s); },
         {},
         "Specify an integer value between 1 and 2 inclusive."},
        {"BASE",
         {0, 5},
         [&](INT4& i, INT4& a) { mReadDirectionBaseItem(2, 2, 0, 0, i, a, s); },
         {551, {0, 5}, ""},
         ""},
        {"BASE with STACK",
         {0},
         [&](INT4& i, INT4& a) { mReadDirectionBaseItem(2, 2, 4, 0, i, a, s); },
         {},
         "BASE subcommand not allowed with STACK."},
        {"DIRECTION",
         {2},
         [&](INT4& i, INT4& a) { mReadDirectionBaseItem(1, 2, 0, 0, i, a, s); },
         {550, {2}, ""},
         ""},
        {"ORDER 0", {0}, [&](INT4& i, INT4& a) { mReadStepOrderItem(3, 2, i, a, s); }, {522, {0}, ""}, ""},
        {"STEP 0 after ORDER 0",
         {0},
         [&](INT4& i, INT4& a) { mReadStepOrderItem(1, 2, i, a, s); },
         {},
         "* ERROR * STEP 0 is not allowed with ORDER 0."},
        {"STEP 1", {1}, [&](INT4& i, INT4& a) { mReadStepOrderItem(1, 2, i, a, s); }, {521, {1}, ""}, ""},
        {"ORDER 3",
         {3},
         [&](INT4& i, INT4& a) { mReadStepOrderItem(3, 2, i, a, s); },
         {},
         "One or more arguments too large."},
        {"STRAIGHT", {}, [&](INT4& i, INT4& a) { mReadStepOrderItem(2, 2, i, a, s); }, {523, {}, ""}, ""},
        {"MEDIAN",
         {},
         [&](INT4& i, INT4& a) {
             i = a = 0;
             mReadStatLineItem(1, 2, s);
         },
         {503, {}, ""},
         ""},
        {"RIGHT",
         {},
         [&](INT4& i, INT4& a) {
             i = a = 0;
             mReadPlacementItem(3, 2, s);
         },
         {1082, {}, ""},
         ""},
        {"a check only", {2}, [&](INT4& i, INT4& a) { mReadSideItem(3, i, a, s); }, {}, ""},
    };
    std::vector<GraphItem> want;
    for (const Case& c : cases) {
        setArgs(c.args);
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = -1, abort = -1;
        c.read(ignored, abort);
        const std::string text = output(first);
        const bool refused = c.want.code == 0 && *c.message != '\0';
        EXPECT_EQ(ignored != 0, refused) << c.name << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << "\n" << text;
        if (c.want.code != 0)
            want.push_back(c.want);
    }
    EXPECT_EQ(items(), want);
}

TEST_F(AttributeReadersTest, StepAndOrderInContoursAndTimeSeriesPlots) {
    struct Case {
        const char* word;
        INT4 position;
        const char* message;
    };
    for (const Case c : {Case{"CONT", 1, "* ERROR * STEP is not a valid subcommand to CONTOUR"},
                         Case{"RSCO", 3, "* ERROR * ORDER is not a valid subcommand to RSContour,"},
                         Case{"TSPL", 3, "ORDER is not allowed for TSPLOT."}}) {
        std::memcpy(g_FreeReadState.lastCommandWord, c.word, 4);
        setArgs({1});
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = 0, abort = 0;
        mReadStepOrderItem(c.position, 2, ignored, abort, g_CellStore);
        EXPECT_NE(ignored, 0) << c.word;
        EXPECT_NE(output(first).find(c.message), std::string::npos) << c.word;
    }
}

TEST_F(AttributeReadersTest, XYLimitsMustNotCross) {
    INT4 ignored = 0, abort = 0;
    setArgs({5});
    mReadXYLimit(2, ignored, abort); // XYMAX 5
    setArgs({7});
    const INT4 first = mSessionView().lineCount();
    mReadXYLimit(1, ignored, abort); // XYMIN 7
    EXPECT_NE(ignored, 0);
    EXPECT_NE(output(first).find("Maximum must be greater than or equal to minimum."), std::string::npos);
    EXPECT_EQ(g_XYLimits.minimum, M);
    EXPECT_EQ(g_XYLimits.minimumSet, 0);
    setArgs({3});
    mReadXYLimit(1, ignored, abort);
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(g_XYLimits.minimum, 3);
    EXPECT_EQ(g_XYLimits.maximum, 5);
}

} // namespace
} // namespace ksxtest
