// The character version of a control chart: the chart printed in the session as lines of text,
// in panels of points, with its limits, labels and the numbers of failed tests.
#pragma once
#include "base/types.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_driver.h"

#include <vector>

void mPrintCharControlChart(const ChartResult& r, const std::vector<INT4>& flags, const ChartTexts& texts);
