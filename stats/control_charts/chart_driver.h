// The control chart driver: stages, estimation ranges and, for each charted column, the
// computation, the chart's texts, the tests for special causes, the character chart or the
// graph, and the report of the tests.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The texts of one chart: its titles and axis labels.
struct ChartTexts {
    std::vector<std::string> titles;
    std::string xLabel, yLabel;
};

// Runs the chart command that the reader prepared in g_ControlChartSettings.
void mRunControlChart();
// The default titles (unless TITLE was given) and axis labels of the chart of `column`.
void mSetDefaultChartTexts(INT4 column, ChartTexts& texts);
