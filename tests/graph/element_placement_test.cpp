// Group attributes of elements whose lists are shorter than their groups, the base of filled
// areas by graph type and scale, the mapping of points into the data region and their ordering.
#include "graph/elements/element_placement.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "services/statement_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ElementPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_AxisScaleLimits = AxisScaleLimits{};
        g_GraphKindCode = 0;
        mResetFrameSettings();
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ElementPlacementTest, GroupsCycleThroughShortLists) {
    std::vector<INT4> lines, symbols;
    for (INT4 n = 1; n <= 7; ++n) {
        lines.push_back(mCycleGroupIndex(n, 3));
        symbols.push_back(mCycleSymbolType(n, 7));
    }
    EXPECT_EQ(lines, (std::vector<INT4>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(symbols, (std::vector<INT4>{4, 2, 5, 3, 1, 6, 7}));
    struct Fill {
        INT4 group, kind, pattern;
    };
    for (const Fill f : {Fill{1, 1, 0}, Fill{2, 3, 4}, Fill{5, 3, 1}, Fill{6, 3, 2}, Fill{7, 1, 0}}) {
        INT4 kind = 0, pattern = -1;
        mCycleFillPattern(f.group, 6, kind, pattern);
        EXPECT_EQ(kind, f.kind) << f.group;
        EXPECT_EQ(pattern, f.pattern) << f.group;
    }
    INT4 kind = 0, pattern = 0;
    mCycleFillPattern(9, 9, kind, pattern);
    EXPECT_EQ(pattern, 8); // past the table the pattern is the position less 1
}

TEST_F(ElementPlacementTest, AreaBases) {
    struct Case {
        const char* type;
        double low, high;
        INT4 transposed, axis;
        double base;
    };
    for (const Case c :
         {Case{"CHAR", -5, -1, 0, 2, -1}, Case{"CHAR", 2, 9, 0, 2, 2}, Case{"CHAR", -3, 4, 0, 2, 0},
          Case{"HIST", -3, 4, 0, 2, 0}, Case{"HIST", 2, 9, 0, 2, 2}, Case{"PLOT", -3, 4, 0, 2, -3},
          Case{"CHAR", -3, 4, 0, 1, -3}, Case{"CHAR", -3, 4, 1, 1, 0}}) {
        std::memcpy(g_StatementState.szCommandWord, c.type, 4);
        g_FrameSettings.transposed = c.transposed;
        for (INT4 a = 0; a < 3; ++a) {
            g_AxisScaleLimits.low[a] = c.low;
            g_AxisScaleLimits.high[a] = c.high;
        }
        EXPECT_EQ(mGetAreaBase(c.axis), c.base) << c.type << " " << c.low << " " << c.high << " " << c.axis;
    }
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    g_FrameSettings.transposed = 0;
    g_GraphKindCode = 9;
    EXPECT_EQ(mGetAreaBase(2), 0);
}

TEST_F(ElementPlacementTest, PointsMapIntoTheDataAreaAndSort) {
    mResetGraphRegions(); // data area 0.21 .. 0.79
    g_AxisScaleLimits.low[0] = 0, g_AxisScaleLimits.high[0] = 10;
    g_AxisScaleLimits.low[1] = 100, g_AxisScaleLimits.high[1] = 200;
    const double x[] = {0, 10}, y[] = {200, 150};
    double u[2], v[2];
    mScaleDataPoints(x, y, 2, 0, u, v);
    EXPECT_DOUBLE_EQ(u[0], g_DataArea[0]);
    EXPECT_DOUBLE_EQ(u[1], g_DataArea[2]);
    EXPECT_DOUBLE_EQ(v[0], g_DataArea[3]);
    EXPECT_DOUBLE_EQ(v[1], (g_DataArea[1] + g_DataArea[3]) / 2);
    std::vector<double> xs = {3, 1, 2, 1}, ys = {9, 8, 7, 6};
    std::vector<INT4> groups = {1, 2, 3, 4};
    mSortElementPoints(xs, ys, groups, 1);
    EXPECT_EQ(xs, (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(ys, (std::vector<double>{8, 6, 7, 9}));
    EXPECT_EQ(groups, (std::vector<INT4>{2, 4, 3, 1}));
    mSortElementPoints(xs, ys, groups, 2);
    EXPECT_EQ(ys, (std::vector<double>{6, 7, 8, 9}));
}

} // namespace
