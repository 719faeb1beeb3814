// The chart of the CHART command: one bar per category of the category column, its height the
// count of the category's rows or a statistic of a value column (SUM(C2)*C1 and the like),
// side-by-side bars per level of a CLUSTER column, bars split by the levels of a STACK column,
// percentages, running sums and bars ordered by height; the value axis's default label.
#pragma once
#include "base/types.h"
#include "graph/regions/chart_bars.h"
#include "graph/requests/chart_settings.h"
#include "graph/requests/graph_request.h"

#include <string>

inline constexpr INT4 kChartKeywordCount = 11;
extern const char kChartKeywordWords[kChartKeywordCount][5];
extern const INT4 kChartKeywordCodes[kChartKeywordCount];
enum : INT4 {
    CKEY_CLUSTER = 1,
    CKEY_STACK,
    CKEY_PERCENT,
    CKEY_CUMULATIVE,
    CKEY_INCREASING,
    CKEY_DECREASING,
    CKEY_BAR,
    CKEY_SYMBOL,
    CKEY_CONNECT,
    CKEY_AREA,
    CKEY_PROJECT
};

// Before a command's charts are read: settings, columns and the bars of the last command.
void mResetChartState();
// The chart keyword at `position` of the table above.
void mApplyChartKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store);
// CLUSTER column [gap] and STACK column.
void mReadClusterArg(INT4& ignored, INT4& abort, CellStore& store);
void mReadStackArg(INT4& ignored, INT4& abort, CellStore& store);

// Draws the current graph (g_GraphNumber) of the request; the first graph computes the bars of
// every graph of the request.
void mDrawChart(const GraphDimensionResult dimensions[3]);

// The bars the last chart command computed (tests).
const ChartBarsResult& mLastChartBars();
