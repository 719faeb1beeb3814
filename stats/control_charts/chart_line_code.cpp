#include "stats/control_charts/chart_line_code.h"

INT4 g_ChartConnectReading = 0;

INT4 mGetChartLineRecordCode() {
    return g_ChartConnectReading != 0 ? 52 : 53;
}
