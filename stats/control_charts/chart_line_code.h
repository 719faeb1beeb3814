// The record code of a chart's line elements: 52 while a control chart reads its CONNECT
// element, 53 for every other graph. The graph engine's CONNECT reader asks it through its hook.
#pragma once
#include "base/types.h"

// 1 while a control chart reads its CONNECT subcommand.
extern INT4 g_ChartConnectReading;
INT4 mGetChartLineRecordCode();
