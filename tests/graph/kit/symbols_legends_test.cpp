// Data symbols and legend entries drawn into a graph's figure: where the legend's keys, rows and
// text columns go, how numeric legend texts are sized, when no legend is drawn, which points are
// drawn and recorded for brushing, the user options of brushable elements, and the segment tree
// of a grouped element against a golden dump.
#include "graph/elements/legends.h"
#include "graph/elements/symbols.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_state.h"
#include "host/gfx/gfx.h"
#include "support/golden.h"
#include "support/session_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace gfx = host::gfx;

namespace {

using ksxtest::expectGolden;
using ksxtest::occurrences;

// The points of the first "kind: (x y z) ..." line of a dump.
std::vector<std::pair<double, double>> pointsOf(const std::string& dump, const std::string& kind) {
    std::vector<std::pair<double, double>> out;
    std::size_t at = dump.find(kind);
    if (at == std::string::npos)
        return out;
    const std::size_t end = dump.find('\n', at);
    for (at = dump.find('(', at); at < end; at = dump.find('(', at + 1)) {
        double x = 0, y = 0;
        if (std::sscanf(dump.c_str() + at, "(%lf %lf", &x, &y) == 2)
            out.emplace_back(x, y);
    }
    return out;
}

class SymbolsLegendsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        command("PLOT");
        mSetupGraphLayout();
        ASSERT_EQ(mGetErrorCount(), 0);
    }
    static void command(const char* word) { std::memcpy(g_StatementState.szCommandWord, word, 4); }
    static std::string figure(const std::string& below) {
        return gfx::dumpTree("/driver/msw/kestrix0/Figure1/" + below);
    }
    // The window point of a figure point under the current clip region.
    static std::pair<double, double> window(double x, double y) {
        double ox = 0, oy = 0, oz = 0;
        mMapPointToWindow(x, y, 0.0, ox, oy, oz);
        return {ox, oy};
    }
    static LegendColumn numbers(std::vector<double> v) {
        LegendColumn c;
        c.numbers = std::move(v);
        return c;
    }
};

TEST_F(SymbolsLegendsTest, LegendRowsKeysAndColumnsWithTheDefaults) {
    const double ax = g_LegendAnchor[0], top = g_LegendExtent[0];
    mOpenDrawingSegment("Region/Legend");
    const std::vector<LegendColumn> columns = {numbers({1.5, 2.25, -3})};
    LegendPositions table;
    mPlaceTextLines(LEGEND_MARKER, columns, table);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(table.columnX.size(), 1u);
    EXPECT_NEAR(table.columnX[0], ax + 0.06, 1e-12);
    const double r = 0.5 * mLegendTextHeight();
    ASSERT_EQ(table.rowY.size(), 3u);
    EXPECT_NEAR(table.rowY[0], top - 0.005 - r, 1e-12);
    EXPECT_NEAR(table.rowY[0] - table.rowY[1], 2 * r + 0.005, 1e-12);
    EXPECT_NEAR(table.rowY[1] - table.rowY[2], 2 * r + 0.005, 1e-12);
    // 1.5, 2.25 and -3: two decimals, width 1 + 2 + 3 + 1
    EXPECT_EQ(table.width[0], 7);
    EXPECT_EQ(table.decimals[0], 2);
    EXPECT_EQ(mFormatLegendEntryText(1, columns, 2, 0, table), "2.25");
    EXPECT_EQ(mFormatLegendEntryText(1, columns, 3, 0, table), "-3.00");
    EXPECT_EQ(mFormatLegendEntryText(0, columns, 3, 0, table), "");
    // the extent grew down past the last row and to the right of the texts
    EXPECT_LT(g_LegendExtent[2], table.rowY[2]);
    EXPECT_GT(g_LegendExtent[3], table.columnX[0]);
    // the key of entry 2 sits at anchor x + 0.025 on its row, its text at the column start
    mPlaceTextBlock(LEGEND_MARKER, 2, 3, "", columns, table);
    EXPECT_EQ(g_LegendBoxState, 0);
    mCloseDrawingSegment();
    const std::string dump = figure("Region/Legend");
    const auto marker = pointsOf(dump, "marker:");
    ASSERT_EQ(marker.size(), 1u) << dump;
    const auto want = window(ax + 0.025, table.rowY[1]);
    EXPECT_NEAR(marker[0].first, want.first, 1e-5);
    EXPECT_NEAR(marker[0].second, want.second, 1e-5);
    EXPECT_NE(dump.find("Text.1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"2.25\""), std::string::npos) << dump;
}

