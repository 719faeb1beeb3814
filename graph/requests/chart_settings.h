// The chart settings that the graph-level readers, the axis scales and the frame read besides the
// chart itself (graph/types/chart.h): the switches of the chart's value axis and the cluster and
// stack columns of the command's charts.
#pragma once
#include "base/types.h"

// Words of g_GraphDraw.chartSettings: PERCENT, CUMULATIVE, INCREASING and DECREASING (1 on).
enum : INT4 {
    CHART_SET_PERCENT = 0,
    CHART_SET_CUMULATIVE = 1,
    CHART_SET_INCREASING = 2,
    CHART_SET_DECREASING = 3
};

// The cluster and stack columns of the command's charts (0 none) and the cluster gap (the
// missing value when not given).
struct ChartColumns {
    INT4 cluster = 0;
    INT4 stack = 0;
    double gap = 0.0;
};
extern ChartColumns g_ChartColumns;
