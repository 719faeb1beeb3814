// The graphics version of a control chart: a graph request of the graph engine with the plotted
// statistic, the points that failed a test in a second symbol style with the number of the
// test, the centre line, the limits with their labels, stage boundaries and the title.
#pragma once
#include "base/types.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_driver.h"

#include <string>
#include <vector>

// The chart's series and stages are let go once the request holds its points, before the graph
// is drawn from it.
void mDrawControlChart(ChartResult& r, const std::vector<INT4>& flags, const ChartTexts& texts);
// The label of a limit or centre line: "UCL=", "LCL=", the centre symbol or a sigma multiple
// ("2SL", "-2SL"; "UB" and "LB" where a bound replaced the limit), "=" and the value.
std::string mChartLineLabel(INT4 kind, double multiple, double value);
