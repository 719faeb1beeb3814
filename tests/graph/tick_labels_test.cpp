// Tick labels: the common numeric format, labels from a label source paired with ticks through
// the places of their values, where a label goes beside its tick, labels left of the figure, and
// the size and direction of crowded label rows.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/tick_labels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/types/ts_plot.h"
#include "host/gfx/gfx.h"
#include "services/statement_state.h"
#include "support/graph_command_session.h"
#include "support/missing.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"

#include <cstring>
#include <functional>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class TickLabelsTest : public GraphCommandSessionTest {
protected:
    void TearDown() override {
        mResetGraphRequests();
        mResetAxisScaleState();
        mResetTickResults();
        CommandSessionTest::TearDown();
    }
    // A plot request of column 2 against column 1 with the records that `build` adds.
    static void plotRequest(const std::function<void()>& build) {
        mOpenGraphRequest(0);
        mBeginRequestRecords();
        INT4 previous = 0;
        mAddGraphToRequest(previous, 1, 2, mGetVarOffsetByRef(3, 1), mGetVarOffsetByRef(3, 2),
                           mGetRCRowCtByRef(3, 1), 0, 0, g_CellStore);
        build();
        mRunPlotRequest();
        mCloseGraphRequest();
    }
    // The label texts of a "Set" of ticks of the last graph, in drawing order.
    static std::vector<std::string> labels(INT4 set) {
        std::vector<std::string> out;
        const std::string window = std::to_string(mGraphWindows().size() - 1);
        const std::string tree = gfx::dumpTree("/driver/msw/kestrix" + window +
                                               "/Figure1/object/Frame/Tick/Set" + std::to_string(set));
        for (std::size_t at = tree.find("text: ("); at != std::string::npos;
             at = tree.find("text: (", at + 1)) {
            const std::size_t open = tree.find('"', at), close = tree.find('"', open + 1);
            out.push_back(tree.substr(open + 1, close - open - 1));
        }
        return out;
    }
    static void textColumn(INT4 column, const std::vector<std::string>& texts) {
        mAllocTextColumnStorage(static_cast<INT4>(texts.size()), 4, column, g_CellStore);
        for (std::size_t r = 0; r < texts.size(); ++r) {
            std::string t = texts[r];
            t.resize(4, ' ');
            mSetTextCell(static_cast<INT4>(r) + 1, column, 4, t.data(), g_CellStore);
        }
    }
};