TEST_F(SymbolsLegendsTest, NumericColumnFields) {
    const struct {
        std::vector<double> values;
        INT4 width, decimals;
        const char* widest;
    } cases[] = {
        {{1.5, 2.25, -3}, 7, 2, "-3.00"},
        {{1, 2, 3}, 4, 0, "3"},
        {{}, 4, 0, "0"},
        {{0, 0}, 4, 0, "0"},
        {{-12.5, 3}, 7, 1, "-12.5"},
        {{0.001, 0.002}, 8, 3, "0.002"},
        {{123456789, 1}, 12, 0, "123456789"},
        {{kMissingValue, 4}, 4, 0, "4"},
    };
    for (const auto& c : cases) {
        INT4 width = 0, decimals = 0;
        std::string widest;
        mLegendNumberField(c.values, width, decimals, widest);
        EXPECT_EQ(width, c.width) << c.widest;
        EXPECT_EQ(decimals, c.decimals) << c.widest;
        EXPECT_EQ(widest, c.widest);
    }
}

TEST_F(SymbolsLegendsTest, WhenLegendEntriesAreDrawn) {
    const struct {
        INT4 overlay, graph, boxState, matrixMode, matrixPhase, drawn;
    } cases[] = {
        {0, 1, -9, 0, 0, 1}, {1, 1, -9, 0, 0, 1}, {1, 2, -9, 0, 0, 0}, {0, 1, 1, 0, 0, 0},
        {0, 1, 0, 0, 0, 1},  {0, 1, -9, 1, 0, 1}, {0, 1, -9, 1, 1, 0},
    };
    for (const auto& c : cases) {
        g_OverlayMode = c.overlay;
        g_GraphNumber = c.graph;
        g_LegendBoxState = c.boxState;
        g_MatrixPlotMode = c.matrixMode;
        g_MatrixPlotPhase = c.matrixPhase;
        EXPECT_EQ(mShouldDrawText(), c.drawn)
            << c.overlay << c.graph << c.boxState << c.matrixMode << c.matrixPhase;
    }
}

// A legend whose names would run past the figure's edge even written smaller moves left, so that
// its box's right border stands inside the figure, its texts at a size that still reads.
TEST_F(SymbolsLegendsTest, LegendPastTheFigureEdgeMovesInsideIt) {
    g_LegendAnchor[0] = 0.97;
    g_LegendExtent[3] = g_LegendExtent[4] = 0.97;
    LegendColumn names;
    names.text = true;
    names.texts = {"a rather long group name", "b"};
    LegendPositions table;
    mOpenDrawingSegment("Region/Legend");
    mPlaceTextLines(LEGEND_MARKER, {names}, table);
    mCloseDrawingSegment();
    EXPECT_LT(g_LegendAnchor[0], 0.97);
    EXPECT_LE(g_LegendExtent[3] + g_LegendPad, kLegendRightLimit + 1e-12);
    EXPECT_GE(table.textScale, 0.7);
    EXPECT_EQ(table.width[0], 25); // the text and one blank
}

TEST_F(SymbolsLegendsTest, BoxKeysAreTallerInContourPlots) {
    const std::vector<LegendColumn> columns = {numbers({1, 2})};
    for (const char* word : {"PLOT", "CONT"}) {
        command(word);
        mOpenNumberedSegment("Region/Legend", "Symbol");
        LegendPositions table;
        mPlaceTextLines(LEGEND_BOX, columns, table);
        mPlaceTextBlock(LEGEND_BOX, 1, 1, "", columns, table);
        mCloseDrawingSegment();
        const std::string dump = figure(std::string("Region/Legend/Symbol") + (word[0] == 'P' ? "1" : "2"));
        const auto box = pointsOf(dump, "polygon");
        ASSERT_EQ(box.size(), 5u) << dump;
        const double k = 0.04, y = table.rowY[0];
        const double half = word[0] == 'P' ? 0.25 * k : 0.25 * k + k / 6;
        const auto low = window(g_LegendAnchor[0] + 0.005 + 0.25 * k, y - half);
        const auto high = window(g_LegendAnchor[0] + 0.005 + 0.75 * k, y + half);
        EXPECT_NEAR(box[0].first, low.first, 1e-5) << word;
        EXPECT_NEAR(box[0].second, low.second, 1e-5) << word;
        EXPECT_NEAR(box[2].first, high.first, 1e-5) << word;
        EXPECT_NEAR(box[2].second, high.second, 1e-5) << word;
        // a contour plot's last entry (here entry 1) gets only its key
        EXPECT_EQ(dump.find("Text."), word[0] == 'P' ? dump.find("Text.") : std::string::npos);
    }
}

