// The frame settings of graph subcommands: margins against the data region, axis limits against
// each other, the page aspect, AXIS ends and tick counts, each refusal with its message.
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/command_session.h"
#include "support/missing.h"
#include "worksheet/engine_words.h"

namespace ksxtest {
namespace {

class FrameSubcommandsTest : public CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetFrameSettings();
        mResetGraphRegions();
    }
    void TearDown() override {
        mClearArgs();
        g_StatementState.iArgCount = 0;
        g_EngineWords.layoutMode = 0;
        CommandSessionTest::TearDown();
    }
    static void setArgs(const std::vector<double>& values) {
        mClearArgs();
        for (std::size_t i = 0; i < values.size(); ++i) {
            mSetArgKind(static_cast<INT4>(i) + 1, ARG_NUMBER);
            mSetArgNumber(static_cast<INT4>(i) + 1, values[i]);
        }
        g_StatementState.iArgCount = static_cast<INT4>(values.size());
        mSetErrorCount(0);
    }
    static std::string output(INT4 first) {
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::string text;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            text += mSessionView().line(i).text + "\n";
        EXPECT_EQ(text.find("* ERROR * *"), std::string::npos) << text; // one error mark a line
        return text;
    }
};

using Reader = void (*)(INT4&, INT4&, CellStore&);

struct FrameCase {
    const char* name;
    std::vector<std::vector<double>> before; // subcommands read first with the same reader pair
    Reader reader;
    std::vector<double> args;
    const char* message; // "" when accepted
};

TEST_F(FrameSubcommandsTest, MarginsAndAxisLimits) {
    const std::vector<FrameCase> cases = {
        {"margins", {}, mReadMarginSubcmd, {0.1, 0.1, 0.05, 0.05}, ""},
        {"margin of 1", {}, mReadMarginSubcmd, {0.1, 0.1, 0.1, 1}, "One or more arguments too large."},
        {"margins past the width", {}, mReadMarginSubcmd, {0.3, 0.3, 0, 0}, "Maximum margin exceeded."},
        {"minimum", {}, mReadAxisMinimum, {1, 10}, ""},
        {"minimum of direction 4", {}, mReadAxisMinimum, {4, 0}, "Invalid data."},
        {"missing minimum", {}, mReadAxisMinimum, {1, M}, "Invalid data."},
        {"minimum above the maximum",
         {{1, 5}},
         mReadAxisMinimum,
         {1, 10},
         "Minimum must be less than or equal"},
        {"maximum below the minimum",
         {{2, 5}},
         mReadAxisMaximum,
         {2, 1},
         "Maximum must be greater than or equal"},
    };
    for (const FrameCase& c : cases) {
        mResetFrameSettings();
        mResetGraphRegions();
        for (const std::vector<double>& b : c.before) {
            setArgs(b);
            INT4 ignored = 0, abort = 0;
            (c.reader == mReadAxisMinimum ? mReadAxisMaximum : mReadAxisMinimum)(ignored, abort, g_CellStore);
        }
        setArgs(c.args);
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = -1, abort = -1;
        c.reader(ignored, abort, g_CellStore);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, *c.message != '\0') << c.name << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << "\n" << text;
    }
    // the accepted values
    mResetFrameSettings();
    mResetGraphRegions();
    setArgs({0.1, 0.2, 0.05, 0.06});
    INT4 ignored = 0, abort = 0;
    mReadMarginSubcmd(ignored, abort, g_CellStore);
    EXPECT_EQ((std::vector<double>(g_DataMargins, g_DataMargins + 4)),
              (std::vector<double>{0.1, 0.05, 0.2, 0.06}));
    g_FrameSettings.transposed = 1;
    setArgs({1, -3});
    mReadAxisMinimum(ignored, abort, g_CellStore);
    EXPECT_EQ(g_FrameSettings.axisMinimum[1], -3); // direction 1 of a transposed graph is vertical
    EXPECT_EQ(g_FrameSettings.axisMinimum[0], M);
}

TEST_F(FrameSubcommandsTest, AspectOutsideAndInsideLayoutMode) {
    setArgs({1, 1});
    INT4 ignored = 0, abort = 0;
    mReadAspectSubcmd(ignored, abort, g_CellStore);
    EXPECT_EQ(g_PageAspect[0], 1);
    EXPECT_EQ(g_PageAspect[1], 0.99);
    setArgs({2, 1});
    mReadAspectSubcmd(ignored, abort, g_CellStore);
    EXPECT_EQ(g_PageAspect[1], 1);
    g_EngineWords.layoutMode = 1;
    setArgs({3, 1});
    const INT4 first = mSessionView().lineCount();
    mReadAspectSubcmd(ignored, abort, g_CellStore);
    EXPECT_NE(ignored, 0);
    EXPECT_EQ(g_PageAspect[0], 2);
    EXPECT_NE(output(first).find("* ERROR * Cannot set individual aspect ratios while in LAYOUT mode."),
              std::string::npos);
}

TEST_F(FrameSubcommandsTest, AxisEnds) {
    struct AxisCase {
        std::vector<double> args;
        const char* message;
    };
    for (const AxisCase& c : {AxisCase{{1}, ""}, AxisCase{{1, 0, 5}, ""}, AxisCase{{1, 5}, "illegal number"},
                              AxisCase{{1, 5, 5}, "Minimum must be less than maximum."}}) {
        setArgs(c.args);
        const INT4 first = mSessionView().lineCount();
        INT4 ignored = -1, abort = -1;
        mCheckAxisEnds(ignored, abort);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, *c.message != '\0') << c.args.size() << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST_F(FrameSubcommandsTest, TickCounts) {
    struct TickCase {
        INT4 word;
        std::vector<double> args;
        INT4 categorical, major, minor;
        const char* message;
    };
    const std::vector<TickCase> cases = {
        {TICK_NUMB, {5}, 0, 5, 0, ""},
        {TICK_NUMB, {5, 4}, 0, 5, 4, ""},
        {TICK_NUMB, {1}, 0, 0, 0, "One or more arguments too small."},
        {TICK_NUMB, {5, 101}, 0, 0, 0, "The maximum number of minor ticks is 100."},
        {TICK_NUMB, {1001, 200}, 0, 0, 0, "The maximum number of major ticks is 1000."},
        {TICK_NUMB, {5}, 1, 0, 0, "You cannot specify the number of ticks for categorical axes."},
        {TICK_NMIN, {3}, 0, 0, 3, ""},
    };
    for (const TickCase& c : cases) {
        mResetFrameSettings();
        setArgs(c.args);
        const INT4 first = mSessionView().lineCount();
        INT4 major = -1, minor = -1, ignored = -1, abort = -1;
        mReadTickCounts(c.word, c.categorical, major, minor, ignored, abort);
        const std::string text = output(first);
        EXPECT_EQ(ignored != 0, *c.message != '\0') << c.word << " " << c.args[0] << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        if (*c.message == '\0') {
            EXPECT_EQ(g_FrameSettings.majorTicks, c.major);
            EXPECT_EQ(g_FrameSettings.minorTicks, c.minor);
        }
    }
    // NMAJ keeps the minor count, NMIN the major count
    mResetFrameSettings();
    setArgs({6, 2});
    INT4 major = 0, minor = 0, ignored = 0, abort = 0;
    mReadTickCounts(TICK_NUMB, 0, major, minor, ignored, abort);
    setArgs({8});
    mReadTickCounts(TICK_NMAJ, 0, major, minor, ignored, abort);
    EXPECT_EQ(major, 8);
    EXPECT_EQ(minor, 2);
}

} // namespace
} // namespace ksxtest
