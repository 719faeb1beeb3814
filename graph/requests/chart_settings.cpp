#include "graph/requests/chart_settings.h"

#include "base/missing_value.h"

ChartColumns g_ChartColumns{0, 0, kMissingValue};