TEST_F(TickLabelsTest, ValuesShareOneNumericFormat) {
    struct Case {
        std::vector<double> values;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{0, 0.5, 1, 1.5}, {"0.0", "0.5", "1.0", "1.5"}},
        {{0, 5, 10}, {"0", "5", "10"}},
        {{-0.25, 0, 0.25}, {"-0.25", "0.00", "0.25"}},
        {{100000, 200000}, {"100000", "200000"}},
        {{0.001, 0.002}, {"0.001", "0.002"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mFormatTickValues(c.values), c.texts) << ::testing::PrintToString(c.values);
}

TEST_F(TickLabelsTest, LabelsGoToTheTicksThroughThePlacesOfTheirValues) {
    setColumn(1, {0, 4});
    setColumn(2, {0, 4});
    textColumn(5, {"c", "a", "b"});
    // positions 3, 1, 2 with the labels c, a, b: in ascending order a, b, c
    plotRequest([] {
        mAddCode28Record(1, {3, 1, 2});
        mAddTextColumnItem(g_GraphRequest.lastRecord, 5, g_CellStore);
    });
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(labels(1), (std::vector<std::string>{"a", "b", "c"}));
    // five labels for three ticks: three drawn; three labels for five ticks: the lowest three
    textColumn(6, {"v", "w", "x", "y", "z"});
    plotRequest([] {
        mAddCode28Record(1, {1, 2, 3});
        mAddTextColumnItem(g_GraphRequest.lastRecord, 6, g_CellStore);
    });
    EXPECT_EQ(labels(1), (std::vector<std::string>{"v", "w", "x"}));
    plotRequest([] {
        mAddCode28Record(1, {0, 1, 2, 3, 4});
        mAddTextColumnItem(g_GraphRequest.lastRecord, 5, g_CellStore);
    });
    EXPECT_EQ(labels(1), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(TickLabelsTest, LabelsStandBesideTheirTicks) {
    g_DataRegion[0] = 0.2, g_DataRegion[1] = 0.25, g_DataRegion[3] = 0.8, g_DataRegion[4] = 0.75;
    g_GraphDraw.tick.labelGap = 0.015;
    for (TickSideResult* r :
         {&g_TickResults[0][0], &g_TickResults[0][1], &g_TickResults[1][0], &g_TickResults[1][1]}) {
        r->majorPositions = {0.3, 0.5};
        r->outward = 0.02;
    }
    struct Case {
        INT4 axis, side;
        double dx, dy;
        double x, y;
    };
    const Case cases[] = {
        {1, 1, M, M, 0.5, 0.25 - 0.035}, {1, 2, M, M, 0.5, 0.75 + 0.035}, {2, 1, M, M, 0.2 - 0.035, 0.5},
        {2, 2, M, M, 0.8 + 0.035, 0.5},  {1, 1, 0.1, -0.2, 0.6, 0.05},    {2, 2, M, 0.01, 0.835, 0.51},
    };
    for (const Case& c : cases) {
        g_GraphDraw.attrs.offset[0] = c.dx;
        g_GraphDraw.attrs.offset[1] = c.dy;
        double x = 0, y = 0;
        mPlaceTickLabel(c.axis, c.side, 2, x, y);
        EXPECT_NEAR(x, c.x, 1e-12) << c.axis << " " << c.side;
        EXPECT_NEAR(y, c.y, 1e-12) << c.axis << " " << c.side;
    }
    mResetTickResults();
    mResetTextAttrs();
}

TEST_F(TickLabelsTest, LabelsLeftOfTheFigureAreNotDrawnButTheirTicksAre) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    plotRequest([] {
        mAddCode28Record(1, {0, 5, 10});
        mAddCodedItem(1076, -0.5, M); // labels half a figure to the left of their ticks
    });
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(g_TickResults[0][0].majorPositions.size(), 3u);
    EXPECT_EQ(labels(1), (std::vector<std::string>{"10"}));
}

// Labels that would run into their neighbours along the axis: every k-th tick is labelled, from
// the first, k the least step at which the labels drawn stand clear; every tick stays.
TEST_F(TickLabelsTest, CrowdedLabelsLabelEveryKthTickAndTheTicksStay) {
    struct Case {
        double high;
        std::vector<std::string> first; // the labels of the first axis
    };
    const Case cases[] = {
        {10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}, // room enough
        {50000, {"0", "10000", "20000", "30000", "40000", "50000"}},    // room enough
        {100000, {"0", "20000", "40000", "60000", "80000", "100000"}},  // every second
        {1000000, {"0", "300000", "600000", "900000"}},                 // every third: "1000000" is wider
        {1000000000, {"0", "3.00E+08", "6.00E+08", "9.00E+08"}},        // every third
    };
    for (const Case& c : cases) {
        setColumn(1, {0, c.high});
        setColumn(2, {0, 10});
        std::vector<double> ticks;
        for (int k = 0; k <= 10; ++k)
            ticks.push_back(c.high * k / 10);
        plotRequest([&] { mAddCode28Record(1, ticks); });
        ASSERT_EQ(mGetErrorCount(), 0);
        EXPECT_EQ(labels(1), c.first) << c.high;
        EXPECT_EQ(g_TickResults[0][0].majorPositions.size(), 11u) << c.high;
    }
}

TEST_F(TickLabelsTest, CrowdedRowsShrinkAndTurn) {
    setColumn(1, {0, 10});
    setColumn(2, {0, 10});
    mOpenGraphRequest(0);
    mBeginRequestRecords();
    INT4 previous = 0;
    mAddGraphToRequest(previous, 1, 2, mGetVarOffsetByRef(3, 1), mGetVarOffsetByRef(3, 2), 2, 0, 0,
                       g_CellStore);
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    mSetupGraphLayout();
    ASSERT_EQ(mGetErrorCount(), 0);
    mOpenDrawingSegment("Labels");
    struct Case {
        const char* sample;
        INT4 n, mode;
        double factor, angle;
    };
    const Case cases[] = {
        {"12/15/2026 1", 25, 0, 0.5, 0}, // 12 characters
        {"12/15/26", 5, 0, 0.7, 0},      // 8 characters
        {"12/15", 5, 0, 1.0, 0},         // 5 characters keep their size
        {"12/15", 16, 0, 0.7, 0},
        {"12/15", 21, 0, 0.5, 0},
        {"12/15/2026 10:00", 20, 1, 0.5, 45}, // wider than its spacing: turned
        {"12/15/2026 10:00", 30, 1, 0.5, 90},
        {"1", 2, 1, 1.0, 0}, // room enough: nothing changes
    };
    for (const Case& c : cases) {
        double factor = 0, angle = -1, row = 0;
        mFitTickLabelText(c.sample, static_cast<INT4>(std::strlen(c.sample)), c.n, 0, factor, angle, row,
                          c.mode);
        EXPECT_EQ(factor, c.factor) << c.sample << " " << c.n;
        EXPECT_EQ(angle, c.angle) << c.sample << " " << c.n;
    }
    EXPECT_EQ(g_KitState.textAngle, 90);
    mCloseDrawingSegment();
    mCreateGraphSegments();
    mCloseGraphRequest();
}

// In month-letter mode the time axis of a time series plot shows the initials of the months (the
// user's locale gives them; the test runs in the C locale): 1 to 12 a letter each, 13 none.
TEST_F(TickLabelsTest, MonthLetterModeWritesTheMonthsInitials) {
    mOpenGraphRequest(0);
    mBeginRequestRecords();
    std::memcpy(g_StatementState.szCommandWord, "TSPL", 4);
    mSetupGraphLayout();
    ASSERT_EQ(mGetErrorCount(), 0);
    mResetTsPlotState();
    g_TimeSeriesPlot.mode = 1;
    g_TimeSeriesPlot.monthLetters = 1;
    std::vector<CountedTick> ticks;
    std::vector<double> values;
    TickSideResult& res = g_TickResults[0][0];
    for (INT4 k = 1; k <= 13; ++k) {
        values.push_back(k + 0.2); // the nearest whole number counts
        ticks.push_back({0, k});
        res.majorPositions.push_back(g_DataRegion[0] + k * (g_DataRegion[3] - g_DataRegion[0]) / 14);
    }
    mOpenDrawingSegment("Labels");
    mDrawTickLabels(1, 1, ticks, values, 1);
    mCloseDrawingSegment();
    const std::string tree = gfx::dumpTree("?Picture");
    std::string shown;
    for (std::size_t at = tree.find("text: ("); at != std::string::npos; at = tree.find("text: (", at + 1)) {
        const std::size_t open = tree.find('"', at), close = tree.find('"', open + 1);
        shown += tree.substr(open + 1, close - open - 1);
    }
    EXPECT_EQ(shown, "JFMAMJJASOND");
    mResetTsPlotState();
    mCloseAllSegments();
    mCloseGraphRequest();
}

} // namespace
} // namespace ksxtest