TEST_F(SymbolsLegendsTest, PointsDrawnAndRecordedForBrushing) {
    g_SymbolSettings.xRange[0] = g_SymbolSettings.yRange[0] = 0;
    g_SymbolSettings.xRange[1] = g_SymbolSettings.yRange[1] = 10;
    SymbolPoints p;
    p.x = {1, kMissingValue, 3, 12, 5};
    p.y = {1, 2, kMissingValue, 4, 5};
    p.rows = {11, 12, 13, 14, 15};
    // clipping on: the point outside the ranges is skipped too
    g_ClipOn = 1;
    mDrawSymbolsAndLegend(1, p);
    std::string dump = figure("Object/Data/Symbol1");
    EXPECT_EQ(occurrences(dump, "marker:"), 2u) << dump;
    EXPECT_NE(dump.find("user value: 11"), std::string::npos);
    EXPECT_NE(dump.find("user value: 15"), std::string::npos);
    for (const char* row : {"user value: 12", "user value: 13", "user value: 14"})
        EXPECT_EQ(dump.find(row), std::string::npos) << row;
    EXPECT_NE(dump.find("grouping=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("canbrush=1"), std::string::npos) << dump;
    // clipping off: it is drawn
    g_ClipOn = 0;
    mDrawSymbolsAndLegend(1, p);
    dump = figure("Object/Data/Symbol2");
    EXPECT_EQ(occurrences(dump, "marker:"), 3u) << dump;
    EXPECT_NE(dump.find("user value: 14"), std::string::npos);
    // not brushable: no user options
    mDrawSymbolsAndLegend(0, p);
    EXPECT_EQ(figure("Object/Data/Symbol3").find("canbrush"), std::string::npos);
}

TEST_F(SymbolsLegendsTest, BrushRowsKeepsTheLargestElement) {
    g_ClipOn = 0;
    for (const INT4 n : {30, 50, 40}) {
        SymbolPoints p;
        for (INT4 i = 0; i < n; ++i) {
            p.x.push_back(0.5);
            p.y.push_back(0.5);
        }
        mDrawSymbolsAndLegend(1, p);
    }
    INT4 rows = 0;
    mGrOpenSegment(GrText("?Picture"));
    mGetIntUserOption("BrushRows", rows);
    mGrCloseSegment();
    EXPECT_EQ(rows, 50);
}

TEST_F(SymbolsLegendsTest, GroupedElementWithItsLegend) {
    g_ClipOn = 0;
    g_SymbolSettings.xRange[1] = g_SymbolSettings.yRange[1] = 4;
    SymbolPoints p;
    p.x = {1, 2, 3, 4, 2};
    p.y = {1, 2, 3, 4, 3};
    GroupingColumn g;
    g.numbers = {20, 10, 20, kMissingValue, 10};
    p.groups = {g};
    mDrawSymbolsAndLegend(1, p);
    EXPECT_EQ(gfx::openSegmentCount(), 2); // the picture and the figure
    const std::string data = figure("Object/Data/Symbol1");
    EXPECT_NE(data.find("grouping=1"), std::string::npos) << data;
    // the points lie one level deeper, in a group each; the point without a group is not drawn
    EXPECT_EQ(occurrences(data, "Group"), 2u);
    EXPECT_EQ(occurrences(data, "marker:"), 4u);
    expectGolden("symbols_grouped_legend.txt", figure("Region/Legend"));
}

TEST_F(SymbolsLegendsTest, GroupedPointsMapLikeUngroupedOnesUnderDataClipping) {
    // the legend is placed through its own clip region; the points after it keep the data's
    g_ClipOn = 1;
    g_SymbolSettings.xRange[1] = g_SymbolSettings.yRange[1] = 4;
    SymbolPoints plain;
    plain.x = {2};
    plain.y = {3};
    mDrawSymbolsAndLegend(1, plain);
    SymbolPoints grouped = plain;
    GroupingColumn g;
    g.numbers = {7};
    grouped.groups = {g};
    mDrawSymbolsAndLegend(1, grouped);
    const auto a = pointsOf(figure("Object/Data/Symbol1"), "marker:");
    const auto b = pointsOf(figure("Object/Data/Symbol2"), "marker:");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(g_ClipOn, 1);
}

TEST_F(SymbolsLegendsTest, SmallRules) {
    const struct {
        const char* word;
        INT4 rows, columns, set;
    } sets[] = {
        {"TSPL", 0, 0, 2}, {"MATR", 11, 2, 4}, {"MATR", 2, 11, 4}, {"MATR", 10, 10, 3}, {"PLOT", 20, 20, 1}};
    for (const auto& s : sets) {
        command(s.word);
        g_MatrixPlotRows = s.rows;
        g_MatrixPlotColumns = s.columns;
        EXPECT_EQ(mDefaultMarkerSet(), s.set) << s.word << s.rows << s.columns;
    }
    const std::vector<double> list = {5, 7, 9};
    EXPECT_EQ(mGroupPosition(7, list), 2);
    EXPECT_EQ(mGroupPosition(4, list), 4);
    EXPECT_EQ(mGroupPosition(4, {}), 1);
    std::vector<INT4> groupOf;
    std::vector<LegendColumn> values;
    GroupingColumn a, b;
    a.numbers = {2, 1, 2, 1};
    b.text = true;
    b.texts = {"x", "y", "w", "y"};
    mFormGroups({a, b}, groupOf, values);
    EXPECT_EQ(groupOf, (std::vector<INT4>{3, 1, 2, 1}));
    EXPECT_EQ(values[0].numbers, (std::vector<double>{1, 2, 2}));
    EXPECT_EQ(values[1].texts, (std::vector<std::string>{"y", "w", "x"}));
}

} // namespace
